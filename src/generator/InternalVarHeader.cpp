/*
 * Turns the addresses of the variables in gVar into a C header of defines and writes it to a file.
 * The menu command asks for the file name and hands it to ExportDefine, which first refuses on
 * name faults, then has BuildInternalVarHeader make the whole text, and writes the file after
 * that. The walk counts in the shared gDefineSlot rather than in a local variable, so that
 * ExportDefine can still name the variable at which the walk stopped.
 */
#include "generator/InternalVarHeader.h"

#include "generator/GeneratedFile.h"
#include "generator/GeneratedText.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/DeclaredNames.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {
int gDefineSlot = 0;   // the slot the header walk has reached
}  // namespace

std::string BuildInternalVarHeader() {
    std::string text;
    for (gDefineSlot = 0; gDefineSlot < MaxVars; ++gDefineSlot) {
        const tVariable& v = gVar[gDefineSlot];
        // An element alias ("Arr<3>") has no defines of its own: its name is no identifier.
        if (v.Name.empty() || v.Adresse == 0 || v.Adresse >= 0x2FFF || IsElementAlias(v.Name)) continue;
        // Only negative addresses get this far: 0 and anything from 0x2FFF up were passed over
        // above without a log entry.
        if (v.Adresse < 0) {
            WriteErrorLog("Invalid address of internal Variable: " + v.Name);
            continue;
        }
        // The prefix is dropped only at the very start: "__Temp" becomes "Temp", while "My__Temp"
        // stays as it is.
        const std::string n = v.Name.rfind("__", 0) == 0 ? v.Name.substr(2) : v.Name;
        // The address is split into pages of 4096 bytes. For 0x1234 the string holds the octal
        // escapes of 1, 2 and 0x34, _pg is page 1 and _adr is offset 0x234.
        const auto a = static_cast<uint32_t>(v.Adresse);   // not negative
        text += "#define " + n + "   \"\\";
        AppendOctal(text, a / 4096);
        text += '\\';
        AppendOctal(text, (a % 4096) / 256);
        text += '\\';
        AppendOctal(text, a % 256);
        text += "\"\r\n#define " + n + "_pg   0x";
        AppendHex(text, a / 4096, 2);
        text += "\r\n#define " + n + "_adr  0x";
        AppendHex(text, a % 4096, 4);
        text += "\r\n";
    }
    return text;
}

bool ExportDefine(const std::string& fileName) {
    // A header that would define a name twice, or a name no C compiler takes, is
    // not written.
    const NameFindings found = FindNameFaults({GeneratedFileKind::Header}, {}, DefinitionPlace);
    std::string refusal = NameClashRefusal(found.clashes, {GeneratedFileKind::Header}, "", fileName + " was");
    if (const std::string more = UnfitNameRefusal(found.unfit, {GeneratedFileKind::Header}, "", fileName + " was");
        !more.empty())
        refusal += (refusal.empty() ? "" : "\r\n") + more;
    if (!refusal.empty()) {
        if (IsBatchBuild())
            HoldBatchMessage(refusal, "Error in Export-Define");
        else
            MsgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation, "Error in Export-Define");
        return false;
    }
    TheUi().SetWaitCursor(true);
    // Set before the try, so that a failure ahead of the walk cannot report a slot left over from
    // an earlier export.
    gDefineSlot = 0;
    bool written = true;
    try {
        const std::string text = BuildInternalVarHeader();
        WriteGeneratedFile(fileName, text);
    } catch (const ProgramError& e) {
        written = false;
        // After a complete walk gDefineSlot equals MaxVars, so a failure while writing the file is
        // shown without a variable name.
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
        // A cancelled dialog or an empty name ends the command without a message.
        if (!chosen || chosen->empty()) return;
        ExportDefine(*chosen);
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
    }
}
