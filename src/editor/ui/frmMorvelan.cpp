/*
 * Builds the editor's main window and ties its menus, toolbars, timers and close handling to the
 * program's shared state. The constructor creates the widgets, connects the commands, registers
 * the window as the editor view and only then runs Form_Load. Command handlers change globals such
 * as gVersion and gTool or call free functions, while methods such as DisplayVersionChanged,
 * PageRepainted and UndoStateChanged copy globals back into the widgets. Menu commands run through
 * Guarded, which turns exceptions into message boxes. Closing passes through closeEvent, which may
 * refuse, and the unload work runs once at most.
 */
#include "editor/ui/frmMorvelan.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <map>

#include "device/LinkState.h"
#include "editor/DisplayVersion.h"
#include "editor/MainTimers.h"
#include "editor/PointerState.h"
#include "editor/ProjectBusy.h"
#include "editor/ProjectStartup.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "editor/UserSettings.h"
#include "editor/ui/CanvasWidget.h"
#include "dialogs/ui/PageSpinner.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/EditorResources.h"
#include "editor/ui/StartWindow.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/Win1252.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "store/TypeTables.h"

namespace {

// Names of dynamic properties stored on the actions. The first marks an action whose click is
// handled, which IsConnected reads; the second holds the key by which Button() and the toolbar
// handlers recognise a button.
const char* const ConnectedProperty = "morvelanConnected";
const char* const KeyProperty = "key";

// The key doubles as the image's file name, so a new toolbar key needs a PNG of the same name. A
// missing image gives a blank button, not an error.
QIcon IconOf(const QString& key) {
    const QString path = ":/icons/" + key + ".png";
    return QIcon(path);
}

}  // namespace

frmMorvelan::frmMorvelan(QWidget* parent) : QMainWindow(parent) {
    // Comes before the first icon is loaded from a :/icons path, here and in the toolbars.
    InitEditorResources();
    setObjectName("frmMorvelan");
    setWindowTitle("Morvelan");
    setWindowIcon(QIcon(":/icons/morvelan.png"));
    BuildMenus();
    BuildButtonBar();
    BuildToolBar();
    BuildCentral();
    // The connecting calls follow the Build calls because Connect() writes to the action it is
    // given, and the menu actions do not exist before BuildMenus has run.
    ConnectPagesCommands();
    ConnectDeviceWindowsCommands();
    ConnectDefinitionsCommands();
    StatusBar1 = new StatusPanels(this);
    setStatusBar(StatusBar1);
    ConnectCanvasCommands();   // needs the canvas, the bars and the status bar
    ConnectProjectCommands();   // needs the bars and the status bar
    ConnectExportCommands();
    ConnectBitmapCommands();
    ConnectDeviceCommands();
    StatusBar1->SetPanelText(1, "Page: 1(default)");
    StatusBar1->SetPanelText(2, "x: 0");
    StatusBar1->SetPanelText(3, "y: 0");
    StatusBar1->SetPanelText(4, "Refreshing time [sec]: 0");
    StatusBar1->SetPanelText(5, " ");
    StatusBar1->SetPanelText(6, " ");
    StatusBar1->SetPanelText(7, "Program-ID: Kelvaris");

    // Both timers are only set up here. Form_Load starts them as its last step, so neither can
    // fire while the project is still loading.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    TimerAutosave = new QTimer(this);
    TimerAutosave->setObjectName("TimerAutosave");
    TimerAutosave->setInterval(10000);
    connect(TimerAutosave, &QTimer::timeout, this, [this] { TimerAutosave_Timer(); });

    // Set before Form_Load, so that code asking for TheEditorView() during loading already gets
    // this window.
    SetEditorView(this);
    Form_Load();
    // expandedTo takes the larger value in each direction: a size hint of 900 x 400 opens the
    // window at 900 x 470.
    resize(sizeHint().expandedTo(QSize(880, 470)));
}

frmMorvelan::~frmMorvelan() {
    // Clears the registration only if it still points here, so a window registered later keeps its
    // place.
    if (TheEditorView() == this) SetEditorView(nullptr);
}

// ---------------------------------------------------------------------------
// Building the window

QAction* frmMorvelan::Entry(QMenu* menu, QAction*& member, const char* name, const QString& caption,
                            const QKeySequence& shortcut) {
    // The action is stored in the window's member through the reference and is also returned,
    // which lets BuildMenus chain calls such as setCheckable(true) onto it.
    member = menu->addAction(caption);
    // Decoded as UTF-8 because a name can hold letters outside ASCII, as mnuBitmapEinfügen does.
    // The text is copied, so the caller's buffer may be temporary.
    member->setObjectName(QString::fromUtf8(name));
    if (!shortcut.isEmpty()) member->setShortcut(shortcut);
    member->setEnabled(false);   // enabled once a command is connected
    return member;
}

