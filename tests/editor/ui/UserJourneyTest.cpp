// The roads a user walks through several parts of the program at once: the main
// window with its real dialogs (run by name through the Ui, as the program does),
// the project files, the generator, the device link and the batch build.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/wait.h>

#include "definitions/DefinitionTrees.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmVarDef.h"
#include "dialogs/ui/frmBitmap.h"
#include "dialogs/ui/frmBitmapSize.h"
#include "dialogs/ui/frmPaintObject.h"
#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "editor/ProgramState.h"
#include "editor/ProjectStartup.h"
#include "editor/PageRecords.h"
#include "editor/UndoRing.h"
#include "editor/ui/CanvasMouse.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/frmGotoPage.h"
#include "editor/ui/frmMorvelan.h"
#include "generator/FileTransferImage.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// The scripted Ui whose modal windows are run by the test's own functions (the
// real dialogs, driven through their controls); others answer from the queue.
class JourneyUi : public ScriptedUi {
public:
    // Maps a window's name to the function that plays its user; the function's return value
    // becomes the modal result. Tests assign an entry anew between steps, so one window can follow
    // a different script each time it opens.
    std::map<std::string, std::function<int()>> windows;
    int RunModal(const std::string& window) override {
        const auto it = windows.find(window);
        if (it == windows.end()) return ScriptedUi::RunModal(window);
        modalWindows.push_back(window);
        return it->second();
    }
};


// Emits the tree's signal itself instead of sending mouse events, so the node need not be visible.
// A missing key fails the test, but the assertion leaves just this helper and the caller's script
// runs on.
void Click(KeyedTree* tree, const std::string& key) {
    QTreeWidgetItem* node = tree->Find(key);
    ASSERT_NE(node, nullptr) << key;
    emit tree->NodeClick(node);
}

