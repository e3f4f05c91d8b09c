// The File menu's project commands and the start-up and shutdown as the window
// runs them, with the scripted Ui in a temporary folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "editor/EditorState.h"
#include "editor/ProgramState.h"
#include "editor/ProjectStartup.h"
#include "editor/PageRecords.h"
#include "editor/UndoRing.h"
#include "editor/ui/CanvasMouse.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ui/frmSplash.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// The two filters differ only in the case of one letter, "All Files" against "All files". The
// dialogs are compared with them character for character, so merging them would fail the Import
// and Export Morvelan rows.
const char* const kProjectFilter = "Morvelan (*.mvl)|*.mvl|All Files (*.*)|*.*";
const char* const kMorvelanFilter = "Morvelan (*.mvl)|*.mvl|All files (*.*)|*.*";

// Must run before a frmMorvelan is constructed, because the window's start-up acts on the command
// line. An empty text starts a new project called "noname".
void CommandLine(const std::string& text) { ThePlatform().info.commandLine = text; }

// Puts the rectangle straight on the current page, without mouse or toolbar. gPage has to exist,
// so construct a window first. Tests that need an unsaved project set gSaved to false themselves
// afterwards. Tag 4 is the same kind that drawing with the "square" button gives.
std::shared_ptr<cLine> AddRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto rect = std::make_shared<cLine>();
    rect->Tag(4);
    rect->X1(x1);
    rect->Y1(y1);
    rect->X2(x2);
    rect->Y2(y2);
    gPage->Add(rect);
    return rect;
}


// The splash window's way to the main window; the splash has closed.
frmMorvelan* StartProgram() {
    // The QPointer turns null once the splash has been deleted, which is how the check at the end
    // can tell that it is gone.
    QPointer<frmSplash> splash = new frmSplash();
    splash->show();
    // Calling the timer's handler directly opens the main window at once, without waiting for the
    // interval to run out.
    splash->Timer1_Timer();
    auto* w = static_cast<frmMorvelan*>(splash->MainWindow());
    // The callers delete the window themselves. If it still deleted itself on close, a test that
    // calls close() and then delete would free it twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::processEvents();
    // processEvents() called outside a running event loop does not carry out a deleteLater().
    // Sending the DeferredDelete events explicitly does, so the splash is really destroyed here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    return w;
}

}  // namespace

