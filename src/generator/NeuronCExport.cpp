#include "generator/NeuronCExport.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "generator/BindingTable.h"
#include "generator/GeneratedText.h"
#include "data/RunState.h"
#include "generator/CopyWriters.h"
#include "generator/ElementDispatch.h"
#include "generator/ElementTable.h"
#include "generator/GeneratedFile.h"
#include "generator/GenerationRun.h"
#include "generator/InitImage.h"
#include "generator/InputHandlers.h"
#include "generator/NVDeclarations.h"
#include "generator/OlderFileSections.h"
#include "generator/OutputPointer.h"
#include "generator/ScaleConstants.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "data/SourceRule.h"
#include "store/BindingFaults.h"
#include "store/DeclaredNames.h"
#include "store/ElementAliases.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "data/Tables.h"

GenerationHooks ProjectGenerationHooks() { return GenerationHooks{SaveTempProject, ReloadTempProject}; }

GenerationHooks gGenerationHooks = ProjectGenerationHooks();

void ResetGenerationHooks() { gGenerationHooks = ProjectGenerationHooks(); }

namespace {

constexpr const char* kTitle = "Error in ExportNeuronC";

// A failure of the driver itself: shown unless the command line is set (a batch
// build holds it for its report); the run goes on.
void ShowDriverFailure(const std::exception& e) {
    if (gCmdLine.empty())
        MsgBox(FailureDescription(e), MsgButtons::OK, MsgIcon::Critical, kTitle);
    else if (IsBatchBuild())
        HoldBatchMessage(FailureDescription(e), kTitle);
}

bool RunHook(const std::function<bool()>& hook, const std::string& failure, const std::string& title) {
    if (!hook) return true;
    try {
        if (hook()) return true;
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e), MsgButtons::OK, MsgIcon::Critical, title);
    }
    MsgBox(failure, MsgButtons::OK, MsgIcon::Critical, title);
    return false;
}

void EmptyLines(std::string& out, int n) {
    for (int i = 0; i < n; ++i) out += "\r\n";
}

void EmptyWorkingTables() {
    gRun.AliasUses.clear();
    gRun.NVElements.clear();
    gRun.NVInputElementCount = 0;
    gRun.logTab.fill(tLogTab{});
    gRun.cmpTab.fill(tCmpTab{});
    gRun.LogTabSlots = 0;
    gRun.CmpTabSlots = 0;
}

std::string Header() {
    std::string nc;
    if (!gProject.ProgramID.empty())
        Line(nc, "#pragma set_id_string \"" + gProject.ProgramID.substr(0, 8) + "\"");
    if (gProject.FileXfer) Line(nc, "#define FileTransfer");
    if (gProject.PollNV) Line(nc, "#define poll_when_reset");
    Line(nc, "#define SCHEDULER_ENABLED");
    Line(nc, "#define CONFIG_TABLE_pg    0x8E");
    Line(nc, "#define CONFIG_TABLE_addr  0x0FD0");
    Line(nc, "#define MaxBufferConst     " + std::to_string(gProject.MaxArrayBuffers));
    Line(nc, "const far UNS08 MaxBuffer = MaxBufferConst;");
    Line(nc, "far tBuffer_Object Buffer_Object[MaxBufferConst];");
    return nc;
}