QMenu* frmMorvelan::SubMenu(QMenuBar* bar, QMenu*& member, const char* name, const QString& caption) {
    member = bar->addMenu(caption);
    member->setObjectName(name);
    // The action that stands for the menu in its parent gets the same name, so both objects can be
    // found by it. That action is also the one to hide when a whole menu should disappear, as
    // BuildMenus does for mnuBitmap.
    member->menuAction()->setObjectName(name);
    return member;
}

QMenu* frmMorvelan::SubMenu(QMenu* parent, QMenu*& member, const char* name, const QString& caption) {
    member = parent->addMenu(caption);
    member->setObjectName(name);
    member->menuAction()->setObjectName(name);
    return member;
}

bool frmMorvelan::IsConnected(const QAction* action) {
    // A null action counts as not connected, and so does one on which the property was never set,
    // since an invalid QVariant converts to false.
    return action && action->property(ConnectedProperty).toBool();
}

void frmMorvelan::Guarded(const std::function<void()>& work) {
    // No handler may end the program: every failure is reported and the
    // window goes on.
    try {
        work();
    } catch (const ProgramError& e) {
        // This type is handled ahead of std::exception so that the user sees the text from
        // Description() and not the one from what().
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::Critical);
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::Critical);
    }
}

// Gives a menu entry its handler and lifts the disabled state that Entry() left. The mark set here
// is what UndoStateChanged later checks before it enables Undo or Redo. Call it once per action: a
// second call adds a second connection, and one click would then run both handlers.
void frmMorvelan::Connect(QAction* action, void (frmMorvelan::*handler)()) {
    action->setProperty(ConnectedProperty, true);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

void frmMorvelan::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MenuBar");
    QAction* sep = nullptr;

    SubMenu(bar, mnuDatei, "mnuDatei", "&File");
    SubMenu(mnuDatei, mnuProject, "mnuProject", "&Project");
    Entry(mnuProject, mnuProjectNew, "mnuProjectNew", "&New");
    Entry(mnuProject, mnuProjectOpen, "mnuProjectOpen", "&Open...", QKeySequence("Ctrl+O"));
    Entry(mnuProject, mnuProjectSave, "mnuProjectSave", "&Save", QKeySequence("Ctrl+S"));
    Entry(mnuProject, mnuProjectSaveas, "mnuProjectSaveas", "Save &as...");
    mnuDatei->addSeparator();
    SubMenu(mnuDatei, mnuImport, "mnuImport", "&Import");
    Entry(mnuImport, mnuImportProject, "mnuImportProject", "Project...");
    Entry(mnuImport, mnuImportSNVTList, "mnuImportSNVTList", "SNVT-List...");
    Entry(mnuImport, mnuImportVarList, "mnuImportVarList", "Variable-List...");
    Entry(mnuImport, mnuImportBitmap, "mnuImportBitmap", "Bitmap-Library...");
    Entry(mnuImport, mnuImportMorvelan, "mnuImportMorvelan", "Morvelan-File...");
    mnuDatei->addSeparator();
    SubMenu(mnuDatei, mnuDateiExport, "mnuDateiExport", "&Export");
    // Hidden but still created, so the member pointer is valid for code that uses it.
    Entry(mnuDateiExport, mnuExportSNVTList, "mnuExportSNVTList", "SNVT-List...")->setVisible(false);
    Entry(mnuDateiExport, mnuExportVarList, "mnuExportVarList", "Variable-List...");
    Entry(mnuDateiExport, mnuExportBitmap, "mnuExportBitmap", "Bitmap-Library...");
    Entry(mnuDateiExport, mnuExportMorvelan, "mnuExportMorvelan", "Morvelan-File...");
    Entry(mnuDateiExport, mnuExportFileTrans, "mnuExportFileTrans", "File-Transfer-File...");
    Entry(mnuDateiExport, mnuExportNeuronC, "mnuExportNeuronC", "NeuronC...");
    Entry(mnuDateiExport, mnuExportIVars, "mnuExportIVars", "InternalVars-Define-File...");
    mnuDatei->addSeparator();
    SubMenu(mnuDatei, mnuSend, "mnuSend", "Sen&d");
    Entry(mnuSend, mnuSendAll, "mnuSendAll", "All Data");
    Entry(mnuSend, mnuSendPage, "mnuSendPage", "Page Data");
    Entry(mnuSend, mnuSendInit, "mnuSendInit", "Inital Data");
    Entry(mnuSend, mnuSendBitmap, "mnuSendBitmap", "Bitmap Data");
    Entry(mnuSend, mnuSendLast, "mnuSendLast", "Last Data");
    mnuDatei->addSeparator();
    for (int i = 0; i < 6; ++i) {
        const std::string name = "mnuFileList(" + std::to_string(i) + ")";
        // The recent-file slots start without caption and invisible; ShowRecentFiles fills them
        // and shows those that have a path.
        Entry(mnuDatei, mnuFileList[i], name.c_str(), QString());
        mnuFileList[i]->setVisible(false);
    }
    sep = mnuDatei->addSeparator();
    sep->setObjectName("mnuFileListSeparator");
    Entry(mnuDatei, mnuDateiEnde, "mnuDateiEnde", "E&xit");

    SubMenu(bar, mnuBearbeiten, "mnuBearbeiten", "&Edit");
    Entry(mnuBearbeiten, mnuUndo, "mnuUndo", "&Undo", QKeySequence("Ctrl+Z"));
    Entry(mnuBearbeiten, mnuRedo, "mnuRedo", "&Redo", QKeySequence("Ctrl+Y"));
    mnuBearbeiten->addSeparator();
    Entry(mnuBearbeiten, mnuEditCut, "mnuEditCut", "&Cut", QKeySequence("Ctrl+X"));
    Entry(mnuBearbeiten, mnuEditCopy, "mnuEditCopy", "C&opy", QKeySequence("Ctrl+C"));
    Entry(mnuBearbeiten, mnuEditPaste, "mnuEditPaste", "&Paste", QKeySequence("Ctrl+V"));
    Entry(mnuBearbeiten, mnuEditDelete, "mnuEditDelete", "&Delete", QKeySequence(Qt::Key_Delete));
    mnuBearbeiten->addSeparator();
    Entry(mnuBearbeiten, mnuEditVarDef, "mnuEditVarDef", "Edit Variables/Definitions...", QKeySequence(Qt::Key_F2));
    mnuBearbeiten->addSeparator();
    Entry(mnuBearbeiten, mnuEditBitmap, "mnuEditBitmap", "Edit Bitmaps...", QKeySequence(Qt::Key_F3));
    mnuBearbeiten->addSeparator();
    Entry(mnuBearbeiten, mnuEditProperties, "mnuEditProperties", "Prop&erties...", QKeySequence(Qt::Key_F4));
    mnuBearbeiten->addSeparator();
    Entry(mnuBearbeiten, mnuProjectSetting, "mnuProjectSetting", "Project settings...", QKeySequence(Qt::Key_F5));

    SubMenu(bar, mnuBitmap, "mnuBitmap", "&Bitmap");
    // Hides the whole menu, while its entries exist as objects like those of the visible menus.
    mnuBitmap->menuAction()->setVisible(false);
    Entry(mnuBitmap, mnuBitmapNeu, "mnuBitmapNeu", "&New");
    Entry(mnuBitmap, mnuBitmapEinfuegen, "mnuBitmapEinfügen", "&Paste");
    Entry(mnuBitmap, mnuBitmapBearbeiten, "mnuBitmapBearbeiten", "&Edit");
    SubMenu(mnuBitmap, mnuBitmapImportieren, "mnuBitmapImportieren", "&Import");
    Entry(mnuBitmapImportieren, mnuBitmapImportierenClipboard, "mnuBitmapImportierenClipboard", "&Clipboard");
    Entry(mnuBitmapImportieren, mnuBitmapImportierenDatei, "mnuBitmapImportierenDatei", "&File");

    SubMenu(bar, mnuPage, "mnuPage", "&Page");
    Entry(mnuPage, mnuPageNew, "mnuPageNew", "&New...");
    Entry(mnuPage, mnuPageCopy, "mnuPageCopy", "&Copy...");
    Entry(mnuPage, mnuPageDelete, "mnuPageDelete", "&Delete");
    mnuPage->addSeparator();
    Entry(mnuPage, mnuPageProperties, "mnuPageProperties", "&Properties...");
    mnuPage->addSeparator();
    Entry(mnuPage, mnuGotoPage, "mnuGotoPage", "&Go To...", QKeySequence("Ctrl+G"));
    mnuPage->addSeparator()->setVisible(false);

    SubMenu(bar, mnuSimu, "mnuSimu", "&Simulation");
    Entry(mnuSimu, mnuSimuAktiv, "mnuSimuAktiv", "activated")->setCheckable(true);

    SubMenu(bar, mnuExtras, "mnuExtras", "E&xtras");
    SubMenu(mnuExtras, mnuFileOptions, "mnuFileOptions", "O&ptions");
    Entry(mnuFileOptions, mnuAutosave, "mnuAutosave", "Autosave")->setCheckable(true);
    mnuAutosave->setChecked(true);
    Entry(mnuFileOptions, mnuPageBackground, "mnuPageBackground", "&Background...");
    Entry(mnuFileOptions, mnuCommPort, "mnuCommPort", "&Comm-Port...");
    SubMenu(mnuFileOptions, mnuOptionsLang, "mnuOptionsLang", "&Language");
    // The two language entries are checkable but share no action group, so nothing in Qt makes
    // them exclude each other. Their click handlers set both check marks by hand, and
    // DisplayVersionChanged does the same for the small and large entries.
    Entry(mnuOptionsLang, mnuOptionsEnglish, "mnuOptionsEnglish", "&English")->setCheckable(true);
    Entry(mnuOptionsLang, mnuOptionsGerman, "mnuOptionsGerman", "&Deutsch")->setCheckable(true);
    mnuOptionsEnglish->setChecked(true);
    Entry(mnuFileOptions, mnuJump2Page0, "mnuJump2Page0", "Jump to Page 1, when Backlight timed out")->setCheckable(true);
    mnuJump2Page0->setChecked(true);
    mnuJump2Page0->setVisible(false);
    Entry(mnuFileOptions, mnuRow0, "mnuRow0", "Row 0 always invers")->setCheckable(true);
    mnuRow0->setChecked(true);
    mnuRow0->setVisible(false);
    mnuExtras->addSeparator();
    Entry(mnuExtras, mnuEditCopyBM, "mnuEditCopyBM", "Copy Image");
    mnuExtras->addSeparator();
    Entry(mnuExtras, mnuInfoVersion, "mnuInfoVersion", "Connected Tavrolux ...");
    mnuExtras->addSeparator();
    Entry(mnuExtras, mnuBootloader, "mnuBootloader", "Initialize Bootloader");
    mnuExtras->addSeparator();
    SubMenu(mnuExtras, mnuVersion, "mnuVersion", "Version");
    Entry(mnuVersion, mnuVersionSmall, "mnuVersionSmall", "small")->setCheckable(true);
    Entry(mnuVersion, mnuVersionLarge, "mnuVersionLarge", "large")->setCheckable(true);

    SubMenu(bar, mnuInfo, "mnuInfo", "&Info");
    Entry(mnuInfo, mnuInfoSNVT, "mnuInfoSNVT", "SNVT-Definition...");
    mnuInfo->addSeparator();
    Entry(mnuInfo, mnuInfoAbout, "mnuInfoAbout", "About...");

    // Connects the entries whose handlers need nothing beyond this window's basic set-up. An entry
    // that is not connected here stays disabled until another call connects it.
    Connect(mnuDateiEnde, &frmMorvelan::mnuDateiEnde_Click);
    Connect(mnuAutosave, &frmMorvelan::mnuAutosave_Click);
    Connect(mnuOptionsEnglish, &frmMorvelan::mnuOptionsEnglish_Click);
    Connect(mnuOptionsGerman, &frmMorvelan::mnuOptionsGerman_Click);
    Connect(mnuVersionSmall, &frmMorvelan::mnuVersionSmall_Click);
    Connect(mnuVersionLarge, &frmMorvelan::mnuVersionLarge_Click);
    Connect(mnuInfoAbout, &frmMorvelan::mnuInfoAbout_Click);
}

