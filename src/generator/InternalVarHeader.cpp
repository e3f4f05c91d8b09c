#include "generator/InternalVarHeader.h"

#include <cstdio>

#include "generator/GeneratedFile.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/ReaderMessages.h"
#include "data/ErrorLog.h"
#include "data/Tables.h"

namespace {
int gDefineSlot = 0;   // the slot the header walk has reached

std::string Octal(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%o", v);
    return buf;
}

std::string Hex(int v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}
}  // namespace

std::string BuildInternalVarHeader() {
    std::string text;
    for (gDefineSlot = 0; gDefineSlot < MaxVars; ++gDefineSlot) {
        const tVariable& v = gVar[gDefineSlot];
        if (v.Name.empty() || v.Adresse == 0 || v.Adresse >= 0x2FFF) continue;
        if (v.Adresse < 0) {
            WriteErrorLog("Invalid address of internal Variable: " + v.Name);
            continue;
        }
        const std::string n = v.Name.rfind("__", 0) == 0 ? v.Name.substr(2) : v.Name;
        const int a = v.Adresse;
        const int page = a / 4096, hi = (a % 4096) / 256, lo = a % 256;
        text += "#define " + n + "   \"\\" + Octal(page) + "\\" + Octal(hi) + "\\" + Octal(lo) + "\"\r\n";
        text += "#define " + n + "_pg   0x" + Hex(page, 2) + "\r\n";
        text += "#define " + n + "_adr  0x" + Hex(a % 4096, 4) + "\r\n";
    }
    return text;
}

bool ExportDefine(const std::string& fileName) {
    TheUi().SetWaitCursor(true);
    gDefineSlot = 0;
    bool written = true;
    try {
        const std::string text = BuildInternalVarHeader();
        WriteGeneratedFile(fileName, text);
    } catch (const ProgramError& e) {
        written = false;
        const std::string name = gDefineSlot < MaxVars ? gVar[gDefineSlot].Name : "";
        if (IsBatchBuild())
            HoldBatchMessage(e.Description() + " (" + fileName + ")", "Error in Export-Define");
        else
            MsgBox(e.Description() + "\r\n" + name, MsgButtons::OK, MsgIcon::None, "Error in Export-Define");
    }
    TheUi().SetWaitCursor(false);
    return written;
}

void mnuExportIVars_Click() {
    try {
        const FileDialogSpec dialog{.title = "InternalVariable-Definition to",
                                    .filter = "Header-File (*.h)|*.h|All files (*.*)|*.*",
                                    .defaultExt = "h",
                                    .initialDir = GetProjectPath(),
                                    .fileName = "iVars.h",
                                    .overwritePrompt = true};
        const auto chosen = TheUi().FileSave(dialog);
        if (!chosen || chosen->empty()) return;
        ExportDefine(*chosen);
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
    }
}