// A press and release on the bitmap window's view over a bitmap pixel.
void ClickPixel(frmBitmap& w, int column, int row) {
    // The offset moves the point off the cell's top left corner: at a zoom of 8, column 3 and row
    // 4 give (27, 35).
    const QPointF at(column * w.form.m_Zoom + 1 + 2, row * w.form.m_Zoom + 1 + 2);
    SendMouse(w.picEdit, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w.picEdit, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    for (const PagePtr& p : *gPages) names.push_back(std::to_string(p->PageNum()) + " " + p->Name());
    return names;
}

// The definitions a user made, as one comparable text.
std::string Definitions() {
    std::string s;
    // Passes over free slots instead of stopping at the first, so a gap would not hide later
    // variables. Names that begin with two underscores, such as the scheduler's __VarScheduler1_4,
    // are left out.
    for (int i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty() && gVar[i].Name.substr(0, 2) != "__")
            s += "V " + gVar[i].Name + " " + std::to_string(gVar[i].Typ) + " " + std::to_string(gVar[i].Laenge) + " " +
                 std::to_string(gVar[i].Dezimal) + "\n";
    for (int i = 0; i < gEnumCount; ++i) {
        s += "E " + gEnum[i].Name + " " + std::to_string(gEnum[i].ID);
        for (int j = 0; j < gEnum[i].MaxEntries; ++j) s += " [" + gEnum[i].Entry[j] + "]";
        s += "\n";
    }
    for (int i = 0; i < gNVCount; ++i) s += "N " + gNV[i].Name + " " + gNV[i].Type + " " + gNV[i].IO + "\n";
    return s;
}

// Returns the first match in page order, or null when no text field shows the variable. Objects of
// other kinds fail the cast and are passed over.
std::shared_ptr<cText> FieldBoundTo(const PagePtr& page, const std::string& variable) {
    for (const PageObjectPtr& o : *page)
        if (auto t = std::dynamic_pointer_cast<cText>(o))
            if (t->Variable() == variable) return t;
    return nullptr;
}

// Runs the main window against scripted dialogs. The scripts share the program's global state with
// the window, so what one dialog defines is there for the next, and a test that starts over in
// mid-course has to call ResetProgramState itself.
class UserJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform's Ui is global, so the former one is kept and put back in TearDown;
        // otherwise later tests would go on talking to this fixture's script.
        previous_ = ThePlatform().ui;
        ThePlatform().ui = ui;
        ThePlatform().info.commandLine = "";   // the program starts on a new project
    }
    void TearDown() override { ThePlatform().ui = previous_; }

    // The definition window as the user fills it: a variable, an enumeration
    // with one entry and an input network variable.
    int DefineThings() {
        frmVarDef d;
        d.Timer1_Timer();
        d.SSTab1->setCurrentIndex(2);
        Click(d.treeVars, "Float");
        d.cmdAdd->click();
        d.txtName->setText("Temp");
        d.txtLen->setText("6");
        d.txtDecimals->setText("2");
        // The answer has to wait in the queue before the click, because click() runs the whole
        // handler, with its question, before it returns.
        ui->answers = {MsgResult::Yes};
        d.cmdUpdate->click();

        d.SSTab1->setCurrentIndex(1);
        d.cmdAddEnum->click();
        d.txtEnumName->setText("Fan");
        ui->answers = {MsgResult::Yes};
        d.cmdUpdateEnum->click();
        // The key is built from the ID the program gave the enumeration. Index 0 holds it just
        // when no enumeration was defined before, so this function needs a fresh program state.
        Click(d.treeEnum, EnumEntryKey(gEnum[0].ID, 0));
        d.txtEnumEntry->setText("off");
        ui->answers = {MsgResult::Yes};
        d.cmdUpdateEnum->click();

        d.SSTab1->setCurrentIndex(0);
        Click(d.treeSNVT, "SNVT_temp_p");
        d.cmdSNVTNew->click();
        ui->answers = {MsgResult::Yes, MsgResult::No};
        d.cmdSNVTupdate->click();
        d.cmdClose[0]->click();
        return d.result();
    }

    // The properties dialog makes the current text field a value field of Temp.
    int BindToTemp() {
        // Relies on DefineThings having run, since Temp has to exist to be bound. The second
        // option button is what the field later reports as Opt() 1.
        frmPaintObject d;
        d.optText[1]->setChecked(true);
        d.cboVariable->setCurrentText("Temp");
        d.cmdOK->click();
        return d.result();
    }

    // New project, definitions, a value field bound to Temp, saved as path.
    void MakeProject(frmMorvelan& w, const std::string& path) {
        ui->windows["frmVarDef"] = [this] { return DefineThings(); };
        ui->windows["frmPaintObject"] = [this] { return BindToTemp(); };
        w.mnuEditVarDef->trigger();
        w.Button(w.Toolbar1, "text")->trigger();
        DragOnCanvas(w.picEdit, {40, 40}, {40, 40});
        ASSERT_EQ(gPage->Count(), 1);
        // The pointer tool makes the next click select instead of place. The point (42, 42) lies
        // just inside the field placed at (40, 40).
        w.Button(w.Toolbar1, "point")->trigger();
        DragOnCanvas(w.picEdit, {42, 42}, {42, 42});   // selects the field
        w.mnuEditProperties->trigger();
        ui->files.push_back(path);
        w.mnuProjectSaveas->trigger();
    }

    std::shared_ptr<JourneyUi> ui = std::make_shared<JourneyUi>();
    std::shared_ptr<Ui> previous_;
};

}  // namespace

// Records and definitions are captured as text in the first session and compared in the second,
// after a reset that leaves the file as the one source of the data.
TEST_F(UserJourney, DefinitionsAndABoundFieldSurviveSaveAndReopen) {
    const std::string path = TempDir() + "/plant.mvl";
    std::vector<std::string> page;
    std::string definitions;
    {
        frmMorvelan w;
        MakeProject(w, path);
        EXPECT_EQ(ui->modalWindows, (std::vector<std::string>{"frmVarDef", "frmPaintObject"}));
        ASSERT_TRUE(fs::exists(path));
        EXPECT_TRUE(gSaved);
        auto field = FieldBoundTo(gPage, "Temp");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->Opt(), 1);
        // Length 6 with 2 decimals makes three digits, the separator and two digits, six
        // characters in all.
        EXPECT_EQ(field->Text(), "000,00");
        page = PageRecords();
        definitions = Definitions();
        // The V line lists Typ, Laenge and Dezimal after the name, so 6 and 2 are the length and
        // decimals typed into the dialog. The three lines are searched as one string, which also
        // fixes their order and that nothing stands between them.
        EXPECT_NE(definitions.find("V Temp 8 6 2\nE Fan 42 [off  ]\nN nviSNVT1 SNVT_temp_p input\n"),
                  std::string::npos)
            << definitions;
        EXPECT_TRUE(w.close());
        w.Form_Unload();
    }
    for (const RecordedMessage& m : ui->messages) EXPECT_EQ(m.buttons, MsgButtons::YesNo) << m.text;   // questions only

    // The reset comes before the second window is built, so nothing of the first session can
    // satisfy the comparisons. The messages are cleared because the questions answered while
    // defining are still recorded.
    ResetProgramState();
    ui->messages.clear();
    frmMorvelan w;
    ui->files.push_back(path);
    w.mnuProjectOpen->trigger();
    EXPECT_EQ(gProjectFile, path);
    EXPECT_EQ(PageRecords(), page);
    EXPECT_EQ(Definitions(), definitions);
    EXPECT_TRUE(gSaved);
    // GoogleTest evaluates the streamed text just on failure, so messages[0] is read when there is
    // a message to read.
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
}