QAction* frmMorvelan::Button(QToolBar* bar, const QString& key) const {
    if (!bar) return nullptr;
    // The test for an empty key matters: an action without the property reads as an empty string,
    // so an empty search key would otherwise find one of the spare buttons.
    for (QAction* a : bar->actions())
        if (a->property(KeyProperty).toString() == key && !key.isEmpty()) return a;
    return nullptr;
}

void frmMorvelan::BuildButtonBar() {
    tlbButtons = new QToolBar("Buttons", this);
    tlbButtons->setObjectName("tlbButtons");
    tlbButtons->setMovable(false);
    tlbButtons->setIconSize(QSize(24, 24));
    tlbButtons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, tlbButtons);

    struct ButtonDef {
        const char* key;
        const char* tip;   // nullptr: a separator
    };
    const ButtonDef buttons[] = {
        {"open", "Project open"},   {"save", "Project save"},    {"new", "New page"},
        {"clear", "Delete page"},   {"empty", nullptr},          {"cut", "Cut object"},
        {"copy", "Copy object"},    {"paste", "Paste object"},   {"delete", "Delete object"},
        {"empty2", nullptr},        {"variables", "Edit Variables"}, {"bitmaps", "Edit Bitmaps"},
        {"empty3", nullptr},        {"left", "Page back"},       {"right", "Page forward"},
        {"empty4", nullptr},
    };
    for (const ButtonDef& b : buttons) {
        // Separators get an object name and a key as well, so they can be looked up through
        // Button() like the real buttons.
        QAction* a = b.tip ? tlbButtons->addAction(IconOf(b.key), b.tip) : tlbButtons->addSeparator();
        a->setObjectName(b.key);
        a->setProperty(KeyProperty, QString(b.key));
        if (b.tip) {
            a->setToolTip(b.tip);
            a->setEnabled(false);
        }
    }
    // Two buttons without a key and without a command keep the positions of
    // "Simulation" (19th) and the version buttons (21st and 22nd).
    for (int i = 0; i < 2; ++i) {
        // The table above holds 16 entries, so these two take positions 17 and 18 and Simulation
        // becomes the 19th. Adding or removing a table row shifts the positions behind it.
        QAction* a = tlbButtons->addAction(QString());
        a->setObjectName(QString("tlbButtonsSpare%1").arg(i + 1));
        a->setVisible(false);
        a->setEnabled(false);
    }
    QAction* simulation = tlbButtons->addAction(IconOf("Simulation"), "Simulation");
    simulation->setObjectName("Simulation");
    simulation->setProperty(KeyProperty, QString("Simulation"));
    simulation->setToolTip("Simulation");
    simulation->setCheckable(true);
    simulation->setEnabled(false);
    QAction* sep = tlbButtons->addSeparator();
    sep->setObjectName("Seperator5");
    sep->setProperty(KeyProperty, QString("Seperator5"));
    for (const char* key : {"Version1", "Version2"}) {
        QAction* a = tlbButtons->addAction(IconOf(key), "Tavrolux Version");
        a->setObjectName(key);
        a->setProperty(KeyProperty, QString(key));
        a->setToolTip("Tavrolux Version");
        a->setCheckable(true);
        // The version buttons are marked directly and stay enabled, because their clicks are
        // handled by tlbButtons_ButtonClick and not through Connect().
        a->setProperty(ConnectedProperty, true);
    }
    // One connection serves the whole bar: the signal arrives for any action triggered on it, and
    // the handler sorts them by key.
    connect(tlbButtons, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Guarded([this, a] { tlbButtons_ButtonClick(a); }); });
}

