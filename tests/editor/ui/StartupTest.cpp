#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "editor/ProjectBusy.h"
#include "editor/ProgramState.h"
#include "editor/ProjectStartup.h"
#include "editor/Repaint.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ui/frmSplash.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "model/Document.h"
#include "platform/Platform.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "editor/OddNames.h"
#include "editor/UserSettings.h"
#include "platform/qt/QtSettingsStore.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

const std::string kSNVT = std::string(MORVELAN_FIXTURES) + "/store/snvt_rules.lst";

void CommandLine(const std::string& text) { ThePlatform().info.commandLine = text; }

// The window usable on project "noname" with its one page.
void ExpectUsableNoname(const frmMorvelan& w) {
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - noname");
    ASSERT_TRUE(gPages);
    ASSERT_TRUE(gPage);
    EXPECT_EQ(gPage->Name(), "noname");
    ASSERT_TRUE(gBitmaps);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.TimerAutosave->isActive());
    EXPECT_TRUE(w.menuBar()->isEnabled());
    EXPECT_EQ(gTypeName[0], "Float");
}

}  // namespace

TEST(Startup, CommandLineModes) {
    EXPECT_EQ(StartModeOf(""), StartMode::NewProject);
    EXPECT_EQ(StartModeOf("demo.mvl"), StartMode::Editor);
    EXPECT_EQ(StartModeOf("C:\\p\\demo.mvl"), StartMode::BatchBuild);
    EXPECT_EQ(StartModeOf("/p/demo.mvl"), StartMode::BatchBuild);

    // The companions are those the project's own save writes (no such files here).
    struct Case {
        const char* line;
        const char* dir;
        const char* base;
        const char* companion;
    };
    const Case cases[] = {
        {"C:\\p\\demo.mvl", "C:\\p\\", "demo.", "C:\\p\\demo."},
        {"C:\\p\\my.proj.mvl", "C:\\p\\", "my.", "C:\\p\\my.proj."},
        {"/p/demo", "/p/", "demo.", "/p/demo."},
        {"\"/p/demo.mvl\"", "\"/p/", "demo.", "\"/p/demo."},   // quotes stay, so nothing will be found
    };
    for (const Case& c : cases) {
        const BatchProject p = BatchProjectOf(c.line);
        EXPECT_EQ(p.dir, c.dir) << c.line;
        EXPECT_EQ(p.base, c.base) << c.line;
        EXPECT_EQ(p.varList, std::string(c.companion) + "lst");
        EXPECT_EQ(p.biblio, std::string(c.companion) + "bib");
        EXPECT_EQ(p.file, c.line);
    }
    // A list of the older name is found.
    const std::string dir = TempDir();
    WriteFileBytes(dir + "/my.lst", "x");
    EXPECT_EQ(BatchProjectOf(dir + "/my.proj.mvl").varList, dir + "/my.lst");
}

TEST(Startup, LoadStepUsesTheSettingsForTheLaterSteps) {
    TheSettings().SaveSetting("Variablen", "SNVTPath", kSNVT);
    TheSettings().SaveSetting("Language", "English", "True");
    TheSettings().SaveSetting("Autosave", "Autosave", "0");
    TheSettings().SaveSetting("Page", "Color", "255");
    TheSettings().SaveSetting("Comm", "Port", "abc");   // unreadable: the default
    TheSettings().SaveSetting("FileList", "File2", "/p/plant.mvl");
    CommandLine("demo.mvl");
    frmMorvelan w;
    ExpectUsableNoname(w);
    // The SNVT list of the settings was read, the type table has the English lengths.
    EXPECT_EQ(gSNVT[0].Name, "SNVT_plain");
    EXPECT_EQ(gTypeLen[9], 16);
    EXPECT_EQ(gCycleMin[17], 10080);
    EXPECT_TRUE(w.mnuOptionsEnglish->isChecked());
    EXPECT_FALSE(w.mnuAutosave->isChecked());
    EXPECT_EQ(gPageColor, 255);
    EXPECT_EQ(gCommPort, 2);
    EXPECT_TRUE(w.mnuFileList[2]->isVisible());
    EXPECT_FALSE(w.mnuFileList[1]->isVisible());
    EXPECT_EQ(w.StatusBar1->PanelText(1), "Page: 1(default)");
    EXPECT_EQ(w.StatusBar1->PanelText(4), "Refreshing time [sec]: 0");
    EXPECT_EQ(w.StatusBar1->PanelText(7), "Program-ID: Kelvaris");
    // A command line without a path: no project started, and the readers are not
    // silenced.
    EXPECT_EQ(gCmdLine, "");
    EXPECT_EQ(FindVarIndex("__R0Inv"), -1);
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
}

