// The main window's page commands: the Page menu, the page spinner, the page-name
// label, the link tree, the background colour, Undo and Redo, and the simulation
// of page links. The work is done by the editor core (Pages.h, UndoRedo.h,
// Simulation.h); these handlers route the input and show the outcome.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

#include "editor/Pages.h"
#include "editor/Simulation.h"
#include "editor/UndoRedo.h"
#include "editor/ui/CanvasWidget.h"
#include "dialogs/ui/PageSpinner.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/qt/Win1252.h"

namespace {

// Runs a function on a double click of the watched widget.
class DoubleClickFilter : public QObject {
public:
    // The parent passed to QObject owns the filter, so it is deleted along with the watched label.
    DoubleClickFilter(QObject* parent, std::function<void()> onDoubleClick)
        : QObject(parent), onDoubleClick_(std::move(onDoubleClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Returning true ends the event here, so the watched widget does not handle the double
            // click itself; other events go on to the base class.
            onDoubleClick_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onDoubleClick_;
};

}  // namespace

void frmMorvelan::ConnectPagesCommands() {
    Connect(mnuPageNew, &frmMorvelan::mnuPageNew_Click);
    Connect(mnuPageCopy, &frmMorvelan::mnuPageCopy_Click);
    Connect(mnuPageDelete, &frmMorvelan::mnuPageDelete_Click);
    Connect(mnuPageProperties, &frmMorvelan::mnuPageProperties_Click);
    Connect(mnuGotoPage, &frmMorvelan::mnuGotoPage_Click);
    Connect(mnuPageBackground, &frmMorvelan::mnuPageBackground_Click);
    Connect(mnuUndo, &frmMorvelan::mnuUndo_Click);
    Connect(mnuRedo, &frmMorvelan::mnuRedo_Click);
    Connect(mnuSimuAktiv, &frmMorvelan::mnuSimuAktiv_Click);
    // Undo and Redo follow the ring's state, not the connection.
    UndoStateChanged();

    for (const char* key : {"new", "clear", "left", "right", "Simulation"}) {
        QAction* button = Button(tlbButtons, key);
        if (!button) continue;
        button->setProperty("morvelanConnected", true);
        button->setEnabled(true);
        // The handler outlives the loop, so the lambda captures its own QString, already in the
        // type tlbPageButton_Click takes.
        const QString k = key;
        connect(button, &QAction::triggered, this, [this, k] { Guarded([this, k] { tlbPageButton_Click(k); }); });
    }

    spnPages->setEnabled(true);
    connect(spnPages, &PageSpinner::DownClick, this, [this] { Guarded([this] { spnPages_DownClick(); }); });
    connect(spnPages, &PageSpinner::UpClick, this, [this] { Guarded([this] { spnPages_UpClick(); }); });
    connect(UpDownSimu, &PageSpinner::UpClick, this, [this] { Guarded([this] { UpDownSimu_UpClick(); }); });
    connect(UpDownSimu, &PageSpinner::DownClick, this, [this] { Guarded([this] { UpDownSimu_DownClick(); }); });
    connect(cmdSimu, &QPushButton::clicked, this, [this] { Guarded([this] { cmdSimu_Click(); }); });
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Guarded([this, item] { TreeView1_NodeClick(item); }); });
    // QLabel has no double-click signal, hence the filter. installEventFilter takes no ownership;
    // the label as parent does.
    lblPageName->installEventFilter(
        new DoubleClickFilter(lblPageName, [this] { Guarded([this] { lblPageName_DblClick(); }); }));
}

// Copies gPageStatus to the window without computing anything, so the status must be filled in
// before this is called.
void frmMorvelan::PageStatusChanged() {
    StatusBar1->SetPanelText(1, gPageStatus.panel1);
    StatusBar1->SetPanelText(4, gPageStatus.panel4);
    lblPageName->setText(ToQString(gPageStatus.label));
}

// ---------------------------------------------------------------------------
// Page menu, spinner, label, link tree, background

void frmMorvelan::mnuPageNew_Click() {
    // The check sits in the handler because the button bar reaches it too, not just the Page menu
    // that a simulation disables.
    if (!gSimuActive) PageNewCommand();
}

void frmMorvelan::mnuPageCopy_Click() {
    if (!gSimuActive) PageCopyCommand();
}

