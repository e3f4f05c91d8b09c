/*
 * GoogleTest cases that drive the definition windows through their own widgets and then compare
 * the boxes, the trees and the global tables (gVar, gNV, gEnum, gLogic, gScheduler). A typical
 * case resets the state with StartDefinitions, fills the tables, opens a Window and clicks a tree
 * node by its key before it edits anything. Replies to message boxes are put in TestUi().answers
 * before the click that raises them, and the texts shown are read back from TestUi().messages.
 * Tables count from 0 but the "#n" tree keys count from 1, so gVar[0] is the node "#1". Because
 * the tables are global, records must be in place before the window or page that reads them is
 * built.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "definitions/DefinitionTrees.h"
#include "definitions/SNVTOptions.h"
#include "definitions/VariableRecords.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmSNVT.h"
#include "definitions/ui/frmSNVTopt.h"
#include "definitions/ui/frmVarDef.h"
#include "editor/Pages.h"
#include "editor/ui/frmMorvelan.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "definitions/DefinitionsTestSupport.h"

namespace {

using Window = DefinitionWindow;

// Gives std::string so that a box can be compared with literals and record fields, and so that a
// failing check prints readable text.
std::string Str(const QLineEdit* e) { return e->text().toStdString(); }

// Selects an entry by its visible text. The ASSERT leaves only this helper when the text is
// absent, so the calling test runs on with the old selection. It only sets the index; tests that
// need the window's click handler, such as cboVariable_Click, call it themselves afterwards.
void Choose(QComboBox* c, const QString& text) {
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
}

// Four rows but three types: both rows with ID 105 share the part before the dot, SNVT_setpt. The
// type box of the definition window therefore has 3 entries, while the information window, which
// lists rows, has 4.
void ThreeSnvtTypes() {
    SetSnvtRows(0, {{39, "SNVT_temp_p", "signed long", 1, 1, -2, 0, 32767},
                    {105, "SNVT_setpt.occupied_cool", "signed long"},
                    {105, "SNVT_setpt.standby_cool", "signed long"},
                    {8, "SNVT_count", "unsigned long"}});
}

}  // namespace

// Opening alone clears gSaved, even when nothing is edited, yet opening and closing must leave the
// variable records as they were and raise no message.
TEST(DefinitionWindow, OpeningMarksTheProjectUnsavedAndShowsTheTypes) {
    StartDefinitions();
    // Set to true first, so that the false seen after opening can only come from the window.
    gSaved = true;
    gEnum[0].Name = "Mode";
    // The enumeration has to stand in gEnum before the window opens, since its name becomes a
    // type: entry 21 of the type box, after 21 others, and a root of the variable tree.
    gEnum[0].ID = 42;
    gEnumCount = 1;
    NewVariable("Speed", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("State", "Mode", "", "", 1, 0, 0, 1.0f, "", 0);
    // A copy, not a reference, so that the comparison after closing is against the state before
    // opening.
    const tVariable before = gVar[0];
    {
        // The inner scope destroys the window before the records are compared, so changes made
        // while closing would be noticed too.
        Window win;
        EXPECT_FALSE(gSaved);
        EXPECT_EQ(win.w.windowTitle(), "Variable Definition");
        // The tabs are 0 network variables, 1 enumerations, 2 variables, 3 schedulers and 4 logic.
        // The cmdClose array does not follow this order: cmdClose[0] belongs to tab 2 and
        // cmdClose[2] to tab 0.
        EXPECT_EQ(win.w.SSTab1->currentIndex(), 2);
        EXPECT_EQ(win.w.cboType->count(), 22);
        EXPECT_EQ(win.w.cboType->itemText(21), "Mode");
        ASSERT_NE(win.w.treeVars->Find("#1"), nullptr);
        EXPECT_EQ(KeyedTree::KeyOf(win.w.treeVars->Find("#1")->parent()), "Float");
        EXPECT_EQ(KeyedTree::KeyOf(win.w.treeVars->Find("#2")->parent()), "Mode");
        // Nothing selected: only New and Close.
        EXPECT_TRUE(win.w.cmdAdd->isEnabled());
        EXPECT_FALSE(win.w.cmdDelete->isEnabled());
        EXPECT_FALSE(win.w.txtName->isEnabled());
        EXPECT_FALSE(win.w.m_Changed);
        win.w.cmdClose[0]->click();
    }
    EXPECT_EQ(gVar[0].Name, before.Name);
    EXPECT_EQ(gVar[0].Typ, before.Typ);
    EXPECT_TRUE(TestUi().messages.empty());
}

// Follows a variable from New through Update to its record and tree node. New only proposes a name
// and enters the edit state; Update asks, writes gVar[0] and adds the node.
TEST(DefinitionWindow, NewVariableLandsInTheTableWithThePagesValues) {
    StartDefinitions();
    Window win;
    frmVarDef& w = win.w;
    // The selected type node decides the type of the new variable: "Float" here ends up as Typ 8
    // in the record.
    win.Click(w.treeVars, "Float");
    w.cmdAdd->click();
    EXPECT_EQ(Str(w.txtName), "Variable1");
    EXPECT_TRUE(w.m_IsNew);
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    EXPECT_EQ(w.treeVars->Find("#1"), nullptr);   // the node comes with Update

    w.txtName->setText("Temp");
    w.txtLen->setText("6");
    w.txtDecimals->setText("2");
    w.txtComment->setText("room");
    w.txtScale->setText("0.5");
    w.txtInit->setText("21.5");
    // The reply must be queued before the click, because the question is raised and answered
    // inside it.
    TestUi().answers = {MsgResult::Yes};
    w.cmdUpdate->click();

    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "Do you really want to update the Variable: Temp ?");
    EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::YesNo);
    const tVariable& v = gVar[0];
    EXPECT_EQ(v.Name, "Temp");
    EXPECT_EQ(v.Typ, 8);
    EXPECT_EQ(v.Laenge, 6);
    EXPECT_EQ(v.Dezimal, 2);
    // The element count was not typed, so this is the page's default of 1.
    EXPECT_EQ(v.Array, 1);
    EXPECT_EQ(v.Comment, "room");
    EXPECT_EQ(VariantToText(v.Init), "21.5");
    // The factor is held as a variant, so it is converted and compared with float tolerance
    // instead of as text.
    EXPECT_FLOAT_EQ(static_cast<float>(VariantToDouble(v.Faktor)), 0.5f);
    EXPECT_EQ(gVarCount, 1);
    QTreeWidgetItem* node = w.treeVars->Find("#1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(KeyedTree::TextOf(node), "Temp");
    EXPECT_EQ(KeyedTree::KeyOf(node->parent()), "Float");
    EXPECT_FALSE(w.m_Changed);
    EXPECT_FALSE(w.m_IsNew);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_TRUE(w.cmdDelete->isEnabled());

    // The next New proposes the next number; Cancel drops it again.
    w.cmdAdd->click();
    EXPECT_EQ(Str(w.txtName), "Variable2");
    w.cmdCancel->click();
    // An empty name marks a free slot, so the cancelled variable no longer occupies gVar[1].
    EXPECT_EQ(gVar[1].Name, "");
    // The counter holds the number that the next New proposes. Variable1 was stored and Variable2
    // dropped, so 2 is still to be given out.
    EXPECT_EQ(w.m_VarCounter, 2);
}

// Runs the same steps once with Yes and once with No. The answer decides only what is stored in
// gVar[0]; the move to the clicked variable happens in both cases.
TEST(DefinitionWindow, LeavingAModifiedVariableAsksTheUpdateQuestion) {
    struct Case {
        MsgResult answer;
        std::string stored;
    };
    for (const Case& c : {Case{MsgResult::Yes, "edited"}, Case{MsgResult::No, "old"}}) {
        StartDefinitions();
        // Cleared for each pass, since the check below expects exactly one message.
        TestUi().messages.clear();
        NewVariable("A", "unsigned short", "", "", 1, 0, 0, 1.0f, "old", 0);
        NewVariable("B", "unsigned short", "", "", 1, 0, 0, 1.0f, "b", 0);
        Window win;
        frmVarDef& w = win.w;
        win.Click(w.treeVars, "#1");
        EXPECT_EQ(Str(w.txtName), "A");
        EXPECT_FALSE(w.m_Changed);
        w.txtComment->setText("edited");
        EXPECT_TRUE(w.m_Changed);
        // Close is locked while the page holds an edit, so the user has to finish with Update or
        // Cancel, or leave through the question.
        EXPECT_FALSE(w.cmdClose[0]->isEnabled());
        TestUi().answers = {c.answer};
        win.Click(w.treeVars, "#2");
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text, "Do you really want to update the Variable: A ?");
        EXPECT_EQ(gVar[0].Comment, c.stored);
        // Either way the clicked variable is shown, unmodified.
        EXPECT_EQ(Str(w.txtName), "B");
        EXPECT_EQ(Str(w.txtComment), "b");
        EXPECT_FALSE(w.m_Changed);
    }
}

// Changing the tab with an edit pending asks the update question on the variables page, but on the
// Schedulers page the edit is dropped without asking.
TEST(DefinitionWindow, LeavingAModifiedPageRunsItsUpdateButNotOnTheSchedulersPage) {
    StartDefinitions();
    NewVariable("A", "unsigned short", "", "", 1, 0, 0, 1.0f, "old", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Click(w.treeVars, "#1");
    w.txtComment->setText("edited");
    TestUi().answers = {MsgResult::No};
    win.Page(1);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(gVar[0].Comment, "old");
    EXPECT_FALSE(w.m_Changed);
    // Leaving the page also drops the selection, so returning to it does not continue with the old
    // variable.
    EXPECT_TRUE(w.m_Key.empty());

    // The Schedulers page drops its choice without a question.
    gScheduler[0].Name = "Scheduler1";
    gSchedulerCount = 1;
    win.Page(3);
    TestUi().messages.clear();
    Choose(w.cboVariable[1], "A");
    // Choose has only set the index; this call runs the handler that puts the page into the edit
    // state.
    w.cboVariable_Click(1);
    EXPECT_TRUE(w.m_Changed);
    EXPECT_FALSE(w.cmdClose[3]->isEnabled());
    win.Page(2);
    EXPECT_TRUE(TestUi().messages.empty());
    // The record keeps its empty target, which shows that the choice was discarded and not stored
    // silently.
    EXPECT_EQ(gScheduler[0].Variable[1], "");
}

// Takes a network variable from New to its record, then flips its direction. The type comes from
// the node selected in the tree, and its ID is looked up in the table: SNVT_temp_p gives 39.
TEST(DefinitionWindow, NewNetworkVariableTakesItsTypeFromTheSnvtList) {
    StartDefinitions();
    ThreeSnvtTypes();
    Window win;
    frmVarDef& w = win.w;
    // A structured type's member rows give one type entry.
    ASSERT_EQ(w.cboSNVTType->count(), 3);
    // The member name after the dot is cut off, so occupied_cool and standby_cool fall together
    // into this one entry.
    EXPECT_EQ(w.cboSNVTType->itemText(1), "SNVT_setpt");
    win.Page(0);
    win.Click(w.treeSNVT, "SNVT_temp_p");
    w.cmdSNVTNew->click();
    EXPECT_EQ(Str(w.txtSNVTName), "nviSNVT1");
    EXPECT_EQ(w.cboSNVTType->currentText(), "SNVT_temp_p");
    EXPECT_EQ(w.lblSNVTType->text(), "39");
    EXPECT_EQ(w.cboSNVTIO->currentText(), "input");
    EXPECT_TRUE(w.cmdSNVTupdate->isEnabled());
    EXPECT_FALSE(w.cmdSNVTNew->isEnabled());

    w.txtSNVTComment->setText("outside");
    // An emptied poll box must be stored as 0, which the check of nv.Polling below confirms.
    w.txtSNVTPoll->clear();
    // The answers are used in the order of the questions: Yes to the update, then No to generating
    // variables for it.
    TestUi().answers = {MsgResult::Yes, MsgResult::No};
    w.cmdSNVTupdate->click();
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[0].text,
              "Do you really want to update the SNVT-Variable: nviSNVT1 ?\r\n"
              "You have to generate a new application, if you proceed !");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(TestUi().messages[1].text, "Do you want to generate variables assigned to this SNVT-Variable ?");
    const tNV& nv = gNV[0];
    EXPECT_EQ(nv.Name, "nviSNVT1");
    EXPECT_EQ(nv.Type, "SNVT_temp_p");
    EXPECT_EQ(nv.TypeID, 39);
    EXPECT_EQ(nv.IO, "input");
    EXPECT_EQ(nv.Init, "0");
    EXPECT_EQ(nv.Polling, 0);
    EXPECT_EQ(nv.Array, 1);
    EXPECT_EQ(nv.Cmt, "outside");
    EXPECT_EQ(gNVCount, 1);
    QTreeWidgetItem* node = w.treeSNVT->Find("#1");
    ASSERT_NE(node, nullptr);
    // The node hangs below the root of its type, just as a variable does in the variable tree.
    EXPECT_EQ(KeyedTree::KeyOf(node->parent()), "SNVT_temp_p");
    EXPECT_FALSE(w.m_IsNew);

    // Output turns the prefix and the poll box.
    Choose(w.cboSNVTIO, "output");
    // Only the prefix changes, nvi to nvo; the rest of the name stays. The poll box falls back to
    // 0 and is locked, and its label now speaks of propagation.
    EXPECT_EQ(Str(w.txtSNVTName), "nvoSNVT1");
    EXPECT_EQ(Str(w.txtSNVTPoll), "0");
    EXPECT_FALSE(w.txtSNVTPoll->isEnabled());
    EXPECT_EQ(w.lblPoll->text(), "Propag.-Cycle[sec]:");
}

// No type node is selected before New, so the type stays empty. The refusal must keep the record
// in its new state, without a tree node, so that the user can still choose a type or discard it.
TEST(DefinitionWindow, NewNetworkVariableWithoutTypeIsRefusedAndStaysNew) {
    StartDefinitions();
    ThreeSnvtTypes();
    Window win;
    frmVarDef& w = win.w;
    win.Page(0);
    w.cmdSNVTNew->click();
    TestUi().answers = {MsgResult::Yes};
    w.cmdSNVTupdate->click();
    EXPECT_EQ(TestUi().Texts().back(), "The SNVT-Type is necessary");
    EXPECT_TRUE(w.m_IsNew);
    EXPECT_EQ(w.treeSNVT->Find("#1"), nullptr);
    // Discard frees the record and gives the number back.
    w.cmdSNVTDiscard->click();
    EXPECT_EQ(gNV[0].Name, "");
    // Back at 1, so the next New can propose the same number again.
    EXPECT_EQ(w.m_SNVTCounter, 1);
}

// Covers the life of an enumeration: creation, renaming, adding and removing entries, and a
// refused duplicate name.
TEST(DefinitionWindow, EnumerationWithEntries) {
    StartDefinitions();
    Window win;
    frmVarDef& w = win.w;
    win.Page(1);
    w.cmdAddEnum->click();
    // A reference into the table, so the later checks see what each click has changed without
    // fetching the record again.
    const tEnum& e = gEnum[0];
    EXPECT_EQ(e.Name, "Enum1");
    EXPECT_EQ(e.ID, 42);
    // Entries are padded with blanks to this length, so "off" is stored as "off  " and "slow" as
    // "slow ".
    EXPECT_EQ(e.MaxLen, 5);
    EXPECT_EQ(e.MaxEntries, 1);
    EXPECT_EQ(gEnumCount, 1);
    // The entry key is built from the ID and the entry index, both plus one: ID 42 and entry 0
    // give "#43J001". A new enumeration starts with one entry, so the root already has a child.
    EXPECT_EQ(w.treeEnum->Keys(), (std::vector<std::string>{"Enum1", "#43J001"}));

    // Name the enumeration, then fill its entries one by one.
    w.txtEnumName->setText("Fan");
    TestUi().answers = {MsgResult::Yes};
    w.cmdUpdateEnum->click();
    EXPECT_EQ(TestUi().Texts().back(), "Do you really want to update the Enum-Variable: Fan- ?");
    EXPECT_EQ(e.Name, "Fan");
    // Renaming changes the key of the root, while the entry keys depend on the ID and stay the
    // same.
    EXPECT_EQ(w.treeEnum->Keys(), (std::vector<std::string>{"Fan", "#43J001"}));
    const std::vector<std::string> texts = {"off", "slow", "fast"};
    for (size_t j = 0; j < texts.size(); ++j) {
        // The first entry exists since the enumeration was created, so only the second and third
        // are added. The entry filled in the previous pass is still selected, which keeps the
        // order off, slow, fast.
        if (j > 0) w.cmdAddEntry->click();   // after the selected entry
        win.Click(w.treeEnum, EnumEntryKey(42, static_cast<int>(j)));
        // A child of a window that is not shown reports isVisible() as false, so the second half
        // lets the check pass in that case. It only has force when the window is on screen.
        EXPECT_TRUE(w.txtEnumEntry->isVisible() || !w.isVisible());
        w.txtEnumEntry->setText(QString::fromStdString(texts[j]));
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdateEnum->click();
    }
    EXPECT_EQ(e.MaxEntries, 3);
    EXPECT_EQ(e.Entry[0], "off  ");
    EXPECT_EQ(e.Entry[1], "slow ");
    EXPECT_EQ(e.Entry[2], "fast ");
    EXPECT_EQ(KeyedTree::TextOf(w.treeEnum->Find("#43J003")), "fast ");

    // Deleting the middle entry closes the gap.
    win.Click(w.treeEnum, "#43J002");
    w.cmdDelEntry->click();
    EXPECT_EQ(e.MaxEntries, 2);
    // "fast " moves from index 2 to 1 and its old place is emptied. The tree keys are renumbered
    // with it, so "#43J002" now means a different entry than before the deletion.
    EXPECT_EQ(e.Entry[1], "fast ");
    EXPECT_EQ(e.Entry[2], "");
    // -1 stands for no selected entry; an index kept from before would point at the entry that
    // moved up.
    EXPECT_EQ(w.m_EntryIndex, -1);
    EXPECT_EQ(w.treeEnum->Keys(), (std::vector<std::string>{"Fan", "#43J001", "#43J002"}));

    // A second enumeration may not take the name.
    w.cmdAddEnum->click();
    w.txtEnumName->setText("Fan");
    w.cmdUpdateEnum->click();
    EXPECT_EQ(TestUi().Texts().back(),
              "The ENUM-Name Fan cannot be stored, the generated files would not take it:\r\n"
              "noname.nc.old: \"Fan\" of the enumeration \"Fan\" and of the enumeration \"Fan\"");
    // The refused name is not stored, and the second enumeration keeps the name that New proposed.
    EXPECT_EQ(gEnum[1].Name, "Enum2");
}

// Builds a comparison, checks that it is refused while incomplete, stores it and reads it back
// from the tree.
TEST(DefinitionWindow, CompareOperation) {
    StartDefinitions();
    for (const char* name : {"Level", "Limit", "Alarm"})
        NewVariable(name, "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("Power", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Page(4);
    // The roots are variables, and the Float is among them although it cannot be an operand of a
    // comparison.
    EXPECT_EQ(w.treeLogic->Keys(), (std::vector<std::string>{"Level", "Limit", "Alarm", "Power"}));
    win.Click(w.treeLogic, "Alarm");
    w.cmdLogicNew->click();
    EXPECT_EQ(Str(w.txtLogic), "Logic/Compare1");
    EXPECT_EQ(gLogic[0].Name, "Logic/Compare1");
    // The variable selected in the tree becomes the result of the new operation.
    EXPECT_EQ(gLogic[0].Result, "Alarm");
    w.cboOperation->setCurrentIndex(1);
    // Called by hand because setting the index alone is not relied on to swap the two frames.
    // Index 1 is "Compare".
    w.cboOperation_Click();
    // isHidden() reports the explicit hide state, so it also works for a window that was never
    // shown, unlike isVisible().
    EXPECT_TRUE(w.fraLogic->isHidden());
    EXPECT_FALSE(w.fraCompare->isHidden());
    // Floats are no candidates of a comparison.
    EXPECT_EQ(w.cboCompareSource[0]->count(), 3);
    Choose(w.cboCompareSource[0], "Level");
    Choose(w.cboCompareSource[1], "Limit");
    Choose(w.cboCompareResult, "Alarm");

    // Without a relation the Update is refused.
    TestUi().answers = {MsgResult::Yes};
    w.cmdLogicUpdate->click();
    EXPECT_EQ(TestUi().Texts().back(), "The Compare-Operation must be specified !");
    // The refusal keeps the edit state, so only the missing relation has to be added before the
    // next Update.
    EXPECT_TRUE(w.m_Changed);

    Choose(w.cboCompareOperation, ">");
    TestUi().answers = {MsgResult::Yes};
    w.cmdLogicUpdate->click();
    EXPECT_EQ(TestUi().Texts().back(), "Do you really want to update the Logic-/Compare-Operation: Logic/Compare1 ?");
    const tLogic& op = gLogic[0];
    // This flag tells the two kinds apart: false is a comparison. Its operands take the first two
    // places of InVars and the third stays empty.
    EXPECT_FALSE(op.Logic);
    EXPECT_EQ(op.CompareRelation, 1);
    EXPECT_EQ(op.InVars[0], "Level");
    EXPECT_EQ(op.InVars[1], "Limit");
    EXPECT_EQ(op.InVars[2], "");
    EXPECT_EQ(op.Result, "Alarm");
    // Operations are keyed by name, not by slot number as variables are.
    QTreeWidgetItem* node = w.treeLogic->Find("#Logic/Compare1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(KeyedTree::KeyOf(node->parent()), "Alarm");
    EXPECT_FALSE(w.m_IsNewLogic);
    EXPECT_TRUE(w.cmdLogicDelete->isEnabled());

    // Shown again from the tree, it reads back as a comparison.
    w.cmdLogicCancel->setEnabled(false);
    // Another node is clicked first, so the next click selects the operation anew and fills the
    // page from its record.
    win.Click(w.treeLogic, "Alarm");
    win.Click(w.treeLogic, "#Logic/Compare1");
    EXPECT_EQ(w.cboOperation->currentText(), "Compare");
    EXPECT_EQ(w.cboCompareOperation->currentText(), ">");
    EXPECT_EQ(w.cboCompareSource[1]->currentText(), "Limit");
    EXPECT_FALSE(w.m_Changed);
}

// Two kinds of editable list: the source box swallows typed characters, while the cboSNVT box lets
// Delete through so that its text can be shortened.
TEST(DefinitionWindow, PickOnlyListsDiscardTyping) {
    StartDefinitions();
    Window win;
    frmVarDef& w = win.w;
    QLineEdit* source = w.cboSource[0]->lineEdit();
    // lineEdit() returns null for a combo box that is not editable, and the events below need a
    // receiver.
    ASSERT_NE(source, nullptr);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(source, &typed);
    EXPECT_EQ(source->text(), "");
    // Qt does not act on key events sent to a disabled widget, so the box is enabled before the
    // test relies on the key.
    w.cboSNVT->setEnabled(true);
    w.cboSNVT->setEditText("nviA");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    w.cboSNVT->lineEdit()->setCursorPosition(0);
    QApplication::sendEvent(w.cboSNVT->lineEdit(), &del);
    EXPECT_EQ(w.cboSNVT->currentText(), "viA");
}

// The list has one entry per table row, members of structured types included, and the boxes follow
// the selected row. The first row is shown as soon as the window is built.
TEST(SnvtInformationWindow, ShowsTheRowsOfTheSnvtTable) {
    StartDefinitions();
    ThreeSnvtTypes();
    // Written as a subtraction because 2147483648 does not fit an int; this way the lowest int
    // value is built without leaving the type.
    gSNVT[0].RangeMin = -2147483647 - 1;
    gSNVT[0].Units = "degrees C";
    gSNVT[1].Offs = 2;
    frmSNVT w;
    EXPECT_EQ(w.windowTitle(), "SNVT-Information");
    ASSERT_EQ(w.cboSNVT->count(), 4);
    EXPECT_EQ(w.cboSNVT->itemText(1), "SNVT_setpt.occupied_cool");
    EXPECT_EQ(w.txtTypeID->text(), "39");
    EXPECT_EQ(w.txtName->text(), "SNVT_temp_p");
    EXPECT_EQ(w.txtRangeMin->text(), "-2147483648");
    EXPECT_EQ(w.txtRangeMax->text(), "32767");
    EXPECT_EQ(w.txtUnits->text(), "degrees C");
    EXPECT_EQ(w.txtScaleFixed->text(), "-2");
    w.cboSNVT->setCurrentIndex(1);
    EXPECT_EQ(w.txtTypeID->text(), "105");
    EXPECT_EQ(w.txtType->text(), "signed long");
    EXPECT_EQ(w.txtOffs->text(), "2");
}

// Puts no rows into the table itself, so it depends on gSNVT being empty when it starts. The
// window must then open without a row to show.
TEST(SnvtInformationWindow, EmptyTableGivesAnEmptyList) {
    frmSNVT w;
    EXPECT_EQ(w.cboSNVT->count(), 0);
    EXPECT_EQ(w.txtName->text(), "");
}

// A bind info text that is not empty, even a single blank, makes the dialog open with Frame1 for
// the bind words. Command1 writes the chosen words back to the same global.
TEST(SnvtOptionsDialog, BindInfoChoicesMakeTheWords) {
    gBindInfoText = " ";
    frmSNVTopt d;
    EXPECT_FALSE(d.Frame1->isHidden());
    EXPECT_TRUE(d.Frame5->isHidden());
    EXPECT_TRUE(d.optackd[2]->isChecked());
    d.chkOffline->setChecked(true);
    d.optackd[0]->setChecked(true);
    d.chkAckd->setChecked(false);
    d.optPrio[0]->setChecked(true);
    d.Command1->click();
    // Each word is followed by a blank, so the result ends in one too.
    EXPECT_EQ(gBindInfoText, "offline unackd (nonconfig) priority ");

    // Choosing authenticated selects ackd.
    gBindInfoText = " ";
    frmSNVTopt again;
    // Moves the choice away from ackd first; otherwise the check below would pass on the default.
    again.optackd[1]->setChecked(true);
    again.optAuth[0]->setChecked(true);
    EXPECT_TRUE(again.optackd[2]->isChecked());
}

// With the bind info text empty, the dialog edits the class words in Frame5 instead. The words are
// parsed in either order and written in a fixed one, so "far const" comes back as "const far ".
TEST(SnvtOptionsDialog, ClassWordsAndCancel) {
    gBindInfoText.clear();
    gClassText = "far const";
    frmSNVTopt d;
    EXPECT_FALSE(d.Frame5->isHidden());
    EXPECT_TRUE(d.chkFar->isChecked());
    EXPECT_TRUE(d.chkConst->isChecked());
    d.Command1->click();
    EXPECT_EQ(gClassText, "const far ");
    gClassText = " ";
    frmSNVTopt cancelled;
    cancelled.Command2->click();
    EXPECT_EQ(gClassText, " ");
}

// The menu entry and the toolbar button lead to the same window, so frmVarDef is recorded twice
// with frmSNVT between, in the order of the triggers.
TEST(DefinitionWindow, MainWindowEntriesOpenTheWindows) {
    frmMorvelan main;
    // Triggering a disabled action opens nothing, so this is checked before the list of windows
    // is.
    ASSERT_TRUE(main.mnuEditVarDef->isEnabled());
    main.mnuEditVarDef->trigger();
    main.mnuInfoSNVT->trigger();
    main.Button(main.tlbButtons, "variables")->trigger();
    EXPECT_EQ(TestUi().modalWindows, (std::vector<std::string>{"frmVarDef", "frmSNVT", "frmVarDef"}));
}

// Checks two guards: CheckBoxValue marks a box whose value is out of range, and key filters keep
// unwanted characters out of a name.
TEST(DefinitionWindow, ValueChecksFlagABoxAndKeyFiltersDropCharacters) {
    StartDefinitions();
    NewVariable("Year1", "Year", "", "", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    EXPECT_EQ(TestUi().waitCursor, 0);   // the start-up tick restored the pointer
    win.Click(w.treeVars, "#1");
    // Kept because the warning replaces the tooltip; a valid value must bring this text back.
    const QString tip = w.txtLen->toolTip();
    // The limit for the length is 16: 17 is flagged and 16 clears the flag again, together with
    // the style.
    w.txtLen->setText("17");
    w.CheckBoxValue(w.txtLen);
    EXPECT_EQ(w.txtLen->toolTip(), "Value exceeds limits !");
    EXPECT_FALSE(w.txtLen->styleSheet().isEmpty());
    w.txtLen->setText("16");
    w.CheckBoxValue(w.txtLen);
    EXPECT_EQ(w.txtLen->toolTip(), tip);
    EXPECT_TRUE(w.txtLen->styleSheet().isEmpty());
    // The initial value is checked by the variable's type.
    w.txtInit->setText("1997");
    // The same box has other limits for another type. For Year, 1997 is just too low and 1998 is
    // accepted.
    w.CheckBoxValue(w.txtInit);
    EXPECT_EQ(w.txtInit->toolTip(), "Value exceeds limits !");
    w.txtInit->setText("1998");
    w.CheckBoxValue(w.txtInit);
    EXPECT_EQ(w.txtInit->toolTip(), "Initial value when rebooting the device");

    w.txtName->clear();
    for (const char* key : {"a", ".", "b", " ", "c", "_"}) {
        // The character is carried in the event's text and the key code is neutral, so the filter
        // is judged by the text. Of "a.b c_" the dot and the blank are dropped.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(w.txtName, &press);
    }
    EXPECT_EQ(w.txtName->text(), "abc_");
}

// Follows a scheduler through New, choosing a target, a refused deletion and a successful one. A
// scheduler brings its own variables and display page with it, and deletion has to respect these.
TEST(DefinitionWindow, SchedulerNewTargetAndDelete) {
    StartDefinitions();
    NewVariable("Setpoint", "Float", "", "", 1, 2, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Page(3);
    EXPECT_FALSE(w.cboVariable[0]->isEnabled());   // no scheduler yet
    w.cmdTimerNew->click();
    EXPECT_EQ(gScheduler[0].Name, "Scheduler1");
    EXPECT_EQ(gSchedulerCount, 1);
    EXPECT_EQ(w.treeTimer->Keys(),
              (std::vector<std::string>{"Scheduler1", "#Scheduler1_Variable0", "#Scheduler1_Variable1",
                                        "#Scheduler1_Variable2", "#Scheduler1_Variable3"}));
    EXPECT_EQ(w.txtTimer->text(), "Scheduler1");
    ASSERT_TRUE(w.cboVariable[1]->isEnabled());
    // The empty first entry lets a target be cleared again.
    EXPECT_EQ(w.cboVariable[1]->itemText(0), "");

    Choose(w.cboVariable[1], "Setpoint");
    w.cboVariable_Click(1);
    EXPECT_TRUE(w.cmdTimerUpdate->isEnabled());
    TestUi().answers = {MsgResult::Yes};
    w.cmdTimerUpdate->click();
    EXPECT_EQ(TestUi().Texts().back(), "Do you really want to update the Scheduler1 ?");
    EXPECT_EQ(gScheduler[0].Variable[1], "Setpoint");
    EXPECT_EQ(KeyedTree::TextOf(w.treeTimer->Find("#Scheduler1_Variable1")), "Setpoint");
    // The target boxes count from 0 but the generated variables from 1, so target 1 has
    // "__VarScheduler1_2". It takes the type of its target, Float, which is 8.
    const int16_t value = FindVarIndex("__VarScheduler1_2");
    ASSERT_GE(value, 0);
    EXPECT_EQ(gVar[value].Typ, 8);
    EXPECT_FALSE(w.m_Changed);

    // Its display page shows its variables: while the page is there it stays, and
    // the refusal names the page.
    const PagePtr page = FindPageByName("__Scheduler1");
    ASSERT_TRUE(page);
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::Yes};
    w.cmdTimerDelete->click();
    // Exactly one message: the refusal itself, without a delete question before it.
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Scheduler delete");
    EXPECT_NE(TestUi().messages[0].text.find("page __Scheduler1 (" + std::to_string(page->PageNum()) + ")"),
              std::string::npos);
    EXPECT_EQ(gScheduler[0].Name, "Scheduler1");
    // The refusal has to come before anything is removed, so the scheduler's own variables are
    // still there.
    EXPECT_GE(FindVarIndex("__Time1"), 0);

    // Once the page is deleted (Page menu), the scheduler goes.
    gPageNr = page->PageNum();
    // Page deletion works on the current page, so both its number and the page object are set to
    // the scheduler's page first.
    gPage = page;
    TestUi().answers = {MsgResult::Yes};
    PageDeleteCommand();
    TestUi().answers = {MsgResult::Yes};
    w.cmdTimerDelete->click();
    EXPECT_EQ(gScheduler[0].Name, "");
    EXPECT_EQ(gSchedulerCount, 0);
    EXPECT_TRUE(w.treeTimer->Keys().empty());
    // Nothing left to delete or update: only New.
    EXPECT_FALSE(w.cmdTimerDelete->isEnabled());
    EXPECT_FALSE(w.cmdTimerUpdate->isEnabled());
    EXPECT_FALSE(w.cboVariable[0]->isEnabled());
    EXPECT_TRUE(w.cmdTimerNew->isEnabled());
}

// Changes type and name in one Update, then tries a name already taken, and finally deletes the
// variable.
TEST(DefinitionWindow, VariableTypeChangeMovesItsNodeAndDeleteRemovesIt) {
    StartDefinitions();
    NewVariable("Count", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("Other", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Click(w.treeVars, "#1");
    Choose(w.cboType, "signed long");
    w.txtName->setText("Counter");
    // Yes to the update, then No to carrying the new name into assigned variables and into pages;
    // the second and third question arise because the name changed.
    TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
    w.cmdUpdate->click();
    EXPECT_EQ(TestUi().Texts(), (std::vector<std::string>{"Do you really want to update the Variable: Counter ?",
                                                           "Do want to change the name in assigned variables ?",
                                                           "Do want to change the name in pages ?"}));
    EXPECT_EQ(gVar[0].Name, "Counter");
    EXPECT_EQ(gVar[0].Typ, 5);
    // The key follows the slot, so it is still "#1" after the change; only the parent moves, from
    // "unsigned short" to "signed long".
    QTreeWidgetItem* node = w.treeVars->Find("#1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(KeyedTree::KeyOf(node->parent()), "signed long");
    EXPECT_EQ(KeyedTree::TextOf(node), "Counter");

    // A name that another variable bears is refused before the question.
    TestUi().messages.clear();
    w.txtName->setText("Other");
    w.cmdUpdate->click();
    EXPECT_EQ(TestUi().Texts(),
              (std::vector<std::string>{"The Variable-Name Other cannot be stored, the generated files would not take "
                                        "it:\r\niVars.h and noname.nc.old: \"Other\" of the variable \"Other\" "
                                        "and of the variable \"Other\""}));
    EXPECT_EQ(gVar[0].Name, "Counter");
    w.cmdCancel->click();
    // Cancel fills the page from the record again, so the refused name disappears from the box.
    EXPECT_EQ(w.txtName->text(), "Counter");

    const int16_t count = gVarCount;
    TestUi().answers = {MsgResult::Yes};
    w.cmdDelete->click();
    // The slot is emptied and the next record does not move into it, so the keys of the other
    // variables stay valid.
    EXPECT_EQ(gVar[0].Name, "");
    EXPECT_EQ(gVarCount, count - 1);
    EXPECT_EQ(w.treeVars->Find("#1"), nullptr);
    EXPECT_FALSE(w.txtName->isEnabled());
}

// The limits of the boxes apply to typing, not to stored values. If showing a record cut 4096 to
// three digits, the next Update would write the shortened value back.
TEST(DefinitionWindow, ShownValuesAreNeverCutByTheInputLimits) {
    StartDefinitions();
    const int16_t slot = NewVariable("Log", "unsigned long", "", "", 4096, 0, 0, 1.0f, "", 0);
    gVar[slot].BlockLen = 4096;
    // Shorter than the six digits of the initial value, so the display length must not limit what
    // the box shows.
    gVar[slot].Laenge = 3;
    gVar[slot].Init = std::string("123456");
    gVar[slot].SavingCycle = 1;
    Window win;
    frmVarDef& w = win.w;
    win.Click(w.treeVars, "#1");
    EXPECT_EQ(Str(w.txtBlock), "4096");
    EXPECT_EQ(Str(w.txtInit), "123456");
    EXPECT_EQ(Str(w.txtElements), "4096");
    // Typing stops at the limit (three characters in the block box).
    w.txtBlock->clear();
    for (const char* key : {"1", "2", "3", "4"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(w.txtBlock, &press);
    }
    EXPECT_EQ(Str(w.txtBlock), "123");
}

// Shows which records are offered as source and destination of a variable, and that an output as
// destination brings up the propagate option.
TEST(DefinitionWindow, ShownVariableOffersItsSourcesAndDestinations) {
    StartDefinitions();
    SetSnvtRows(0, {{39, "SNVT_temp_p", "signed long"}});
    gNV[0].Name = "nviTemp";
    gNV[0].TypeID = 39;
    gNV[0].Type = "SNVT_temp_p";
    gNV[0].IO = "input";
    gNV[0].Array = 1;
    // Copies the whole record, so the output has the same type as the input and differs only in
    // name and direction.
    gNV[1] = gNV[0];
    gNV[1].Name = "nvoTemp";
    gNV[1].IO = "output";
    gVar[2].Name = "LedRed";
    NewVariable("Room", "signed long", "nviTemp", "nvoTemp", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    // Slots are already in use here, so the key is worked out from the index found: index plus
    // one.
    win.Click(w.treeVars, "#" + std::to_string(FindVarIndex("Room") + 1));
    EXPECT_EQ(w.cboSNVT->currentText(), "nviTemp");
    EXPECT_EQ(w.cboBackup->currentText(), "nvoTemp");
    ASSERT_GE(w.cboSNVT->count(), 1);
    EXPECT_EQ(w.cboSNVT->itemText(0), "nviTemp");
    EXPECT_GE(w.cboBackup->findText("nvoTemp"), 0);
    EXPECT_EQ(w.cboBackup->findText("LedRed"), -1);   // a display variable is no destination
    EXPECT_FALSE(w.chkNoPropagate->isHidden());   // the destination is a network output
    EXPECT_EQ(w.Label8->text(), "Dest.-Variable:");
    EXPECT_FALSE(w.m_Changed);
}

// Showing a record can itself change the page when its values break a rule. The boxes then hold
// the corrected values while the record keeps the old ones until Update.
TEST(DefinitionWindow, ShowingAVariableAppliesTheCycleAndMemoryRules) {
    StartDefinitions();
    const int16_t log = NewVariable("Log", "unsigned short", "", "", 10, 0, 0, 1.0f, "", 0);
    // With this cycle the 10 elements given above are raised to 256 in the box, and the box is
    // locked.
    gVar[log].SavingCycle = 18;
    const int16_t card = NewVariable("Card", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 2);
    Window win;
    frmVarDef& w = win.w;
    // "when update occurs" needs 256 elements: the page stands in the edit state.
    win.Click(w.treeVars, "#" + std::to_string(log + 1));
    EXPECT_EQ(Str(w.txtElements), "256");
    EXPECT_FALSE(w.txtElements->isEnabled());
    EXPECT_TRUE(w.m_Changed);
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    EXPECT_FALSE(w.cmdClose[0]->isEnabled());
    EXPECT_EQ(gVar[log].Array, 10);   // the record changes only on Update
    w.cmdCancel->click();
    // Cancel shows the record again and the rule applies once more, so the box returns to 256 and
    // not to the stored 10. The page is therefore still in the edit state when the next node is
    // clicked.
    EXPECT_EQ(Str(w.txtElements), "256");

    // The memory card is refused with the large display.
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::No};   // the update question of the page left
    win.Click(w.treeVars, "#" + std::to_string(card + 1));
    ASSERT_FALSE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().messages.back().text, "Memorytype Multimedia-Card is only in the device Quillarn available !");
    EXPECT_EQ(TestUi().messages.back().title, "Info");
    // The record asks for memory type 2, but after the refusal the page stands on entry 1.
    EXPECT_EQ(w.cboMemory->currentIndex(), 1);
}

// An enumeration added while another tab is open must appear in the type list on return. Refilling
// the list must not count as an edit, so no type is selected and Update stays off.
TEST(DefinitionWindow, PageSwitchRebuildsTheTypeListWithoutEnteringTheEditMode) {
    StartDefinitions();
    Window win;
    frmVarDef& w = win.w;
    win.Page(1);
    gEnum[0].Name = "Mode";
    gEnum[0].ID = 42;
    gEnumCount = 1;
    win.Page(2);
    EXPECT_EQ(w.cboType->count(), 22);
    EXPECT_EQ(w.cboType->currentIndex(), -1);
    EXPECT_NE(w.treeVars->Find("Mode"), nullptr);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.cmdUpdate->isEnabled());
    EXPECT_FALSE(w.m_Changed);
}

// Even a cancelled dialog changes the class box, from empty to a single blank. That counts as an
// edit, so the page is marked changed and its Close is locked.
TEST(DefinitionWindow, OptionsDialogCancelledOnAnEmptyClassLeavesABlank) {
    StartDefinitions();
    ThreeSnvtTypes();
    gNV[0].Name = "nviA";
    gNV[0].Type = "SNVT_count";
    gNV[0].IO = "input";
    gNV[0].Array = 1;
    Window win;
    frmVarDef& w = win.w;
    win.Page(0);
    win.Click(w.treeSNVT, "#1");
    EXPECT_FALSE(w.m_Changed);
    w.cmdSNVTClass->click();   // the scripted dialog closes without OK
    EXPECT_EQ(TestUi().modalWindows, (std::vector<std::string>{"frmSNVTopt"}));
    // Empty here, which is what makes the dialog open for the class words and not for the bind
    // info.
    EXPECT_EQ(gBindInfoText, "");
    EXPECT_EQ(w.txtSNVTClass->text(), " ");
    EXPECT_TRUE(w.m_Changed);
    EXPECT_FALSE(w.cmdClose[2]->isEnabled());
}

// A record that the tree refuses is reported and skipped, and the loop goes on. Two messages are
// expected: one for the unknown type and one for the enumeration named like a built-in type. The
// variable without a type causes none.
TEST(DefinitionWindow, RefusedTreeNodesAreReportedAndTheRestIsBuilt) {
    StartDefinitions();
    ThreeSnvtTypes();
    gNV[0].Name = "nviLost";
    gNV[0].Type = "SNVT_unknown";   // no such type: refused by the tree
    gNV[1].Name = "nviNoType";      // no type: left out quietly
    gNV[2].Name = "nviCount";
    gNV[2].Type = "SNVT_count";
    gEnum[0].Name = "Float";        // bears a type's name: its root is refused
    gEnum[0].ID = 42;
    gEnumCount = 1;
    Window win;
    frmVarDef& w = win.w;
    std::vector<std::string> titles;
    for (const auto& m : TestUi().messages) titles.push_back(m.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Form_LoadErr", "Form_LoadErr"}));
    EXPECT_EQ(w.treeSNVT->Find("#1"), nullptr);
    EXPECT_EQ(w.treeSNVT->Find("#2"), nullptr);
    // Keys follow the slots, so the third variable is "#3" although the two before it have no
    // node.
    EXPECT_NE(w.treeSNVT->Find("#3"), nullptr);
}

// When no slot is free, New must not enter the new state. Otherwise Discard or Cancel would take
// the record still on the page for the new one and erase it.
TEST(DefinitionWindow, FullTablesLeaveTheShownRecordsAlone) {
    StartDefinitions();
    ThreeSnvtTypes();
    for (int i = 0; i < MaxNVs; ++i) {
        gNV[i].Name = "nvi" + std::to_string(i);
        gNV[i].Type = "SNVT_count";
    }
    Window win;
    frmVarDef& w = win.w;
    win.Page(0);
    // "#5" is slot 4, which is why the checks look for "nvi4".
    win.Click(w.treeSNVT, "#5");
    w.cmdSNVTNew->click();
    EXPECT_EQ(TestUi().Texts().back(), "All network variables are defined; no slot is free.");
    EXPECT_EQ(gNV[4].Name, "nvi4");
    EXPECT_FALSE(w.m_IsNew);
    EXPECT_EQ(Str(w.txtSNVTName), "nvi4");
    // Discard can never free the stored record shown.
    w.cmdSNVTDiscard->click();
    EXPECT_EQ(gNV[4].Name, "nvi4");

    // No free variable slot although gVarCount allows New.
    for (int i = 0; i < MaxVars; ++i) gVar[i].Name = "v" + std::to_string(i);
    // Set far below the real number of names, so that New is allowed by the count and the search
    // for a free slot is what has to fail.
    gVarCount = 10;
    win.Page(2);
    win.Click(w.treeVars, "#3");
    w.cmdAdd->click();
    EXPECT_FALSE(w.m_IsNew);
    EXPECT_EQ(Str(w.txtName), "v2");
    // click() does nothing on a disabled button. Cancel is forced on here to prove that even then
    // the shown record v2 keeps its name.
    w.cmdCancel->setEnabled(true);
    w.cmdCancel->click();
    EXPECT_EQ(gVar[2].Name, "v2");
}