// Right after Save as (a project never read back), either command comes first;
// every generated file goes to the project's folder, none to the folder the
// program was started in.
TEST_F(UserJourney, FileTransferImageAndSendAllPutTheSameBytesIntoTheDisplay) {
    // The working directory belongs to the whole process, so it is remembered here and restored in
    // each pass before the results are judged.
    const fs::path startFolder = fs::current_path();
    for (const bool sendFirst : {false, true}) {
        SCOPED_TRACE(sendFirst ? "Send first" : "Export first");
        ResetProgramState();
        const std::string elsewhere = TempDir();
        fs::current_path(elsewhere);
        const std::string dir = TempDir() + "/";
        frmMorvelan w;
        MakeProject(w, dir + "plant.mvl");
        ui->messages.clear();

        SimulatedDisplay display;
        auto port = InstallFakePort(&display);
        gBaud = "9600";
        const auto exportImage = [&] {
            ui->files.push_back(dir + "plant.bin");
            w.mnuExportFileTrans->trigger();
        };
        if (sendFirst) w.mnuSendAll->trigger();
        exportImage();
        if (!sendFirst) w.mnuSendAll->trigger();
        EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
        fs::current_path(startFolder);
        EXPECT_TRUE(fs::is_empty(elsewhere)) << fs::directory_iterator(elsewhere)->path();
        EXPECT_TRUE(fs::exists(dir + "neuron.exp"));

        const std::string image = ReadFileBytes(dir + "plant.bin");
        ASSERT_EQ(image.size(), 65536u);
        const std::string pageBin = ReadFileBytes(dir + "Page.bin");
        const std::string initBin = ReadFileBytes(dir + "init.bin");
        const std::string bitmapBin = ReadFileBytes(dir + "bitmap.bin");
        ASSERT_FALSE(pageBin.empty());
        ASSERT_FALSE(initBin.empty());
        ASSERT_FALSE(bitmapBin.empty());
        EXPECT_EQ(image.substr(0, pageBin.size()), pageBin);
        // Init data is stored right up against InitDataEnd, so its start depends on its length:
        // 100 bytes would begin at InitDataEnd - 100. The zero checked at InitDataEnd itself shows
        // that the data stops before it.
        const size_t initFirst = InitDataEnd - initBin.size();
        EXPECT_EQ(image.substr(initFirst, initBin.size()), initBin);
        EXPECT_EQ(image[InitDataEnd], '\0');
        EXPECT_EQ(image.substr(BitmapStart, bitmapBin.size()), bitmapBin);

        ASSERT_EQ(display.flash.size(), 65536u);
        EXPECT_EQ(display.flash.substr(0, pageBin.size()), pageBin);
        EXPECT_EQ(display.flash.substr(initFirst, initBin.size()), initBin);
        EXPECT_EQ(display.flash.substr(BitmapStart, bitmapBin.size()), bitmapBin);
        EXPECT_EQ(display.endFrames, 1);
        EXPECT_FALSE(port->IsOpen());
        w.Form_Unload();
    }
}