// No file name is queued in the scripted Ui, so each dialog comes back as cancelled. Every row
// therefore checks both the dialog's texts and that a cancel ends the command without a message.
TEST(ProjectWindow, EveryEntryAsksThroughItsDialogAndACancelChangesNothing) {
    CommandLine("");
    frmMorvelan w;
    struct Case {
        QAction* entry;
        const char* title;
        const char* filter;
        const char* ext;
    };
    // One row for each command, with the title, filter and default extension its dialog must
    // receive. The last two rows reach Open and Save through the toolbar and must give the same
    // dialogs as the menu. An empty ext means that the dialog gets no default extension.
    const Case cases[] = {
        {w.mnuProjectOpen, "Project open", kProjectFilter, "mvl"},
        {w.mnuProjectSave, "Project save as", kProjectFilter, "mvl"},   // "noname": Save as
        {w.mnuProjectSaveas, "Project save as", kProjectFilter, "mvl"},
        {w.mnuImportProject, "Project import", kProjectFilter, "mvl"},
        {w.mnuImportSNVTList, "SNVT-List open", "SNVT-List (*.lst)|*.lst|All Files (*.*)|*.*", ""},
        {w.mnuImportVarList, "Variable-List open", "Variable-List (*.lst)|*.lst|All Files (*.*)|*.*", ""},
        {w.mnuImportBitmap, "Bitmap-Library open", "Bitmap-Library (*.bib)|*.bib|All Files (*.*)|*.*", ""},
        {w.mnuImportMorvelan, "Import Morvelan", kMorvelanFilter, "mvl"},
        {w.mnuExportVarList, "Variable-List save as", "Variable-Definition (*.lst)|*.lst|All Files (*.*)|*.*", "lst"},
        {w.mnuExportBitmap, "File save as", "Bitmap-Bibliothek (*.bib)|*.bib|All Files (*.*)|*.*", "bib"},
        {w.mnuExportMorvelan, "Export Morvelan as", kMorvelanFilter, "mvl"},
        {w.Button(w.tlbButtons, "open"), "Project open", kProjectFilter, "mvl"},
        {w.Button(w.tlbButtons, "save"), "Project save as", kProjectFilter, "mvl"},
    };
    // Taken after the window's start-up, which has already loaded a library, so the comparison at
    // the end shows the effect of the commands alone.
    const int libraryCount = gBitmaps->Count();
    for (const Case& c : cases) {
        ASSERT_TRUE(c.entry->isEnabled()) << c.entry->objectName().toStdString();
        const size_t before = TestUi().fileDialogs.size();
        c.entry->trigger();
        // Exactly one dialog for each command. This has to be an ASSERT, since back() below would
        // be undefined on an empty list and would show the previous row's dialog on a longer one.
        ASSERT_EQ(TestUi().fileDialogs.size(), before + 1) << c.entry->objectName().toStdString();
        const FileDialogSpec& dialog = TestUi().fileDialogs.back();
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.filter, c.filter) << c.title;
        EXPECT_EQ(dialog.defaultExt, c.ext) << c.title;
        EXPECT_TRUE(w.menuBar()->isEnabled());   // the operation is over
    }
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_EQ(gBitmaps->Count(), libraryCount);   // a cancelled library import keeps the library
    EXPECT_FALSE(w.mnuFileList[1]->isVisible());
}

TEST(ProjectWindow, SaveAsNewAndARecentEntryReachTheProjectFiles) {
    CommandLine("");
    frmMorvelan w;
    const std::string path = TempDir() + "/plant.mvl";
    AddRectangle(10, 10, 50, 40);
    gSaved = false;
    TestUi().files.push_back(path);
    w.mnuProjectSaveas->trigger();
    EXPECT_TRUE(fs::exists(path));
    // Saving also writes a list file beside the project: plant.mvl gives plant.lst in the same
    // folder.
    EXPECT_TRUE(fs::exists(fs::path(path).replace_extension("lst")));
    EXPECT_TRUE(gSaved);
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - " + path);
    EXPECT_TRUE(w.mnuFileList[1]->isVisible());
    EXPECT_EQ(w.mnuFileList[1]->text().toStdString(), "&1 " + path);

    // A setting changed after the save, so that New has something to keep. It does not touch
    // gSaved, which is still true, and New therefore asks nothing.
    gProject.Jump0 = true;
    w.mnuProjectNew->trigger();   // saved: no question
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_TRUE(gProject.Jump0);   // New keeps the project settings
    EXPECT_EQ(w.StatusBar1->PanelText(5), "Jump to Page 0");
    EXPECT_EQ(gPage->Count(), 0);
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - noname");
    // A found variable has an index of 0 or more. Finding this one shows that New has set up the
    // variables of a fresh project.
    EXPECT_GE(FindVarIndex("__R0Inv"), 0);

    w.mnuFileList[1]->trigger();
    EXPECT_EQ(gProjectFile, path);
    // Item() counts from 1, so the count must be known to be 1 before Item(1L) is read.
    ASSERT_EQ(gPage->Count(), 1);
    EXPECT_EQ(gPage->Item(1L)->Tag(), 4);
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - " + path);
    // The text after << is evaluated only when the check fails, and then the list holds at least
    // one message, so messages[0] exists.
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
}

