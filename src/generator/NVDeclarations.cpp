/*
 * Writes the Neuron C declarations of the network variables in gNV and the functions that poll
 * them. WriteNVDeclarations numbers the elements of the inputs and then of the outputs, and leaves
 * each variable's first number in DeclIndex. WritePollNVs puts that number into the calls for
 * outputs, so it has to run after the declarations.
 */
#include "generator/NVDeclarations.h"

#include "generator/GeneratedText.h"
#include "generator/CopyWriters.h"
#include "platform/Legacy.h"
#include "data/Tables.h"

namespace {

const char Q = '"';

// The initializer of a declaration: none for an Init of 0, empty or not a number.
std::string Initializer(const tNV& nv) {
    if (!IsNumberText(nv.Init) || LeadingNumber(nv.Init) == 0) return "";
    // An Init of 5 gives "=5" for a single variable and "={5,5,5}" for an Array of 3; the loop
    // writes all values but the last, each with its comma.
    if (nv.Array == 1) return "=" + nv.Init;
    std::string s = "={";
    for (int i = 1; i < nv.Array; ++i) s += nv.Init + ",";
    return s + nv.Init + "}";
}

}  // namespace

void WriteNVDeclarations(std::string& out) {
    try {
        // Counts elements, not variables, starting at 1 and running on from the inputs into the
        // outputs.
        int32_t m = 1;
        for (const char* io : {"input", "output"}) {
            for (int s = 0; s < MaxNVs; ++s) {
                tNV& nv = gNV[s];
                if (nv.Name.empty() || nv.IO != io) continue;
                std::string line = "far network " + nv.Modifier + " " + nv.IO + " sd_string(" + Q;
                // Without a text of its own the variable gets one made from its number and name,
                // such as "@1|4.Name" for number 4.
                line += nv.SDString.empty() ? "@1|" + std::to_string(m) + "." + nv.Name : nv.SDString;
                line += std::string(1, Q) + ") " + nv.Class + " " + nv.Type + " " + nv.BindInfo + " " + nv.Name;
                if (nv.Array != 1) line += "[" + std::to_string(nv.Array) + "]";
                line += " " + Initializer(nv) + ";";
                Line(out, line);
                // Stored before m moves on: after a first input with an Array of 3, which has
                // number 1, the next variable gets 4.
                nv.DeclIndex = ToInteger(m);
                m += nv.Array;
            }
        }
        Line(out, "#ifdef FileTransfer");
        Line(out, std::string("  network input sync sd_string(") + Q + "filexferSNVT" + Q +
                      ") SNVT_file_req nv_file_request;");
        Line(out, "  network output sync SNVT_file_status nv_file_status;");
        Line(out, "#endif");
    } catch (const std::exception& e) {
        Line(out, "");
        Line(out, "");
        ShowWriterFailure(e);
    }
}

void WritePollNVs(std::string& out) {
    try {
        for (int s = 0; s < MaxNVs; ++s)
            if (!gNV[s].Name.empty() && gNV[s].Polling != 0) Line(out, "UNS16 Cnt" + gNV[s].Name + ";");
        Line(out, "void PollNVs(void)");
        Line(out, "{");
        Line(out, "   watchdog_update();");
        // Collects the body of PollReset during the same walk, so that both functions cover the
        // same variables in the same order.
        std::string reset;
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[s];
            if (nv.Name.empty() || nv.Polling == 0) continue;
            const std::string counter = "Cnt" + nv.Name;
            const std::string polling = std::to_string(nv.Polling);
            std::string call;
            if (nv.IO == "input") {
                // An input is looked up by name in the generated code, while an output is
                // addressed by its DeclIndex.
                call = "nextPollProp( 1, nv_table_index( " + nv.Name + " ));";
                reset += "   " + call + "\r\n";
            } else if (nv.IO == "output") {
                call = "nextPollProp( 0, " + std::to_string(nv.DeclIndex) + "); ";
                reset += "   nextPollProp( 0, " + std::to_string(nv.DeclIndex) + " );\r\n";
            } else {
                continue;
            }
            reset += "   " + counter + " = " + polling + ";\r\n";
            // The generated counter runs down from the polling value and is reloaded at 0. With a
            // value of 5, set by PollReset, every fifth call of PollNVs makes the poll call.
            Line(out, "   " + counter + "--;");
            Line(out, "   if (" + counter + " == 0)");
            Line(out, "   {  " + call);
            Line(out, "      " + counter + " = " + polling + ";");
            Line(out, "   }");
        }
        Line(out, "}");
        Line(out, "");
        Line(out, "void PollReset(void)");
        Line(out, "{");
        Line(out, "   watchdog_update();");
        Line(out, reset);
        Line(out, "}");
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}