TEST_F(UserJourney, BatchBuildOfTheSavedProjectIsRepeatable) {
    const std::string dir = TempDir() + "/";
    {
        frmMorvelan w;
        MakeProject(w, dir + "plant.mvl");
        w.Form_Unload();
    }
    std::map<std::string, std::string> first;
    for (int run = 0; run < 2; ++run) {
        ResetProgramState();
        ui->messages.clear();
        EXPECT_EQ(RunBatch(dir + "plant.mvl"), 0);
        EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
        for (const char* name : {"iVars.h", "plant.nc", "plant.nc.old"}) {
            const std::string bytes = ReadFileBytes(dir + name);
            EXPECT_FALSE(bytes.empty()) << name;
            if (run == 0)
                first[name] = bytes;
            else
                EXPECT_EQ(bytes, first[name]) << name;
        }
    }
    EXPECT_NE(first["plant.nc"].find("SNVT_temp_p"), std::string::npos);

    // The program itself, started with the project's path and no display.
    fs::remove(dir + "iVars.h");
    // Both generated files are deleted so that the comparison below cannot be met by what the
    // earlier runs left. The .old file stays in place.
    fs::remove(dir + "plant.nc");
    const std::string home = TempDir();
    // The display variables are unset to start the program without a screen, and HOME and the XDG
    // folders point to a temporary folder to keep the run away from the user's own settings. Error
    // output goes to a file there, which is shown if the run fails.
    const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home +
                                "' XDG_CONFIG_HOME='" + home + "/config' XDG_RUNTIME_DIR='" + home + "' '" +
                                MORVELAN_BIN_DIR + "/morvelan' '" + dir + "plant.mvl' 2>'" + home + "/err.txt'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: WEXITSTATUS has a meaning only after
    // WIFEXITED has confirmed a normal end.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(home + "/err.txt");
    for (const char* name : {"iVars.h", "plant.nc", "plant.nc.old"})
        EXPECT_EQ(ReadFileBytes(dir + name), first[name]) << name;
}

namespace {

// The definition window's scheduler page: New once, then Close.
int NewSchedulerInTheWindow() {
    // A single New adds two pages when no scheduler exists yet, the holidays page and the first
    // scheduler's own, and leaves the latter shown.
    frmVarDef d;
    d.Timer1_Timer();
    d.SSTab1->setCurrentIndex(3);
    d.cmdTimerNew->click();
    d.cmdClose[3]->click();
    return d.result();
}

}  // namespace

// Takes one project through four stages: made in the window and saved, reopened, built in batch,
// then exported and sent. A reset between the stages makes each depend on the saved file alone.
TEST_F(UserJourney, SchedulerPagesAreSavedReadBackAndGeneratedWithoutErrors) {
    const std::string path = TempDir() + "/timer.mvl";
    std::vector<std::string> pages, schedulerPage;
    {
        frmMorvelan w;
        ui->windows["frmVarDef"] = [] { return NewSchedulerInTheWindow(); };
        w.mnuEditVarDef->trigger();
        pages = PageNames();
        EXPECT_EQ(pages, (std::vector<std::string>{"1 noname", "2 __SchedulerHolidays", "3 __Scheduler1"}));
        EXPECT_EQ(w.lblPageName->text().toStdString(), "__Scheduler1");
        EXPECT_TRUE(FieldBoundTo(gPage, "__Time1"));
        schedulerPage = PageRecords();
        ui->files.push_back(path);
        w.mnuProjectSaveas->trigger();
        EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
        w.Form_Unload();
    }
    ResetProgramState();
    {
        frmMorvelan w;
        ui->files.push_back(path);
        w.mnuProjectOpen->trigger();
        EXPECT_EQ(PageNames(), pages);
        // The go-to-page list offers the scheduler's pages.
        std::vector<std::string> listed;
        ui->windows["frmGotoPage"] = [&listed] {
            frmGotoPage d;
            for (int i = 0; i < d.cboPageName->count(); ++i) listed.push_back(d.cboPageName->itemText(i).toStdString());
            d.cboPageName->setCurrentIndex(d.cboPageName->findText("__Scheduler1"));
            d.Command1->click();
            return d.result();
        };
        w.mnuGotoPage->trigger();
        // The list is sorted by name, not by page number: the scheduler's page 3 comes first,
        // because '1' sorts before 'H' and the underscore before 'n'. A list index is thus no page
        // number, which is why the script looks its entry up by text.
        EXPECT_EQ(listed, (std::vector<std::string>{"__Scheduler1", "__SchedulerHolidays", "noname"}));
        EXPECT_EQ(gPageNr, 3);
        EXPECT_EQ(w.lblPageName->text().toStdString(), "__Scheduler1");
        EXPECT_EQ(PageRecords(), schedulerPage);
        EXPECT_GE(FindVarIndex("__VarScheduler1_4"), 0);
        w.Form_Unload();
    }
    ResetProgramState();
    ui->messages.clear();
    EXPECT_EQ(RunBatch(path), 0);
    EXPECT_FALSE(gErrorsLogged);
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;

    // The file-transfer image of the project with its scheduler tables, and the
    // same bytes sent to the display.
    ResetProgramState();
    frmMorvelan w;
    ui->files.push_back(path);
    w.mnuProjectOpen->trigger();
    const std::string dir = fs::path(path).parent_path().string() + "/";
    ui->files.push_back(dir + "timer.bin");
    w.mnuExportFileTrans->trigger();
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
    const std::string image = ReadFileBytes(dir + "timer.bin");
    ASSERT_EQ(image.size(), 65536u);
    SimulatedDisplay display;
    auto port = InstallFakePort(&display);
    gBaud = "9600";
    w.mnuSendAll->trigger();
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
    const size_t pageSize = ReadFileBytes(dir + "Page.bin").size();
    const size_t initSize = ReadFileBytes(dir + "init.bin").size();
    const size_t bitmapSize = ReadFileBytes(dir + "bitmap.bin").size();
    EXPECT_EQ(display.flash.substr(0, pageSize), image.substr(0, pageSize));
    EXPECT_EQ(display.flash.substr(InitDataEnd - initSize, initSize), image.substr(InitDataEnd - initSize, initSize));
    EXPECT_EQ(display.flash.substr(BitmapStart, bitmapSize), image.substr(BitmapStart, bitmapSize));
}