TEST(Startup, CancelledTypeListLeavesAUsableWindowAndClosesTheSplash) {
    TheSettings().SaveSetting("Variablen", "SNVTPath", TempDir() + "/missing.lst");
    CommandLine("demo.mvl");
    QPointer<frmSplash> splash = new frmSplash();
    splash->Timer1_Timer();   // opens the main window (the open dialog is cancelled)
    auto* w = static_cast<frmMorvelan*>(splash->MainWindow());
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    ExpectUsableNoname(*w);
    EXPECT_EQ(gSNVT[0].Name, "");
    ASSERT_EQ(TestUi().fileDialogs.size(), 1u);
    EXPECT_EQ(TestUi().fileDialogs[0].title, "SNVT-List open");
    EXPECT_EQ(TestUi().messages.size(), 1u);   // the reader's one message
    w->Form_Unload();
    delete w;
}

TEST(Startup, BatchBuildOfAMissingProjectFails) {
    const std::string dir = TempDir();
    EXPECT_NE(RunBatch(dir + "/demo.mvl"), 0);
    EXPECT_EQ(gCmdLine, dir + "/demo.mvl");
    EXPECT_EQ(gProjectDir, dir + "/");
    ASSERT_FALSE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().messages.back().text, "File not found: " + dir + "/demo.mvl");
}

TEST(Shutdown, QuestionOnlyForAnUnsavedProject) {
    CommandLine("x");
    {
        frmMorvelan w;
        w.show();
        EXPECT_TRUE(w.close());   // saved: nothing asked
        EXPECT_TRUE(TestUi().messages.empty());
        EXPECT_TRUE(gTerminate);
    }
    gTerminate = false;
    frmMorvelan w;
    w.show();
    gSaved = false;
    TestUi().answers.push_back(MsgResult::No);
    EXPECT_TRUE(w.close());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    const RecordedMessage& m = TestUi().messages[0];
    EXPECT_EQ(m.text, "Save changes in project noname\n\r ?");
    EXPECT_EQ(m.title, "Exit Morvelan");
    EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    EXPECT_EQ(m.icon, MsgIcon::Question);
    // Only Yes or No answers it: Escape and its close box do nothing.
    EXPECT_EQ(m.escape, MsgEscape::Ignored);
}

TEST(Shutdown, UnloadStoresTheShownRecentFiles) {
    TheSettings().SaveSetting("FileList", "File1", "/p/a.mvl");
    TheSettings().SaveSetting("FileList", "File4", "/p/old.mvl");
    CommandLine("x");
    frmMorvelan w;
    gRecentFiles[1] = "/p/b.mvl";
    gRecentFiles[4] = "";
    w.ShowRecentFiles();
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(TheSettings().GetSetting("FileList", "File1", ""), "/p/b.mvl");
    EXPECT_EQ(TheSettings().GetSetting("FileList", "File4", ""), "/p/old.mvl");   // not shown: kept
    EXPECT_FALSE(gPages);
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(w.TimerAutosave->isActive());
}

