/*
 * Writes the Neuron C tasks that run when a network input is updated, appending the source text to
 * one string. For each named input the body goes through the rows of its type and hands them to
 * the character, time or number writer. The generated code receives the value into rbuffer,
 * converts it in sbuffer where the types differ, and stores it in the external memory of each
 * bound variable, followed by popup, saving and copy lines. Network arrays are handled twice: once
 * for variables bound to the whole array, once for those bound to a single element. Failures are
 * shown and generation goes on, with the text written so far left in place.
 */
#include "generator/InputHandlers.h"

#include "generator/BindingTable.h"
#include "generator/GeneratedText.h"
#include "generator/CopyWriters.h"
#include "generator/GenerationRun.h"
#include "generator/ValueChange.h"
#include "platform/Legacy.h"
#include "data/Tables.h"

namespace {

// The walks over bound variables go on while the slot is below this value; FindNextBoundVar is
// started again at j + 1 each time.
constexpr int NoSlot = MaxVars;

// Keeps the dot, so the result can be put straight behind a variable's name: "T.hour" gives
// ".hour", and a name without a dot gives nothing.
std::string MemberPart(const std::string& rowName) {
    const size_t dot = rowName.find('.');
    return dot == std::string::npos ? "" : rowName.substr(dot);
}

// The first two arguments of the memory calls, with the trailing comma: "X" gives "X_pg, X_adr, ".
std::string AddrDefines(const std::string& x) { return x + "_pg, " + x + "_adr, "; }

// The state of one WriteMemberUpdate call: the receive line is written once,
// before the first copy.
struct MemberCall {
    std::string& out;
    // For an array this holds the subscript [k]. The element pass receives from it too, since k is
    // the updated element in the generated code.
    std::string ref;   // R of the main pass
    SNVTMemberType nm;
    bool received = false;

    void Receive(const std::string& xc) {
        // rbuffer is filled once for all variables of this member. Its content must therefore stay
        // as received, which is why conversions below work on a copy in sbuffer.
        if (received) return;
        received = true;
        if (xc == "cFloat")
            Line(out, "   memcpy(&rbuffer,&" + ref + ",sizeof(rbuffer.buf_float));");
        else
            Line(out, "   rbuffer." + nm.Member + " = " + ref + ";");
    }