TEST(ProjectWindow, TheAutosaveOfANewProjectSavesItUnderTheNameGiven) {
    CommandLine("");
    frmMorvelan w;
    const std::string dir = TempDir() + "/proj1";
    // A folder of its own, so that the is_empty() check below sees only what the autosave writes.
    fs::create_directory(dir);
    AddRectangle(10, 10, 50, 40);
    gSaved = false;
    gAutosave = true;

    // Cancelled: the project stays unnamed and nothing is written.
    gAutosaveCountdown = 1;
    // An entry of nullopt answers the dialog as cancelled. With the countdown at 1, a single tick
    // is enough for the save to fall due.
    TestUi().files.push_back(std::nullopt);
    w.TimerAutosave_Timer();
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - noname");
    EXPECT_TRUE(fs::is_empty(dir));

    // Set to 1 again so that the very next tick saves, whatever the cancelled attempt left in the
    // countdown.
    gAutosaveCountdown = 1;
    TestUi().files.push_back(dir + "/plant.mvl");
    w.TimerAutosave_Timer();
    // The cancelled dialog is the first and this one the second, hence index 1 below.
    ASSERT_EQ(TestUi().fileDialogs.size(), 2u);
    EXPECT_EQ(TestUi().fileDialogs[1].title, "Project save as");
    // The three files exist under the name that the caption and the recent files show.
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib", "plant.mv$", "plant.ls$", "plant.bi$"})
        EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - " + dir + "/plant.mvl");
    EXPECT_EQ(gRecentFiles[1], dir + "/plant.mvl");
    EXPECT_TRUE(gSaved);
    // The recent-file list is stored at once, not only at the end of the program.
    EXPECT_EQ(TheSettings().GetSetting("FileList", "File1", ""), dir + "/plant.mvl");
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;

    // The project opens from its recent entry.
    w.mnuProjectNew->trigger();
    w.mnuFileList[1]->trigger();
    EXPECT_EQ(gProjectFile, dir + "/plant.mvl");
    ASSERT_EQ(gPage->Count(), 1);
}

// An autosave that falls due while a rectangle is being drawn (the left
// button held on the canvas) opens nothing until the button is released; the
// rectangle is drawn whole, and the next tick asks for the new project's name.
TEST(ProjectWindow, TheAutosaveWaitsForAHeldMouseButton) {
    CommandLine("");
    frmMorvelan* w = StartProgram();
    gAutosave = true;
    w->Button(w->Toolbar1, "square")->trigger();
    SendMouse(w->picEdit, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w->picEdit, QEvent::MouseMove, {60, 45}, Qt::NoButton, Qt::LeftButton);
    gAutosaveCountdown = 1;
    // The countdown of 1 makes the save due on the first tick. The other two show that it stays
    // held back for as long as the button is down, not just for one tick.
    for (int tick = 0; tick < 3; ++tick) w->TimerAutosave_Timer();
    EXPECT_TRUE(TestUi().fileDialogs.empty());
    SendMouse(w->picEdit, QEvent::MouseMove, {100, 60}, Qt::NoButton, Qt::LeftButton);
    SendMouse(w->picEdit, QEvent::MouseButtonRelease, {100, 60}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(gPage->Count(), 1);
    EXPECT_EQ(gPage->Item(1L)->Tag(), 4);
    EXPECT_TRUE(TestUi().fileDialogs.empty());

    // The countdown is not set again here, so the dialog can only come from the save that was held
    // back. No file name is queued: the dialog is cancelled and the rectangle stays on the page.
    w->TimerAutosave_Timer();   // the save that fell due runs now
    ASSERT_EQ(TestUi().fileDialogs.size(), 1u);
    EXPECT_EQ(TestUi().fileDialogs[0].title, "Project save as");
    EXPECT_EQ(gPage->Count(), 1);
    // StartProgram() switched off deletion on close, so the window has to be freed by hand.
    delete w;
}

TEST(ProjectWindow, UnsavedChangesAreAskedForBeforeNew) {
    CommandLine("");
    frmMorvelan w;
    gSaved = false;
    // No lets New go on without saving, so one question is the only message.
    TestUi().answers.push_back(MsgResult::No);
    w.mnuProjectNew->trigger();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    // The line break is "\n\r", in that order. The comparison is exact, so the usual "\r\n" would
    // fail.
    EXPECT_EQ(TestUi().messages[0].text, "Do you want to save your changes in \n\rnoname ?");
    EXPECT_EQ(TestUi().messages[0].title, "Project open");
    EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::YesNo);
}