void frmMorvelan::BuildToolBar() {
    Toolbar1 = new QToolBar("Tools", this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setOrientation(Qt::Vertical);
    addToolBar(Qt::LeftToolBarArea, Toolbar1);
    // The exclusive group keeps one tool checked at a time, so clicking a tool releases the
    // previous one.
    toolGroup_ = new QActionGroup(this);
    toolGroup_->setExclusive(true);
    const std::pair<const char*, const char*> tools[] = {
        {"point", "Select"}, {"draw", "Line"},           {"square", "Rectangle"}, {"filledsquare", "Clock"},
        {"text", "Text / Value"}, {"diagramm", "X-Y-Diagramm"}, {"bargraph", "Bargraph"}, {"bitmap", "Bitmap"},
    };
    for (const auto& [key, tip] : tools) {
        QAction* a = Toolbar1->addAction(IconOf(key), tip);
        a->setObjectName(key);
        a->setProperty(KeyProperty, QString(key));
        a->setToolTip(tip);
        a->setCheckable(true);
        a->setProperty(ConnectedProperty, true);
        toolGroup_->addAction(a);
    }
    // The loop has just added this key, so Button() finds it. setChecked() does not emit
    // triggered, so this only sets the look of the button and leaves gTool alone.
    Button(Toolbar1, "point")->setChecked(true);
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Guarded([this, a] { Toolbar1_ButtonClick(a); }); });
}

