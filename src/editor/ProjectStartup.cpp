#include "editor/ProjectStartup.h"

#include "editor/EditorHooks.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "device/LinkState.h"
#include "editor/DisplayVersion.h"
#include "editor/EditorState.h"
#include "editor/MainTimers.h"
#include "editor/ProjectBusy.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "editor/UserSettings.h"
#include "generator/NeuronCExport.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/BitmapLibrary.h"
#include "data/ItemFile.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectFile.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "store/SNVTList.h"
#include "data/Tables.h"
#include "store/TypeTables.h"
#include "store/VariableList.h"

namespace fs = std::filesystem;

namespace {

bool gAutosavePending = false;
bool gSNVTStepFailed = false;   // the load step found no SNVT list

size_t LastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

// Runs one step of the load step. A missing file is passed over silently; any
// other failure is shown; either way the next step follows.
bool Step(const std::function<void()>& work, int& failures) {
    try {
        work();
        return true;
    } catch (const ProgramError& e) {
        ++failures;
        if (e.Number() != err::FileNotFound && e.Number() != SNVTOpenCancelled) MsgBox(e.Description());
    } catch (const std::exception& e) {
        ++failures;
        MsgBox(e.what());
    }
    return false;
}

// The messages the readers and exports held back, shown now (on standard error).
void ShowHeldMessages() {
    for (const HeldMessage& m : TakeHeldBatchMessages()) MsgBox(m.text, MsgButtons::OK, MsgIcon::None, m.title);
}

// The project folder's own "SNVT.lst" of a batch build, when it exists and is not
// empty; "" otherwise.
std::string ProjectSNVTList(const std::string& commandLine) {
    const size_t sep = LastSeparator(commandLine);
    return ProjectFolderSNVTList(sep == std::string::npos ? std::string() : commandLine.substr(0, sep + 1));
}

void ClearDefinitions() {
    gEnum.Clear();
    gNV.Clear();
    gVar.Clear();
    gScheduler.Clear();
}

// The generation runs save and reload the project through the project commands.
void InstallGenerationHooks() {
    gGenerationHooks.SaveTempProject = [] { return SaveTempProject(); };
    gGenerationHooks.ReloadTempProject = [] { return ReloadTempProject(); };
}

}  // namespace

int LoadProgramState(const std::string& commandLine) {
    InstallEditorHooks();
    // The batch build has no Undo: the pages it reads and reads back leave no
    // snapshot in the ring.
    const bool batch = StartModeOf(commandLine) == StartMode::BatchBuild;
    if (batch) TheProjectHooks().saveUndo = nullptr;
    int failures = 0;
    Step([] {
        gAktObj = std::make_shared<cLine>();   // the current-object placeholder, on no page
        gPages = std::make_shared<cPages>();
        gPage = gPages->Add(1, "noname", 0, 0, 239, 127, 0);
        gBitmaps = std::make_shared<cBitmaps>();
    }, failures);
    Step([batch] {
        gUndoEnabled = false;
        gRedoEnabled = false;
        if (EditorView* view = TheEditorView()) view->UndoStateChanged();
        gTerminate = false;
        ClearUndoRing();
        gAutosaveCountdown = 30;
        gAutosavePending = false;
        gTempSave = false;
        gReloading = false;
        gPageNr = 1;
        gPageCount = 1;
        gSaved = true;
        // The page as it starts, so that the first change can be undone.
        if (!batch) StoreStartSnapshot();
    }, failures);
    Step([] {
        gVersion = 0;
        SetDisplayVersion();
    }, failures);
    Step([] {
        gMarked = false;
        gTool = 11;
        gProjectFile = "noname";
        gBaud = "57600";
        gConnected = false;
        gProject.ProgramID = "Kelvaris";
    }, failures);
    Step([] { ApplyUserSettings(ReadUserSettings()); }, failures);
    Step([] { Update_picTemp(); }, failures);   // the page colour is the background of both pictures
    gSNVTStepFailed = !Step([&] {
        if (gSNVTFile.empty()) gSNVTFile = TheProgram().folder + "/SNVT.LST";
        // A batch build whose project brings its own list reads only that one.
        std::vector<std::string> lookedAt;
        if (batch) {
            if (!ProjectSNVTList(commandLine).empty()) return;
            lookedAt.push_back(BatchProjectOf(commandLine).dir + "SNVT.lst");
        }
        ReadSNVTList(lookedAt);
    }, failures);
    Step([] { FillTypeTables(!gEnglish); }, failures);
    if (StartModeOf(commandLine) != StartMode::NewProject) Step([] { InitBitmapBibliothek(); }, failures);
    InstallGenerationHooks();
    return failures;
}

