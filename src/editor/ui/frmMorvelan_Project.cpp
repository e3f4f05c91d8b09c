// The main window's project side: the load step's display, the command line, the
// closing question, the project settings, the autosave and the long operations.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <vector>

#include "editor/EditorState.h"
#include "editor/ProjectBusy.h"
#include "editor/ProjectSettings.h"
#include "editor/ProjectStartup.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/PageSpinner.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "model/cLines.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"
#include "store/ProjectState.h"

namespace {
// The controls switched off during a long operation, with their state before it.
std::vector<std::pair<QPointer<QWidget>, bool>> gSwitchedOff;
}  // namespace

void frmMorvelan::ConnectProjectCommands() {
    Connect(mnuProjectSetting, &frmMorvelan::mnuProjectSetting_Click);
    QPointer<frmMorvelan> self(this);
    SetLongOperationListener([self](bool running) {
        if (self) self->LongOperationChanged(running);
    });
}

void frmMorvelan::ShowLoadedState() {
    setWindowTitle(ToQString("Morvelan - " + gProjectFile));
    lblPageName->setText(gPage ? ToQString(gPage->Name()) : QString());
    ShowPageStatus();
    StatusBar1->SetPanelText(4, "Refreshing time [sec]: " + std::to_string(gPage ? gPage->AktZeit() : 0));
    ShowProjectPanels();
    UndoStateChanged();
    mnuOptionsEnglish->setChecked(gEnglish);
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
        break;
    case StartMode::Editor:
        break;
    case StartMode::BatchBuild:
        // The program builds without a window; a window given a project path does
        // the same and closes.
        BuildBatchProject(commandLine);
        QTimer::singleShot(0, this, [this] { close(); });
        break;
    }
}

bool frmMorvelan::Form_QueryUnload() {
    return QueryUnloadProject([] { return false; });
}

void frmMorvelan::mnuProjectSetting_Click() {
    TheUi().RunModal("frmProjectInfo");
    ShowProjectPanels();
}

void frmMorvelan::ShowProjectPanels() {
    const ProjectPanelTexts panels = ProjectPanels();
    StatusBar1->SetPanelText(5, panels.jump);
    StatusBar1->SetPanelText(6, panels.row0);
    StatusBar1->SetPanelText(7, panels.programId);
}

void frmMorvelan::RunTempSave() {
    LongOperation operation;
    if (SaveTempProject) SaveTempProject();
}

void frmMorvelan::LongOperationChanged(bool running) {
    if (running) {
        gSwitchedOff.clear();
        QWidget* page = findChild<QWidget*>("fraPage");
        for (QWidget* w : std::initializer_list<QWidget*>{menuBar(), tlbButtons, Toolbar1, page, TreeView1}) {
            if (!w) continue;
            gSwitchedOff.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
        return;
    }
    for (auto& [w, enabled] : gSwitchedOff)
        if (w) w->setEnabled(enabled);
    gSwitchedOff.clear();
    if (TakeCloseRequest()) QTimer::singleShot(0, this, [this] { close(); });
}