void frmMorvelan::BuildCentral() {
    auto* central = new QWidget(this);
    central->setObjectName("centralWidget");
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(10);

    // Left: the page name with the page spinner above the canvas.
    pageColumn_ = new QWidget(central);
    pageColumn_->setObjectName("fraPage");
    auto* pageColumn = new QVBoxLayout(pageColumn_);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(6);
    auto* pageRow = new QHBoxLayout();
    pageRow->setSpacing(6);
    lblPageName = new QLabel("Pagename", pageColumn_);
    lblPageName->setObjectName("lblPageName");
    // Page names are free text, so they are shown as they are and not parsed for markup.
    lblPageName->setTextFormat(Qt::PlainText);
    lblPageName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPageName->setMinimumWidth(160);
    lblPageName->setContentsMargins(6, 2, 6, 2);
    QFont nameFont = lblPageName->font();
    nameFont.setBold(true);
    lblPageName->setFont(nameFont);
    lblPageName->setToolTip("Page name");
    spnPages = new PageSpinner("spnPages", Qt::Horizontal, pageColumn_);
    spnPages->setToolTip("Spin pages");
    spnPages->setEnabled(false);
    pageRow->addWidget(lblPageName, 1);
    pageRow->addWidget(spnPages, 0);
    pageColumn->addLayout(pageRow);

    auto* canvasFrame = new QFrame(pageColumn_);
    // Kept in a member because FitCanvas resizes this frame whenever the picture's size may have
    // changed.
    fraCanvas_ = canvasFrame;
    canvasFrame->setObjectName("fraCanvas");
    canvasFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    canvasFrame->setLineWidth(2);
    auto* canvasLayout = new QVBoxLayout(canvasFrame);
    canvasLayout->setContentsMargins(2, 2, 2, 2);
    picEdit = new CanvasWidget(canvasFrame);
    // The leading :: is needed: the member picEdit is the widget, and the global of the same name
    // is the picture it shows.
    picEdit->SetPicture(&::picEdit);
    canvasLayout->addWidget(picEdit, 0, Qt::AlignLeft | Qt::AlignTop);
    pageColumn->addWidget(canvasFrame, 0, Qt::AlignLeft | Qt::AlignTop);

    // The simulation's controls sit under the canvas while a simulation runs.
    auto* simuRow = new QHBoxLayout();
    cmdSimu = new QPushButton("Ok", pageColumn_);
    cmdSimu->setObjectName("cmdSimu");
    cmdSimu->setEnabled(false);
    cmdSimu->setVisible(false);
    UpDownSimu = new PageSpinner("UpDownSimu", Qt::Vertical, pageColumn_);
    UpDownSimu->setEnabled(false);
    UpDownSimu->setVisible(false);
    simuRow->addWidget(UpDownSimu);
    simuRow->addWidget(cmdSimu);
    simuRow->addStretch();
    pageColumn->addLayout(simuRow);
    pageColumn->addStretch(1);
    outer->addWidget(pageColumn_, 0);

    // Right: the link tree, or the transfer panel while a download runs.
    auto* side = new QVBoxLayout();
    side->setSpacing(6);
    Label4 = new QLabel("Links and variables in page:", central);
    Label4->setObjectName("Label4");
    TreeView1 = new QTreeWidget(central);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setMinimumWidth(200);
    TreeView1->setRootIsDecorated(true);
    side->addWidget(Label4);
    side->addWidget(TreeView1, 1);

    fraTransfer = new QFrame(central);
    fraTransfer->setObjectName("fraTransfer");
    auto* transfer = new QGridLayout(fraTransfer);
    transfer->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel("Datatransfer", fraTransfer);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel("Adress:", fraTransfer);
    Label2->setObjectName("Label2");
    Label3 = new QLabel(QString(), fraTransfer);
    Label3->setObjectName("Label3");
    Label3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label3->setMinimumWidth(80);
    Label3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Label5 = new QLabel("Checksum Error", fraTransfer);
    Label5->setObjectName("Label5");
    Label5->setVisible(false);
    cmdCancelSend = new QPushButton("Cancel", fraTransfer);
    cmdCancelSend->setObjectName("cmdCancelSend");
    transfer->addWidget(Label1, 0, 0, 1, 2);
    transfer->addWidget(Label2, 1, 0);
    transfer->addWidget(Label3, 1, 1);
    transfer->addWidget(Label5, 2, 0, 1, 2);
    transfer->addWidget(cmdCancelSend, 3, 0, 1, 2, Qt::AlignLeft);
    // The panel keeps its rows compact at the top of the column the tree leaves.
    transfer->setRowStretch(4, 1);
    transfer->setColumnStretch(2, 1);
    // The transfer panel starts hidden, so at first the link tree has the side column to itself.
    fraTransfer->setVisible(false);
    connect(cmdCancelSend, &QPushButton::clicked, this, [this] { cmdCancelSend_Click(); });
    side->addWidget(fraTransfer);
    outer->addLayout(side, 1);

    setCentralWidget(central);
    // Needs the canvas, its frame with the layout, and the page column, so it comes once all of
    // them exist.
    FitCanvas();
}