// Closes the window three times: with a cancelled dialog, with a save that fails, and with a save
// that works. Only the last may end the program.
TEST(ProjectWindow, ClosingWithYesStaysOpenWhenTheSaveWasCancelled) {
    CommandLine("");
    frmMorvelan w;
    w.show();
    gSaved = false;
    TestUi().answers.push_back(MsgResult::Yes);   // the Save as dialog is then cancelled
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // A refused close must leave the program running, so the flag for its end stays unset and the
    // window's timer keeps going.
    EXPECT_FALSE(gTerminate);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(TestUi().fileDialogs.back().title, "Project save as");

    // A save that fails keeps the window open as well.
    const std::string named = gProjectFile;
    // The folders do not exist, so writing must fail. The project now has a name other than
    // "noname", which sends the save directly to this path.
    gProjectFile = TempDir() + "/no/such/folder/plant.mvl";
    TestUi().answers.push_back(MsgResult::Yes);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(gSaved);
    // Two questions, one for each close so far, and at least one message about the failed save
    // make three.
    EXPECT_GE(TestUi().messages.size(), 3u);   // the failure was shown
    // Back to "noname", so that the third close goes through Save as and takes the queued path.
    gProjectFile = named;

    const std::string path = TempDir() + "/kept.mvl";
    TestUi().answers.push_back(MsgResult::Yes);
    TestUi().files.push_back(path);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(gTerminate);
    EXPECT_EQ(TheSettings().GetSetting("FileList", "File1", ""), path);
}

TEST(ProjectWindow, StartUpWithoutInitBibLeavesAnEmptyLibraryWithOneMessage) {
    // The file must be gone before the window is constructed, because the library is loaded during
    // start-up.
    fs::remove(TheProgram().folder + "/Init.bib");
    CommandLine("");
    frmMorvelan w;
    ASSERT_TRUE(gBitmaps);
    EXPECT_EQ(gBitmaps->Count(), 0);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("Init.bib"), std::string::npos) << TestUi().messages[0].text;
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - noname");
    EXPECT_GE(FindVarIndex("__R0Inv"), 0);   // the new project is there
}

TEST(ProjectWindow, StartUpWithAnEmptyCommandLineIsANewProject) {
    CommandLine("");
    frmMorvelan w;
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_GT(gBitmaps->Count(), 0);   // "Init.bib"
    EXPECT_GE(FindVarIndex("__R0Inv"), 0);
    EXPECT_EQ(gCmdLine, "");
    EXPECT_EQ(w.StatusBar1->PanelText(1), "Page: 1(default)");
    EXPECT_EQ(w.lblPageName->text().toStdString(), "noname");
}

TEST(ProjectWindow, BatchBuildReadsTheSavedProjectSilently) {
    CommandLine("");
    const std::string path = TempDir() + "/demo.mvl";
    {
        frmMorvelan w;
        AddRectangle(5, 5, 20, 20);
        TestUi().files.push_back(path);
        w.mnuProjectSaveas->trigger();
        ASSERT_TRUE(fs::exists(path));
        // Runs the window's unload step directly, without close(). The block then destroys the
        // window before the program state is reset.
        w.Form_Unload();
    }
    ResetProgramState();
    // Drops what the first part of the test may have shown, so the last check counts only messages
    // from the batch build.
    TestUi().messages.clear();
    // 0 is the result of a successful build. The next test expects a different value for a failed
    // one.
    EXPECT_EQ(RunBatch(path), 0);
    EXPECT_EQ(gCmdLine, path);
    EXPECT_EQ(gProjectFile, path);
    ASSERT_TRUE(gPage);
    EXPECT_EQ(gPage->Count(), 1);
    EXPECT_TRUE(gSaved);
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
}

