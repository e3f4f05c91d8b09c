/*
 * Runs the project commands against real files in temporary folders and checks what they leave in
 * the editor's globals and on disk. No window opens: a test queues file names in TestUi().files
 * and button answers in TestUi().answers, calls a command, then reads the recorded dialogs and
 * messages. The queues are consumed in order, so they must be filled before the command and in the
 * sequence in which it asks. Project, tables, library, undo ring and gSaved are shared globals,
 * and many steps exist just to put them into a known state before a check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "editor/EditorState.h"
#include "editor/UndoRing.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/BitmapLibrary.h"
#include "store/InternalVariables.h"
#include "data/Lookups.h"
#include "editor/ProjectCommands.h"
#include "editor/ProjectStartup.h"
#include "store/ProjectFile.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return std::string(MORVELAN_FIXTURES) + "/store/project/" + name; }

// Page names in the order of the collection. A null gPages gives an empty list, so a comparison
// with expected names fails cleanly instead of dereferencing null.
std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    if (gPages)
        for (const auto& p : *gPages) names.push_back(p->Name());
    return names;
}

using Recent = std::array<std::string, 6>;

// Library names in collection order. A null gBitmaps and an empty library both give an empty list,
// so this can't tell the two apart.
std::vector<std::string> LibraryNames() {
    std::vector<std::string> names;
    if (gBitmaps)
        for (const auto& b : *gBitmaps) names.push_back(b->Name());
    return names;
}

// A project on disk: plant.mvl (the full fixture), plant.lst with one variable
// "Temp" besides the predefined ones, plant.bib (A, B, C).
std::string MakeProjectOnDisk(const std::string& dir, const std::string& base = "plant") {
    // copy_file without options throws when the target exists, so one folder can take a given base
    // name only once.
    fs::copy_file(Fixture("full.mvl"), dir + "/" + base + ".mvl");
    fs::copy_file(Fixture("abc.bib"), dir + "/" + base + ".bib");
    // The list file is written from the global tables, so they are reset first; otherwise
    // variables left from earlier steps would end up in the file.
    ResetTables();
    gVarCount = InitInternalVariables();
    // Temp goes straight into slot 100, and gVarCount is not raised for it. The tests look it up
    // by name after reading, so they don't depend on the slot.
    gVar[100].Name = "Temp";
    gVar[100].Typ = 0;
    gVar[100].Bytes = 1;
    gVar[100].Laenge = 3;
    gVar[100].Array = 1;
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so can't
    // be used in a function that returns a string.
    EXPECT_TRUE(WriteVarList(dir + "/" + base + ".lst"));
    // The tables served only to write the list. With them reset, a test that later finds "Temp"
    // shows that the file was read.
    ResetTables();
    return dir + "/" + base + ".mvl";
}

// Counts the direct entries of the folder, backups and temporary copies included, so a test can
// prove that a command wrote nothing beyond what it expects.
int CountFiles(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(ProjectCommands, CompanionNames) {
    struct Case {
        const char* project;
        const char* lst;
    };
    // The extension replaces what follows the last "." of the file name: my.plant.mvl gives
    // my.plant.lst, not my.lst. Without a "." it is appended, and a "." in the folder doesn't
    // count, so /p.d/plant gives /p.d/plant.lst.
    for (const Case& c : {Case{"/p/plant.mvl", "/p/plant.lst"}, Case{"/p/my.plant.mvl", "/p/my.plant.lst"},
                          Case{"/p/plant", "/p/plant.lst"}, Case{"/p.d/plant", "/p.d/plant.lst"},
                          Case{"C:\\P\\my.plant.mvl", "C:\\P\\my.plant.lst"}}) {
        EXPECT_EQ(CompanionName(c.project, "lst"), c.lst) << c.project;
    }
    // On reading, names of the older first-"." rule are found when the new ones are missing.
    const std::string dir = TempDir();
    // Two names of the older rule: my.plant.mvl cut at its first "." gives my.lst, and title,
    // which has no ".", gets the extension joined on without one, titlebib.
    WriteFileBytes(dir + "/my.lst", "x");
    WriteFileBytes(dir + "/titlebib", "x");
    EXPECT_EQ(ExistingCompanionName(dir + "/my.plant.mvl", "lst"), dir + "/my.lst");
    // Neither my.plant.bib nor my.bib exists here. The result is then the name of the present
    // rule, so a caller gets a usable name even when there is no file.
    EXPECT_EQ(ExistingCompanionName(dir + "/my.plant.mvl", "bib"), dir + "/my.plant.bib");
    EXPECT_EQ(ExistingCompanionName(dir + "/title", "bib"), dir + "/titlebib");
    // my.lst is still there, so this checks precedence: as soon as the new name exists, it wins
    // over the older one.
    WriteFileBytes(dir + "/my.plant.lst", "x");
    EXPECT_EQ(ExistingCompanionName(dir + "/my.plant.mvl", "lst"), dir + "/my.plant.lst");
    // The folder keeps its trailing "/", so a file name can be appended directly; a bare file name
    // gives an empty folder.
    EXPECT_EQ(FolderOf("/p/q/plant.mvl"), "/p/q/");
    EXPECT_EQ(FolderOf("plant.mvl"), "");
}

TEST(ProjectCommands, NewKeepsTheSettingsAndStartsFromTheDefaults) {
    int cleared = 0;
    std::string caption;
    // The lambdas refer to the local variables, so these hooks are valid only while this test
    // runs.
    TheProjectHooks().clearUndo = [&] { ++cleared; };
    TheProjectHooks().setCaption = [&](const std::string& c) { caption = c; };
    // Values planted to tell the two groups apart: Comment, Jump0 and gWorkDir must survive New,
    // while ProgramID, the variable in slot 500 and the network variables must be replaced or
    // emptied.
    gProject.Comment = "kept";
    gProject.Jump0 = true;
    gProject.ProgramID = "OTHER";
    gVar[500].Name = "Old";
    gNV[3].Name = "nvo";
    gNVCount = 4;
    // Marks the project as saved so that New asks nothing; the empty message list at the end
    // depends on it.
    gSaved = true;
    gWorkDir = "/w/";
    ASSERT_TRUE(ProjectNew());
    EXPECT_EQ(PageNames(), std::vector<std::string>{"noname"});
    EXPECT_EQ(gPage->X2(), gMaxX);
    EXPECT_EQ(gPage->Y2(), gMaxY);
    EXPECT_EQ(gPageNr, 1);
    EXPECT_EQ(gPageCount, 1);
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_EQ(caption, "Morvelan - noname");
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(gProject.ProgramID, "Kelvaris");
    EXPECT_EQ(gProject.Comment, "kept");
    EXPECT_TRUE(gProject.Jump0);
    EXPECT_EQ(gWorkDir, "/w/");
    EXPECT_EQ(gVar[500].Name, "");
    EXPECT_EQ(gNV[3].Name, "");
    EXPECT_EQ(gNVCount, 0);
    // New empties the variable table but must fill in the predefined variables again, so a lookup
    // of one of them has to succeed.
    EXPECT_GE(FindVarIndex("__DecChar"), 0);
    EXPECT_GT(gBitmaps->Count(), 0);
    // gBitmapDir counts from 0 and Item from 1, so directory entry 0 belongs to library item 1.
    EXPECT_EQ(gBitmapDir[0].Name, gBitmaps->Item(1L).entry->Name());
    // The ring isn't left empty: it starts with the fresh page as its first entry, so there is a
    // state to go back to after the first edit.
    EXPECT_EQ(gUndoRing.Pos(), 1);
    EXPECT_EQ(gUndoRing.Entry(1), "0#noname,1,0,0,239,127,0#");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(ProjectCommands, SaveAsThenSaveWritesTheThreeFilesWithBackups) {
    ASSERT_TRUE(ProjectNew());
    const std::string dir = TempDir();
    TestUi().files.push_back(dir + "/my.plant.mvl");
    ASSERT_TRUE(ProjectSave());   // "noname": Save as
    ASSERT_EQ(TestUi().fileDialogs.size(), 1u);
    const FileDialogSpec& dialog = TestUi().fileDialogs[0];
    EXPECT_EQ(dialog.title, "Project save as");
    EXPECT_EQ(dialog.filter, "Morvelan (*.mvl)|*.mvl|All Files (*.*)|*.*");
    EXPECT_EQ(dialog.defaultExt, "mvl");
    EXPECT_EQ(dialog.fileName, "noname");
    EXPECT_EQ(gProjectFile, dir + "/my.plant.mvl");
    EXPECT_EQ(gProjectDir, dir + "/");
    EXPECT_EQ(gVarListFile, dir + "/my.plant.lst");
    EXPECT_EQ(gBiblioFile, dir + "/my.plant.bib");
    // Entry 0 stays unused and the list starts at 1. The entries not given in the braces are empty
    // strings, so this also shows that "noname" was never put into the list.
    EXPECT_EQ(gRecentFiles, (Recent{"", dir + "/my.plant.mvl"}));
    EXPECT_TRUE(gSaved);
    // A first save has nothing to back up, hence exactly the three files.
    EXPECT_EQ(CountFiles(dir), 3);

    gSaved = false;
    ASSERT_TRUE(ProjectSave());
    // Still one dialog in total: the project has a name now, so the second save doesn't ask for
    // one. The backups append .Bak to the full name, as in my.plant.mvl.Bak, which makes 3 + 3 = 6
    // files.
    EXPECT_EQ(TestUi().fileDialogs.size(), 1u);
    for (const char* ext : {"mvl", "lst", "bib"})
        EXPECT_TRUE(fs::exists(dir + "/my.plant." + std::string(ext) + ".Bak")) << ext;
    EXPECT_EQ(CountFiles(dir), 6);
    EXPECT_TRUE(gSaved);

    // A cancelled Save as of a new project writes nothing.
    ASSERT_TRUE(ProjectNew());
    const std::string other = TempDir();
    // No file name is queued, which the scripted dialog treats as Cancel.
    EXPECT_FALSE(ProjectSave());
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_EQ(CountFiles(other), 0);
}

TEST(ProjectCommands, OpenFindsTheCompanionsAndSaveAndOpenAgreeOnThem) {
    const std::string dir = TempDir();
    // A base with a "." in it makes the two naming rules differ, my.plant.lst against my.lst; with
    // "plant" both would give the same name and the test would prove nothing.
    const std::string project = MakeProjectOnDisk(dir, "my.plant");
    TestUi().files.push_back(project);
    ASSERT_TRUE(ProjectOpen());
    EXPECT_EQ(TestUi().fileDialogs[0].title, "Project open");
    EXPECT_EQ(gProjectFile, project);
    EXPECT_EQ(gVarListFile, dir + "/my.plant.lst");
    EXPECT_EQ(gBiblioFile, dir + "/my.plant.bib");
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Main", "Setup", "Empty"}));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_GE(FindVarIndex("Temp"), 0);
    EXPECT_EQ(gRecentFiles, (Recent{"", project}));
    EXPECT_EQ(gWorkDir, dir + "/");
    EXPECT_TRUE(gSaved);
    // gtest evaluates the streamed part only when the check fails, and then there is at least one
    // message, so messages[0] is valid.
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;

    // Saving writes the same companions that opening reads.
    gVar[static_cast<size_t>(FindVarIndex("Temp"))].Comment = "changed";
    ASSERT_TRUE(ProjectSave());
    // Without this reset the comment "changed" would still be in memory, and the check after
    // reopening would pass even if saving had lost it.
    ResetTables();
    ASSERT_TRUE(OpenProjectFile(project));
    EXPECT_EQ(gVar[static_cast<size_t>(FindVarIndex("Temp"))].Comment, "changed");

    // Companions of the older rule are found.
    const std::string old = TempDir();
    // This folder gets the companions under the older names only, so opening has to fall back. The
    // names actually found are then kept in gVarListFile and gBiblioFile.
    fs::copy_file(dir + "/my.plant.lst", old + "/my.lst");
    fs::copy_file(dir + "/my.plant.bib", old + "/my.bib");
    fs::copy_file(project, old + "/my.plant.mvl");
    ASSERT_TRUE(OpenProjectFile(old + "/my.plant.mvl"));
    EXPECT_EQ(gVarListFile, old + "/my.lst");
    EXPECT_EQ(gBiblioFile, old + "/my.bib");
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ProjectCommands, OpeningAMissingProjectChangesNothing) {
    ASSERT_TRUE(ProjectNew());
    // Copies of the pointers: comparing them later shows that the failed open didn't exchange the
    // collections, which equal names alone would not prove.
    const auto pages = gPages;
    const auto library = gBitmaps;
    gVar[300].Name = "Mine";
    const std::string missing = TempDir() + "/gone.mvl";
    gRecentFiles = {"", "/a.mvl", missing};
    EXPECT_FALSE(OpenRecentFile(2));
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(gPages, pages);
    EXPECT_EQ(gBitmaps, library);
    EXPECT_EQ(gVar[300].Name, "Mine");
    EXPECT_EQ(gProjectFile, "noname");
    // The chosen entry moves to the top even though its file is missing: {"", "/a.mvl", missing}
    // becomes {"", missing, "/a.mvl"}.
    EXPECT_EQ(gRecentFiles, (Recent{"", missing, "/a.mvl"}));
}

TEST(ProjectCommands, RecentFilesKeepFiveMostRecentFirst) {
    int changes = 0;
    TheProjectHooks().recentFilesChanged = [&] { ++changes; };
    // The path added last stands first, so the list is now A, B, C, D, E. With five places in use,
    // adding F pushes out E.
    for (const char* p : {"/P/E.mvl", "/P/D.mvl", "/P/C.mvl", "/P/B.MVL", "/P/A.mvl"}) AddFileName(p);
    AddFileName("/P/F.mvl");
    EXPECT_EQ(gRecentFiles, (Recent{"", "/P/F.mvl", "/P/A.mvl", "/P/B.MVL", "/P/C.mvl", "/P/D.mvl"}));
    // Paths are compared without regard to case: /P/B.MVL is taken out and the new spelling goes
    // to the top, so nothing falls off the end.
    AddFileName("/p/b.mvl");
    EXPECT_EQ(gRecentFiles, (Recent{"", "/p/b.mvl", "/P/F.mvl", "/P/A.mvl", "/P/C.mvl", "/P/D.mvl"}));
    // One notification for each call so far: five in the loop, then F and b.
    EXPECT_EQ(changes, 7);
    // A path stored in entry 0 by an older version moves to the top once, not twice.
    gRecentFiles[0] = "/P/Z.mvl";
    // The list was b, F, A, C, D with Z in entry 0. Z matches despite its case, so it appears once
    // at the top, entry 0 is emptied and D drops out.
    AddFileName("/p/z.mvl");
    EXPECT_EQ(gRecentFiles, (Recent{"", "/p/z.mvl", "/p/b.mvl", "/P/F.mvl", "/P/A.mvl", "/P/C.mvl"}));

    // A recent entry opens its project and moves to the top.
    const std::string project = MakeProjectOnDisk(TempDir());
    AddFileName(project);
    // Pushes the project from place 1 to place 2, so that opening entry 2 has a move to show.
    AddFileName("/P/G.mvl");
    ASSERT_TRUE(OpenRecentFile(2));
    EXPECT_EQ(gProjectFile, project);
    EXPECT_EQ(gRecentFiles[1], project);
    EXPECT_EQ(gRecentFiles[2], "/P/G.mvl");
    EXPECT_FALSE(OpenRecentFile(0));   // an empty entry does nothing
}

TEST(ProjectCommands, TheUnsavedQuestion) {
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    const std::string before = ReadFileBytes(project);
    gPage->Name("Changed");

    // No: the command goes on without saving.
    gSaved = false;
    TestUi().answers.push_back(MsgResult::No);
    ASSERT_TRUE(ProjectNew());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "Do you want to save your changes in \n\r" + project + " ?");
    EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(TestUi().messages[0].title, "Project open");
    // The file is byte for byte as before, so No really skipped the save.
    EXPECT_EQ(ReadFileBytes(project), before);

    // Yes: saved first (the new project is "noname": Save as), then opened.
    gPage->Name("Fresh");
    gSaved = false;
    const std::string saved = TempDir() + "/fresh.mvl";
    TestUi().answers.push_back(MsgResult::Yes);
    TestUi().files.push_back(saved);     // Save as
    TestUi().files.push_back(project);   // Open
    ASSERT_TRUE(ProjectOpen());
    EXPECT_EQ(TestUi().fileDialogs[0].title, "Project save as");
    // Proves that the edited page reached the file before Open replaced the project in memory.
    EXPECT_NE(ReadFileBytes(saved).find("\"Fresh\""), std::string::npos);
    EXPECT_EQ(gProjectFile, project);

    // Yes with the Save as cancelled: the command stops, nothing is lost.
    ASSERT_TRUE(ProjectNew());
    gPage->Name("Unsaved");
    gSaved = false;
    TestUi().answers.push_back(MsgResult::Yes);
    // nullopt is a cancelled dialog. The project queued behind it is a probe: a command that
    // wrongly went on would open it, and the checks on page name and gProjectFile would fail.
    TestUi().files.push_back(std::nullopt);
    TestUi().files.push_back(project);
    EXPECT_FALSE(ProjectOpen());
    EXPECT_EQ(gPage->Name(), "Unsaved");
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_FALSE(gSaved);
}

// The question for the unsaved project, whose No goes on without saving, is
// answered only by Yes or No: Escape and its close box do nothing. So before
// New, Open and a recent entry, which drop the unsaved work, and before the
// imports, which merge into it.
TEST(ProjectCommands, OnlyYesOrNoAnswersTheQuestionBeforeDroppingTheProject) {
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    AddFileName(project);
    // The distance from the beginning is the index that OpenRecentFile expects. The project was
    // added just before, so the search finds it.
    const int recent = static_cast<int>(std::find(gRecentFiles.begin(), gRecentFiles.end(), project) -
                                        gRecentFiles.begin());
    struct Case {
        const char* name;
        std::function<bool()> command;
        MsgEscape escape;
    };
    const Case cases[] = {
        {"New", [] { return ProjectNew(); }, MsgEscape::Ignored},
        {"Open", [] { return ProjectOpen(); }, MsgEscape::Ignored},
        {"recent entry", [recent] { return OpenRecentFile(recent); }, MsgEscape::Ignored},
        {"Import > Project", [] { return ImportProject(); }, MsgEscape::Ignored},
        {"Import > Morvelan-File", [] { return ImportMorvelan(); }, MsgEscape::Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestUi().messages.clear();
        gSaved = false;
        // Assigned rather than appended, so an answer or file left over from the previous case
        // can't shift the queue of this one.
        TestUi().answers = {MsgResult::No};
        TestUi().files = {std::nullopt};
        // The result is not checked, because the commands may end differently once their file
        // dialog is cancelled; only the question counts here.
        c.command();
        ASSERT_FALSE(TestUi().messages.empty());
        // rfind with position 0 tests for a prefix. The project name after it differs between the
        // cases, for instance "noname" once New has run.
        EXPECT_EQ(TestUi().messages[0].text.rfind("Do you want to save your changes in \n\r", 0), 0u);
        EXPECT_EQ(TestUi().messages[0].escape, c.escape);
    }
    // The closing question as well.
    TestUi().messages.clear();
    gSaved = false;
    TestUi().answers = {MsgResult::No};
    EXPECT_TRUE(QueryUnloadProject([] { return true; }));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].escape, MsgEscape::Ignored);
}

TEST(ProjectCommands, ImportProjectMergesWithTheCompanions) {
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    AddFileName(project);
    const std::string other = TempDir();
    fs::copy_file(Fixture("merge.mvl"), other + "/add.mvl");
    std::string black;
    for (int r = 0; r < 16; ++r) black += "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n";
    // "A" clashes with a bitmap the project already has and "N" is new, so one library covers both
    // cases of the merge.
    WriteFileBytes(other + "/add.bib", "\"A\",16,16\r\n" + black + "\"N\",16,16\r\n" + black);
    fs::copy_file(dir + "/plant.lst", other + "/add.lst");
    TestUi().files.push_back(other + "/add.mvl");
    gSaved = false;
    TestUi().answers.push_back(MsgResult::No);
    ASSERT_TRUE(ImportProject());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Project import");
    EXPECT_EQ(TestUi().fileDialogs[0].title, "Project import");
    EXPECT_EQ(TestUi().fileDialogs[0].fileName, "");
    // The imported pages are appended with "_I", so the project's own Main and Setup keep their
    // names. In the library the clashing A doesn't appear twice, and N is added at the end,
    // directory entry 3.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Main", "Setup", "Empty", "Main_I", "Setup_I"}));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"A", "B", "C", "N"}));
    EXPECT_EQ(gBitmapDir[3].Name, "N");
    // An import doesn't change which project is open: its file name and the recent list stay, and
    // only the working folder follows the imported file.
    EXPECT_EQ(gProjectFile, project);
    EXPECT_EQ(gRecentFiles, (Recent{"", project}));
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(gWorkDir, other + "/");
}

TEST(ProjectCommands, OtherImportsReplaceOnePartEach) {
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    const auto pages = gPages;

    // Variable list: replaces the definitions, the project's list name stays.
    ResetTables();
    TestUi().files.push_back(dir + "/plant.lst");
    ASSERT_TRUE(ImportVarList());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Variable-List open");
    EXPECT_GE(FindVarIndex("Temp"), 0);
    EXPECT_EQ(gVarListFile, dir + "/plant.lst");

    // Bitmap library: cancelled or unreadable leaves the library, a library replaces it.
    const auto library = gBitmaps;
    // Nothing is queued, so this is the cancelled dialog; the next call gets a path at which no
    // file exists. Both must leave the same library object in place.
    EXPECT_FALSE(ImportBitmap());
    TestUi().files.push_back(dir + "/none.bib");
    EXPECT_FALSE(ImportBitmap());
    EXPECT_EQ(gBitmaps, library);
    TestUi().files.push_back(DefaultBibliothekPath());
    ASSERT_TRUE(ImportBitmap());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Bitmap-Library open");
    EXPECT_NE(LibraryNames(), (std::vector<std::string>{"A", "B", "C"}));

    // SNVT list: read, remembered in the settings, gSNVTFile as before.
    gSNVTFile = "/before.lst";
    TestUi().files.push_back(std::string(MORVELAN_RESOURCES) + "/SNVT.LST");
    ASSERT_TRUE(ImportSNVTList());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "SNVT-List open");
    // The import reads the given list but leaves gSNVTFile alone; the path goes into the settings
    // instead.
    EXPECT_EQ(gSNVTFile, "/before.lst");
    EXPECT_EQ(TheSettings().GetSetting("Variablen", "SNVTPath"), std::string(MORVELAN_RESOURCES) + "/SNVT.LST");
    EXPECT_FALSE(gSNVT[0].Name.empty());
    // Checked after all three imports: neither the page collection was exchanged nor the project
    // marked as unsaved by them.
    EXPECT_EQ(gPages, pages);
    EXPECT_TRUE(gSaved);

    // Morvelan file: asks first, replaces pages and settings, marks the project
    // unsaved, and tells of the variables its page names that the project lacks.
    gSaved = false;
    TestUi().messages.clear();
    TestUi().answers.push_back(MsgResult::No);
    TestUi().files.push_back(Fixture("v12.mvl"));
    ASSERT_TRUE(ImportMorvelan());
    // Message 0 is the question about saving and message 1 the report on missing variables, hence
    // the index 1 below.
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[1].title, "Import Morvelan");
    EXPECT_NE(TestUi().messages[1].text.find("page \"Main\" (1):\n"
                                             "the Variable V, named by the Variable of a text field at 0,8\n"
                                             "the Variable Z, named by the Zeitber of a text field at 0,8\n\n"),
              std::string::npos);
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Import Morvelan");
    EXPECT_EQ(TestUi().fileDialogs.back().filter, "Morvelan (*.mvl)|*.mvl|All files (*.*)|*.*");
    EXPECT_EQ(PageNames(), std::vector<std::string>{"Main"});
    EXPECT_EQ(gProject.ProgramID, "    ID12");
    EXPECT_EQ(gProjectFile, project);
    EXPECT_FALSE(gSaved);
}

TEST(ProjectCommands, ExportsWriteOneFileEach) {
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    ASSERT_TRUE(ProjectSave());   // the files as the project now stands
    const std::string out = TempDir();
    // Set to false to see which export changes it: the variable list and the library leave it,
    // while exporting the whole project sets it to true.
    gSaved = false;

    TestUi().files.push_back(out + "/vars.lst");
    ASSERT_TRUE(ExportVarList());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Variable-List save as");
    EXPECT_EQ(ReadFileBytes(out + "/vars.lst"), ReadFileBytes(dir + "/plant.lst"));

    TestUi().files.push_back(out + "/lib.bib");
    ASSERT_TRUE(ExportBitmap());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "File save as");
    EXPECT_EQ(ReadFileBytes(out + "/lib.bib"), ReadFileBytes(dir + "/plant.bib"));
    EXPECT_FALSE(gSaved);

    TestUi().files.push_back(out + "/copy.mvl");
    ASSERT_TRUE(ExportMorvelan());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Export Morvelan as");
    EXPECT_EQ(TestUi().fileDialogs.back().fileName, project);
    EXPECT_EQ(ReadFileBytes(out + "/copy.mvl"), ReadFileBytes(project));
    EXPECT_TRUE(gSaved);
    // One file from each export: the project export writes no companions next to copy.mvl.
    EXPECT_EQ(CountFiles(out), 3);
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(ProjectCommands, TemporarySaveAndReload) {
    int cleared = 0;
    TheProjectHooks().clearUndo = [&] { ++cleared; };
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    const std::string before = ReadFileBytes(project);
    // Opening may already have called the hook, so the count restarts here and later covers just
    // the temporary save and the reload.
    cleared = 0;
    gPage->Name("Edited");
    gSaved = false;
    ASSERT_TRUE(SaveTempProject());
    EXPECT_FALSE(gTempSave);
    // The copies take the project's names with "$" as the last letter of the extension. The real
    // file, its backups and the unsaved mark stay untouched, so a temporary save never passes for
    // a real one.
    for (const char* name : {"plant.mv$", "plant.ls$", "plant.bi$"}) EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
    EXPECT_EQ(ReadFileBytes(project), before);
    EXPECT_FALSE(fs::exists(project + ".Bak"));
    EXPECT_FALSE(gSaved);

    // Emptied so that the check below shows the reload setting it again.
    gWorkDir.clear();
    ASSERT_TRUE(ReloadTempProject());
    EXPECT_FALSE(gReloading);
    EXPECT_EQ(gPage->Name(), "Edited");
    // A reload brings back the same work, so it must neither clear the undo history nor make the
    // project count as saved.
    EXPECT_EQ(cleared, 0);
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(gWorkDir, dir + "/");

    // A new project whose name is not given, or a missing copy: the run must stop.
    ASSERT_TRUE(ProjectNew());
    EXPECT_FALSE(SaveTempProject());
    EXPECT_FALSE(gTempSave);
    EXPECT_FALSE(ReloadTempProject());
    EXPECT_EQ(PageNames(), std::vector<std::string>{"noname"});
}

TEST(ProjectCommands, FileTransferExportWorksOnTheSavedCopy) {
    gProjectFile = "noname";
    EXPECT_EQ(FileTransferName(), "no.bin");
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    ASSERT_TRUE(OpenProjectFile(project));
    EXPECT_EQ(FileTransferName(), dir + "/plant.bin");
    gPage->Name("Edited");
    std::vector<std::string> exported;
    TestUi().files.push_back(dir + "/out.bin");
    // The callback records the page name along with the path: "Edited" shows that the unsaved
    // change is part of what gets exported.
    ASSERT_TRUE(ExportFileTrans([&](const std::string& path) { exported.push_back(path + ":" + gPage->Name()); }));
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Export FileTransfer as");
    EXPECT_EQ(TestUi().fileDialogs.back().fileName, dir + "/plant.bin");
    EXPECT_EQ(exported, std::vector<std::string>{dir + "/out.bin:Edited"});
    EXPECT_TRUE(fs::exists(dir + "/plant.mv$"));

    // The editor stays on the page it was on, and shows it.
    for (const auto& page : *gPages)
        if (page->PageNum() == 7) gPage = page;
    // gPage and gPageNr describe the same page and have to be set together.
    gPageNr = 7;
    gPage->Name("Seventh");
    std::vector<std::string> shownNames;
    TheProjectHooks().showPageName = [&](const std::string& name) { shownNames.push_back(name); };
    TestUi().files.push_back(dir + "/out.bin");
    ASSERT_TRUE(ExportFileTrans([&](const std::string&) {}));
    EXPECT_EQ(gPage->Name(), "Seventh");
    EXPECT_EQ(gPageNr, 7);
    ASSERT_FALSE(shownNames.empty());
    // Only the last name shown matters, since reading the copy may show other pages on the way.
    EXPECT_EQ(shownNames.back(), "Seventh");
    // The reload replaces the pages; had it added them, there would be more than three.
    EXPECT_EQ(gPages->Count(), 3);

    // A project without a name whose Save as is cancelled generates nothing.
    ASSERT_TRUE(ProjectNew());
    exported.clear();
    // The order matters: the export asks for its target first and for the project's name second,
    // so the cancel has to be queued last.
    TestUi().files.push_back(dir + "/out.bin");
    TestUi().files.push_back(std::nullopt);
    EXPECT_FALSE(ExportFileTrans([&](const std::string& path) { exported.push_back(path); }));
    EXPECT_TRUE(exported.empty());
}

TEST(ProjectCommands, ReadingUsesTheEditorsUndoRingAndRepaint) {
    const std::string dir = TempDir();
    const std::string project = MakeProjectOnDisk(dir);
    // Fills the ring with foreign entries, so the checks below can tell that opening clears it and
    // stores the first page as the single entry.
    StoreUndoSnapshot("0#old,1,0,0,239,127,0#");
    StoreUndoSnapshot("0#old,1,0,0,239,127,0#");
    ASSERT_TRUE(OpenProjectFile(project));
    EXPECT_EQ(gUndoRing.Pos(), 1);
    EXPECT_EQ(gUndoRing.Entry(1).substr(0, 7), "0#Main,");
    EXPECT_EQ(gUndoRing.Entry(2), "");
    EXPECT_NE(picTemp.GetPixel(1, 2), picTemp.GetPixel(0, 0));   // the line from (1, 2) is painted
    ASSERT_TRUE(SaveTempProject());
    ASSERT_TRUE(ReloadTempProject());
    // Unlike opening, a reload keeps the ring and adds to it: the position goes from 1 to 2, and
    // entry 1 is still the state from opening.
    EXPECT_EQ(gUndoRing.Pos(), 2);
    EXPECT_EQ(gUndoRing.Entry(1).substr(0, 7), "0#Main,");
}
