#include "editor/ProjectCommands.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "definitions/DefinitionUsers.h"
#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/PlacedNames.h"
#include "editor/UserSettings.h"
#include "generator/ElementTable.h"
#include "generator/FileTransferExport.h"
#include "generator/NeuronCExport.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/Backup.h"
#include "store/BindingFaults.h"
#include "store/BitmapLibrary.h"
#include "store/DeclaredNames.h"
#include "data/ItemFile.h"
#include "data/SchedulerNames.h"
#include "data/SourceRule.h"
#include "store/ProjectFile.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "data/Tables.h"
#include "store/VariableList.h"

namespace fs = std::filesystem;

namespace {

const char* const kProjectFilter = "Morvelan (*.mvl)|*.mvl|All Files (*.*)|*.*";
const char* const kMorvelanFilter = "Morvelan (*.mvl)|*.mvl|All files (*.*)|*.*";

// A command's file dialog: the chosen path, or nothing when cancelled. The save
// dialog asks before overwriting.
std::optional<std::string> AskFile(bool save, const std::string& title, const std::string& filter,
                                   const std::string& ext, const std::string& preset) {
    FileDialogSpec dialog;
    dialog.title = title;
    dialog.filter = filter;
    dialog.defaultExt = ext;
    dialog.fileName = preset;
    dialog.initialDir = FolderOf(preset);
    dialog.overwritePrompt = save;
    auto path = save ? TheUi().FileSave(dialog) : TheUi().FileOpen(dialog);
    if (path && path->empty()) return std::nullopt;
    return path;
}

std::optional<std::string> AskOpen(const std::string& title, const std::string& filter, const std::string& ext,
                                   const std::string& preset) {
    return AskFile(false, title, filter, ext, preset);
}

std::optional<std::string> AskSave(const std::string& title, const std::string& filter, const std::string& ext,
                                   const std::string& preset) {
    return AskFile(true, title, filter, ext, preset);
}

void ClearDefinitions() {
    ClearDefinitionTables();
    gVarCount = gNVCount = gEnumCount = gSchedulerCount = gLogicCount = 0;
}

void ShowCurrentPageStatus() {
    if (!gPage) return;
    ProjectHooks& hooks = TheProjectHooks();
    CallHook(hooks.showStatus, 1, PageStatusText(gPageNr));
    CallHook(hooks.showPageName, gPage->Name());
    CallHook(hooks.showStatus, 4, "Refreshing time [sec]: " + std::to_string(gPage->AktZeit()));
}

// Reads the SNVT list a project of that folder uses, as the batch build chooses it
// (the folder's own list, the settings' list, the program's list), so that the
// definition window offers the types its build accepts. The setting is left as it
// is: a list that cannot be read is reported, and no dialog asks for another.
void UseProjectSNVTList(const std::string& folder) {
    std::vector<std::string> lookedAt;
    if (ProjectFolderSNVTList(folder).empty()) lookedAt.push_back(folder + "SNVT.lst");
    gSNVTFile = SNVTListOfProject(folder);
    ReadSNVTList(lookedAt, false);
}

// A project without a folder (after New) uses the list of the settings, else the
// program's; it is read only when the table holds another one.
void UseDefaultSNVTList() {
    const std::string list = DefaultSNVTFile();
    if (list == gSNVTListRead) return;
    gSNVTFile = list;
    ReadSNVTList({}, false);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || (fs::equivalent(a, b, ec) && !ec);
}

// The SNVT list Save as copies beside the project: the list in use when it is the
// old folder's own and the new folder has none, so that the copy builds against the
// types the editor offered; "" otherwise.
std::string SNVTListToCarry(const std::string& oldProject, const std::string& oldDir, const std::string& newDir) {
    if (oldProject == "noname" || oldProject.empty() || oldDir.empty()) return "";
    const std::string own = ProjectFolderSNVTList(oldDir);
    if (own.empty() || !SameFile(own, gSNVTListRead) || !ProjectFolderSNVTList(newDir).empty()) return "";
    return own;
}

// After Save as: the list the project's new folder gives it, as the batch build
// would take it. Network variables whose types that list lacks (or names
// otherwise) are named in one message; they keep their types.
void FollowSavedProjectSNVTList() {
    if (SNVTListOfProject(gProjectDir) == gSNVTListRead) return;
    UseProjectSNVTList(gProjectDir);
    std::string lacking;
    for (const tNV& nv : gNV)
        if (!nv.Name.empty() && (SNVTListLacksType(nv.TypeID) || !SNVTListRenaming(nv.TypeID, nv.Type).empty()))
            lacking += "\r\n" + nv.Name + " (" + (nv.Type.empty() ? std::to_string(nv.TypeID) : nv.Type) + ")";
    if (!lacking.empty())
        MsgBox("The SNVT list " + gSNVTFile +
                   " lacks the types of these network variables, which keep their types:" + lacking,
               MsgButtons::OK, MsgIcon::Exclamation);
}

// The question of an import that would take definitions from the pages: one
// line for each of them and its pages, then one for each variable that a scheduler
// of the import misses or finds in another shape; true when there is neither or
// the user answers Yes.
bool AgreeToDrop(const std::vector<std::string>& leaving, const std::string& lacks, const std::string& question,
                 const std::string& title, const std::vector<std::string>& unfitSchedulers = {}) {
    if (leaving.empty() && unfitSchedulers.empty()) return true;
    std::string text;
    if (!leaving.empty()) {
        text = lacks + " of the project:";
        for (const std::string& line : leaving) text += "\r\n" + line;
        text += "\r\n\r\n";
    }
    if (!unfitSchedulers.empty()) {
        text += "With it the project cannot be built: its schedulers miss these variables or find them in another "
                "shape than they need:";
        for (const std::string& line : unfitSchedulers) text += "\r\n" + line;
        text += "\r\n\r\n";
    }
    text += question;
    // Yes drops what the pages use: Return answers No.
    return MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, title, MsgEscape::Answers, MsgDefault::Second) ==
           MsgResult::Yes;
}