TEST(ProjectWindow, BatchBuildTakesTheSNVTListOfTheProjectFolder) {
    CommandLine("");
    const std::string dir = TempDir();
    const std::string path = dir + "/demo.mvl";
    {
        frmMorvelan w;
        TestUi().files.push_back(path);
        w.mnuProjectSaveas->trigger();
        w.Form_Unload();
    }
    // The list of the settings is missing: the build fails unless the project
    // folder has one.
    TheSettings().SaveSetting("Variablen", "SNVTPath", dir + "/gone.lst");
    // The reset leaves the settings alone, so the path to the missing list is still in force for
    // both builds.
    ResetProgramState();
    EXPECT_NE(RunBatch(path), 0);
    // The only change between the two builds is this file in the project folder, so it alone turns
    // the failure into a success.
    WriteFileBytes(dir + "/SNVT.lst", ReadFileBytes(std::string(MORVELAN_FIXTURES) + "/store/snvt_rules.lst"));
    ResetProgramState();
    EXPECT_EQ(RunBatch(path), 0);
    EXPECT_EQ(gSNVT[0].Name, "SNVT_plain");
    // The build has replaced the configured path with the list it found beside the project.
    EXPECT_EQ(gSNVTFile, dir + "/SNVT.lst");
}

// As a user would: start, draw a rectangle and a text, save, quit; start again and
// open the project from its recent entry: the page is as it was.
TEST(ProjectWindow, DrawSaveQuitAndReopenFromTheRecentEntry) {
    CommandLine("");
    const std::string path = TempDir() + "/user.mvl";
    // Declared outside the block so that the records outlive the first window and can be compared
    // after the second start.
    std::vector<std::string> page;
    {
        frmMorvelan* w = StartProgram();
        w->Button(w->Toolbar1, "square")->trigger();
        DragOnCanvas(w->picEdit, {20, 30}, {100, 60});
        w->Button(w->Toolbar1, "text")->trigger();
        // Start and end are the same point: a plain click is enough to place a text.
        DragOnCanvas(w->picEdit, {40, 120}, {40, 120});
        ASSERT_EQ(gPage->Count(), 2);
        EXPECT_EQ(gPage->Item(1L)->Tag(), 4);
        EXPECT_EQ(gPage->Item(2L)->Tag(), 10);
        EXPECT_FALSE(gSaved);
        // Taken before the save, so the comparison at the end covers writing as well as reading.
        page = PageRecords();
        TestUi().files.push_back(path);
        w->mnuProjectSave->trigger();   // "noname": Save as
        EXPECT_TRUE(gSaved);
        // The project was just saved, so closing asks nothing and no answer needs to be queued.
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(gTerminate);
        delete w;
    }
    EXPECT_TRUE(TestUi().messages.empty());

    // The next run: the settings remain, everything else starts afresh.
    ResetProgramState();
    frmMorvelan* w = StartProgram();
    EXPECT_EQ(gPage->Count(), 0);
    ASSERT_TRUE(w->mnuFileList[1]->isVisible());
    EXPECT_EQ(w->mnuFileList[1]->text().toStdString(), "&1 " + path);
    w->mnuFileList[1]->trigger();
    EXPECT_EQ(gProjectFile, path);
    ASSERT_EQ(gPage->Count(), 2);
    EXPECT_EQ(PageRecords(), page);
    EXPECT_EQ(page.size(), 3u);   // the page line and two objects
    EXPECT_TRUE(gSaved);
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_TRUE(w->close());
    delete w;
}
