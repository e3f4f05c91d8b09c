/*
 * Drives the page-name dialog, the go-to-page dialog and the main window's page and simulation
 * controls through their real widgets. The page-name dialog takes its input from globals:
 * gPageDlgNew chooses between a new page and the properties of gPage, and gPageDlgName carries the
 * proposed name in and the result out. On Ok for a new page it only leaves its values in the
 * gNew... globals, and whoever opened it inserts the page; for an existing page it changes the
 * page itself. The globals must therefore be set before a dialog is constructed. In the window
 * tests a scripted answer takes the place of the modal dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "editor/Simulation.h"
#include "editor/ui/CanvasWidget.h"
#include "dialogs/ui/PageSpinner.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmGotoPage.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ui/frmPageName.h"
#include "platform/qt/DroppedChars.h"
#include "support/TestEnvironment.h"
#include "editor/PagesTestSupport.h"

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// Prepares the globals the dialog reads when it is constructed, so call this first. The value 77
// in the result fields is a marker: a field that still holds 77 afterwards was not written by the
// dialog.
void NewPageDialogState(const std::string& name) {
    StartWithPages({"Main", "Setup"});
    gPageDlgNew = true;
    gPageDlgName = name;
    gNewX1 = gNewY1 = gNewX2 = gNewY2 = gNewAktZeit = 77;
}

}  // namespace

TEST(PageNameDialog, NewPageAsksForANameAndKeepsTheFieldsOnTheDisplay) {
    // The name "new" stands for no proposal: the box starts empty and Ok is off until something is
    // typed. Another name, as in the next test, is shown as the proposal.
    NewPageDialogState("new");
    frmPageName d;
    EXPECT_EQ(d.windowTitle().toStdString(), "New page");
    EXPECT_EQ(d.lblName->text().toStdString(), "Define a name for the page:");
    EXPECT_EQ(Text(d.txtName), "");
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_EQ(InputLimit(d.txtName), 40);
    // The boxes run X1, Y1, X2, Y2, so the even indexes are columns up to 239 and the odd ones
    // rows up to 127.
    EXPECT_EQ(Text(d.txtXY[0]) + " " + Text(d.txtXY[1]) + " " + Text(d.txtXY[2]) + " " + Text(d.txtXY[3]),
              "0 0 239 127");
    EXPECT_EQ(Text(d.txtAktZeit), "0");

    d.txtName->setText("Alarm");
    EXPECT_TRUE(d.cmdOK->isEnabled());
    d.txtName->setText("");
    EXPECT_FALSE(d.cmdOK->isEnabled());

    struct Typed {
        int index;
        const char* text;
        const char* result;
    };
    // Typed numbers are pulled into the range of their box at once: 300 becomes 239 in a column
    // box but 127 in a row box, and -5 becomes 0. An empty text and a lone minus sign stay as they
    // are, so that a user can go on typing.
    const Typed typed[] = {{0, "300", "239"}, {2, "-5", "0"}, {1, "300", "127"}, {3, "64", "64"},
                           {0, "", ""},       {0, "-", "-"}};
    for (const Typed& t : typed) {
        d.txtXY[t.index]->setText(t.text);
        EXPECT_EQ(Text(d.txtXY[t.index]), t.result) << t.index << " " << t.text;
    }
    d.txtXY[1]->setText("127");
    // The arrows stop at the same limits and do not wrap round: up from 127 stays 127, down from 0
    // stays 0.
    d.spnXY[1]->upButton->click();
    EXPECT_EQ(Text(d.txtXY[1]), "127");
    d.txtXY[1]->setText("0");
    d.spnXY[1]->downButton->click();
    EXPECT_EQ(Text(d.txtXY[1]), "0");
    d.spnXY[1]->upButton->click();
    EXPECT_EQ(Text(d.txtXY[1]), "1");

    d.spnAktZeit->downButton->click();
    EXPECT_EQ(Text(d.txtAktZeit), "0");
    // 255 is the upper end for this box; one more step must leave it there.
    d.txtAktZeit->setText("255");
    d.spnAktZeit->upButton->click();
    EXPECT_EQ(Text(d.txtAktZeit), "255");
}

TEST(PageNameDialog, OkOrdersTheCornersAndRefusesANameInUse) {
    NewPageDialogState("Setup");   // a proposed name, here one that is taken
    frmPageName d;
    EXPECT_EQ(d.lblName->text().toStdString(), "Pagename:");
    EXPECT_TRUE(d.cmdOK->isEnabled());
    // The corners are entered the wrong way round, 200 to 10 and 90 to 30. Ok has to sort each
    // pair, giving X 10 to 200 and Y 30 to 90.
    d.txtXY[0]->setText("200");
    d.txtXY[2]->setText("10");
    d.txtXY[1]->setText("90");
    d.txtXY[3]->setText("30");
    d.txtAktZeit->setText("12");
    // A dialog that was never shown counts as not visible, so without this the isVisible checks
    // could not tell an open dialog from a closed one.
    d.show();
    d.cmdOK->click();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Pagename");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(gPageDlgName, "Setup");
    // Still the marker value: the name is checked before a result is written, so a refusal leaves
    // the globals untouched and the dialog can be used again.
    EXPECT_EQ(gNewX1, 77);

    d.txtName->setText("setup");   // another letter case is another name
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(gPageDlgName, "setup");
    EXPECT_EQ(gNewX1, 10);
    EXPECT_EQ(gNewX2, 200);
    EXPECT_EQ(gNewY1, 30);
    EXPECT_EQ(gNewY2, 90);
    EXPECT_EQ(gNewAktZeit, 12);
    EXPECT_EQ(gPageStatus.label, "setup");
    EXPECT_EQ(gPageCount, 2);   // the opener inserts the page, not the dialog
}

TEST(PageNameDialog, CancelOnlyEmptiesTheName) {
    NewPageDialogState("new");
    frmPageName d;
    d.txtName->setText("Alarm");
    d.txtXY[0]->setText("5");
    d.show();
    d.cmdAbbrechen->click();
    // The empty name is how the opener learns of Cancel. The 5 typed into the first box is
    // dropped, and the coordinates keep their marker value.
    EXPECT_EQ(gPageDlgName, "");
    EXPECT_EQ(gNewX1, 77);
    EXPECT_EQ(gNewAktZeit, 77);
    // Closing the window is Cancel as well.
    gPageDlgName = "new";
    frmPageName d2;
    d2.show();
    d2.close();
    EXPECT_EQ(gPageDlgName, "");
}

TEST(PageNameDialog, PropertiesShowAndChangeTheCurrentPage) {
    StartWithPages({"Main", "Setup"});
    // These values differ from the defaults of a new page, so the boxes can only have got them
    // from the page.
    gPage->X1(8);
    gPage->Y2(100);
    gPage->AktZeit(9);
    // A link on another page that points to "Main"; renaming that page has to carry over to it.
    auto link = AddField(PageNamed("Setup"), 0, 0, "Back", 1, "Main");
    gPageDlgNew = false;
    // With gPageDlgNew false this text is not shown: the name box is filled from the current page.
    gPageDlgName = "old";
    frmPageName d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Page properties");
    EXPECT_EQ(d.lblName->text().toStdString(), "Pagename:");
    EXPECT_EQ(Text(d.txtName), "Main");
    EXPECT_EQ(Text(d.txtXY[0]), "8");
    EXPECT_EQ(Text(d.txtXY[3]), "100");
    EXPECT_EQ(Text(d.txtAktZeit), "9");
    // The name of the other page; a rename to it is refused, and the dialog stays open.
    d.txtName->setText("Setup");
    d.show();
    d.cmdOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(gPage->Name(), "Main");
    // An empty name is refused as well: OK is off, and the dialog's work
    // refuses it on any other road.
    d.txtName->clear();
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Drops the message about the name in use, so that the count of one below belongs to the empty
    // name alone.
    TestUi().messages.clear();
    EXPECT_FALSE(PageDialogOK({"", 0, 0, 239, 127, 0}, "Main"));
    EXPECT_EQ(gPage->Name(), "Main");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The pagename must not be empty!\n\rPlease define a name.");
    EXPECT_EQ(TestUi().messages[0].title, "Pagename");
    d.txtName->setText("Start");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(gPage->Name(), "Start");
    EXPECT_EQ(gPage->AktZeit(), 9);
    // The rename also rewrote the target of the link on "Setup". Otherwise the link would point to
    // a page that no longer exists.
    EXPECT_EQ(link->Adresse(), "Start");
}

TEST(GotoPageDialog, ListsThePagesByNameAndSetsTheNumber) {
    StartWithPages({"main", "Zeta", "Alpha", "beta"});
    frmGotoPage d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Goto Page");
    EXPECT_EQ(d.Label1->text().toStdString(), "Page Name:");
    std::vector<std::string> items;
    for (int i = 0; i < d.cboPageName->count(); ++i) items.push_back(d.cboPageName->itemText(i).toStdString());
    // The list is sorted without regard to letter case; plain byte order would put "Zeta" before
    // "beta".
    EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "beta", "main", "Zeta"}));
    d.cboPageName->setEditText("Zeta");
    d.show();
    d.Command1->click();
    // Page numbers follow the order of creation and not the sorted list: "Zeta" is last in the box
    // but is page 2.
    EXPECT_EQ(gPageNr, 2);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    gPageNr = 1;
    frmGotoPage d2;
    d2.cboPageName->setEditText("beta");
    d2.show();
    // Command2 is the way out without a change: "beta" would be page 4, but the number stays 1.
    d2.Command2->click();
    EXPECT_EQ(gPageNr, 1);
    frmGotoPage d3;
    d3.cboPageName->setEditText("nothing");
    // A name that no page has leaves the number alone.
    d3.Command1->click();
    EXPECT_EQ(gPageNr, 1);
}

TEST(PageCommandsWindow, ButtonsSpinnerLabelAndTreeReachTheCommands) {
    DialogUi& ui = InstallDialogUi();
    frmMorvelan w;
    // Set before the trigger, because the command opens its dialog and uses the answer before it
    // returns.
    ui.onModal = PageDialogAnswer("Second");
    w.Button(w.tlbButtons, "new")->trigger();
    EXPECT_EQ(gPageCount, 2);
    EXPECT_EQ(w.StatusBar1->PanelText(1), "Page: 2(popup)");
    EXPECT_EQ(w.lblPageName->text().toStdString(), "Second");
    EXPECT_FALSE(gSaved);
    EXPECT_TRUE(w.mnuUndo->isEnabled());

    w.spnPages->downButton->click();
    EXPECT_EQ(w.lblPageName->text().toStdString(), "noname");
    EXPECT_EQ(w.StatusBar1->PanelText(1), "Page: 1(default)");
    w.Button(w.tlbButtons, "right")->trigger();
    EXPECT_EQ(gPageNr, 2);

    // A double click on the page name opens the page properties.
    ui.onModal = PageDialogAnswer("Renamed", 0, 0, 239, 127, 6);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // sendEvent delivers the double click at once, so the new name can be checked on the next line
    // without running an event loop.
    QApplication::sendEvent(w.lblPageName, &dbl);
    EXPECT_EQ(gPage->Name(), "Renamed");
    EXPECT_EQ(w.StatusBar1->PanelText(4), "Refreshing time [sec]: 6");

    // A link in the tree switches pages.
    gPage = FindPageByNumber(1);
    // gPage and gPageNr describe the same page and have to be changed together when a test
    // bypasses the page commands.
    gPageNr = 1;
    AddField(gPage, 0, 0, "Go", 1, "Renamed");
    // The field was added behind the window's back, so the tree has to be rebuilt before it shows
    // the link.
    w.Update_picTemp();
    ASSERT_EQ(w.TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* link = w.TreeView1->topLevelItem(0)->child(0);
    // Stops the test here if the link is missing, since the click below would be handed a null
    // item.
    ASSERT_NE(link, nullptr);
    w.TreeView1_NodeClick(link);
    EXPECT_EQ(gPage->Name(), "Renamed");
    EXPECT_EQ(w.lblPageName->text().toStdString(), "Renamed");

    // Undo and redo follow the ring.
    w.mnuUndo->trigger();
    EXPECT_TRUE(w.mnuRedo->isEnabled());
    w.mnuRedo->trigger();
    w.mnuRedo->trigger();
    // At the newest state nothing is left to redo, so the entry goes off.
    EXPECT_FALSE(w.mnuRedo->isEnabled());
}

TEST(PageCommandsWindow, SimulationLocksEditingAndShowsItsControls) {
    frmMorvelan w;
    AddField(gPage, 0, 0, "Go", 1, "noname");
    QAction* simulation = w.Button(w.tlbButtons, "Simulation");
    std::vector<bool> menusBefore;
    // Remembers which menus were on, because leaving the simulation must bring back this very
    // state and not simply enable everything.
    for (QMenu* m : {w.mnuDatei, w.mnuBearbeiten, w.mnuBitmap, w.mnuPage}) menusBefore.push_back(m->menuAction()->isEnabled());
    w.mnuSimuAktiv->trigger();
    EXPECT_TRUE(gSimuActive);
    EXPECT_TRUE(w.mnuSimuAktiv->isChecked());
    EXPECT_TRUE(simulation->isChecked());
    EXPECT_FALSE(w.Toolbar1->isEnabled());
    for (QMenu* m : {w.mnuDatei, w.mnuBearbeiten, w.mnuBitmap, w.mnuPage})
        EXPECT_FALSE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
    EXPECT_TRUE(w.mnuExtras->menuAction()->isEnabled());
    EXPECT_FALSE(w.picEdit->isEnabled());
    EXPECT_TRUE(w.spnPages->isEnabled());
    EXPECT_FALSE(w.cmdSimu->isHidden());
    EXPECT_TRUE(w.cmdSimu->isEnabled());
    EXPECT_FALSE(w.UpDownSimu->isHidden());
    EXPECT_TRUE(w.TreeView1->isHidden());
    EXPECT_TRUE(w.Label4->isHidden());

    // Only "Simulation" acts on the button bar now.
    TestUi().answers = {MsgResult::Yes};
    // A Yes is waiting, so a "clear" that got through would find its question answered. The empty
    // message list shows that the button did not even ask.
    w.Button(w.tlbButtons, "clear")->trigger();
    EXPECT_TRUE(TestUi().messages.empty());
    const int16_t before = gUndoRing.Pos();
    w.UpDownSimu->upButton->click();
    EXPECT_EQ(SimuIndex, 1);
    // The only field links to the page it stands on, so following it keeps the page, and the
    // chosen index stays 1.
    w.cmdSimu->click();
    EXPECT_EQ(SimuIndex, 1);

    // Started from the menu and ended from the button bar: both switch the same state, and both
    // ticks have to follow.
    simulation->trigger();
    EXPECT_FALSE(gSimuActive);
    EXPECT_FALSE(w.mnuSimuAktiv->isChecked());
    EXPECT_FALSE(simulation->isChecked());
    EXPECT_TRUE(w.Toolbar1->isEnabled());
    std::vector<bool> menusAfter;
    for (QMenu* m : {w.mnuDatei, w.mnuBearbeiten, w.mnuBitmap, w.mnuPage}) menusAfter.push_back(m->menuAction()->isEnabled());
    EXPECT_EQ(menusAfter, menusBefore);
    EXPECT_TRUE(w.mnuPage->menuAction()->isEnabled());
    EXPECT_TRUE(w.picEdit->isEnabled());
    EXPECT_TRUE(w.cmdSimu->isHidden());
    EXPECT_TRUE(w.UpDownSimu->isHidden());
    EXPECT_FALSE(w.TreeView1->isHidden());
    // From the reading taken during the simulation to its end, the undo ring moves on by exactly
    // one place.
    EXPECT_EQ(gUndoRing.Pos(), before + 1);
}
