#pragma once
// The Neuron C export: the table-driven source file and its fully generated
// ".old" twin, written from the project as saved to its temporary copy.
#include <functional>
#include <string>

// How a generation run saves the project to its "$" copies and reads it back.
// Each returns false when it was cancelled or failed (after showing why). The
// start-up values are the project store's SaveTempProject and ReloadTempProject;
// an empty hook does nothing and succeeds (runs on a project held in memory only).
struct GenerationHooks {
    std::function<bool()> SaveTempProject;
    std::function<bool()> ReloadTempProject;
};
extern GenerationHooks gGenerationHooks;
// The project store's temporary save and reload.
GenerationHooks ProjectGenerationHooks();
void ResetGenerationHooks();

// The preparation of every generation run, where the exports, the download and
// the batch build meet before any file is written: refuses a project whose
// schedulers cannot be built (RefuseUnfitSchedulers, titled errorTitle) or that
// holds an element alias naming no element of an array (RefuseUnfitElementAliases)
// unless the run's entrance looked at them already (SchedulerLook), then saves the
// project to its temporary copy and reads it back. False when the run was
// refused or either step was cancelled or failed: the run must stop and write
// nothing (a message has been shown, also in batch mode).
bool PrepareGeneration(const std::string& errorTitle);

// Refuses a generation whose files would hold the schedulers' block while a
// standing scheduler misses one of its variables or finds it in another shape
// (SchedulerBuildRefusal): shows why titled `title` (held for its report in the
// batch build) and returns true; false, showing nothing, when the project is fit.
bool RefuseUnfitSchedulers(const std::string& title);

// Refuses a generation while an element alias names no element of an array
// (ElementAliasBuildRefusal): a display field would take another variable's
// address. Shows why titled `title` (held for its report in the batch build) and
// returns true; false, showing nothing, when every alias is fit.
bool RefuseUnfitElementAliases(const std::string& title);

// The look an entrance of a generation run (a menu command, an export, the batch
// build) takes at the schedulers and the element aliases before it asks for a
// file or writes anything: RefuseUnfitSchedulers and RefuseUnfitElementAliases
// titled `title`. While one that found them fit lives, the
// run's preparation takes its word instead of looking again, and so does an
// entrance inside the run (the File-Transfer export under its menu command). An
// entrance that lets events run before its generation (the download, whose
// waits leave the definition window in reach) holds none, so its preparation
// looks again.
class SchedulerLook {
public:
    explicit SchedulerLook(const std::string& title);
    ~SchedulerLook();
    SchedulerLook(const SchedulerLook&) = delete;
    SchedulerLook& operator=(const SchedulerLook&) = delete;
    // True when the look refused the run (and said why).
    bool Refused() const { return refused_; }

private:
    bool refused_ = false;
    bool holds_ = false;
};

// The proposed Neuron C file of a project file: its extension (after the file
// name's last ".") replaced by "nc", or ".nc" appended when it has none.
std::string NeuronCFileName(const std::string& projectFile);

// Who runs the Neuron C export: the export itself (the menu command and the batch
// build), or a run that goes on to make an image from the generated files (the
// File-Transfer export and the download), which shows the error-log notice once
// at its own end. The image holds addresses, not names: a name no C compiler
// takes refuses the export but is only named in a warning to an image run.
enum class NeuronCRun { Export, ImagePart };

// Writes file and file + ".old", and the initial data "init.bin" into the work
// directory. False when the run stopped before writing (the preparation refused
// unfit schedulers or failed, the project exceeds a table limit, or a name would
// be declared twice or, for NeuronCRun::Export, would not be taken by a compiler). With initImage the
// initial data are made into it instead of "init.bin": a caller that writes them
// with the run-time tables (ExportTabs) writes "init.bin" once, whole.
bool ExportNeuronC(const std::string& file, NeuronCRun run = NeuronCRun::Export, std::string* initImage = nullptr);

// The menu command Export > NeuronC: asks for the file and exports.
void mnuExportNeuronC_Click();

// "Errors occured. ..." when generation errors were logged (not in batch mode).
void ShowErrorLogNotice();