void frmMorvelan::mnuPageDelete_Click() {
    if (!gSimuActive) PageDeleteCommand();
}

void frmMorvelan::mnuPageProperties_Click() {
    if (!gSimuActive) PagePropertiesCommand();
}

void frmMorvelan::mnuGotoPage_Click() {
    if (!gSimuActive) GotoPageCommand();
}

void frmMorvelan::mnuPageBackground_Click() { PageBackgroundCommand(); }

// No simulation check here: the spinner stays enabled during a simulation, whereas
// tlbPageButton_Click stops "left" and "right" before they get this far.
void frmMorvelan::spnPages_DownClick() { PageBackCommand(); }

void frmMorvelan::spnPages_UpClick() { PageForwardCommand(); }

// Goes through the menu handler so that its simulation check also covers the label, which stays
// clickable during a simulation.
void frmMorvelan::lblPageName_DblClick() { mnuPageProperties_Click(); }

void frmMorvelan::TreeView1_NodeClick(QTreeWidgetItem* node) {
    // Column 0 holds both values needed: the key under Qt::UserRole and the visible text.
    if (!node || gSimuActive) return;
    // The repaint that follows rebuilds the tree: take what is needed first.
    const std::string key = FromQString(node->data(0, Qt::UserRole).toString());
    const std::string text = FromQString(node->text(0));
    LinkTreeClick(key, text);
}

void frmMorvelan::tlbPageButton_Click(const QString& key) {
    // Tested before the simulation check, since this button must also be able to end a running
    // simulation.
    if (key == "Simulation") {
        mnuSimuAktiv_Click();
        return;
    }
    if (gSimuActive) return;   // only "Simulation" acts while the simulation runs
    if (key == "new") mnuPageNew_Click();
    else if (key == "clear") mnuPageDelete_Click();
    else if (key == "left") spnPages_DownClick();
    else if (key == "right") spnPages_UpClick();
}

// ---------------------------------------------------------------------------
// Undo and redo

void frmMorvelan::mnuUndo_Click() {
    if (!gSimuActive) UndoStep();
}

void frmMorvelan::mnuRedo_Click() {
    if (!gSimuActive) RedoStep();
}

// ---------------------------------------------------------------------------
// Simulation

void frmMorvelan::mnuSimuAktiv_Click() {
    // The target state comes from gSimuActive, not from the check mark, which a checkable action
    // has already flipped by the time it triggers. setChecked then brings menu entry and button
    // into step whichever was clicked, and does not emit triggered, so the handler is not entered
    // again.
    const bool on = !gSimuActive;
    QAction* button = Button(tlbButtons, "Simulation");
    mnuSimuAktiv->setChecked(on);
    if (button) button->setChecked(on);
    Toolbar1->setEnabled(!on);
    // The four menus go back to the state they had before.
    const char* const before = "enabledBeforeSimulation";
    for (QMenu* menu : {mnuDatei, mnuBearbeiten, mnuBitmap, mnuPage}) {
        QAction* entry = menu->menuAction();
        if (on) {
            // Each menu keeps its own earlier state: one that was already disabled stores false
            // and stays disabled when the simulation ends.
            entry->setProperty(before, entry->isEnabled());
            entry->setEnabled(false);
        } else {
            // Relies on the starting pass having stored the property; a missing one reads as false
            // and would leave the menu disabled.
            entry->setEnabled(entry->property(before).toBool());
        }
    }
    picEdit->setEnabled(!on);
    cmdSimu->setVisible(on);
    cmdSimu->setEnabled(on);
    UpDownSimu->setVisible(on);
    UpDownSimu->setEnabled(on);
    // The link tree and its caption give way to the simulation's button and spinner, and return at
    // the end.
    TreeView1->setVisible(!on);
    Label4->setVisible(!on);
    // Enabled in both directions, so pages can still be changed with the spinner during a
    // simulation.
    spnPages->setEnabled(true);
    if (on) SimulationStart();
    else SimulationEnd();
}

void frmMorvelan::UpDownSimu_UpClick() {
    // The reverse of the page commands' check: these three handlers act only while a simulation
    // runs.
    if (gSimuActive) SimuUpClick();
}

void frmMorvelan::UpDownSimu_DownClick() {
    if (gSimuActive) SimuDownClick();
}

void frmMorvelan::cmdSimu_Click() {
    if (gSimuActive) SimuOkClick();
}