// A project read with a scheduler that cannot be built is opened all the same;
// the user is told once what to mend.
void ShowUnfitSchedulers() {
    if (const std::string notice = SchedulerShapeNotice(); !notice.empty())
        MsgBox(notice, MsgButtons::OK, MsgIcon::Exclamation, "Schedulers");
}

}  // namespace

// ---------------------------------------------------------------- commands

bool AskSaveChanges(const std::string& title) {
    if (gSaved) return true;
    const MsgResult answer = MsgBox("Do you want to save your changes in \n\r" + gProjectFile + " ?",
                                    MsgButtons::YesNo, MsgIcon::Question, title, MsgEscape::Ignored);
    if (answer != MsgResult::Yes) return true;
    return ProjectSave();
}

bool ProjectNew() {
    if (!AskSaveChanges("Project open")) return false;
    return RunShowingFailure([] {
        ProjectHooks& hooks = TheProjectHooks();
        CallHook(hooks.clearUndo);
        ClearDefinitions();
        gPage.reset();
        gAktObj.reset();
        gPages = std::make_shared<cPages>();
        gPage = gPages->Add(1, "noname", 0, 0, gMaxX, gMaxY, 0);
        InitBitmapBibliothek();
        gVarCount = InitVarList("");
        ResetDefinitionPlaces();
        UseDefaultSNVTList();
        gPageNr = 1;
        gPageCount = 1;
        picEdit.Clear(static_cast<uint32_t>(gPageColor));
        picTemp.Clear(static_cast<uint32_t>(gPageColor));
        gProjectFile = "noname";
        CallHook(hooks.setCaption, "Morvelan - noname");
        gProject.ProgramID = "Kelvaris";
        ShowCurrentPageStatus();
        CallHook(hooks.showPage);
        return true;
    });
}

bool OpenProjectFile(const std::string& path) {
    return RunShowingFailure([&] {
        // All of the project is checked before any of it is taken over: a project
        // that cannot be opened leaves the one open before as it was.
        ProjectFileReading reading(path, false);
        std::string problem = reading.Problem();
        if (problem.empty()) problem = VarListProblem(ExistingCompanionName(path, "lst"));
        if (!problem.empty()) {
            MsgBox(problem);
            return false;
        }
        gProjectFile = path;
        gProjectDir = FolderOf(path);
        gVarListFile = ExistingCompanionName(path, "lst");
        gBiblioFile = ExistingCompanionName(path, "bib");
        UseProjectSNVTList(gProjectDir);
        ClearDefinitions();
        ClearAllBitmapBibliothek();
        bool ok = ReadBitmapBibliothek(gBiblioFile, false);
        ReadVarList(gVarListFile, false);
        ok = reading.TakeIn() && ok;
        ShowUnfitSchedulers();
        return ok;
    });
}