// The scheduler's window leaves its new page shown: the first edit there is
// undone on that page, not by a jump back to the page shown before.
TEST_F(UserJourney, UndoAndRedoAcrossASchedulerPageAndAnObjectEdit) {
    frmMorvelan w;
    w.Button(w.Toolbar1, "square")->trigger();
    DragOnCanvas(w.picEdit, {20, 30}, {100, 60});
    const std::vector<std::string> first = PageRecords();
    ui->windows["frmVarDef"] = [] { return NewSchedulerInTheWindow(); };
    w.mnuEditVarDef->trigger();
    ASSERT_EQ(gPage->Name(), "__Scheduler1");
    const std::vector<std::string> created = PageRecords();
    w.Button(w.Toolbar1, "square")->trigger();
    DragOnCanvas(w.picEdit, {10, 10}, {60, 40});   // a rectangle on the scheduler's page
    ASSERT_EQ(PageRecords().size(), created.size() + 1);

    w.mnuUndo->trigger();
    EXPECT_EQ(gPage->Name(), "__Scheduler1");
    EXPECT_EQ(PageRecords(), created);
    EXPECT_TRUE(w.mnuRedo->isEnabled());
    // Redo brings the rectangle back.
    w.mnuRedo->trigger();
    EXPECT_EQ(gPage->Name(), "__Scheduler1");
    EXPECT_EQ(PageRecords().size(), created.size() + 1);
    EXPECT_FALSE(w.mnuRedo->isEnabled());

    // Further back: the holidays page, then the first page with its rectangle.
    w.mnuUndo->trigger();
    // The step above takes the rectangle away again and stays on the scheduler's page. This one
    // and the next each show an earlier page.
    w.mnuUndo->trigger();
    EXPECT_EQ(gPage->Name(), "__SchedulerHolidays");
    w.mnuUndo->trigger();
    EXPECT_EQ(gPage->Name(), "noname");
    EXPECT_EQ(PageRecords(), first);
    // Undo went back to earlier views and contents but did not delete the scheduler's pages: all
    // three pages are still there.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"1 noname", "2 __SchedulerHolidays", "3 __Scheduler1"}));
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
}