// The element aliases the older file writes where a name stands, one finding an
// alias (in slot order) with every use that writes it: an alias has no address
// defines of its own, so the text would name nothing. A destination text is told
// as the variable it names, or else as the destination of its own variable. A use
// that comes of a source or destination the lists refuse (one given to an alias,
// or one naming an alias) is left to the judge of bindings, which names that text
// once (FindUnfitBindings).
std::vector<UnfitName> WrittenAliases() {
    const auto judged = [](int16_t slot, bool source) {
        if (slot < 0 || slot >= MaxVars) return false;
        const tVariable& x = gVar[static_cast<size_t>(slot)];
        return source ? !SourceUnfitness(x.Typ, x.Array, x.Name, x.SNVTVariable).empty()
                      : !DestinationUnfitness(x.Typ, x.Array, x.Name, x.Backup).empty();
    };
    struct Written {
        int16_t slot;        // the variable the finding names
        std::string name;    // the text written
        std::string use;
        NameFault fault = NameFault::ElementAlias;
    };
    std::vector<Written> written;
    for (const tNameUse& u : gRun.AliasUses) {
        const tVariable& v = gVar[static_cast<size_t>(u.Slot)];
        const bool source = u.Use == NameUse::Source || u.Use == NameUse::SourceOf;
        if (judged(u.Use == NameUse::SourceOf ? u.Other : u.Slot, source)) continue;
        switch (u.Use) {
        case NameUse::Source: written.push_back({u.Slot, v.Name, "for its source \"" + v.SNVTVariable + "\""}); break;
        case NameUse::Destination: written.push_back({u.Slot, v.Name, "for its destination \"" + v.Backup + "\""}); break;
        case NameUse::SourceOf:
            written.push_back({u.Slot, v.Name,
                               "for the variable \"" + gVar[static_cast<size_t>(u.Other)].Name + "\", which takes it as its source"});
            break;
        case NameUse::DestinationText: {
            if (!IsElementAlias(v.Backup)) break;   // judged with the other destinations (FindUnfitBindings)
            int16_t named = -1;
            for (int i = 0; i < MaxVars && named < 0; ++i)
                if (gVar[static_cast<size_t>(i)].Name == v.Backup) named = static_cast<int16_t>(i);
            if (named >= 0)
                written.push_back({named, v.Backup, "for the variable \"" + v.Name + "\", which takes it as its destination"});
            else
                written.push_back({u.Slot, v.Backup, "as its destination"});
            break;
        }
        }
    }
    std::stable_sort(written.begin(), written.end(), [](const Written& a, const Written& b) {
        return a.slot < b.slot || (a.slot == b.slot && a.name < b.name);
    });
    std::vector<UnfitName> found;
    for (size_t i = 0; i < written.size();) {
        const tVariable& v = gVar[static_cast<size_t>(written[i].slot)];
        UnfitName alias{written[i].name, {GeneratedFileKind::OlderNeuronC},
                        {NameSource::Kind::Variable, written[i].slot, v.Name, ""}, written[i].fault, ""};
        alias.source.where = DefinitionPlace(alias.source);
        size_t end = i;
        while (end < written.size() && written[end].slot == written[i].slot && written[end].name == written[i].name &&
               written[end].fault == written[i].fault)
            ++end;
        for (size_t t = i; t < end; ++t)
            alias.use += (t == i ? "" : t + 1 == end ? " and " : ", ") + written[t].use;
        found.push_back(std::move(alias));
        i = end;
    }
    return found;
}

// The two Neuron C texts of a run, made in memory, and what its checks need of
// the making.
struct NeuronCTexts {
    std::string nc, old;
    std::string tableLimit;   // the limit of a table the project goes beyond; nothing else was made then
    NameFindings names;       // the names the files would declare twice, and the unfit ones
};

const std::vector<GeneratedFileKind> kNeuronCFiles = {GeneratedFileKind::NeuronC, GeneratedFileKind::OlderNeuronC};

// Makes the texts from the tables as they stand. showFailures: a failure of a
// section's writer is shown (the run goes on without what it would have made);
// a check that only looks shows nothing, and the run that follows it shows it.
NeuronCTexts MakeTexts(NeuronCRun run, bool showFailures) {
    EmptyWorkingTables();
    NeuronCTexts t;
    t.nc = Header();
    // Runs one section; a table limit ends the making.
    const auto section = [showFailures](std::string& out, int emptyLines, const auto& writer) {
        try {
            writer(out);
        } catch (const TableLimitError&) {
            throw;
        } catch (const std::exception& e) {
            if (showFailures) ShowDriverFailure(e);
        }
        EmptyLines(out, emptyLines);
    };
    std::string& nc = t.nc;
    std::string& old = t.old;
    try {
        int enumDefCount = 0;
        section(old, 2, [](std::string& o) { WriteScaleConstants(o); });
        section(old, 2, [](std::string& o) { WriteFlashDefines(o); });
        section(old, 2, [&](std::string& o) { enumDefCount = WriteEnumDefines(o); });
        section(old, 2, [&](std::string& o) { WriteVarTypeTabelle(o, enumDefCount); });
        section(old, 2, [](std::string& o) { WriteVarAddressDefines(o); });
        section(old, 2, [](std::string& o) { WriteNVDeclarations(o); });
        section(nc, 2, [](std::string& o) { WriteNVDeclarations(o); });
        section(old, 2, [](std::string& o) { WritePollNVs(o); });
        section(nc, 2, [](std::string& o) { WritePollNVs(o); });
        section(nc, 0, [](std::string&) { BuildNVElementTable(); });
        section(nc, 1, [](std::string& o) { WritePtrNVElements(o); });
        section(nc, 1, [](std::string& o) { WritePropNVs(o); });
        section(nc, 1, [](std::string& o) { WriteNVUpdateSwitch(o); });
        section(old, 1, [](std::string& o) { WriteNVoutVarZeiger(o); });
        section(old, 1, [](std::string& o) { WriteSetClock(o); });
        section(old, 1, [](std::string& o) { WriteNVUpdateHandlers(o); });
    } catch (const TableLimitError& e) {
        t.tableLimit = e.Description();
        return t;
    }
    // The export looks at the files it writes; a run that makes an image names every
    // unfit name in its warning.
    std::vector<std::string> constants;
    for (const tConst& c : gRun.ConstTab) constants.push_back(c.ConstName);
    t.names = FindNameFaults(run == NeuronCRun::Export ? kNeuronCFiles : kEveryGeneratedFile, constants, DefinitionPlace);
    for (UnfitName& u : WrittenAliases()) t.names.unfit.push_back(std::move(u));
    for (UnfitName& u : FindUnfitBindings(DefinitionPlace)) t.names.unfit.push_back(std::move(u));
    return t;
}