void frmMorvelan::FitCanvas() {
    // The canvas is exactly gEditW x gEditH; its frame and the page name above it
    // follow, so the column is as wide as the page.
    picEdit->SetPicture(&::picEdit);
    // Two borders lie around the canvas, the frame's own and the layout's, and both must be added
    // or the fixed frame would cut off the picture's edge.
    const QMargins m = fraCanvas_->contentsMargins() + fraCanvas_->layout()->contentsMargins();
    fraCanvas_->setFixedSize(picEdit->width() + m.left() + m.right(), picEdit->height() + m.top() + m.bottom());
    // The lower limit leaves room for the page name and the spinner: a frame 136 wide still gets a
    // column of 300, while one 408 wide gets 408.
    pageColumn_->setFixedWidth(std::max(fraCanvas_->width(), 300));
}

// ---------------------------------------------------------------------------
// Load and unload

void frmMorvelan::Form_Load() {
    // Every step runs: the window opens on a usable project whatever failed.
    LoadProgramState(TheProgram().commandLine);
    // Guarded separately from the command-line step below, so an exception here is reported and
    // the later steps still run.
    Guarded([this] { ShowLoadedState(); });
    // Placed after the guarded step, so the start window is closed even when showing the state
    // failed, and before the command line is acted on.
    CloseStartWindow();
    Guarded([this] { StartFromCommandLine(); });
    // Started last because a message box shown by a guarded step runs its own event loop, in which
    // a running timer would already fire.
    Timer1->start();
    TimerAutosave->start();
}

