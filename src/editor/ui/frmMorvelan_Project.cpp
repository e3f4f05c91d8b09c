// The main window's project side: the load step's display, the command line, the
// closing question, the project settings, the autosave and the long operations.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <vector>

#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/ProjectBusy.h"
#include "editor/ProjectSettings.h"
#include "editor/ProjectStartup.h"
#include "editor/ui/CanvasWidget.h"
#include "dialogs/ui/PageSpinner.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "model/cLines.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"

namespace {
// The controls switched off during a long operation, with their state before it.
std::vector<std::pair<QPointer<QWidget>, bool>> gSwitchedOff;

// The window's own keys (the canvas's Delete and arrows) wait while a long
// operation runs; the Cancel button of the transfer panel takes its keys itself.
class KeysOffDuringOperations : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter sits on the main window itself, so it sees the key events that reach the window,
    // including those a child widget left unhandled and Qt passed up. Returning true ends such an
    // event here; every other event goes on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (LongOperationRunning() && (t == QEvent::KeyPress || t == QEvent::KeyRelease)) return true;
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

void frmMorvelan::ConnectProjectCommands() {
    Connect(mnuProjectNew, &frmMorvelan::mnuProjectNew_Click);
    Connect(mnuProjectOpen, &frmMorvelan::mnuProjectOpen_Click);
    Connect(mnuProjectSave, &frmMorvelan::mnuProjectSave_Click);
    Connect(mnuProjectSaveas, &frmMorvelan::mnuProjectSaveas_Click);
    Connect(mnuImportProject, &frmMorvelan::mnuImportProject_Click);
    Connect(mnuImportSNVTList, &frmMorvelan::mnuImportSNVTList_Click);
    Connect(mnuImportVarList, &frmMorvelan::mnuImportVarList_Click);
    Connect(mnuImportBitmap, &frmMorvelan::mnuImportBitmap_Click);
    Connect(mnuImportMorvelan, &frmMorvelan::mnuImportMorvelan_Click);
    Connect(mnuExportVarList, &frmMorvelan::mnuExportVarList_Click);
    Connect(mnuExportBitmap, &frmMorvelan::mnuExportBitmap_Click);
    Connect(mnuExportMorvelan, &frmMorvelan::mnuExportMorvelan_Click);
    Connect(mnuProjectSetting, &frmMorvelan::mnuProjectSetting_Click);
    // Each entry's lambda copies i, so the click later passes that entry's own position to
    // mnuFileList_Click. A capture by reference would point to a loop variable that is gone by
    // then.
    for (int i = 0; i < static_cast<int>(mnuFileList.size()); ++i) {
        QAction* entry = mnuFileList[static_cast<size_t>(i)];
        entry->setProperty("morvelanConnected", true);
        entry->setEnabled(true);
        connect(entry, &QAction::triggered, this, [this, i] { Guarded([this, i] { mnuFileList_Click(i); }); });
    }
    // The button bar's "open" and "save", except while a simulation runs.
    const std::pair<const char*, void (frmMorvelan::*)()> buttons[] = {
        {"open", &frmMorvelan::mnuProjectOpen_Click},
        {"save", &frmMorvelan::mnuProjectSave_Click},
    };
    // Button may find no action for a key, and that entry is then skipped. The init capture
    // handler = handler makes a real variable of the structured binding, which a lambda cannot
    // capture directly before C++20.
    for (const auto& [key, handler] : buttons) {
        QAction* button = Button(tlbButtons, key);
        if (!button) continue;
        button->setProperty("morvelanConnected", true);
        button->setEnabled(true);
        connect(button, &QAction::triggered, this, [this, handler = handler] {
            // The simulation state is read at the click, not at the connection, so the button
            // follows the menu's check mark at that moment.
            if (mnuSimuAktiv->isChecked()) return;
            Guarded([this, handler] { (this->*handler)(); });
        });
    }

    // What the project commands show in this window.
    QPointer<frmMorvelan> self(this);
    // The hooks are shared by the whole program and may be called when this window no longer
    // exists. Each lambda holds its own QPointer copy, which turns null when the window is
    // destroyed, and the call then does nothing. Capturing a plain this would leave a dangling
    // pointer.
    ProjectHooks& hooks = TheProjectHooks();
    hooks.showStatus = [self](int panel, const std::string& text) {
        if (self) self->StatusBar1->SetPanelText(panel, text);
    };
    hooks.showPageName = [self](const std::string& name) {
        if (self) self->lblPageName->setText(ToQString(name));
    };
    hooks.setCaption = [self](const std::string& caption) {
        if (self) self->setWindowTitle(ToQString(caption));
    };
    hooks.recentFilesChanged = [self] {
        if (self) self->ShowRecentFiles();
    };
    SetLongOperationListener([self](bool running) {
        if (self) self->LongOperationChanged(running);
    });
    // The window is the filter's parent and deletes it, so no pointer to it is kept.
    installEventFilter(new KeysOffDuringOperations(this));
}

// Copies the global state into the menus and panels after a load. QAction::setChecked emits
// toggled but not triggered, so handlers attached to triggered do not run from here.
void frmMorvelan::ShowLoadedState() {
    setWindowTitle(ToQString("Morvelan - " + gProjectFile));
    ::ShowPageStatus();
    ShowProjectPanels();
    UndoStateChanged();
    mnuOptionsEnglish->setChecked(gEnglish);
    // Both language entries are set from the one flag gEnglish, so exactly one of them carries the
    // check mark.
    mnuOptionsGerman->setChecked(!gEnglish);
    mnuAutosave->setChecked(gAutosave);
    mnuJump2Page0->setChecked(gJump2Page0);
    mnuRow0->setChecked(gRow0Invers);
    ShowRecentFiles();
    // The editor starts outside a simulation.
    mnuSimuAktiv->setChecked(false);
    Toolbar1->setEnabled(true);
    tlbButtons->setEnabled(true);
    menuBar()->setEnabled(true);
    cmdSimu->setEnabled(false);
    UpDownSimu->setEnabled(false);
}

void frmMorvelan::StartFromCommandLine() {
    const std::string commandLine = TheProgram().commandLine;
    switch (TakeCommandLine(commandLine)) {
    case StartMode::NewProject:
        mnuProjectNew_Click();
        break;
    case StartMode::Editor:
        break;
    case StartMode::BatchBuild:
        // The program builds without a window; a window given a project path does
        // the same and closes.
        BuildBatchProject(commandLine);
        // BuildBatchProject has returned before the close is queued. The zero timer runs close()
        // from the event loop, so the window is not closed while this method is still at work.
        QTimer::singleShot(0, this, [this] { close(); });
        break;
    }
}

// Hands QueryUnloadProject a way to save and returns its verdict. The LongOperation is made inside
// the callback, so the controls are locked for the save alone and not for the rest of
// QueryUnloadProject.
bool frmMorvelan::Form_QueryUnload() {
    return QueryUnloadProject([] {
        LongOperation operation;
        return ::ProjectSave();
    });
}

void frmMorvelan::mnuProjectSetting_Click() {
    TheUi().RunModal("frmProjectInfo");
    // The panels are read again whichever button closed the dialog, so no result needs passing
    // back from it.
    ShowProjectPanels();
}

void frmMorvelan::ShowProjectPanels() {
    const ProjectPanelTexts panels = ProjectPanels();
    StatusBar1->SetPanelText(5, panels.jump);
    StatusBar1->SetPanelText(6, panels.row0);
    StatusBar1->SetPanelText(7, panels.programId);
}

void frmMorvelan::RunTempSave() {
    // The object must be a named local: it then lives until the function ends and covers the whole
    // save. An unnamed temporary would be destroyed before the save began. The same holds for the
    // menu commands below.
    LongOperation operation;
    ::SaveTempProject();
}

// At the start it notes each control's enabled state and switches it off; at the end it puts the
// noted states back. A Toolbar1 that was already off is noted as false and stays off afterwards.
// Calls have to alternate between true and false: a second true in a row would note the controls
// as off, and the restore would leave them so.
void frmMorvelan::LongOperationChanged(bool running) {
    if (running) {
        gSwitchedOff.clear();
        // findChild looks the page up by object name and gives null if there is none, which the
        // loop skips.
        QWidget* page = findChild<QWidget*>("fraPage");
        for (QWidget* w : std::initializer_list<QWidget*>{menuBar(), tlbButtons, Toolbar1, page, TreeView1}) {
            if (!w) continue;
            // The state has to be noted before setEnabled(false), or false would be noted for
            // every control.
            gSwitchedOff.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
        return;
    }
    // A widget destroyed during the operation has turned its QPointer null and is passed over.
    for (auto& [w, enabled] : gSwitchedOff)
        if (w) w->setEnabled(enabled);
    gSwitchedOff.clear();
    // The close is queued, so it runs from the event loop after this listener call has returned
    // and with the controls already restored.
    if (TakeCloseRequest()) QTimer::singleShot(0, this, [this] { close(); });
}

// ---------------------------------------------------------------------------
// The File menu's project commands. The commands themselves are the store's;
// the ones that write or read files run as long operations.

void frmMorvelan::mnuProjectNew_Click() {
    ::ProjectNew();
    ShowProjectPanels();
}

void frmMorvelan::mnuProjectOpen_Click() {
    LongOperation operation;
    ::ProjectOpen();
    // Runs while the operation is still alive, as operation is destroyed at the closing brace.
    // StatusBar1 is not among the controls switched off.
    ShowProjectPanels();
}

void frmMorvelan::mnuProjectSave_Click() {
    LongOperation operation;
    ::ProjectSave();
}

void frmMorvelan::mnuProjectSaveas_Click() {
    LongOperation operation;
    ::ProjectSaveAs();
}

void frmMorvelan::mnuImportProject_Click() {
    LongOperation operation;
    ::ImportProject();
    ShowProjectPanels();
}

void frmMorvelan::mnuImportSNVTList_Click() {
    LongOperation operation;
    ::ImportSNVTList();
}

void frmMorvelan::mnuImportVarList_Click() {
    LongOperation operation;
    ::ImportVarList();
}

void frmMorvelan::mnuImportBitmap_Click() {
    LongOperation operation;
    ::ImportBitmap();
}

void frmMorvelan::mnuImportMorvelan_Click() {
    LongOperation operation;
    ::ImportMorvelan();
    ShowProjectPanels();
}

void frmMorvelan::mnuExportVarList_Click() {
    LongOperation operation;
    ::ExportVarList();
}

void frmMorvelan::mnuExportBitmap_Click() {
    LongOperation operation;
    ::ExportBitmap();
}

void frmMorvelan::mnuExportMorvelan_Click() {
    LongOperation operation;
    ::ExportMorvelan();
}

// The index is the entry's zero-based position in mnuFileList, as bound in ConnectProjectCommands.
void frmMorvelan::mnuFileList_Click(int index) {
    LongOperation operation;
    ::OpenRecentFile(index);
    ShowProjectPanels();
}

// The leading :: picks the global function; without it the method would call itself without end.
void frmMorvelan::AddFileName(const std::string& path) { ::AddFileName(path); }