// A refusal of the name checks worded for no files (an empty `what`): what it
// says after " not written: ".
std::string ReasonOf(const std::string& refusal) {
    constexpr std::string_view head = " not written: ";
    return refusal.starts_with(head) ? refusal.substr(head.size()) : refusal;
}

// Why a run whose texts were made writes neither file: every reason, in the
// order they are told. Each check that refuses a generation is one line here
// (the schedulers and the element aliases are looked at before anything is made:
// SchedulerShapeReason, ElementAliasReason).
std::vector<std::string> GenerationRefusal(const NeuronCTexts& t, NeuronCRun run, const std::string& file) {
    std::vector<std::string> reasons;
    const auto add = [&reasons](std::string reason) {
        if (!reason.empty()) reasons.push_back(std::move(reason));
    };
    add(t.tableLimit);
    add(ReasonOf(NameClashRefusal(t.names.clashes, kNeuronCFiles, file, "")));
    if (run == NeuronCRun::Export) add(ReasonOf(UnfitNameRefusal(t.names.unfit, kNeuronCFiles, file, "")));
    return reasons;
}

// What a run that makes an image says once and goes on: the unfit names, which
// its image holds as addresses only.
std::string GenerationWarning(const NeuronCTexts& t, NeuronCRun run) {
    return run == NeuronCRun::Export ? "" : UnfitNameWarning(t.names.unfit);
}

}  // namespace

bool PrepareGeneration(const std::string& errorTitle) {
    // Neither the schedulers' block nor an alias that names no element may reach a
    // file: refused here, before the temporary copy is written.
    if (RefuseUnfitProject(errorTitle)) return false;
    if (!RunHook(gGenerationHooks.SaveTempProject,
                 "The project could not be saved to its temporary copy. Nothing was generated.", errorTitle))
        return false;
    return RunHook(gGenerationHooks.ReloadTempProject,
                   "The temporary copy of the project could not be read back. Nothing was generated.", errorTitle);
}

std::string NeuronCFileName(const std::string& projectFile) {
    const size_t slash = projectFile.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = projectFile.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return projectFile + ".nc";
    return projectFile.substr(0, dot) + ".nc";
}

namespace {

// Shows a refusal titled `title` (held for its report in the batch build); false
// when there is none.
bool ShowRefusal(const std::string& refusal, const std::string& title) {
    if (refusal.empty()) return false;
    if (IsBatchBuild())
        HoldBatchMessage(refusal, title);
    else
        MsgBox(refusal, MsgButtons::OK, MsgIcon::Critical, title);
    return true;
}

}  // namespace

bool RefuseUnfitSchedulers(const std::string& title) { return ShowRefusal(SchedulerBuildRefusal(), title); }

bool RefuseUnfitElementAliases(const std::string& title) { return ShowRefusal(ElementAliasBuildRefusal(), title); }

bool RefuseUnfitProject(const std::string& title) {
    const bool schedulers = RefuseUnfitSchedulers(title);
    return RefuseUnfitElementAliases(title) || schedulers;
}

