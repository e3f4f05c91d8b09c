#pragma once
// The Neuron C export: the table-driven source file and its fully generated
// ".old" twin, written from the project as saved to its temporary copy.
#include <functional>
#include <string>
#include <vector>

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
// schedulers cannot be built or that holds an element alias naming no element of
// an array (RefuseUnfitProject, titled errorTitle), then saves the project to its
// temporary copy and reads it back. False when the run was refused or either step
// was cancelled or failed: the run must stop and write nothing (a message has been
// shown, also in batch mode). It always looks itself: an entrance looks first only
// where it must refuse before it asks for a file.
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

// RefuseUnfitSchedulers and RefuseUnfitElementAliases, each telling its own
// findings: true when either refused.
bool RefuseUnfitProject(const std::string& title);

// The proposed Neuron C file of a project file: its extension (after the file
// name's last ".") replaced by "nc", or ".nc" appended when it has none.
std::string NeuronCFileName(const std::string& projectFile);

// Who runs the Neuron C export: the export itself (the menu command and the batch
// build), or a run that goes on to make an image from the generated files (the
// File-Transfer export and the download), which shows the error-log notice once
// at its own end. The image holds addresses, not names: a name no C compiler
// takes refuses the export but is only named in a warning to an image run.
enum class NeuronCRun { Export, ImagePart };

// What the checks of a Neuron C generation say of the project as its tables stand.
struct GenerationVerdict {
    // Why the run would write nothing, each a sentence that follows the words of
    // whoever refuses ("a name would be declared twice.\r\n..."); none when it
    // would write its files.
    std::vector<std::string> reasons;
    // What the run says once and goes on ("" for nothing): the unfit names a run
    // that makes an image only warns of.
    std::string warning;
    bool Refused() const { return !reasons.empty(); }
};

// Every check by which the generation of `file` refuses the project (the
// schedulers, the table limits, the names declared twice, ...), run on the
// tables as they stand with the texts made in memory: no file is written
// (the error log aside, as the run itself keeps it) and nothing is shown. A
// download runs it before it opens its port.
GenerationVerdict CheckGeneration(const std::string& file, NeuronCRun run);

// The files of one Neuron C run, made in memory.
struct NeuronCFiles {
    std::string file;      // the table-driven file; its twin is file + ".old"
    std::string folder;    // the work directory the run's other files go to
    std::string nc, old;
    std::string init;      // the initial data (BuildInitImage), without the run-time tables
    bool initMade = false; // false when making the initial data failed (the failure has been shown)
};

// The run of ExportNeuronC up to its writing: the preparation, the initial data
// and the two texts, made in memory, and every check of the run. False when the
// run was refused or stopped (why has been shown, as ExportNeuronC shows it);
// nothing is written then but what the preparation writes (the temporary copies).
bool MakeNeuronC(const std::string& file, NeuronCRun run, NeuronCFiles& out, const std::string& warned = "");

// Writes the two texts of a run; a file that cannot be written is reported as a
// failure of the driver and the other is still written.
void WriteNeuronC(const NeuronCFiles& files);

// Writes file and file + ".old", and the initial data "init.bin" into the work
// directory, each only once every check of the run has passed. False when the
// run stopped before writing (the preparation refused
// unfit schedulers or failed, the project exceeds a table limit, or a check of
// CheckGeneration refused it; for NeuronCRun::Export also a name no compiler
// takes): none of its files is written then. With initImage the initial data
// are made into it instead of "init.bin": a caller that writes them with the
// run-time tables (ExportTabs) writes "init.bin" once, whole. warned: the
// warning the run's entrance gave already (a download's check before its port);
// the run does not give it again.
bool ExportNeuronC(const std::string& file, NeuronCRun run = NeuronCRun::Export, std::string* initImage = nullptr,
                   const std::string& warned = "");

// The menu command Export > NeuronC: asks for the file and exports.
void mnuExportNeuronC_Click();

// "Errors occured. ..." when generation errors were logged (not in batch mode).
void ShowErrorLogNotice();