StartMode TakeCommandLine(const std::string& commandLine) {
    gProjectDir.clear();
    const StartMode mode = StartModeOf(commandLine);
    gCmdLine = mode == StartMode::BatchBuild ? commandLine : std::string();
    return mode;
}

BatchProject BatchProjectOf(const std::string& commandLine) {
    BatchProject p;
    const size_t sep = LastSeparator(commandLine);
    p.dir = sep == std::string::npos ? std::string() : commandLine.substr(0, sep + 1);
    p.file = commandLine;
    const std::string name = sep == std::string::npos ? commandLine : commandLine.substr(sep + 1);
    const size_t dot = name.find('.');
    p.base = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
    // The companions the project's own save wrote, else those of the older names.
    p.varList = ExistingCompanionName(p.file, "lst");
    p.biblio = ExistingCompanionName(p.file, "bib");
    return p;
}

int RunBatch(const std::string& commandLine) {
    const int shownBefore = ShownMessageCount();
    const int status = BuildBatchProject(commandLine, LoadProgramState(commandLine));
    // Success only when the whole run, load step included, had nothing to say.
    return status == 0 && ShownMessageCount() != shownBefore ? 1 : status;
}

int BuildBatchProject(const std::string& commandLine, int loadFailures) {
    int failures = loadFailures;
    const int shownBefore = ShownMessageCount();
    TakeCommandLine(commandLine);
    const BatchProject p = BatchProjectOf(commandLine);
    gProjectDir = p.dir;
    Step([&] {
        const std::string snvt = ProjectSNVTList(commandLine);
        if (snvt.empty()) return;
        gSNVTFile = snvt;
        ReadSNVTList();
        // The project's own list stands in for one the settings could not give.
        if (gSNVTStepFailed) --failures;
    }, failures);
    gProjectFile = p.file;
    gVarListFile = p.varList;
    gBiblioFile = p.biblio;
    // Nothing is generated from a project that cannot be read.
    ProjectFileReading reading(gProjectFile, false);
    std::string problem = reading.Problem();
    if (problem.empty()) problem = VarListProblem(gVarListFile);
    if (!problem.empty()) {
        ShowHeldMessages();
        MsgBox(problem);
        return 1;
    }
    Step(ClearDefinitions, failures);
    Step([&] {
        if (!ReadBitmapBibliothek(gBiblioFile, false)) ++failures;
    }, failures);
    Step([] { ReadVarList(gVarListFile, false); }, failures);
    Step([&] {
        if (!reading.TakeIn()) ++failures;
    }, failures);
    const int status = RunBatchBuild();
    ShowHeldMessages();
    if (status != 0) return status;
    // Any message shown or logged on the way is a failure of the build.
    return failures > 0 || gErrorsLogged || ShownMessageCount() != shownBefore ? 1 : 0;
}

std::string CloseQuestion() { return "Save changes in project " + gProjectFile + "\n\r ?"; }

bool QueryUnloadProject(const std::function<bool()>& save) {
    if (gSaved) return true;
    if (MsgBox(CloseQuestion(), MsgButtons::YesNo, MsgIcon::Question, CloseQuestionTitle, MsgEscape::Ignored) !=
        MsgResult::Yes)
        return true;
    TheUi().SetWaitCursor(true);
    bool saved = false;
    try {
        saved = save();
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
    TheUi().SetWaitCursor(false);
    return saved;
}

void UnloadProgram() {
    gTerminate = true;
    if (ThePort().IsOpen()) {
        EndWaitsForUnload();
        try {
            ThePort().Close();
        } catch (const std::exception&) {
            // The program ends anyway; the port goes with it.
        }
    }
    StoreRecentFiles();
    gPage.reset();
    gAktObj.reset();
    gPages.reset();
}

bool AutosaveTimerTick(bool blocked) {
    if (AutosaveTick()) gAutosavePending = true;
    if (!gAutosavePending || blocked || !gAutosave) return false;
    gAutosavePending = false;
    gAutosaveCountdown = 30;   // the next one five minutes after this one
    return true;
}

void ResetProjectStartup() {
    gAutosavePending = false;
    gSNVTStepFailed = false;
    ResetLongOperations();
}