TEST(Autosave, WritesTheTemporaryCopiesAfterThirtyTicksNotBeforeAndNotWhileUnticked) {
    CommandLine("");
    frmMorvelan w;
    const std::string dir = TempDir();
    gProjectFile = dir + "/plant.mvl";
    const std::string copy = dir + "/plant.mv$";
    auto tick = [&w](int n) {
        for (int i = 0; i < n; ++i) w.TimerAutosave_Timer();
    };
    tick(29);
    EXPECT_FALSE(fs::exists(copy));
    tick(1);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(dir + "/plant.ls$"));
    EXPECT_TRUE(fs::exists(dir + "/plant.bi$"));
    EXPECT_FALSE(fs::exists(dir + "/plant.mvl"));   // only the copies
    EXPECT_TRUE(gSaved);

    fs::remove(copy);
    w.mnuAutosave->trigger();   // unticked: the countdown stands
    tick(60);
    EXPECT_FALSE(fs::exists(copy));
    w.mnuAutosave->trigger();
    tick(29);
    EXPECT_FALSE(fs::exists(copy));
    tick(1);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(Autosave, WaitsForARunningOperation) {
    CommandLine("");
    frmMorvelan w;
    const std::string dir = TempDir();
    gProjectFile = dir + "/plant.mvl";
    const std::string copy = dir + "/plant.mv$";
    {
        LongOperation op;
        for (int i = 0; i < 35; ++i) w.TimerAutosave_Timer();
        EXPECT_FALSE(fs::exists(copy));
    }
    w.TimerAutosave_Timer();
    EXPECT_TRUE(fs::exists(copy));
    fs::remove(copy);
    for (int i = 0; i < 29; ++i) w.TimerAutosave_Timer();   // five minutes after that save
    EXPECT_FALSE(fs::exists(copy));
    w.TimerAutosave_Timer();
    EXPECT_TRUE(fs::exists(copy));
}

TEST(LongOperations, DisableTheCommandsAndRestoreThem) {
    CommandLine("x");
    frmMorvelan w;
    auto rect = std::make_shared<cLine>();
    rect->Tag(4);
    rect->X2(20);
    rect->Y2(20);
    gPage->Add(rect);
    gAktObj = rect;
    gMarked = rect->Mark(true, picTemp);
    w.Toolbar1->setEnabled(false);   // off for another reason: stays off
    {
        LongOperation op;
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&w, &del);
        EXPECT_EQ(gPage->Count(), 1);   // the window's keys wait
        EXPECT_FALSE(w.menuBar()->isEnabled());
        EXPECT_FALSE(w.tlbButtons->isEnabled());
        EXPECT_FALSE(w.mnuProjectSetting->isEnabled() && w.menuBar()->isEnabled());
        EXPECT_TRUE(w.cmdCancelSend->isEnabled());
        {
            LongOperation inner;
        }
        EXPECT_FALSE(w.menuBar()->isEnabled());
    }
    EXPECT_TRUE(w.menuBar()->isEnabled());
    EXPECT_TRUE(w.tlbButtons->isEnabled());
    EXPECT_FALSE(w.Toolbar1->isEnabled());
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&w, &del);
    EXPECT_EQ(gPage->Count(), 0);
}