GenerationVerdict CheckGeneration(const std::string& file, NeuronCRun run) {
    // The schedulers and the element aliases are looked at before anything is made.
    std::vector<std::string> unfit;
    for (std::string reason : {SchedulerShapeReason(), ElementAliasReason()})
        if (!reason.empty()) unfit.push_back(std::move(reason));
    if (!unfit.empty()) return {std::move(unfit), ""};
    const DefinitionIndex index;
    const GenerationBindings generation;
    MakeGenerationBindings();
    ClearErrorLog();
    const NeuronCTexts texts = MakeTexts(run, false);
    return {GenerationRefusal(texts, run, file), GenerationWarning(texts, run)};
}

bool MakeNeuronC(const std::string& file, NeuronCRun run, NeuronCFiles& out, const std::string& warned) {
    const bool announceErrors = run == NeuronCRun::Export;
    WaitCursor wait;
    out = NeuronCFiles{};
    out.file = file;
    if (!PrepareGeneration(kTitle)) return false;
    const DefinitionIndex index;   // no definition is renamed from here on
    const GenerationBindings generation;   // an image set's, when it makes one
    MakeGenerationBindings();
    ClearErrorLog();
    // Without a work directory (a project never read) the files go beside the source.
    out.folder = GetProjectPath().empty() ? GetPath(file) : GetProjectPath();
    try {
        out.init = BuildInitImage();
        out.initMade = true;
    } catch (const std::exception& e) {
        ShowDriverFailure(e);
    }

    NeuronCTexts texts = MakeTexts(run, true);
    if (!texts.tableLimit.empty()) {
        // A project beyond the tables cannot be generated: nothing is written.
        WriteErrorLog(texts.tableLimit);
        MsgBox(texts.tableLimit, MsgButtons::OK, MsgIcon::Critical, kTitle);
        if (announceErrors) ShowErrorLogNotice();
        return false;
    }
    if (const std::string warning = GenerationWarning(texts, run); !warning.empty() && warning != warned)
        MsgBox(warning, MsgButtons::OK, MsgIcon::Exclamation);
    const std::vector<std::string> reasons = GenerationRefusal(texts, run, file);
    if (!reasons.empty()) {
        std::string refusal;
        for (const std::string& reason : reasons)
            refusal += (refusal.empty() ? "" : "\r\n") + file + " and " + file + ".old were not written: " + reason;
        if (IsBatchBuild())
            HoldBatchMessage(refusal, kTitle);
        else
            MsgBox(refusal, MsgButtons::OK, MsgIcon::Critical, kTitle);
        return false;
    }
    out.nc = std::move(texts.nc);
    out.old = std::move(texts.old);
    return true;
}

void WriteNeuronC(const NeuronCFiles& files) {
    for (const auto& [path, text] : {std::pair{files.file, &files.nc}, std::pair{files.file + ".old", &files.old}}) {
        try {
            WriteGeneratedFile(path, *text);
        } catch (const std::exception& e) {
            ShowDriverFailure(e);
        }
    }
}

bool ExportNeuronC(const std::string& file, NeuronCRun run, std::string* initImage, const std::string& warned) {
    WaitCursor wait;
    // Every file of the run is written only once all its checks have passed.
    NeuronCFiles files;
    if (!MakeNeuronC(file, run, files, warned)) return false;
    if (initImage) {
        *initImage = files.init;
    } else if (files.initMade) {
        WriteInitImage(files.folder + "init.exp", files.init);
    }
    WriteNeuronC(files);
    if (run == NeuronCRun::Export) ShowErrorLogNotice();
    return true;
}

void ShowErrorLogNotice() {
    if (gCmdLine.empty() && gErrorsLogged) MsgBox(ErrorLogNotice());
}

void mnuExportNeuronC_Click() {
    try {
        // Refused before the file is asked for; the run's preparation looks again.
        if (RefuseUnfitProject(kTitle)) return;
        FileDialogSpec dialog;
        dialog.title = "NeuronC-Export to";
        dialog.filter = "NeuronC-Export (*.nc)|*.nc|All files (*.*)|*.*";
        dialog.defaultExt = "nc";
        dialog.fileName = NeuronCFileName(gProjectFile);
        dialog.overwritePrompt = true;
        const auto chosen = TheUi().FileSave(dialog);
        if (!chosen) return;
        std::string file = *chosen;
        if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".mvl") == 0) file = file.substr(0, file.size() - 4) + ".nc";
        ExportNeuronC(file);
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
    }
}