    // The lines of a scalar network variable for the variable in slot j; the
    // element pass leaves out the contrast and propagation lines. True when the
    // variable's value is left in rbuffer under its own member.
    bool ScalarCopy(int j, bool elementPass) {
        const tVariable& x = gVar[static_cast<size_t>(j)];
        const std::string& n = UsedName(j, NameUse::Source);
        const std::string xm = VarBufferMember(x.Typ), xc = VarTypeConstant(x.Typ);
        const bool popup = !x.PopupRelation.empty();
        // Names the buffer that holds the value in the variable's own type after the case below;
        // the popup, saving, contrast and backup lines all read from it.
        std::string buffer = "sbuffer";
        // Four cases: same kind of number with an offset to apply, same type without offset,
        // integer types that differ, and finally scaling by offset and factor. The order matters,
        // because an offset has to be applied even when the types agree.
        if (UsesIntegerOffset(j) && HasOffset(j)) {
            Line(out, "   sbuffer." + nm.Member + " = rbuffer." + nm.Member + ";");
            Line(out, "   OffsetIntVars(&sbuffer, " + nm.Constant + ", " + xc + ", " + ConstRef(true, x.Offset) + ");");
            Line(out, "   write_ext_mem( " + AddrDefines(n) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
        } else if (UsesIntegerOffset(j) && TypesAgree(nm.Member, nm.Constant, x.Typ)) {
            // Nothing to convert, so the received value is stored directly and sbuffer is free for
            // the old value.
            buffer = "rbuffer";
            // The old value has to be read before the new one overwrites it. The test then opens a
            // block that is closed further down, so storing, popup and saving happen only when the
            // test holds.
            if (popup) {
                Line(out, "   read_ext_mem( " + AddrDefines(n) + "&sbuffer, (UNS08) sizeof(sbuffer." + nm.Member + "));");
                Line(out, ValueChangeTest("rbuffer", nm.Member));
            }
            Line(out, "   write_ext_mem( " + AddrDefines(n) + "&rbuffer, (UNS08) sizeof(rbuffer." + nm.Member + "));");
        } else if (UsesIntegerOffset(j)) {
            Line(out, "   sbuffer." + nm.Member + " = rbuffer." + nm.Member + ";");
            WriteTypeConversion(out, "   ", "&sbuffer", nm.Member, nm.Constant, xc);
            Line(out, "   write_ext_mem( " + AddrDefines(n) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
        } else {
            Line(out, "   sbuffer." + nm.Member + " = rbuffer." + nm.Member + ";");
            Line(out, "   ScaleFloatVars(&sbuffer, " + nm.Constant + ", " + xc + ", " + ConstRef(false, x.Offset) + ", " +
                          ConstRef(false, x.Faktor) + ");");
            Line(out, "   write_ext_mem( " + AddrDefines(n) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
        }
        if (popup) WriteCheckPopup(out, "&" + buffer, xm, x.PopupRelation, x.PopupValue);
        WriteSaveUpdateEvent(j, "&" + buffer, xm, out);
        if (!elementPass && x.Name == "Contrast") Line(out, "   kontrast_stellen(" + buffer + ".buf_uns08);");
        // Closes the block opened by the value test, which is written only in the rbuffer case.
        // The backup call comes after it and so runs on every update.
        if (popup && buffer == "rbuffer") Line(out, "   }");
        if (!elementPass && !x.Backup.empty())
            WriteOutputPointerCall(out, j, "&" + buffer);
        return buffer == "rbuffer";
    }

    // The lines of an array network variable: the value goes into element k.
    void ArrayCopy(int j) {
        const tVariable& x = gVar[static_cast<size_t>(j)];
        const std::string xm = VarBufferMember(x.Typ), xc = VarTypeConstant(x.Typ);
        // Bytes per element, the step for k: 40 bytes in 20 elements give 2, so element 3 is
        // stored 6 bytes behind the start.
        const std::string e = std::to_string(ToInteger(static_cast<double>(x.Bytes) / x.Array));
        const std::string& n = UsedName(j, NameUse::Source);
        const std::string target = "   Schreibe_Ext_RAM( add2_addr( " + n + "_pg, " + n + "_adr, (k * " + e + ")) , ";
        if (UsesIntegerOffset(j) && HasOffset(j)) {
            Line(out, "   sbuffer." + nm.Member + " = rbuffer." + nm.Member + ";");
            Line(out, "   OffsetIntVars(&sbuffer, " + nm.Constant + ", " + xc + ", " + ConstRef(true, x.Offset) + ");");
            Line(out, target + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
            WriteSaveUpdateEvent(j, "&sbuffer", xm, out);
        } else if (UsesIntegerOffset(j) && TypesAgree(nm.Member, nm.Constant, x.Typ)) {
            Line(out, target + "&rbuffer, (UNS08) sizeof(rbuffer." + nm.Member + "));");
            WriteSaveUpdateEvent(j, "&rbuffer", nm.Member, out);
        } else if (UsesIntegerOffset(j)) {
            Line(out, "   sbuffer." + nm.Member + " = rbuffer." + nm.Member + ";");
            WriteTypeConversion(out, "   ", "&sbuffer", nm.Member, nm.Constant, xc);
            Line(out, target + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
            WriteSaveUpdateEvent(j, "&sbuffer", xm, out);
        } else {
            Line(out, "   sbuffer." + nm.Member + " = rbuffer." + nm.Member + ";");
            Line(out, "   ScaleFloatVars(&sbuffer, " + nm.Constant + ", " + xc + ", " + ConstRef(false, x.Offset) + ", " +
                          ConstRef(false, x.Faktor) + ");");
            Line(out, target + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
            WriteSaveUpdateEvent(j, "&sbuffer", xm, out);
        }
    }
};

void MemberUpdate(std::string& out, int nvArray, const std::string& nvName, int row, bool subscript,
                  bool elementPass) {
    const tSNVT& r = gSNVT[static_cast<size_t>(row)];
    // For a network array "N" and the row member ".value" the reference is "N[k].value"; with
    // subscript off, or without an array, it is "N.value".
    MemberCall call{out, nvName + (subscript && nvArray > 1 ? "[k]" : "") + MemberPart(r.Name),
                    SNVTMemberTypeOf(r.Type)};
    const std::string& ref = call.ref;
    for (int j = FindNextBoundVar(0, ref); j < NoSlot; j = FindNextBoundVar(j + 1, ref)) {
        // The try lies inside the loop, so a failing variable costs only its own remaining lines
        // and the next one is still written.
        try {
            const tVariable& x = gVar[static_cast<size_t>(j)];
            if (!TakesNumbers(x.Typ)) continue;   // text and time variables take the character and time parts
            call.Receive(VarTypeConstant(x.Typ));
            if (nvArray > 1) {
                // The array case writes only the element and its saving lines; popup, contrast,
                // backup and further copies exist for scalars alone.
                call.ArrayCopy(j);
            } else {
                WriteBoundVarCopies(out, j, call.ScalarCopy(j, false));
            }
        } catch (const std::exception& e) {
            ShowWriterFailure(e);
        }
    }
    // From here on come variables bound to one fixed element; the generated code has to ask
    // whether k is that element.
    if (!elementPass || nvArray <= 1) return;
    for (int e = 0; e < nvArray; ++e) {
        const std::string re = ElementRef(ref, e);
        // The block is opened at the first variable found, so elements without one leave no empty
        // block. Being kept outside the try, the flag also gets the block closed after a failure.
        bool opened = false;
        for (int j = FindNextBoundVar(0, re); j < NoSlot; j = FindNextBoundVar(j + 1, re)) {
            try {
                const tVariable& x = gVar[static_cast<size_t>(j)];
                if (!TakesNumbers(x.Typ)) continue;
                // Must come before the block is opened. The receive line is written only once, and
                // inside the braces it would run for that single element while later elements rely
                // on it too.
                call.Receive(VarTypeConstant(x.Typ));
                if (!opened) {
                    Line(out, "   if (k == " + std::to_string(e) + ")");
                    Line(out, "   {");
                    opened = true;
                }
                WriteBoundVarCopies(out, j, call.ScalarCopy(j, true));
            } catch (const std::exception& ex) {
                ShowWriterFailure(ex);
            }
        }
        if (opened) Line(out, "   }");
    }
}

}  // namespace

// Includes type 40, which WriteNVUpdateBody takes out again because its members are treated as
// numbers.
bool IsTimeType(int typeId) {
    return typeId == 10 || typeId == 12 || typeId == 40 || typeId == 84 || typeId == 87 || typeId == 88;
}

void WriteNVUpdateHandlers(std::string& out) {
    const BindingTable bindings;   // the generation's, when one is in charge
    for (int s = 0; s < MaxNVs; ++s) {
        const tNV& nv = gNV[s];
        if (nv.Name.empty() || nv.IO != "input") continue;
        Line(out, "when (nv_update_occurs(" + nv.Name + "))");
        // rbuffer is declared here, while sbuffer, l and k come from WriteNVUpdateBody. Whoever
        // uses the body on its own has to supply this declaration before it.
        Line(out, "{  union buffer rbuffer;");
        WriteNVUpdateBody(out, nv.Array, nv.TypeID, nv.Name);
        Line(out, "}");
        Line(out, "");
    }
}

void WriteNVUpdateBody(std::string& out, int nvArray, int typeId, const std::string& nvName) {
    try {
        int first = -1;
        for (int r = 0; r < MaxSNVTs && first < 0; ++r)
            if (gSNVT[r].TypeID == typeId) first = r;
        // An unknown type writes no body; the handler then consists of the rbuffer declaration
        // alone.
        if (first < 0) return;
        Line(out, "   union buffer sbuffer;");
        Line(out, "   UNS08 l;");
        if (nvArray != 1) {
            Line(out, "   UNS08 k;");
            Line(out, "");
            // Taken over at the start, because the later lines address the updated element through
            // k.
            Line(out, "   k = nv_array_index;");
        }
        // WriteTimeMemberUpdate goes through all rows of the type by itself, so it may be called
        // only once per body, or the time would be received and stored again for each member.
        bool timeDone = false;
        // Covers the unbroken run of rows with the type of the first; equal rows further on are
        // not reached. Testing r == first beforehand keeps the loop from reading the row before
        // index 0.
        for (int r = first; r < MaxSNVTs && (r == first || gSNVT[r].TypeID == gSNVT[r - 1].TypeID); ++r) {
            if (gSNVT[r].Type.find("unsigned char") != std::string::npos) {
                WriteCharArrayUpdate(out, nvArray, nvName, r);
                continue;
            }
            // SNVT_time_passed (40) is a count, not a point in time: its members are numbers.
            if (IsTimeType(typeId) && typeId != 40 && !timeDone) {
                WriteTimeMemberUpdate(out, nvArray, typeId, nvName, r);
                timeDone = true;
            }
            // Also done for time types, since number variables can be bound to single members such
            // as the hour.
            WriteMemberUpdate(out, nvArray, typeId, nvName, r);
        }
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}

void WriteTimeMemberUpdate(std::string& out, int nvArray, int /*typeId*/, const std::string& nvName, int row) {
    try {
        // Without a member part: a time variable is bound to the network variable as a whole, not
        // to one of its members.
        const std::string ref = nvName + (nvArray > 1 ? "[k]" : "");
        static const char* const fields[] = {"year", "month", "day", "hour", "minute", "second"};
        const auto isTime = [](int j) {
            return IsTimeVariableType(gVar[static_cast<size_t>(j)].Typ);
        };
        const auto takesTime = [&](const std::string& reference) {
            for (int j = FindNextBoundVar(0, reference); j < NoSlot; j = FindNextBoundVar(j + 1, reference))
                if (isTime(j)) return true;
            return false;
        };
        // Looks for a taker bound to the whole variable first, then, for arrays, to "[0]", "[1]"
        // and so on, stopping at the first one found.
        bool taken = takesTime(ref);
        for (int e = 0; nvArray > 1 && e < nvArray && !taken; ++e) taken = takesTime(nvName + "[" + std::to_string(e) + "]");
        if (!taken) return;   // no time variable takes the value: nothing to receive
        const int16_t id = gSNVT[static_cast<size_t>(row)].TypeID;
        // Only members the type really has are received: a row name containing ".hour" gives
        // "rbuffer.buf_time.hour = N.hour;".
        for (size_t r = static_cast<size_t>(row); r < gSNVT.size() && gSNVT[r].TypeID == id; ++r)
            for (const char* f : fields)
                if (gSNVT[r].Name.find(std::string(".") + f) != std::string::npos)
                    Line(out, std::string("   rbuffer.buf_time.") + f + " = " + ref + "." + f + ";");

        for (int j = FindNextBoundVar(0, ref); j < NoSlot; j = FindNextBoundVar(j + 1, ref)) {
            const tVariable& x = gVar[static_cast<size_t>(j)];
            if (!isTime(j)) continue;
            const std::string& n = UsedName(j, NameUse::Source);
            if (x.Array > 1) {
                // Elements of a time array lie 7 bytes apart, so element 2 starts at byte 14. The
                // lines for the clock, backup and copies are passed over for arrays.
                Line(out, "   Schreibe_Ext_RAM( add2_addr( " + n + "_pg, " + n +
                              "_adr, (k * 7) ) , &rbuffer, (UNS08) sizeof(rbuffer.buf_time));");
                continue;
            }
            Line(out, "   write_ext_mem( " + AddrDefines(n) + "&rbuffer, (UNS08) sizeof(rbuffer.buf_time));");
            // This variable also sets the running clock: all six fields are put into sUhrzeit
            // before the two calls that follow.
            if (x.Name == "InternalTime") {
                for (const char* f : fields)
                    Line(out, std::string("   sUhrzeit.") + f + " = rbuffer.buf_time." + f + ";");
                Line(out, "   RTC_schreiben();");
                Line(out, "   Calc_Weekday();");
            }
            if (!x.Backup.empty())
                WriteOutputPointerCall(out, j, "&rbuffer");
            WriteTimeCopies(out, j, 0);
        }
        if (nvArray <= 1) return;
        for (int e = 0; e < nvArray; ++e) {
            const std::string re = nvName + "[" + std::to_string(e) + "]";
            bool opened = false;
            for (int j = FindNextBoundVar(0, re); j < NoSlot; j = FindNextBoundVar(j + 1, re)) {
                // The element pass writes just the storing and copy lines; those for the clock and
                // the backup belong to the pass above.
                if (!isTime(j)) continue;
                if (!opened) {
                    Line(out, "   if (k == " + std::to_string(e) + ")");
                    Line(out, "   {");
                    opened = true;
                }
                Line(out, "     write_ext_mem( " + AddrDefines(UsedName(j, NameUse::Source)) +
                              "&rbuffer, (UNS08) sizeof(rbuffer.buf_time));");
                WriteTimeCopies(out, j, 0);
            }
            if (opened) Line(out, "   }");
        }
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}

void WriteMemberUpdate(std::string& out, int nvArray, int typeId, const std::string& nvName, int row) {
    // Type 37 is bound without a subscript, so an array's reference stays "N.value" and no element
    // pass follows. The value still goes into element k, because MemberUpdate chooses that by
    // nvArray.
    if (typeId == 37) {
        WriteMemberUpdateScalar(out, nvArray, typeId, nvName, row);
        return;
    }
    try {
        MemberUpdate(out, nvArray, nvName, row, true, true);
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}

void WriteMemberUpdateScalar(std::string& out, int nvArray, int /*typeId*/, const std::string& nvName, int row) {
    try {
        // Its references hold no element subscript, so there are no elements to tell apart.
        MemberUpdate(out, nvArray, nvName, row, false, false);
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}