TEST(LongOperations, ClosingDuringAWaitEndsTheWaitThenTheProgram) {
    CommandLine("x");
    auto* w = new frmMorvelan();
    QPointer<frmMorvelan> alive(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    gSaved = false;
    TestUi().answers.push_back(MsgResult::No);
    int ticks = 0;
    TestClock().onTick.push_back([&] {
        if (++ticks == 3 && alive) alive->close();
    });
    bool done = true;
    {
        LongOperation op;
        done = WaitTimeout(20, 1, [] { return false; });
        EXPECT_FALSE(done);
        EXPECT_EQ(ticks, 3);   // the wait ended at the close, not after 20 seconds
        EXPECT_TRUE(alive && alive->isVisible());
        EXPECT_FALSE(gTerminate);   // nothing of the unload ran inside the operation
        EXPECT_TRUE(TestUi().messages.empty());
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(gTerminate);
    EXPECT_EQ(TestUi().messages.size(), 1u);   // the closing question, after the operation
    EXPECT_FALSE(WaitsEndedForClose());
    TestClock().onTick.clear();
}

// The page picture is made and painted in every run; the zoomed canvas picture
// only where a canvas is shown, not in a batch build.
TEST(Startup, OnlyARunWithWindowsMakesTheCanvasPicture) {
    struct Case {
        std::string commandLine;
        int editWidth, editHeight;
    };
    for (const Case& c : {Case{"", 480, 256}, Case{"plant.mvl", 480, 256}, Case{TempDir() + "/plant.mvl", 0, 0}}) {
        SCOPED_TRACE(c.commandLine);
        ResetProgramState();
        CommandLine(c.commandLine);
        LoadProgramState(c.commandLine);
        EXPECT_EQ(picTemp.Width(), 240);
        EXPECT_EQ(picTemp.Height(), 128);
        EXPECT_EQ(picEdit.Width(), c.editWidth);
        EXPECT_EQ(picEdit.Height(), c.editHeight);
        auto line = std::make_shared<cLine>();
        line->Tag(3);
        line->X1(5);
        line->Y1(5);
        line->X2(20);
        line->Y2(5);
        gPage->Add(line);
        Update_picTemp();
        EXPECT_NE(picTemp.GetPixel(10, 5), 0xFFFFFF);   // painted
        EXPECT_EQ(picTemp.GetPixel(10, 6), 0xFFFFFF);
        EXPECT_EQ(picEdit.Width(), c.editWidth);
        CommandLine("");
    }
}

// The editor's start as the program makes it, in a process of its own: the test
// below runs this program again with this test only and MORVELAN_START_RESULT
// naming a file. The settings store of the program, the splash, the main window
// on a new project; then a setting is changed and a recent file added, and the
// window closes. The messages shown go into the file.
TEST(StartProcess, StartChangeAndClose) {
    const char* result = std::getenv("MORVELAN_START_RESULT");
    if (!result) GTEST_SKIP() << "run by StartProcess.ASettingsFileThatIsNoFileIsReportedOnceAndLeftAsItIs";
    ThePlatform().settings = std::make_shared<QtSettingsStore>("morvelan");
    CommandLine("");
    QPointer<frmSplash> splash = new frmSplash();
    splash->Timer1_Timer();
    auto* w = static_cast<frmMorvelan*>(splash->MainWindow());
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The defaults of a store without values.
    EXPECT_TRUE(w->mnuAutosave->isChecked());
    EXPECT_FALSE(w->mnuOptionsEnglish->isChecked());
    EXPECT_EQ(gCommPort, 2);
    w->mnuAutosave->trigger();
    gRecentFiles[0] = "/p/plant.mvl";
    w->ShowRecentFiles();
    w->Form_Unload();
    delete w;
    // The run's own changes hold for the run.
    EXPECT_EQ(TheSettings().GetSetting("Autosave", "Autosave"), "False");
    std::string shown;
    for (const RecordedMessage& m : TestUi().messages) shown += m.text + "\n";
    WriteFileBytes(result, shown);
}

// The per-user settings file made a name that is no file, or one over the size
// bound: the editor starts without waiting on it, says so once naming it and
// what it is, and neither the change of a setting nor the recent files are
// written to it: the name is left as it was.
TEST(StartProcess, ASettingsFileThatIsNoFileIsReportedOnceAndLeftAsItIs) {
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    struct Place {
        const char* name;
        bool configHome;   // below XDG_CONFIG_HOME, else in the plain place below HOME
        const char* file;
    };
    const Place places[] = {{"below XDG_CONFIG_HOME", true, "morvelan/morvelan.ini"},
                            {"in the plain place", false, "morvelan/morvelan.ini"},
                            {"merged in beside it", true, "morvelan.ini"}};
    for (const Place& place : places)
        for (const odd::Case& c : odd::kCases) {
            // Every kind below XDG_CONFIG_HOME; a FIFO, a folder and a link in the other places.
            if (&place != &places[0] && c.odd != odd::Odd::Fifo && c.odd != odd::Odd::Folder &&
                c.odd != odd::Odd::LinkToFifo)
                continue;
            SCOPED_TRACE(std::string(place.name) + " as " + c.name);
            const std::string home = TempDir();
            const std::string config = home + (place.configHome ? "/config/" : "/.config/");
            fs::create_directories(config + "morvelan");
            const std::string file = config + place.file;
            odd::Make(file, c.odd);
            const std::string before = odd::KindOf(file);
            const std::string command =
                std::string("env -u XDG_CONFIG_DIRS ") +
                (place.configHome ? "XDG_CONFIG_HOME='" + config.substr(0, config.size() - 1) + "'" : "-u XDG_CONFIG_HOME") +
                " HOME='" + home + "' MORVELAN_START_RESULT='" + home + "/shown.txt' QT_QPA_PLATFORM=offscreen timeout 60 '" +
                self + "' --gtest_filter=StartProcess.StartChangeAndClose >'" + home + "/out.txt' 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(home + "/out.txt");
            // One message, naming the file and what it is.
            const std::string shown = ReadFileBytes(home + "/shown.txt");
            EXPECT_EQ(shown.rfind("The settings file " + file + " is not read: ", 0), 0u) << shown;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
            EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
            EXPECT_EQ(odd::KindOf(file), before);
        }
}