bool ProjectOpen() {
    if (!AskSaveChanges("Project open")) return false;
    const auto path = AskOpen("Project open", kProjectFilter, "mvl", gProjectFile);
    if (!path) return false;
    const bool ok = OpenProjectFile(*path);
    if (gProjectFile == *path) AddFileName(*path);
    return ok;
}

bool OpenRecentFile(int index) {
    if (index < 0 || index >= static_cast<int>(gRecentFiles.size())) return false;
    if (gRecentFiles[static_cast<size_t>(index)].empty()) return false;
    if (!AskSaveChanges("Project open")) return false;
    const std::string path = gRecentFiles[static_cast<size_t>(index)];
    const bool ok = OpenProjectFile(path);
    AddFileName(path);
    return ok;
}

bool ProjectSave() {
    if (gProjectFile == "noname" || gProjectFile.empty()) return ProjectSaveAs();
    return RunShowingFailure([] {
        gVarListFile = CompanionName(gProjectFile, "lst");
        gBiblioFile = CompanionName(gProjectFile, "bib");
        return SaveProjectFiles();
    });
}

bool ProjectSaveAs() {
    const auto path = AskSave("Project save as", kProjectFilter, "mvl", gProjectFile);
    if (!path) return false;
    // A save that fails leaves the project under its old names: the new name
    // holds nothing of it, so it neither becomes the project's name nor a recent file.
    const std::string oldProject = gProjectFile, oldDir = gProjectDir;
    const std::string oldList = gVarListFile, oldLibrary = gBiblioFile;
    const bool ok = RunShowingFailure([&] {
        const std::string snvtList = SNVTListToCarry(oldProject, oldDir, FolderOf(*path));
        gProjectFile = *path;
        gProjectDir = FolderOf(*path);
        gVarListFile = CompanionName(*path, "lst");
        gBiblioFile = CompanionName(*path, "bib");
        CallHook(TheProjectHooks().setCaption, "Morvelan - " + gProjectFile);
        return SaveProjectFiles(snvtList);
    });
    if (ok) {
        AddFileName(gProjectFile);
        FollowSavedProjectSNVTList();
    } else {
        gProjectFile = oldProject;
        gProjectDir = oldDir;
        gVarListFile = oldList;
        gBiblioFile = oldLibrary;
        CallHook(TheProjectHooks().setCaption, "Morvelan - " + gProjectFile);
    }
    return ok;
}

bool ImportProject() {
    if (!AskSaveChanges("Project import")) return false;
    const auto path = AskOpen("Project import", kProjectFilter, "mvl", "");
    if (!path) return false;
    const PlacedObjects placed;
    const bool done = RunShowingFailure([&] {
        const std::string problem = ProjectFileProblem(*path, true);
        if (!problem.empty()) {
            MsgBox(problem);
            return false;
        }
        bool ok = ReadBitmapBibliothek(ExistingCompanionName(*path, "bib"), true);
        ReadVarList(ExistingCompanionName(*path, "lst"), true);
        ok = ReadProjectFile(*path, true) && ok;
        ShowUnfitSchedulers();
        gSaved = false;   // the merged project exists in memory only
        return ok;
    });
    placed.TellNamesNotHeld("Project import", "Objects of the imported pages");
    return done;
}