// Deleting a library entry moves up the slots of the bitmaps behind it. The test follows the
// placed bitmap from its tile number in the page image to the tile itself, which must hold Star's
// pixels under the new numbering.
TEST_F(UserJourney, NewLibraryBitmapPlacedByTheToolKeepsItsTilesAfterALibraryChange) {
    const std::string dir = TempDir() + "/";
    frmMorvelan w;
    const int libraryCount = gBitmaps->Count();
    // With at least two entries, one is still ahead of Star after the first is deleted, so Star's
    // tile number is not simply 0.
    ASSERT_GE(libraryCount, 2);

    // Bitmap > New: a 16 x 16 bitmap with two black pixels.
    ui->windows["frmBitmapSize"] = [] {
        frmBitmapSize d;
        d.txtName->setText("Star");
        d.optGroesse[1]->setChecked(true);
        d.cmdOK->click();
        return d.result();
    };
    ui->windows["frmBitmap"] = [] {
        frmBitmap d;
        ClickPixel(d, 3, 4);
        ClickPixel(d, 7, 0);
        d.cmdUpdate->click();
        d.cmdOK->click();
        return d.result();
    };
    w.mnuBitmapNeu->trigger();
    ASSERT_EQ(gBitmaps->Count(), libraryCount + 1);
    BitmapPtr star = gBitmaps->Item(static_cast<long>(gBitmaps->Count())).entry;
    ASSERT_EQ(star->Name(), "Star");

    // The bitmap tool places the library's first bitmap; its properties choose Star.
    w.Button(w.Toolbar1, "bitmap")->trigger();
    DragOnCanvas(w.picEdit, {80, 80}, {80, 80});
    ASSERT_EQ(gPage->Count(), 1);
    auto placed = std::dynamic_pointer_cast<cBitmap>(gPage->Item(1L));
    ASSERT_TRUE(placed);
    ui->windows["frmBitmap"] = [] {
        frmBitmap d;
        const int star = d.cboName->findText("Star");
        d.cboName->setCurrentIndex(star);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the script emits it for the dialog to react.
        emit d.cboName->activated(star);
        d.cmdOK->click();
        return d.result();
    };
    w.Button(w.Toolbar1, "point")->trigger();
    DragOnCanvas(w.picEdit, {86, 86}, {86, 86});   // selects the bitmap
    ASSERT_EQ(gAktObj, placed);
    w.mnuEditProperties->trigger();
    ASSERT_EQ(placed->Name(), "Star");

    // Edit > Bitmaps: the library's first bitmap goes.
    const BitmapPtr gone = gBitmaps->Item(1L).entry;
    ui->windows["frmBitmap"] = [&gone] {
        frmBitmap d;
        const int first = d.cboName->findText(QString::fromStdString(gone->Name()));
        d.cboName->setCurrentIndex(first);
        emit d.cboName->activated(first);
        d.cmdDelete->click();
        d.cmdOK->click();
        return d.result();
    };
    w.mnuEditBitmap->trigger();
    ASSERT_EQ(gBitmaps->Count(), libraryCount);
    for (const BitmapPtr& b : *gBitmaps) EXPECT_NE(b, gone);

    ui->files.push_back(dir + "star.mvl");
    w.mnuProjectSaveas->trigger();
    ui->files.push_back(dir + "star.bin");
    w.mnuExportFileTrans->trigger();
    const std::string pageBin = ReadFileBytes(dir + "Page.bin");
    const std::string bitmapBin = ReadFileBytes(dir + "bitmap.bin");
    // Finds the object's record by a run of three bytes: 'M', 1 and the low byte of X1. The tile
    // number is read at offset 4, two bytes after X1.
    std::string record;
    record += 'M';
    record += '\x01';
    record += static_cast<char>(placed->X1());
    const size_t at = pageBin.find(record);
    ASSERT_NE(at, std::string::npos);
    // The cast to unsigned keeps tile numbers above 127 positive. Each tile takes 32 bytes, so
    // tile 1 covers bytes 32 to 63 and needs a file of at least 64; the assertion also keeps
    // substr from throwing.
    const auto tile = static_cast<unsigned char>(pageBin[at + 4]);
    ASSERT_LE(32u * (tile + 1), bitmapBin.size());
    EXPECT_EQ(bitmapBin.substr(32u * tile, 32), star->TileBytes(0, gVersion));
    // A bitmap that shows no variable is no error: the export and the batch
    // build of the project pass without a logged error.
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
    EXPECT_FALSE(gErrorsLogged) << ReadFileBytes(ErrorLogPath());
    ResetProgramState();
    EXPECT_EQ(RunBatch(dir + "star.mvl"), 0);
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;

    // Opened again, the project with its library gives the same images.
    ResetProgramState();
    frmMorvelan again;
    ui->files.push_back(dir + "star.mvl");
    again.mnuProjectOpen->trigger();
    // This export writes over Page.bin and bitmap.bin, so the result is compared with the copies
    // read into memory before.
    ui->files.push_back(dir + "star.bin");
    again.mnuExportFileTrans->trigger();
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
    EXPECT_EQ(ReadFileBytes(dir + "Page.bin"), pageBin);
    EXPECT_EQ(ReadFileBytes(dir + "bitmap.bin"), bitmapBin);
}