void frmMorvelan::Form_Unload() {
    // The flag is set before any work is done, so a repeated call returns at once and
    // UnloadProgram runs a single time for this window.
    if (unloaded_) return;
    unloaded_ = true;
    // No handler of this window runs after the unload.
    Timer1->stop();
    TimerAutosave->stop();
    UnloadProgram();
}

void frmMorvelan::closeEvent(QCloseEvent* event) {
    // The unload has already happened, so the window closes without asking the user again.
    if (unloaded_) {
        event->accept();
        return;
    }
    if (LongOperationRunning()) {
        // The waits end; the window closes once the operation has unwound.
        RequestCloseDuringOperation();
        // Ignoring the event keeps the window alive, since the running operation is still on the
        // call stack and may use it.
        event->ignore();
        return;
    }
    bool mayClose = true;
    // mayClose starts as true and is only changed if the query returns. If the query throws,
    // Guarded reports the error and the window closes anyway, so a failing query cannot trap the
    // user in the program.
    Guarded([this, &mayClose] { mayClose = Form_QueryUnload(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Unloading comes before the event is accepted, while the window and its widgets still exist.
    Form_Unload();
    event->accept();
}

void frmMorvelan::ShowRecentFiles() {
    for (int i = 0; i < 6; ++i) {
        const std::string& path = gRecentFiles[i];
        // The caption depends on the slot index as well as the path. Slots with an empty path are
        // hidden, so the menu shows no blank rows.
        mnuFileList[i]->setText(ToQString(RecentFileCaption(i, path)));
        mnuFileList[i]->setVisible(!path.empty());
    }
}

// ---------------------------------------------------------------------------
// Display versions, repaint, undo

void frmMorvelan::SetDisplayVersion() { ::SetDisplayVersion(); }
// The :: selects the free function; without it the method would call itself endlessly. The same
// holds for its neighbours.
void frmMorvelan::Update_picTemp() { ::Update_picTemp(); }
void frmMorvelan::SaveUndo(UndoKind kind) { ::SaveUndo(kind); }

void frmMorvelan::DisplayVersionChanged() {
    // A gVersion of 1 means the small display and any other value the large one. The toolbar keys
    // run crosswise to this: Version1 is the button for large and Version2 the one for small.
    const bool small = gVersion == 1;
    // The clock tool is offered only on the large display.
    if (QAction* clock = Button(Toolbar1, "filledsquare")) clock->setEnabled(!small);
    mnuVersionSmall->setChecked(small);
    mnuVersionLarge->setChecked(!small);
    Button(tlbButtons, "Version1")->setChecked(!small);
    Button(tlbButtons, "Version2")->setChecked(small);
    // The two displays may differ in size, so the canvas frame and the page column are fitted
    // again.
    FitCanvas();
}

void frmMorvelan::PageRepainted() {
    FitCanvas();
    // clear() deletes the old items, so a pointer to a tree item must not be kept across a
    // repaint. The tree is rebuilt from gLinkTree each time.
    TreeView1->clear();
    std::map<std::string, QTreeWidgetItem*> items;
    for (const LinkTreeEntry& e : gLinkTree) {
        QTreeWidgetItem* item = nullptr;
        auto parent = items.find(e.parentKey);
        // A parent has to come before its children in gLinkTree. With A listed first and then B
        // naming A as its parent, B lands under A; in the reverse order B finds no parent and
        // becomes a top-level item, as does an entry with an empty parent key.
        if (!e.parentKey.empty() && parent != items.end()) {
            item = new QTreeWidgetItem(parent->second);
            parent->second->setExpanded(true);
        } else {
            item = new QTreeWidgetItem(TreeView1);
        }
        item->setText(0, ToQString(e.text));
        item->setData(0, Qt::UserRole, ToQString(e.key));
        // If a key occurs twice, the later item replaces the earlier one in the map, and children
        // listed after that attach to the later one.
        items[e.key] = item;
    }
}

void frmMorvelan::UndoStateChanged() {
    // Both conditions are needed: there must be a step to undo, and the entry must have a handler.
    // Otherwise the state change would enable an entry that does nothing.
    mnuUndo->setEnabled(gUndoEnabled && IsConnected(mnuUndo));
    mnuRedo->setEnabled(gRedoEnabled && IsConnected(mnuRedo));
}

void frmMorvelan::ShowPageStatus() {
    // Page 1 gives "Page: 1(default)", page 2 gives "Page: 2(popup)", and page 5 just "Page: 5".
    // The constructor sets the first of these as the initial text, so the two places should keep
    // the same wording.
    std::string page = "Page: " + std::to_string(gPageNr);
    if (gPageNr == 1) page += "(default)";
    else if (gPageNr == 2) page += "(popup)";
    StatusBar1->SetPanelText(1, page);
}

// ---------------------------------------------------------------------------
// Commands

void frmMorvelan::mnuVersionLarge_Click() {
    // The choice travels in the global, as SetDisplayVersion takes no argument, so it must be set
    // before the call.
    gVersion = 0;
    SetDisplayVersion();
}

void frmMorvelan::mnuVersionSmall_Click() {
    gVersion = 1;
    SetDisplayVersion();
}

void frmMorvelan::mnuAutosave_Click() {
    SetAutosaveOption(!gAutosave);
    // Qt has already flipped the check mark of this checkable entry by the time the handler runs.
    // Setting it from gAutosave makes the mark follow the stored option and not the click.
    mnuAutosave->setChecked(gAutosave);
}

void frmMorvelan::mnuOptionsEnglish_Click() {
    SetDeviceLanguage(true);
    // Clicking the language that is already active makes Qt remove its check mark, so both marks
    // are set explicitly and one always remains.
    mnuOptionsEnglish->setChecked(true);
    mnuOptionsGerman->setChecked(false);
    SetLanguageBit(true);
}

void frmMorvelan::mnuOptionsGerman_Click() {
    SetDeviceLanguage(false);
    mnuOptionsEnglish->setChecked(false);
    mnuOptionsGerman->setChecked(true);
    SetLanguageBit(false);
}

// Only asks the waits to end; the transfer panel is not touched here.
void frmMorvelan::cmdCancelSend_Click() { CancelWaits(); }

void frmMorvelan::mnuInfoAbout_Click() { TheUi().RunModal("frmAbout"); }

// Goes through closeEvent, so leaving by the menu gets the same query and unload as the window's
// close button.
void frmMorvelan::mnuDateiEnde_Click() { close(); }

void frmMorvelan::tlbButtons_ButtonClick(QAction* button) {
    const QString key = button->property(KeyProperty).toString();
    // While the simulation is on, the other buttons of this bar are ignored here. Keys not named
    // below have no effect in this handler.
    if (mnuSimuAktiv->isChecked() && key != "Simulation") return;
    if (key == "Version1") mnuVersionLarge_Click();
    else if (key == "Version2") mnuVersionSmall_Click();
}

void frmMorvelan::Toolbar1_ButtonClick(QAction* button) {
    // Maps button keys to the tool codes stored in gTool. The code for "point" is repeated in the
    // clock branch below and has to change with it.
    static const std::map<QString, int16_t> tools = {
        {"point", 11}, {"draw", 3}, {"square", 4}, {"filledsquare", 5},
        {"text", 10},  {"diagramm", 8}, {"bargraph", 9}, {"bitmap", 6},
    };
    const QString key = button->property(KeyProperty).toString();
    const auto it = tools.find(key);
    if (it == tools.end()) return;
    // With one clock already on the page the choice is refused; with a count of 0 it goes through
    // and gTool becomes 5.
    if (key == "filledsquare" && gClockCount >= 1) {
        MsgBox("Only one clock per page is allowed !", MsgButtons::OK, MsgIcon::None, "Too many Clocks");
        // The click has already checked the clock button, so the selection is moved back to
        // "point". setChecked() does not trigger this handler, which is why gTool has to be set
        // separately.
        Button(Toolbar1, "point")->setChecked(true);
        gTool = 11;
        return;
    }
    gTool = it->second;
}

void frmMorvelan::Timer1_Timer() {
    // A true result ends the application's event loop with exit code 0 and does not pass through
    // closeEvent.
    if (OneSecondTick()) QCoreApplication::exit(0);
}

void frmMorvelan::TimerAutosave_Timer() {
    Guarded([this] {
        // A held mouse button (an object being drawn or dragged on the canvas) is
        // in the way too: the save may open its save-as dialog, which would take
        // the press away and lose the object.
        const bool buttonHeld = gButtonDown != 0 || QApplication::mouseButtons() != Qt::NoButton;
        // Timer events also arrive while a modal dialog or a long operation runs a nested event
        // loop, so these states have to be tested here. For example, an open page-name dialog
        // alone is enough to make the tick blocked.
        const bool blocked = LongOperationRunning() || QApplication::activeModalWidget() != nullptr || buttonHeld;
        // The tick is called on every timeout, blocked or not, and its result alone decides
        // whether the temporary save runs.
        if (AutosaveTimerTick(blocked)) RunTempSave();
    });
}