namespace {

// What the generated files would not take of the definitions as the SNVT list in
// use judges them: sources and destinations, and names.
struct SNVTListFindings {
    std::vector<UnfitName> bindings, names;
};

SNVTListFindings FindSNVTListFindings() {
    return {FindUnfitBindings(DefinitionPlace), FindNameFaults(kEveryGeneratedFile, {}, DefinitionPlace).unfit};
}

// The findings of `after` that `before` does not hold.
std::vector<UnfitName> NewFindings(const std::vector<UnfitName>& after, const std::vector<UnfitName>& before) {
    std::vector<UnfitName> added;
    for (const UnfitName& u : after) {
        const bool held = std::any_of(before.begin(), before.end(), [&](const UnfitName& b) {
            return b.source.kind == u.source.kind && b.source.slot == u.source.slot && b.name == u.name &&
                   b.fault == u.fault && b.use == u.use;
        });
        if (!held) added.push_back(u);
    }
    return added;
}

// What a new SNVT list makes unfit, in the words the reading of a project uses
// ("" when it makes nothing unfit).
std::string SNVTListNotice(const std::string& path, const SNVTListFindings& before) {
    const SNVTListFindings after = FindSNVTListFindings();
    const std::vector<UnfitName> bindings = NewFindings(after.bindings, before.bindings);
    const std::vector<UnfitName> names = NewFindings(after.names, before.names);
    const std::string neuronC = NeuronCFileName(gProjectFile.empty() ? std::string("noname") : gProjectFile);
    const size_t slash = neuronC.find_last_of("/\\");
    const std::string label = slash == std::string::npos ? neuronC : neuronC.substr(slash + 1);
    std::string text;
    if (!bindings.empty())
        text = "With the SNVT list " + path +
               " the definitions give variables sources or destinations that their lists do not offer, which the "
               "generated files cannot take:\r\n" +
               DescribeUnfitNames(bindings, label);
    if (!names.empty())
        text += std::string(text.empty() ? "" : "\r\n\r\n") + "With the SNVT list " + path +
                " the definitions would declare names that a C compiler does not take in the generated files:\r\n" +
                DescribeUnfitNames(names, label);
    return text;
}

}  // namespace

bool ImportSNVTList() {
    const auto path = AskOpen("SNVT-List open", "SNVT-List (*.lst)|*.lst|All Files (*.*)|*.*", "", "");
    if (!path) return false;
    const std::string before = gSNVTFile;
    const bool ok = RunShowingFailure([&] {
        const SNVTListFindings unfitBefore = FindSNVTListFindings();
        gSNVTFile = *path;
        try {
            ReadSNVTList();
        } catch (const ProgramError& e) {
            if (e.Number() != SNVTOpenCancelled) throw;
            return false;
        }
        TheSettings().SaveSetting("Variablen", "SNVTPath", gSNVTFile);
        // Told once: what the new list's types no longer offer or now name.
        if (const std::string notice = SNVTListNotice(gSNVTFile, unfitBefore); !notice.empty())
            MsgBox(notice, MsgButtons::OK, MsgIcon::Exclamation, "SNVT-List open");
        return true;
    });
    gSNVTFile = before;
    return ok;
}

bool ImportVarList() {
    const auto path = AskOpen("Variable-List open", "Variable-List (*.lst)|*.lst|All Files (*.*)|*.*", "", "");
    if (!path) return false;
    const std::string before = gVarListFile;
    const bool ok = RunShowingFailure([&] {
        // The list is read aside: the project keeps its definitions until the
        // user has agreed to lose those its pages use.
        HeldDefinitions incoming;
        ReadVarListAside(*path, incoming);
        std::set<std::string> kept;
        for (const tVariable& v : incoming.vars)
            if (!v.Name.empty()) kept.insert(v.Name);
        const std::vector<std::string> leaving = VariablesLeavingPages(kept);
        // The schedulers as they would stand with the list: looked at in its place.
        std::vector<std::string> unfit;
        {
            const DefinitionsSwappedIn looking(incoming);
            unfit = SchedulerShapeFaultLines(SchedulerShapeFaults());
        }
        std::string question = "Do you want to replace the definitions all the same ?";
        if (!leaving.empty()) question += "\r\nThe pages keep naming the missing variables.";
        if (!unfit.empty()) question += "\r\n" + SchedulerShapeMending();
        if (!AgreeToDrop(leaving, "The variable list " + *path + " lacks these variables", question,
                         "Variable-List import", unfit))
            return false;
        SwapDefinitions(incoming);
        return true;
    });
    gVarListFile = before;
    return ok;
}

bool ImportBitmap() {
    const auto path = AskOpen("Bitmap-Library open", "Bitmap-Library (*.bib)|*.bib|All Files (*.*)|*.*", "", "");
    if (!path) return false;
    // The library is replaced only by a file that can be read, and one that lacks
    // bitmaps the pages show only when the user agrees.
    return RunShowingFailure([&] {
        LibraryFileReading incoming = ReadBitmapLibraryAside(*path);
        // A file of which not one bitmap could be read (reported) is no library to
        // take in.
        if (!incoming.library || (!incoming.whole && incoming.library->Count() == 0)) return false;
        std::set<std::string> kept;
        for (const BitmapPtr& entry : *incoming.library) kept.insert(entry->Name());
        if (!AgreeToDrop(BitmapsLeavingPages(kept), "The bitmap library " + *path + " lacks these bitmaps",
                         "Do you want to replace the library all the same ?\r\nThe pages keep naming the "
                         "missing bitmaps.",
                         "Bitmap-Library import"))
            return false;
        TakeBitmapLibrary(std::move(incoming.library));
        return incoming.whole;
    });
}

bool ImportMorvelan() {
    if (!AskSaveChanges("Import Morvelan")) return false;
    const auto path = AskOpen("Import Morvelan", kMorvelanFilter, "mvl", gProjectFile);
    if (!path) return false;
    const PlacedObjects placed;
    const bool done = RunShowingFailure([&] {
        const std::string problem = ProjectFileProblem(*path, false);
        if (!problem.empty()) {
            MsgBox(problem);
            return false;
        }
        const bool ok = ReadProjectFile(*path, false);
        gSaved = false;   // the pages and settings are not those of the project's own files
        return ok;
    });
    placed.TellNamesNotHeld("Import Morvelan", "Objects of the imported pages");
    return done;
}

bool ExportVarList() {
    const auto path = AskSave("Variable-List save as", "Variable-Definition (*.lst)|*.lst|All Files (*.*)|*.*", "lst", "");
    if (!path) return false;
    return RunShowingFailure([&] { return WriteVarList(*path); });
}

bool ExportBitmap() {
    const auto path = AskSave("File save as", "Bitmap-Bibliothek (*.bib)|*.bib|All Files (*.*)|*.*", "bib", "");
    if (!path) return false;
    return RunShowingFailure([&] { return SaveBitmapBibliothek(*path); });
}

bool ExportMorvelan() {
    const auto path = AskSave("Export Morvelan as", kMorvelanFilter, "mvl", gProjectFile);
    if (!path) return false;
    return RunShowingFailure([&] { return SaveProjectFile(*path); });
}

std::string FileTransferName() {
    const size_t keep = gProjectFile.size() >= 4 ? gProjectFile.size() - 4 : 0;
    return gProjectFile.substr(0, keep) + ".bin";
}

bool ExportFileTrans(const std::function<void(const std::string&)>& exportFileTransfer) {
    // Refused before a name is asked for or the temporary copy is written; the
    // export's preparation looks again.
    if (RefuseUnfitProject("Error in ExportFileTransfer")) return false;
    const auto path = AskSave("Export FileTransfer as", "Morvelan-FileTransfer (*.bin)|*.bin|All files (*.*)|*.*",
                              "bin", FileTransferName());
    if (!path) return false;
    // The run stops here, also after a cancelled Save as, and says so.
    const auto stop = [](const std::string& text) {
        MsgBox(text + " Nothing was generated.", MsgButtons::OK, MsgIcon::Critical, "Error in ExportFileTransfer");
        return false;
    };
    if (!SaveTempProject()) return stop("The project could not be saved to its temporary copy.");
    if (!ReloadTempProject()) return stop("The temporary copy of the project could not be read back.");
    return RunShowingFailure([&] {
        if (exportFileTransfer) exportFileTransfer(*path);
        return true;
    });
}

// ---------------------------------------------------------------- recent files

void AddFileName(const std::string& path) {
    const int last = static_cast<int>(gRecentFiles.size()) - 1;
    const std::string key = LowerText(path);
    int found = -1;
    for (int i = 0; i <= last && found < 0; ++i)
        if (LowerText(gRecentFiles[static_cast<size_t>(i)]) == key) found = i;
    if (found == 0) {
        // Entry 0 is never shown as the top entry: its path moves to entry 1.
        gRecentFiles[0].clear();
        found = -1;
    }
    for (int j = found > 0 ? found : last; j >= 1; --j)
        gRecentFiles[static_cast<size_t>(j)] = gRecentFiles[static_cast<size_t>(j - 1)];
    gRecentFiles[1] = path;
    StoreRecentFiles();   // kept at once: a program that is killed keeps the list
    CallHook(TheProjectHooks().recentFilesChanged);
}

void ResetProjectCommands() { ResetProjectHooks(); }

void mnuExportFileTrans_Click() {
    ExportFileTrans([](const std::string& file) { ExportFileTransfer(file); });
}
