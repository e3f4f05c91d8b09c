// The definition window's Update and New as a user drives them: refused input
// stores nothing, new records never outlive their page, and what Update stores
// survives saving and reading the variable list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmVarDef.h"
#include "editor/ProgramState.h"
#include "model/cText.h"
#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "data/ValueEncoders.h"
#include "store/VariableList.h"

namespace {

using Window = DefinitionWindow;

// A case of a table starts from the start-up state, as each test does.
void Fresh(const std::vector<std::string>& pages = {"noname"}) {
    // The order matters: the tables are reset before StartDefinitions builds on them, and leftover
    // messages and queued answers are emptied so that a Yes one case did not use cannot answer a
    // question in the next.
    ResetProgramState();
    TestUi().messages.clear();
    TestUi().answers.clear();
    StartDefinitions(pages);
}

// Tree nodes of stored variables are keyed by slot number plus one, so slot 0 is "#1" and slot 1
// is "#2". The slot is looked up by the current name, so the key must be built while the variable
// still bears that name.
std::string Key(const std::string& variable) { return "#" + std::to_string(FindVarIndex(variable) + 1); }

// Puts a value into a control the way a user's choice or typing does.
void Enter(QWidget* control, const std::string& value) {
    // Text goes in as Latin-1 and Shown reads it back as Latin-1, so the byte strings of the test
    // tables compare equal after the round trip through the control. A null control or one of
    // another kind matches no cast below and is left alone without a failure.
    const QString text = QString::fromLatin1(value.c_str());
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // click() toggles and emits the clicked signal, so it is used only when the state differs;
        // clicking a box that already shows the wanted state would turn it the wrong way.
        if (check->isChecked() != (value == "true")) check->click();
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Choosing an entry needs the exact text, case included. A text that differs only in case
        // counts as typed and takes the other branch.
        const int i = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) {
            list->setCurrentIndex(i);
            // Setting the index from code does not emit activated, which Qt sends only for a
            // user's choice. It is emitted by hand so that handlers tied to it run as they would
            // for a real selection.
            emit list->activated(i);
        } else {
            list->setEditText(text);
            // Typed text belongs to no entry, so the signal carries -1 in place of an index.
            emit list->activated(-1);
        }
    }
}

// The reading half of Enter: a check box is given back as "true" or "false", the same words Enter
// takes, so one string in a case table serves for both. A null control or one of another kind
// reads as "?", which makes a comparison fail instead of crashing the run.
std::string Shown(QWidget* control) {
    if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text().toLatin1().toStdString();
    if (auto* check = qobject_cast<QCheckBox*>(control)) return check->isChecked() ? "true" : "false";
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentText().toLatin1().toStdString();
    return "?";
}

// Collects the titles of the recorded messages in the order they were shown, so one comparison
// checks which boxes appeared, how many there were and their order.
std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& m : TestUi().messages) titles.push_back(m.title);
    return titles;
}

// These rows have to be set before a window is built, since the window fills its type list while
// it is constructed. Several tests put TypeID 8 beside SNVT_count by hand, which has to agree with
// the number in this table.
void SnvtTypes() {
    SetSnvtRows(0, {{39, "SNVT_temp_p", "signed long", 1, 1, -2, 0, 32767},
                    {8, "SNVT_count", "unsigned long"},
                    {105, "SNVT_setpt.occupied_cool", "signed long"}});
}

// ---------------------------------------------------------------------------
// Variables page: Update checks the whole page first

TEST(DefinitionUpdate, ARefusedFieldStoresNothingAndTakesTheFocus) {
    struct Case {
        // Applied in the order given, so a type is chosen before the length and elements that are
        // judged against it. The last pair also labels the case in failure output.
        std::vector<std::pair<std::string, std::string>> entries;
        // The control that must hold the focus after the refusal. It can differ from the control
        // that was typed into last.
        std::string field;
        std::string named;   // a word of the message
    };
    // Each case has one fault, most of them just outside a limit: 0 and 4097 for the elements, 17
    // for the length, 4 for the decimals. The last two cases have fields that are valid alone and
    // fail only as a product: 16 x 4096 = 65536 and 16 x 2048 = 32768 bytes.
    const std::vector<Case> cases = {
        {{{"txtElements", "abc"}}, "txtElements", "Elements"},
        {{{"txtElements", "0"}}, "txtElements", "Elements"},
        {{{"txtElements", "4097"}}, "txtElements", "Elements"},
        {{{"txtElements", ""}}, "txtElements", "Elements"},
        {{{"txtLen", "17"}}, "txtLen", "Length"},
        {{{"txtLen", ""}}, "txtLen", "Length"},
        {{{"txtDecimals", "4"}}, "txtDecimals", "Decimals"},
        {{{"txtScale", "x"}}, "txtScale", "Scale"},
        {{{"txtScale", ""}}, "txtScale", "Scale"},
        {{{"txtOffset", "1,5"}}, "txtOffset", "Offset"},
        {{{"txtPopup", "y"}}, "txtPopup", "Popup"},
        {{{"txtInit", "70000"}}, "txtInit", "Initialize"},
        // 16 characters times 4096 elements do not fit 16 bits.
        {{{"cboType", "Text"}, {"txtLen", "16"}, {"txtElements", "4096"}}, "txtElements", "bytes"},
        // One byte past the most a variable may take (16 x 2047 is stored).
        {{{"cboType", "Text"}, {"txtLen", "16"}, {"txtElements", "2048"}}, "txtElements", "32768 bytes"},
    };
    for (const Case& c : cases) {
        Fresh();
        // In calls of NewVariable the fourth argument ends up in Backup, the fifth is the number
        // of elements and the ninth is the comment. Here the comment "old" is the mark that shows
        // whether anything was stored.
        const int16_t slot = NewVariable("Level", "unsigned short", "", "", 1, 0, 0, 1.0f, "old", 0);
        // This must be a copy: Update writes into gVar in place, so a reference would show the new
        // values and the comparisons below would hold whatever happened.
        const tVariable before = gVar[slot];
        Window win;
        frmVarDef& w = win.w;
        win.Click(w.treeVars, Key("Level"));
        // A valid edit is made beside the invalid one. If Update stored field by field until it
        // met the fault, the comment would already read "edited" in the record.
        w.txtComment->setText("edited");
        for (const auto& [control, value] : c.entries) Enter(win.Control(control), value);
        // A Yes lies ready in case the question is asked, yet exactly one message is expected and
        // it must be the refusal. This shows that the checks run before the question; with no
        // answer queued, a wrong order would be harder to tell from a declined update.
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdate->click();
        const std::string what = c.entries.back().first + "=" + c.entries.back().second;
        ASSERT_EQ(TestUi().messages.size(), 1u) << what << ": " << TestUi().messages[0].text;
        EXPECT_EQ(TestUi().messages[0].title, "Input error") << what;
        EXPECT_NE(TestUi().messages[0].text.find(c.named), std::string::npos) << what << ": " << TestUi().Texts()[0];
        // focusWidget() gives the child of the window that last received setFocus, so the check
        // does not depend on the window being active on the screen.
        EXPECT_EQ(w.focusWidget(), win.Control(c.field)) << what;
        const tVariable& after = gVar[slot];
        EXPECT_EQ(after.Comment, "old") << what;
        EXPECT_EQ(after.Array, before.Array) << what;
        EXPECT_EQ(after.Laenge, before.Laenge) << what;
        EXPECT_EQ(after.Typ, before.Typ) << what;
        EXPECT_EQ(after.Bytes, before.Bytes) << what;
        EXPECT_EQ(after.Faktor, before.Faktor) << what;
        EXPECT_TRUE(w.m_Changed) << what;   // the edit stays on the page to be mended
    }
}

TEST(DefinitionUpdate, LettersInAnyNumberFieldAreATypeMismatchNamingTheField) {
    struct Case {
        const char* field;
        const char* caption;
    };
    // The control's name is used to find it and the caption is what the message must say. The two
    // differ for some fields: txtBlock is reported as "Block-Length" and txtLen as "Length".
    const Case cases[] = {{"txtElements", "Elements"}, {"txtLen", "Length"},     {"txtDecimals", "Decimals"},
                          {"txtScale", "Scale"},       {"txtOffset", "Offset"},  {"txtBlock", "Block-Length"},
                          {"txtPopup", "Popup"},       {"txtInit", "Initialize"}};
    for (const Case& c : cases) {
        // A plain number, a text and an enumeration are each tried, because a field of little use
        // to a type could easily be skipped by the checks. Eight fields times three types, less
        // the one skipped pair, makes 23 cases.
        for (const char* type : {"unsigned short", "Text", "Fan"}) {
            if (std::string(c.field) == "txtInit" && std::string(type) == "Text") continue;   // a text starts it
            Fresh();
            // The enumeration is made before the variable and before the window, because
            // NewVariable is given its name as a type.
            const int16_t fan = NewEnum("Fan");
            gEnum[fan].MaxEntries = 1;
            gEnum[fan].Entry.Set(0, "off");
            NewVariable("Level", type, "", "", 1, 0, 0, 1.0f, "", 0);
            Window win;
            win.Click(win.w.treeVars, Key("Level"));
            Enter(win.Control(c.field), "ab");
            TestUi().answers = {MsgResult::Yes};
            win.w.cmdUpdate->click();
            // The whole list is compared, so a second message, such as the update question, would
            // fail the case as surely as a wrong text.
            EXPECT_EQ(TestUi().Texts(),
                      std::vector<std::string>{std::string("Invalid value in ") + c.caption + ": Type mismatch"})
                << c.field << " of a " << type;
        }
    }
}

// The counterpart of the refused products: 16 x 2047 = 32752 bytes is the largest multiple of 16
// below 32768, so the page is stored. The single recorded message is the question itself.
TEST(DefinitionUpdate, AValidPageIsStoredWhole) {
    StartDefinitions();
    NewVariable("Log", "Text", "", "", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Click(w.treeVars, Key("Log"));
    Enter(w.txtLen, "16");
    Enter(w.txtElements, "2047");
    TestUi().answers = {MsgResult::Yes};
    w.cmdUpdate->click();
    EXPECT_EQ(TestUi().Texts(), (std::vector<std::string>{"Do you really want to update the Variable: Log ?"}));
    const tVariable& v = gVar[FindVarIndex("Log")];
    EXPECT_EQ(v.Array, 2047);
    EXPECT_EQ(v.Laenge, 16);
    // The byte count is typed nowhere on the page. Update has to work it out from length and
    // elements, and other code that reads Bytes relies on the three staying in step.
    EXPECT_EQ(v.Bytes, 16 * 2047);
}

TEST(DefinitionUpdate, PredefinedVariablesCannotBeDeletedAndAFreedSlotStartsClean) {
    StartDefinitions();
    const int16_t contrast = NewVariable("Contrast", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    // The address is what sets Contrast apart from the ordinary variables of these tests: with it
    // the page keeps Delete disabled, while the variable made further down with address 0 can be
    // deleted.
    gVar[contrast].Adresse = 0x100A;
    gVar[3].Adresse = 0x1002;   // left behind by a predefined variable deleted earlier
    // Slot 3 has no Name and so counts as free, but its other fields still hold old values. A New
    // that set only the name would carry this address and backup over into the new variable.
    gVar[3].Backup = "nvoOld";
    Window win;
    frmVarDef& w = win.w;
    win.Click(w.treeVars, Key("Contrast"));
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    w.txtComment->setText("display contrast");
    TestUi().answers = {MsgResult::Yes};
    w.cmdUpdate->click();
    EXPECT_EQ(gVar[contrast].Comment, "display contrast");
    EXPECT_FALSE(w.cmdDelete->isEnabled());   // also after an Update

    // Slot 0 holds Contrast, so giving names to slots 1 and 2 makes slot 3, the one with the
    // leftovers, the next free slot. The assertion on m_VarIndex guards this, since the checks
    // after it would mean nothing for another slot.
    for (int i = 1; i < 3; ++i) gVar[i].Name = "x" + std::to_string(i);
    win.Click(w.treeVars, "Float");
    w.cmdAdd->click();
    ASSERT_EQ(w.m_VarIndex, 3);
    TestUi().answers = {MsgResult::Yes};
    w.cmdUpdate->click();
    EXPECT_EQ(gVar[3].Adresse, 0);
    EXPECT_EQ(gVar[3].Backup, "");
    // Delete is enabled again because the stale address was cleared; had it stayed, the new
    // variable would be taken for a predefined one and could not be removed.
    EXPECT_TRUE(w.cmdDelete->isEnabled());
}

// ---------------------------------------------------------------------------
// New records that were never stored

TEST(DefinitionUpdate, ANewVariableLeftWithoutUpdateIsDropped) {
    // The ways off a new record: Update declined and then Close, a click on another node answered
    // No, a page switch answered No, and an Update refused for bad input followed by Cancel. The
    // same checks after the switch must hold for each of them.
    enum class Leave { CloseAfterDeclinedUpdate, OtherNodeDeclined, PageSwitchDeclined, RefusedUpdate };
    for (const Leave leave : {Leave::CloseAfterDeclinedUpdate, Leave::OtherNodeDeclined, Leave::PageSwitchDeclined,
                              Leave::RefusedUpdate}) {
        Fresh();
        NewVariable("Kept", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
        {
            // The window lives in a block of its own, so the list of names after it is read once
            // the window is gone and shows what really remains in the table.
            Window win;
            frmVarDef& w = win.w;
            win.Click(w.treeVars, "Float");
            w.cmdAdd->click();
            // Kept takes slot 0, so New works in slot 1, whose tree key is "#2". New writes its
            // proposed name into the table at once, before any Update, which is why leaving the
            // page has to take it out again.
            ASSERT_EQ(gVar[1].Name, "Variable1");
            switch (leave) {
                case Leave::CloseAfterDeclinedUpdate:
                    TestUi().answers = {MsgResult::No};
                    w.cmdUpdate->click();
                    // click() on a disabled button does nothing, so without this check a greyed
                    // Close would show up only as a record that was not dropped.
                    ASSERT_TRUE(w.cmdClose[0]->isEnabled());
                    w.cmdClose[0]->click();
                    break;
                case Leave::OtherNodeDeclined:
                    TestUi().answers = {MsgResult::No};
                    // No drops the new record but lets the click go through: the page then shows
                    // Kept, as the next line checks.
                    win.Click(w.treeVars, Key("Kept"));
                    EXPECT_EQ(w.txtName->text(), "Kept");
                    break;
                case Leave::PageSwitchDeclined:
                    TestUi().answers = {MsgResult::No};
                    win.Page(1);
                    break;
                case Leave::RefusedUpdate:
                    w.txtElements->setText("abc");
                    // Here the answer is Yes, so the click in the tree tries to store the page
                    // first. "abc" is refused, and the move to the other node is given up with it.
                    TestUi().answers = {MsgResult::Yes};
                    win.Click(w.treeVars, Key("Kept"));
                    EXPECT_EQ(TestUi().messages.back().title, "Input error");
                    // The click stops: the record made by New stays with what was typed.
                    EXPECT_EQ(gVar[1].Name, "Variable1");
                    EXPECT_TRUE(w.m_IsNew);
                    EXPECT_EQ(w.txtElements->text(), "abc");
                    w.cmdCancel->click();
                    break;
            }
            EXPECT_EQ(gVar[1].Name, "") << static_cast<int>(leave);
            EXPECT_EQ(w.treeVars->Find("#2"), nullptr);
            EXPECT_FALSE(w.m_IsNew);
            // The counter is back at 1 because New had raised it for a record that no longer
            // exists; left alone, each abandoned New would use up a number.
            EXPECT_EQ(w.m_VarCounter, 1);   // the next New proposes the same name again
        }
        EXPECT_EQ(VariableNames(), std::vector<std::string>{"Kept"});
    }
}

// The same rule on two other pages, by two roads: the network variable is left through a page
// switch answered No, the operation through Close straight after New, with no question answered.
TEST(DefinitionUpdate, NewNetworkVariablesAndOperationsLeftUnstoredAreDropped) {
    StartDefinitions();
    SnvtTypes();
    NewVariable("A", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    {
        Window win;
        frmVarDef& w = win.w;
        win.Page(0);
        win.Click(w.treeSNVT, "SNVT_count");
        w.cmdSNVTNew->click();
        ASSERT_EQ(gNV[0].Name, "nviSNVT1");
        TestUi().answers = {MsgResult::No};
        win.Page(4);
        EXPECT_EQ(gNV[0].Name, "");

        win.Click(w.treeLogic, "A");
        w.cmdLogicNew->click();
        ASSERT_EQ(gLogic[0].Name, "Logic/Compare1");
        ASSERT_TRUE(w.cmdClose[4]->isEnabled());
        w.cmdClose[4]->click();
        EXPECT_EQ(gLogic[0].Name, "");
    }
    // Opened again, New proposes the same numbers.
    Window again;
    // A second window is built over the same tables after the first has gone, so a record or
    // number left behind by the first would show here as a proposal other than nviSNVT1.
    again.Page(0);
    again.w.cmdSNVTNew->click();
    EXPECT_EQ(again.w.txtSNVTName->text(), "nviSNVT1");
}

// ---------------------------------------------------------------------------
// Network variables

TEST(DefinitionUpdate, PollingCycleHoldsTheWholeCheckedRange) {
    StartDefinitions();
    SnvtTypes();
    // The record is written straight into the table and gNVCount raised by hand, which has to
    // happen before the window is built so that the tree holds a node "#1" for slot 0.
    gNV[0].Name = "nviCount";
    gNV[0].Type = "SNVT_count";
    gNV[0].TypeID = 8;
    gNV[0].IO = "input";
    gNV[0].Array = 1;
    gNV[0].Polling = 5;
    gNVCount = 1;
    Window win;
    frmVarDef& w = win.w;
    win.Page(0);
    win.Click(w.treeSNVT, "#1");
    w.txtSNVTPoll->setText("65000");
    TestUi().answers = {MsgResult::Yes};
    w.cmdSNVTupdate->click();
    // 65000 lies above 32767, so this fails if the value passes through a signed 16-bit number
    // anywhere between the text box and the record.
    EXPECT_EQ(gNV[0].Polling, 65000);
    EXPECT_EQ(TestUi().messages.size(), 1u);   // the question only

    // One past the upper limit, one below zero, and no number at all. The comment is edited as
    // well each time, so a partial store would be seen in Cmt as well as in Polling.
    for (const char* bad : {"65001", "-1", "abc"}) {
        TestUi().messages.clear();
        w.txtSNVTPoll->setText(bad);
        w.txtSNVTComment->setText("changed");
        TestUi().answers = {MsgResult::Yes};
        w.cmdSNVTupdate->click();
        ASSERT_EQ(TestUi().messages.size(), 1u) << bad;
        EXPECT_EQ(TestUi().messages[0].title, "Input error") << bad;
        EXPECT_EQ(w.focusWidget(), w.txtSNVTPoll) << bad;
        EXPECT_EQ(gNV[0].Polling, 65000) << bad;
        EXPECT_EQ(gNV[0].Cmt, "") << bad;
    }
    // The array size likewise: 62 is the most, one more is refused.
    w.txtSNVTPoll->setText("5");
    // The poll field was set back to a valid value because "abc" was still standing in it and
    // would have been refused in place of the array size. The refused size comes first: Array must
    // still be 1 after 63, and the same page then stores 62.
    for (const auto& [size, refused] : {std::pair{"63", true}, std::pair{"62", false}}) {
        TestUi().messages.clear();
        w.txtSNVTArray->setText(size);
        TestUi().answers = {MsgResult::Yes};
        w.cmdSNVTupdate->click();
        ASSERT_EQ(TestUi().messages.size(), 1u) << size;
        // Both outcomes give exactly one message, so the title tells them apart: a refusal is
        // titled "Input error", while the stored case shows only the question.
        EXPECT_EQ(TestUi().messages[0].title == "Input error", refused) << size;
        EXPECT_EQ(gNV[0].Array, refused ? 1 : 62) << size;
    }
}

TEST(DefinitionUpdate, TypeNumberIsEmptyWithNothingSelectedAndEachTypeIsListedOnce) {
    StartDefinitions();
    // Number 105 appears twice with different parts after the dot. The type list must show only
    // the part before the dot and show it once, at the place of its first row, which gives
    // SNVT_amp, SNVT_setpt, SNVT_count.
    SetSnvtRows(0, {{1, "SNVT_amp", "signed short"},
                    {105, "SNVT_setpt.occupied_cool", "signed long"},
                    {8, "SNVT_count", "unsigned long"},
                    {105, "SNVT_setpt.standby_cool", "signed long"}});
    gNV[0].Name = "nviCount";
    gNV[0].Type = "SNVT_count";
    gNV[0].IO = "input";
    gNV[0].Array = 1;
    Window win;
    frmVarDef& w = win.w;
    // The entries are read before any page is turned to, so the list must already be filled when
    // the window has been constructed.
    std::vector<std::string> types;
    for (int i = 0; i < w.cboSNVTType->count(); ++i) types.push_back(w.cboSNVTType->itemText(i).toStdString());
    EXPECT_EQ(types, (std::vector<std::string>{"SNVT_amp", "SNVT_setpt", "SNVT_count"}));
    win.Page(0);
    EXPECT_EQ(w.lblSNVTType->text(), "");
    win.Click(w.treeSNVT, "#1");
    // TypeID was not set on this record, so the 8 has to come from looking up SNVT_count in the
    // type rows. A click on a type node shows no number, because no network variable is selected
    // then.
    EXPECT_EQ(w.lblSNVTType->text(), "8");
    win.Click(w.treeSNVT, "SNVT_amp");
    EXPECT_EQ(w.lblSNVTType->text(), "");
    // Moving through the tree fills the controls from code. That must not count as an edit, or the
    // next click would ask about an update nobody made.
    EXPECT_FALSE(w.m_Changed);
}

TEST(DefinitionUpdate, GeneratedMemberVariablesLeaveAHandMadeOneAlone) {
    StartDefinitions();
    SnvtTypes();
    // The name is chosen to collide: for a network variable nviTemp the generated variable would
    // be called iTemp. Type, backup and comment are given values that a generated variable would
    // overwrite.
    const int16_t own = NewVariable("iTemp", "Year", "", "LedRed", 1, 0, 0, 1.0f, "my own", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Page(0);
    win.Click(w.treeSNVT, "SNVT_temp_p");
    w.cmdSNVTNew->click();
    w.txtSNVTName->setText("nviTemp");
    // The first Yes stores the network variable and the second agrees to generating its variables.
    // The third message is the notice about the names that were already taken.
    TestUi().answers = {MsgResult::Yes, MsgResult::Yes};
    w.cmdSNVTupdate->click();
    EXPECT_EQ(gVar[own].Comment, "my own");
    EXPECT_EQ(gVar[own].Typ, 10);
    EXPECT_EQ(gVar[own].Backup, "LedRed");
    EXPECT_EQ(gVar[own].SNVTVariable, "");
    ASSERT_EQ(TestUi().messages.size(), 3u);
    EXPECT_EQ(TestUi().messages[2].text, "These variables exist already and were left unchanged: iTemp");
}

// ---------------------------------------------------------------------------
// Enumerations

TEST(DefinitionUpdate, EnumerationNameAndLengthAreChecked) {
    struct Case {
        const char* name;
        const char* maxLen;
        const char* field;   // "" = stored
    };
    // "Float" and "float" are both refused, so a clash with a built-in type name is found without
    // regard to case. For the length, 0, 256 and an empty text are refused and 255 is stored, so
    // the allowed range ends at 255.
    for (const Case& c : {Case{"Float", "5", "txtEnumName"}, Case{"float", "5", "txtEnumName"},
                          Case{"", "5", "txtEnumName"}, Case{"Fan", "0", "txtEnumMaxLen"},
                          Case{"Fan", "256", "txtEnumMaxLen"}, Case{"Fan", "", "txtEnumMaxLen"},
                          Case{"Fan", "255", ""}}) {
        Fresh();
        Window win;
        frmVarDef& w = win.w;
        win.Page(1);
        w.cmdAddEnum->click();
        win.Click(w.treeEnum, "Enum1");
        w.txtEnumName->setText(c.name);
        w.txtEnumMaxLen->setText(c.maxLen);
        w.txtEnumComment->setText("speeds");
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdateEnum->click();
        const std::string what = std::string(c.name) + "/" + c.maxLen;
        if (*c.field) {
            EXPECT_EQ(Titles(), std::vector<std::string>{"Input error"}) << what;
            EXPECT_EQ(w.focusWidget(), win.Control(c.field)) << what;
            EXPECT_EQ(gEnum[0].Name, "Enum1") << what;
            // 5 is the length a new enumeration starts with. In the cases with a bad name the same
            // 5 is typed, so this line tells something only in the cases with a bad length; the
            // name and comment lines cover the others.
            EXPECT_EQ(gEnum[0].MaxLen, 5) << what;
            EXPECT_EQ(gEnum[0].Cmt, "") << what;
        } else {
            EXPECT_EQ(gEnum[0].Name, "Fan");
            EXPECT_EQ(gEnum[0].MaxLen, 255);
            EXPECT_EQ(gEnum[0].Cmt, "speeds");
        }
    }
}

TEST(DefinitionUpdate, AnEnumerationInUseCannotBeDeleted) {
    StartDefinitions();
    const int16_t slot = NewEnum("Fan");
    gEnum[slot].MaxEntries = 1;
    gEnum[slot].Entry.Set(0, "off  ");
    // Two variables use the enumeration so that the refusal has to list all its users, separated
    // by commas, and not stop at the first one found.
    NewVariable("Speed", "Fan", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("Speed2", "Fan", "", "", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Page(1);
    win.Click(w.treeEnum, "Fan");
    TestUi().answers = {MsgResult::Yes};
    w.cmdDelEnum->click();
    // The refusal is the only message although a Yes was waiting, so the users are looked for
    // before the delete question is asked.
    EXPECT_EQ(TestUi().Texts(),
              std::vector<std::string>{"The Enumeration Fan is used by Speed, Speed2 and cannot be deleted !"});
    EXPECT_EQ(gEnum[slot].Name, "Fan");
    EXPECT_NE(w.treeEnum->Find("Fan"), nullptr);

    // Once no variable uses it, it goes.
    gVar[FindVarIndex("Speed")].Name.clear();
    // An empty Name is what makes a slot free. The open window is not told of the change, so
    // Delete must search the table at the moment of the click and may not rely on what it found
    // earlier.
    gVar[FindVarIndex("Speed2")].Name.clear();
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::Yes};
    w.cmdDelEnum->click();
    EXPECT_EQ(gEnum[slot].Name, "");
}

// ---------------------------------------------------------------------------
// Renaming in the pages

// Shows the variable, types the new name and updates, answering the questions.
void RenameVariable(Window& win, const std::string& from, const std::string& to, std::deque<MsgResult> answers) {
    // The node is looked up by the old name, which is still in the table here; the typed name
    // reaches the table only through Update.
    win.Click(win.w.treeVars, Key(from));
    win.w.txtName->setText(QString::fromStdString(to));
    // The answers are used in the order the questions appear, and the first belongs to the update
    // question. A test that renames must therefore list them in the order of the dialogs.
    TestUi().answers = std::move(answers);
    win.w.cmdUpdate->click();
}

TEST(DefinitionUpdate, RenamingInThePagesLeavesPageLinksAlone) {
    // The page and the variable share the name "Level" on purpose: a rename that compared texts
    // without asking what they refer to would change the page link as well.
    StartDefinitions({"Level", "p2"});
    NewVariable("Level", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    auto value = std::make_shared<cText>();
    value->Tag(ObjectKind::Text);
    value->Opt(1);
    value->Variable("Level");
    gPages->Item(2L)->Add(value);
    auto link = std::make_shared<cText>();   // leads to the page "Level"
    link->Tag(ObjectKind::Text);
    link->Adresse("Level");
    gPages->Item(2L)->Add(link);
    Window win;
    RenameVariable(win, "Level", "Height", {MsgResult::Yes, MsgResult::No, MsgResult::Yes});
    // One object shows the variable and one links to the page, so the count must be 1. A count of
    // 2 would mean that the link had been taken for an assignment.
    EXPECT_EQ(TestUi().Texts().back(), "1 assignments found and renamed");
    EXPECT_EQ(value->Variable(), "Height");
    EXPECT_EQ(link->Adresse(), "Level");
}

// Operations (a logic, a comparison, a calculation) and a scheduler that name
// the variable A, as sources, results and targets.
void DefinitionsNamingA() {
    for (const char* name : {"A", "B", "R", "T"}) NewVariable(name, "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    // Writes an operation straight into its slot and sets gLogicCount to slot + 1. The calls must
    // therefore go in rising slot order, or a later call would lower the count and hide operations
    // already made.
    auto op = [](int slot, const char* name, bool logic, std::vector<std::string> sources, const char* result) {
        tLogic& l = gLogic[slot];
        l.Name = name;
        l.Logic = logic;
        for (size_t i = 0; i < sources.size(); ++i) l.InVars[i] = sources[i];
        l.Result = result;
        gLogicCount = static_cast<int16_t>(slot + 1);
    };
    // A appears once in each of the first three operations: as the second source, as the first
    // source and as the result. With the scheduler's target below this makes the four places that
    // the rename test counts.
    op(0, "Logic/Compare1", true, {"B", "A"}, "R");
    op(1, "Logic/Compare2", false, {"A", "B"}, "T");
    op(2, "Logic/Compare3", true, {"B", "R"}, "A");
    op(3, "Logic/Compare4", true, {"B", "R"}, "T");   // names no A
    gScheduler[1].Name = "Scheduler2";
    // The target sits in the second scheduler and at index 2, so a search that looked only at the
    // first scheduler or the first target would miss it.
    gScheduler[1].Variable[2] = "A";
    gSchedulerCount = 2;
}

TEST(DefinitionUpdate, ARenamedVariableIsFollowedByOperationsAndSchedulers) {
    StartDefinitions();
    DefinitionsNamingA();
    Window win;
    frmVarDef& w = win.w;
    RenameVariable(win, "A", "A2", {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes});
    EXPECT_EQ(gLogic[0].InVars[1], "A2");
    EXPECT_EQ(gLogic[1].InVars[0], "A2");
    EXPECT_EQ(gLogic[2].Result, "A2");
    EXPECT_EQ(gLogic[3].Result, "T");
    EXPECT_EQ(gScheduler[1].Variable[2], "A2");
    const std::vector<std::string> texts = TestUi().Texts();
    // Stops the test before texts[2] is read when fewer messages came than expected.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[2], "4 assignments found and renamed");
    // Checks from the other side: no operation or scheduler may still name A. A forgotten place
    // would also let A be taken for a variable in use if that name were given again.
    EXPECT_EQ(VariableUsers("A"), std::vector<std::string>{});
    // The scheduler's tree shows the new name at once.
    QTreeWidgetItem* target = w.treeTimer->Find("#Scheduler2_Variable2");
    ASSERT_NE(target, nullptr);
    // The window was opened before the rename, so its tree was built with "A". The new text shows
    // that Update also refreshes the schedulers' tree and not only the table behind it.
    EXPECT_EQ(KeyedTree::TextOf(target), "A2");

    // Answered No, the definitions follow all the same and the message counts them.
    TestUi().messages.clear();
    w.txtName->setText("A3");
    // Only the update question is answered Yes here. The later answers do not decide about
    // operations and schedulers, whose names have to follow or they would point to a variable that
    // no longer exists.
    TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
    w.cmdUpdate->click();
    EXPECT_EQ(gScheduler[1].Variable[2], "A3");
    EXPECT_EQ(gLogic[2].Result, "A3");
    EXPECT_NE(std::find(TestUi().Texts().begin(), TestUi().Texts().end(), "4 assignments found and renamed"),
              TestUi().Texts().end());
}

TEST(DefinitionUpdate, AnElementAliasIsStoredOnlyOnAnElementOfAVariable) {
    // The name is checked in three situations: on a record just made by New, on an ordinary
    // variable being renamed, and on an existing alias being renamed.
    enum class Road { New, RenamePlain, RenameAlias };
    struct Case {
        Road road;
        const char* name;
        std::string refusal;   // "" = stored
    };
    const std::string noBase = "The Variable Gone<2> is an element alias of Gone, but no Variable is named Gone !";
    // Builds the refusal for an index at or past the end. Hist has 5 elements, so the indexes run
    // from 0 to 4: Hist<4> is stored and Hist<5> is already refused.
    const auto past = [](const std::string& name) {
        return "The Variable " + name +
               " is an element alias of Hist, which has 5 elements: its element index must be below 5 !";
    };
    // Builds the refusal for a name that contains "<" but does not have the exact form. The cases
    // cover a letter as index, a missing ">", a leading zero and a second index after the first.
    const auto form = [](const std::string& name) {
        return "The Variable " + name + " is no element alias: its name must be the name of the Variable whose "
               "element it is, \"<\", an element index of decimal digits without sign, blank or leading zero, and "
               "\">\", with nothing after it !";
    };
    const Case cases[] = {
        {Road::New, "Gone<2>", noBase},
        {Road::New, "Hist<9>", past("Hist<9>")},
        {Road::New, "Hist<5>", past("Hist<5>")},
        {Road::New, "Hist<x>", form("Hist<x>")},
        {Road::New, "Hist<3", form("Hist<3")},
        {Road::New, "Hist<03>", form("Hist<03>")},
        {Road::RenamePlain, "Hist<1><2>", form("Hist<1><2>")},
        {Road::New, "<2>", "The Variable <2> is an element alias without a base: its name must begin with the name of the "
                            "Variable whose element it is !"},
        {Road::New, "Hist<4>", ""},
        {Road::RenamePlain, "Gone<2>", noBase},
        {Road::RenamePlain, "Hist<9>", past("Hist<9>")},
        {Road::RenamePlain, "Hist<0>", ""},
        {Road::RenameAlias, "Hist<9>", past("Hist<9>")},
        {Road::RenameAlias, "Gone<2>", noBase},
        {Road::RenameAlias, "Hist<3>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on road " + std::to_string(static_cast<int>(c.road)));
        Fresh();
        // Hist is the base with 5 elements, Hist<2> an alias that already exists, and Plain an
        // ordinary variable. No variable is named Gone, which gives the refusals for a missing
        // base.
        NewVariable("Hist", "signed long", "", "", 5, 0, 0, 1.0f, "", 0);
        NewVariable("Hist<2>", "signed long", "", "", 1, 0, 0, 1.0f, "", 0);
        NewVariable("Plain", "signed long", "", "", 1, 0, 0, 1.0f, "", 0);
        std::vector<std::string> names = VariableNames();
        Window win;
        frmVarDef& w = win.w;
        if (c.road == Road::New) {
            win.Click(w.treeVars, "signed long");
            w.cmdAdd->click();
            // New has already put its record into the table under a proposed name. That name joins
            // the expected list, because a refused Update must leave the record there under that
            // name, neither renamed nor dropped.
            names.push_back(gVar[w.m_VarIndex].Name);
        } else {
            win.Click(w.treeVars, Key(c.road == Road::RenamePlain ? "Plain" : "Hist<2>"));
        }
        w.txtName->setText(c.name);
        TestUi().messages.clear();
        // Only the first answer is needed to store; the others are there for the further questions
        // a rename may ask. In the refused cases the refusal is the very first message, so the
        // name is checked before anything is asked.
        TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
        w.cmdUpdate->click();
        if (!c.refusal.empty()) {
            ASSERT_FALSE(TestUi().messages.empty());
            EXPECT_EQ(TestUi().messages[0].text, c.refusal);
            EXPECT_EQ(TestUi().messages[0].title, "Variable update");
            // The full list of names is compared, so neither the edited variable nor another one
            // may have been changed by the refused name.
            EXPECT_EQ(VariableNames(), names);
            EXPECT_TRUE(w.m_Changed);
        } else {
            EXPECT_GE(FindVarIndex(c.name), 0);
            EXPECT_EQ(TestUi().messages[0].text, "Do you really want to update the Variable: " + std::string(c.name) + " ?");
        }
    }
}

// A scheduler whose Text target is an element alias keeps its values in elements of
// the alias's base: the base's length raised and lowered on the Variables page
// makes the value variable follow, and the scheduler's block tells the device the
// element's size.
TEST(DefinitionUpdate, AValueVariableFollowsTheBaseOfItsElementAliasTarget) {
    Fresh();
    const int16_t names = NewVariable("Names", "Text", "", "", 4, 0, 0, 1.0f, "", 0);
    // Length and bytes are set by hand and must agree: 4 elements of 16 characters are 64 bytes,
    // and the alias made next, a single element, has 16.
    gVar[names].Laenge = 16;
    gVar[names].Bytes = 64;
    const int16_t alias = NewVariable("Names<2>", "Text", "", "", 1, 0, 0, 1.0f, "", 0);
    gVar[alias].Laenge = 16;
    gVar[alias].Bytes = 16;
    // NewScheduler returns the number 1, while the update below and GetSchedulerVarSize address
    // the same scheduler as slot 0.
    ASSERT_EQ(NewScheduler(), 1);
    SchedulerUpdate(0, {"Names<2>", "", "", ""});
    // The variable that holds the values of scheduler 1 for its first target. It is not made here
    // by hand but must exist after SchedulerUpdate, with the length 16 of the target it was made
    // for.
    const int16_t value = FindVarIndex("__VarScheduler1_1");
    ASSERT_EQ(gVar[value].Laenge, 16);
    Window win;
    frmVarDef& w = win.w;
    // From 16 the length goes down to 8 and then up to 12, so both directions are tried on the
    // same window. Only the base Names is edited; the scheduler's target is the alias, so the
    // change has to be carried from base to alias target to value variable.
    for (const int16_t length : {8, 12}) {
        SCOPED_TRACE(length);
        win.Click(w.treeVars, Key("Names"));
        Enter(w.txtLen, std::to_string(length));
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdate->click();
        ASSERT_EQ(gVar[names].Laenge, length) << ::testing::PrintToString(TestUi().Texts());
        EXPECT_EQ(gVar[value].Typ, gVar[names].Typ);
        EXPECT_EQ(gVar[value].Laenge, length);
        // The value variable has 24 elements whatever their length: 8 characters give 192 bytes
        // and 12 give 288. If the length followed but the byte count did not, the space reserved
        // would no longer fit the elements.
        EXPECT_EQ(gVar[value].Bytes, 24 * length);
        EXPECT_EQ(GetSchedulerVarSize(0, 0), length);
        // An empty list means that the program's own check of the schedulers' variables finds
        // nothing wrong after the change, beyond the fields compared one by one above.
        EXPECT_EQ(SchedulerShapeFaultLines(SchedulerShapeFaults()), std::vector<std::string>{});
    }
}

TEST(DefinitionUpdate, AVariableAnOperationOrSchedulerUsesCannotBeDeleted) {
    struct Case {
        const char* variable;
        std::string message;   // "" = deleted
    };
    // The users are listed with the operations first, in slot order, and the schedulers after
    // them. T and R show that results count as uses as well as sources; Free is named nowhere and
    // can be deleted.
    const Case cases[] = {
        {"A", "The Variable A is used by Logic/Compare1, Logic/Compare2, Logic/Compare3, Scheduler2 and cannot be "
              "deleted !"},
        {"T", "The Variable T is used by Logic/Compare2, Logic/Compare4 and cannot be deleted !"},
        {"R", "The Variable R is used by Logic/Compare1, Logic/Compare3, Logic/Compare4 and cannot be deleted !"},
        {"Free", ""},
    };
    for (const Case& c : cases) {
        Fresh();
        DefinitionsNamingA();
        NewVariable("Free", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
        // The slot is noted before the click, because after a successful delete the name is empty
        // and can no longer be looked up.
        const int16_t slot = FindVarIndex(c.variable);
        Window win;
        frmVarDef& w = win.w;
        win.Click(w.treeVars, Key(c.variable));
        TestUi().answers = {MsgResult::Yes};
        w.cmdDelete->click();
        if (c.message.empty()) {
            EXPECT_EQ(gVar[slot].Name, "");
            continue;
        }
        EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(TestUi().messages[0].title, "Variable delete");
        EXPECT_EQ(gVar[slot].Name, c.variable);
        EXPECT_NE(w.treeVars->Find(Key(c.variable)), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Calculations

// Float variables A, B and R, and a new calculation on the Calculations page
// with the result R.
void FloatsABR() {
    StartDefinitions();
    for (const char* name : {"A", "B", "R"}) NewVariable(name, "Float", "", "", 1, 0, 0, 1.0f, "", 0);
}
// The kind of operation is chosen before the result, because each kind offers its own variables
// and has its own controls. Entering the result first would put it into a page that is about to be
// set up anew.
void NewCalculationOfR(Window& win) {
    frmVarDef& w = win.w;
    win.Page(4);
    win.Click(w.treeLogic, "R");
    w.cmdLogicNew->click();
    Enter(w.cboOperation, "Calc");
    w.cboOperation_Click();
    Enter(win.Control("cboLogicResult"), "R");
}

TEST(DefinitionUpdate, OperationNeedsItsOperatorAndKeepsTypedSources) {
    FloatsABR();
    Window win;
    frmVarDef& w = win.w;
    NewCalculationOfR(win);
    // A calculation: its operator list starts with nothing chosen.
    ASSERT_EQ(w.cboLogicOperation->currentIndex(), -1);
    // A source that is no entry of the list (as a stored one that was since renamed).
    w.cboSource[1]->setEditText("Gone");
    // The first source box stays empty, so the two sources leave a gap in front. They are later
    // expected in the first two boxes, in the same order.
    Enter(win.Control("cboSource(3)"), "B");
    TestUi().answers = {MsgResult::Yes};
    w.cmdLogicUpdate->click();
    // The unknown source "Gone" is on the page too, but the missing operator is reported first.
    // The source is complained about only once an operator has been chosen.
    EXPECT_EQ(TestUi().messages.back().text, "The Operation must be specified !");
    EXPECT_EQ(TestUi().messages.back().title, "Input error");
    EXPECT_EQ(gLogic[0].InVars[0], "");   // nothing stored
    EXPECT_TRUE(w.m_IsNewLogic);

    Enter(w.cboLogicOperation, "*");
    // A source naming no variable of the list is refused, naming it.
    TestUi().answers = {MsgResult::Yes};
    w.cmdLogicUpdate->click();
    EXPECT_EQ(TestUi().messages.back().text, "The Operation cannot use these Variables: Gone (no such Variable) !");
    EXPECT_EQ(gLogic[0].InVars[0], "");
    EXPECT_TRUE(w.m_IsNewLogic);

    // The gaps were closed up; the typed source stays where it was moved to.
    EXPECT_EQ(Shown(w.cboSource[0]), "Gone");
    EXPECT_EQ(Shown(w.cboSource[1]), "B");
    w.cboSource[0]->setEditText("A");
    TestUi().answers = {MsgResult::Yes};
    w.cmdLogicUpdate->click();
    const tLogic& op = gLogic[0];
    // The Logic flag is set for a calculation as well; only a comparison has it false.
    // CompareRelation then holds the operator, with 8 for "*", so the two fields must be read
    // together.
    EXPECT_TRUE(op.Logic);
    EXPECT_EQ(op.CompareRelation, 8);
    EXPECT_EQ(op.Result, "R");
    EXPECT_EQ(op.InVars[0], "A");
    EXPECT_EQ(op.InVars[1], "B");
    EXPECT_EQ(op.InVars[2], "");
    EXPECT_FALSE(w.m_IsNewLogic);
}

TEST(DefinitionUpdate, OperationIsCheckedBeforeTheQuestion) {
    FloatsABR();
    Window win;
    frmVarDef& w = win.w;
    NewCalculationOfR(win);
    Enter(w.cboLogicOperation, "*");
    // With a single source the operation is incomplete. The refusal is again the only message, so
    // the number of sources is checked before the question.
    Enter(win.Control("cboSource(1)"), "A");
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::Yes};
    w.cmdLogicUpdate->click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Minimum 2 Source-Variables must be specified !"});
    EXPECT_TRUE(w.m_IsNewLogic);

    // A complete operation is asked about, and No stores nothing.
    Enter(win.Control("cboSource(2)"), "B");
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::No};
    w.cmdLogicUpdate->click();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this tests how the question
    // begins without fixing the name that follows.
    EXPECT_EQ(TestUi().messages[0].text.rfind("Do you really want to update the Logic-/Compare-Operation: ", 0), 0u);
    EXPECT_EQ(gLogic[0].InVars[0], "");
}

// Update refuses an operation whose result or sources name what the kind's lists
// do not offer, before it asks, and names each; the record stays as it was.
TEST(DefinitionUpdate, AnOperationNamingNoOfferedVariableIsRefusedBeforeTheQuestion) {
    struct Case {
        int kind;                           // 0 Logic, 1 Compare, 2 Calc
        std::vector<std::string> texts;     // result, then sources (Compare: source, compare variable)
        std::string refused;                // "" = asked about and stored
    };
    // A, B and R are unsigned short, F and G are Float. Logic and comparison refuse F, while a
    // calculation takes F and G but refuses A. In the first case all three names are unknown, and
    // the message must list the result first and then the sources in order.
    const Case cases[] = {
        {0, {"Alarm", "Z", "Q"},
         "The Operation cannot use these Variables: Alarm (no such Variable), Z (no such Variable), Q (no such "
         "Variable) !"},
        {0, {"R", "A", "F"}, "The Operation cannot use these Variables: F (a type the Operation does not take) !"},
        {0, {"R", "A[1]", "B"}, "The Operation cannot use these Variables: A[1] (no such Variable) !"},
        {0, {"R", "A", "B"}, ""},
        {2, {"F", "F", "A"}, "The Operation cannot use these Variables: A (a type the Operation does not take) !"},
        {2, {"F", "F", "G"}, ""},
        {1, {"R", "A", "Gone"}, "The Operation cannot use these Variables: Gone (no such Variable) !"},
        {1, {"F", "A", "B"}, "The Operation cannot use these Variables: F (a type the Operation does not take) !"},
        {1, {"R", "A", "B"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2]);
        Fresh();
        for (const char* name : {"A", "B", "R"}) NewVariable(name, "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
        for (const char* name : {"F", "G"}) NewVariable(name, "Float", "", "", 1, 0, 0, 1.0f, "", 0);
        Window win;
        frmVarDef& w = win.w;
        win.Page(4);
        w.cmdLogicNew->click();
        // The case's kind number is used directly as the index in the list, so the table depends
        // on the order Logic, Compare, Calc. Setting the index from code does not emit activated,
        // hence the direct call of the handler on the next line.
        w.cboOperation->setCurrentIndex(c.kind);
        w.cboOperation_Click();
        if (c.kind == 1) {
            // An operator is chosen in each branch, since a missing one is refused with a message
            // of its own and the names would not be reached.
            w.cboCompareOperation->setCurrentIndex(0);
            w.cboCompareResult->setEditText(QString::fromStdString(c.texts[0]));
            w.cboCompareSource[0]->setEditText(QString::fromStdString(c.texts[1]));
            w.cboCompareSource[1]->setEditText(QString::fromStdString(c.texts[2]));
        } else {
            w.cboLogicOperation->setCurrentIndex(0);
            w.cboLogicResult->setEditText(QString::fromStdString(c.texts[0]));
            w.cboSource[0]->setEditText(QString::fromStdString(c.texts[1]));
            w.cboSource[1]->setEditText(QString::fromStdString(c.texts[2]));
        }
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes};
        w.cmdLogicUpdate->click();
        if (c.refused.empty()) {
            // One message means that the question was asked and nothing was refused; its Yes then
            // stores the record checked below.
            ASSERT_EQ(TestUi().messages.size(), 1u);
            EXPECT_EQ(gLogic[0].Result, c.texts[0]);
            EXPECT_EQ(gLogic[0].InVars[1], c.texts[2]);
            continue;
        }
        EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{c.refused});
        EXPECT_EQ(TestUi().messages[0].title, "Input error");
        EXPECT_EQ(gLogic[0].Result, "");
        EXPECT_EQ(gLogic[0].InVars[0], "");
        EXPECT_TRUE(w.m_IsNewLogic);
    }
}

// A record made by New passes the page's own checks unchanged: Update stores it
// without a refusal, whatever the type node clicked before.
TEST(DefinitionUpdate, NewThenUpdatePassesWithoutEditsOnEveryPage) {
    // Variables: every type node, an enumeration's, and none at all (a fresh slot).
    for (const bool german : {false, true}) {
        // The empty string stands for a New with no node clicked. The type names are read after
        // the tables were filled for the language, and are copied here because the loop below
        // resets the program state for each node.
        std::vector<std::string> nodes = {""};
        FillTypeTables(german);
        for (const std::string& t : gTypeName) nodes.push_back(t);
        nodes.push_back("Fan");
        for (const std::string& node : nodes) {
            SCOPED_TRACE((german ? "german " : "english ") + node);
            ResetProgramState();
            TestUi().messages.clear();
            StartDefinitions({"noname"}, !german);
            const int16_t e = NewEnum("Fan");
            gEnum[e].MaxEntries = 1;
            gEnum[e].Entry.Set(0, "off  ");
            Window win;
            frmVarDef& w = win.w;
            if (!node.empty()) win.Click(w.treeVars, node);
            w.cmdAdd->click();
            // The slot is kept from before the Update, as the expected question and the tree key
            // are both built from it afterwards.
            const int slot = w.m_VarIndex;
            TestUi().answers = {MsgResult::Yes};
            w.cmdUpdate->click();
            EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Do you really want to update the Variable: " +
                                                                 gVar[slot].Name + " ?"});
            EXPECT_FALSE(w.m_IsNew);
            EXPECT_NE(w.treeVars->Find("#" + std::to_string(slot + 1)), nullptr);
        }
    }

    // Network variables: New under a type node.
    Fresh();
    SnvtTypes();
    {
        Window win;
        frmVarDef& w = win.w;
        win.Page(0);
        win.Click(w.treeSNVT, "SNVT_temp_p");
        w.cmdSNVTNew->click();
        TestUi().messages.clear();
        // Storing the network variable is agreed to and generating its variables is declined, so
        // exactly two questions appear, in this order, and no refusal comes between them.
        TestUi().answers = {MsgResult::Yes, MsgResult::No};
        w.cmdSNVTupdate->click();
        EXPECT_EQ(Titles(), (std::vector<std::string>{"SNVT-Variable update", "Generation of assigned variables"}));
        EXPECT_NE(w.treeSNVT->Find("#1"), nullptr);
    }

    // Enumerations: New stores a record with one entry at once (Update stays off);
    // its checks pass all the same.
    Fresh();
    {
        Window win;
        frmVarDef& w = win.w;
        win.Page(1);
        w.cmdAddEnum->click();
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes};
        // The handler is called directly because click() on a disabled button does nothing. This
        // way the page's checks run on the untouched new record.
        w.cmdUpdateEnum_Click();
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text.rfind("Do you really want to update the Enum-Variable: Enum", 0), 0u);
    }

    // Schedulers: New stores at once (Update stays off); Update of the new scheduler
    // asks and stores.
    Fresh({"p1"});
    {
        Window win;
        frmVarDef& w = win.w;
        win.Page(3);
        w.cmdTimerNew->click();
        win.Click(w.treeTimer, "Scheduler1");
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes};
        // Called directly for the same reason as on the Enumerations page: the button is off while
        // nothing has been edited.
        w.cmdTimerUpdate_Click();
        EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Do you really want to update the Scheduler1 ?"});
    }
}

// A range refusal names the allowed range after the message that stays.
TEST(DefinitionUpdate, ARangeRefusalNamesTheAllowedRange) {
    Fresh();
    NewVariable("Level", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    Window win;
    frmVarDef& w = win.w;
    win.Click(w.treeVars, Key("Level"));
    // 17 is one past the limit. Unlike the table of refused fields, which looks only for a word,
    // this test fixes the whole message with the range 1 to 16.
    w.txtLen->setText("17");
    TestUi().answers = {MsgResult::Yes};
    w.cmdUpdate->click();
    EXPECT_EQ(TestUi().Texts(),
              std::vector<std::string>{"Invalid value in Length: Value exceeds limits ! Allowed: 1 to 16"});
}

// ---------------------------------------------------------------------------
// Schedulers

TEST(DefinitionUpdate, AFreeSchedulerSlotOffersNothingToEdit) {
    StartDefinitions({"p1"});
    NewScheduler();
    NewScheduler();
    // Deleting the first of two schedulers leaves a gap in front: Scheduler2 keeps its slot and
    // its name and does not move up.
    DeleteScheduler(0);
    TestUi().messages.clear();
    Window win;
    frmVarDef& w = win.w;
    win.Page(3);
    // The page opens on the first slot, which is free now.
    EXPECT_EQ(w.txtTimer->text(), "");
    for (QComboBox* c : w.cboVariable) EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(w.cmdTimerDelete->isEnabled());
    EXPECT_FALSE(w.cmdTimerUpdate->isEnabled());
    EXPECT_TRUE(w.cmdTimerNew->isEnabled());
    w.cmdTimerUpdate_Click();   // even called directly: no question, nothing stored
    w.cmdTimerDelete_Click();
    EXPECT_TRUE(TestUi().messages.empty());
    // The count is 1 although the remaining scheduler is the second, so it tells how many
    // schedulers there are. A loop over the slots that stopped at this count would miss
    // Scheduler2.
    EXPECT_EQ(gSchedulerCount, 1);

    win.Click(w.treeTimer, "Scheduler2");
    EXPECT_EQ(w.txtTimer->text(), "Scheduler2");
    for (QComboBox* c : w.cboVariable) EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(w.cmdTimerDelete->isEnabled());
}

// ---------------------------------------------------------------------------
// Every field survives Update, saving and reading the list

struct FieldCase {
    // The page index: 0 network variables, 1 enumerations, 2 variables, 3 schedulers, 4
    // operations. TreeOf and UpdateOf use the same numbers.
    int page;
    std::string record;        // the node clicked before (variables: the name)
    std::string control;
    std::string value;
    std::string expected;      // "" = value
    std::string recordAfter;   // the node clicked after ("" = record)
};

// The defaults cover the common case, where the control shows the value just as it was entered and
// the record is found again under the same name.
FieldCase Field(int page, const std::string& record, const std::string& control, const std::string& value,
                const std::string& expected = "", const std::string& recordAfter = "") {
    return {page, record, control, value, expected, recordAfter};
}

// The records every case starts from.
void DefinitionsOfAllPages() {
    Fresh({"p1"});
    SnvtTypes();
    const int16_t mode = NewEnum("Mode");
    gEnum[mode].MaxEntries = 2;
    gEnum[mode].Entry.Set(0, "off  ");
    gEnum[mode].Entry.Set(1, "on   ");
    // The variables are chosen by the needs of the fields: Arr is an array, Sca a scalar Float,
    // the unsigned short ones fit a comparison and the Float ones a calculation, since each kind
    // of operation offers only certain types.
    NewVariable("Arr", "unsigned short", "", "", 10, 0, 0, 1.0f, "", 0);
    NewVariable("Sca", "Float", "", "", 1, 1, 0, 1.0f, "", 0);
    NewVariable("Flag", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("Flag2", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("Res", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("F1", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("F2", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("F3", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    for (int i = 0; i < 2; ++i) {
        tNV& nv = gNV[i];
        // One input and one output are needed, so that the lists on the Variables page for the
        // network variable and for the backup each have an entry to choose.
        nv.Name = i == 0 ? "nviIn" : "nvoOut";
        nv.Type = "SNVT_count";
        nv.TypeID = 8;
        nv.IO = i == 0 ? "input" : "output";
        nv.Array = 1;
        nv.Init = "0";
    }
    gNVCount = 2;
    tLogic& logic = gLogic[0];
    logic.Name = "Sum";
    logic.Logic = true;
    logic.CompareRelation = 6;   // +
    logic.InVars[0] = "F1";
    logic.InVars[1] = "F2";
    logic.Result = "F3";
    tLogic& compare = gLogic[1];
    compare.Name = "Cmp";
    compare.Logic = false;
    compare.CompareRelation = 0;
    compare.InVars[0] = "Flag";
    compare.InVars[1] = "Flag2";
    compare.Result = "Res";
    gLogicCount = 2;
    NewScheduler();
    // Making the records may have left messages; they are cleared so that each test counts only
    // what its own clicks bring up.
    TestUi().messages.clear();
}

// The trees are keyed in different ways: variables and network variables by slot number plus one,
// operations by "#" and the name, enumerations and schedulers by the plain text. Since slots and
// names may change, the key has to be built after an Update or a reload, not kept from before.
std::string NodeKey(int page, const std::string& record) {
    if (page == 2) return Key(record);
    if (page == 0)
        for (int i = 0; i < MaxNVs; ++i)
            if (gNV[i].Name == record) return "#" + std::to_string(i + 1);
    if (page == 4) return "#" + record;
    return record;
}

// The order of the array is the order of the window's pages, so the page must be 0 to 4. UpdateOf
// has to keep the same order, or a test would edit one page and press the button of another.
KeyedTree* TreeOf(frmVarDef& w, int page) {
    KeyedTree* trees[] = {w.treeSNVT, w.treeEnum, w.treeVars, w.treeTimer, w.treeLogic};
    return trees[page];
}

QPushButton* UpdateOf(frmVarDef& w, int page) {
    QPushButton* buttons[] = {w.cmdSNVTupdate, w.cmdUpdateEnum, w.cmdUpdate, w.cmdTimerUpdate, w.cmdLogicUpdate};
    return buttons[page];
}

// While the page on show holds an edit that is not stored, the window's close
// box (the window manager's close, Alt+F4) does nothing, as the greyed Close;
// the edit stays and Update then stores it. Without an edit the close box closes.
TEST(DefinitionUpdate, TheCloseBoxDoesNothingWhileAnEditIsPending) {
    const std::vector<FieldCase> cases = {
        Field(2, "Arr", "txtComment", "history"),
        Field(2, "Sca", "chkUserEdit", "true"),   // the short edit mode: Close stays enabled
        Field(0, "nvoOut", "txtSNVTComment", "to the plant"),
        Field(1, "Mode", "txtEnumComment", "fan modes"),
        Field(3, "Scheduler1", "cboVariable(1)", "Sca"),
        Field(4, "Sum", "txtLogic", "Total", "", "Total"),   // Close stays enabled
    };
    for (const FieldCase& c : cases) {
        const std::string what = c.control + "=" + c.value;
        DefinitionsOfAllPages();
        Window win;
        frmVarDef& w = win.w;
        // The window must be shown, because the test tells a refused close from an accepted one by
        // isVisible().
        w.show();
        win.Page(c.page);
        win.Click(TreeOf(w, c.page), NodeKey(c.page, c.record));
        QWidget* control = win.Control(c.control);
        ASSERT_NE(control, nullptr) << what;
        Enter(control, c.value);
        // If the entered value did not mark the page as changed, the window would rightly close
        // and the test would check the wrong thing, so it stops here.
        ASSERT_TRUE(w.m_Changed) << what;
        // close() returns false when the window turns the close event down. It sends the same
        // event as the window manager does, so this stands for the close box and Alt+F4.
        EXPECT_FALSE(w.close()) << what;
        EXPECT_TRUE(w.isVisible()) << what;
        EXPECT_EQ(Shown(control), c.value) << what;
        TestUi().answers = {MsgResult::Yes};
        UpdateOf(w, c.page)->click();
        for (const auto& m : TestUi().messages) ASSERT_NE(m.title, "Input error") << what << ": " << m.text;
        // The node is clicked again so that the controls are filled from the stored record and do
        // not just show what was typed. A renamed operation has a new key, which is why
        // recordAfter is used.
        win.Click(TreeOf(w, c.page), NodeKey(c.page, c.recordAfter.empty() ? c.record : c.recordAfter));
        EXPECT_EQ(Shown(win.Control(c.control)), c.value) << what;
        EXPECT_FALSE(w.m_Changed) << what;
        EXPECT_TRUE(w.close()) << what;
        EXPECT_FALSE(w.isVisible()) << what;
    }
}

// Each page's update question, asked at Update, on a click in the tree and on a
// switch to another page, answers only by its buttons: its No drops the typed
// edit, so neither Escape nor its close box answers it. Yes stores the edit.
TEST(DefinitionUpdate, EveryUpdateQuestionAnswersOnlyByItsButtons) {
    const std::vector<FieldCase> cases = {
        Field(0, "nvoOut", "txtSNVTComment", "to the plant"),
        Field(1, "Mode", "txtEnumComment", "fan modes"),
        Field(2, "Arr", "txtComment", "history"),
        Field(3, "Scheduler1", "cboVariable(1)", "Sca"),
        Field(4, "Sum", "txtLogic", "Total", "", "Total"),
    };
    enum class Road { Update, TreeClick, PageSwitch };
    for (const FieldCase& c : cases) {
        // Five pages by three roads, less the one that does not exist for the schedulers, makes 14
        // cases.
        for (const Road road : {Road::Update, Road::TreeClick, Road::PageSwitch}) {
            // The Schedulers page has no automatic Update on a page switch.
            if (road == Road::PageSwitch && c.page == 3) continue;
            const std::string what = c.control + " road " + std::to_string(static_cast<int>(road));
            DefinitionsOfAllPages();
            DefinitionWindow win;
            frmVarDef& w = win.w;
            win.Page(c.page);
            win.Click(TreeOf(w, c.page), NodeKey(c.page, c.record));
            Enter(win.Control(c.control), c.value);
            ASSERT_TRUE(w.m_Changed) << what;
            TestUi().messages.clear();
            TestUi().answers = {MsgResult::Yes};
            switch (road) {
                case Road::Update: UpdateOf(w, c.page)->click(); break;
                // The click goes to the node that is already selected. That is enough to bring up
                // the question, so a click need not lead to another record.
                case Road::TreeClick: win.Click(TreeOf(w, c.page), NodeKey(c.page, c.record)); break;
                // Any other page will do; page 2 is the usual goal, and page 0 is taken when the
                // edit is on page 2 itself.
                case Road::PageSwitch: win.Page(c.page == 2 ? 0 : 2); break;
            }
            int asked = 0;
            for (const RecordedMessage& m : TestUi().messages) {
                // Other messages may come up as well, such as the offer to generate variables for
                // a network variable, and are passed over. Only the update question is counted,
                // and it must be asked exactly once.
                if (m.text.rfind("Do you really want to update ", 0) != 0) continue;
                ++asked;
                EXPECT_EQ(m.escape, MsgEscape::Ignored) << what << ": " << m.text;
            }
            EXPECT_EQ(asked, 1) << what;
            // The page switch has led away from the page, and the other roads have not, so the
            // page is opened again in every case before its record is read back.
            win.Page(c.page);
            win.Click(TreeOf(w, c.page), NodeKey(c.page, c.recordAfter.empty() ? c.record : c.recordAfter));
            EXPECT_EQ(Shown(win.Control(c.control)), c.value) << what;
        }
    }
}

TEST(DefinitionUpdate, EveryFieldSurvivesUpdateSaveAndReopen) {
    // One field is changed in each case, so a failure names the field that got lost. The entry
    // "auto" is expected back as "auto ", because entries are filled with blanks to the
    // enumeration's length of 5.
    const std::vector<FieldCase> cases = {
        // Variables: an array, a scalar.
        Field(2, "Arr", "txtName", "Renamed", "", "Renamed"),
        Field(2, "Arr", "cboType", "signed short"),
        Field(2, "Arr", "txtElements", "12"),
        Field(2, "Arr", "txtInit", "7"),
        Field(2, "Arr", "txtLen", "4"),
        Field(2, "Arr", "txtDecimals", "2"),
        Field(2, "Arr", "cboDiff", "yes"),
        Field(2, "Arr", "txtBlock", "5"),
        Field(2, "Arr", "cboSave", "1 hour"),
        Field(2, "Arr", "cboMemory", "Data-Flash"),
        Field(2, "Arr", "txtComment", "history"),
        Field(2, "Sca", "cboSNVT", "nviIn"),
        Field(2, "Sca", "cboBackup", "nvoOut"),
        Field(2, "Sca", "txtScale", "0.5"),
        Field(2, "Sca", "txtOffset", "-3"),
        Field(2, "Sca", "cboPopup", "<"),
        Field(2, "Sca", "txtPopup", "2.5"),
        Field(2, "Sca", "chkUserEdit", "true"),
        Field(2, "Sca", "chkNoPropagate", "true"),
        // Network variables.
        Field(0, "nviIn", "txtSNVTName", "nviCounter", "", "nviCounter"),
        Field(0, "nviIn", "cboSNVTType", "SNVT_temp_p"),
        Field(0, "nviIn", "txtSNVTPoll", "40000"),
        Field(0, "nviIn", "txtSNVTInit", "5"),
        Field(0, "nviIn", "txtSNVTArray", "3"),
        Field(0, "nviIn", "txtSNVTInfo", "offline"),
        Field(0, "nviIn", "cboSNVTModifier", "polled"),
        Field(0, "nviIn", "txtSNVTClass", "const "),
        Field(0, "nviIn", "txtSNVTSD", "@0|1"),
        Field(0, "nvoOut", "txtSNVTComment", "to the plant"),
        // Enumerations: the enumeration and one entry.
        Field(1, "Mode", "txtEnumName", "Modes", "", "Modes"),
        Field(1, "Mode", "txtEnumMaxLen", "7"),
        Field(1, "Mode", "txtEnumComment", "fan modes"),
        Field(1, "#43J002", "txtEnumEntry", "auto", "auto "),
        // Schedulers.
        Field(3, "Scheduler1", "cboVariable(1)", "Sca"),
        Field(3, "Scheduler1", "cboVariable(3)", "Flag"),
        // Operations.
        Field(4, "Sum", "txtLogic", "Total", "", "Total"),
        Field(4, "Sum", "cboLogicOperation", "*"),
        Field(4, "Sum", "cboLogicResult", "F1"),
        Field(4, "Sum", "cboSource(2)", "F3"),
        Field(4, "Cmp", "cboCompareOperation", ">"),
        Field(4, "Cmp", "cboCompareResult", "Flag2"),
        Field(4, "Cmp", "cboCompareSource(1)", "Res"),
    };
    const std::string path = TempDir() + "/defs.lst";
    for (const FieldCase& c : cases) {
        const std::string what = c.control + "=" + c.value;
        const std::string after = c.recordAfter.empty() ? c.record : c.recordAfter;
        const std::string expected = c.expected.empty() ? c.value : c.expected;
        DefinitionsOfAllPages();
        {
            Window win;
            frmVarDef& w = win.w;
            win.Page(c.page);
            win.Click(TreeOf(w, c.page), NodeKey(c.page, c.record));
            QWidget* control = win.Control(c.control);
            ASSERT_NE(control, nullptr) << what;
            // A case whose expected value is already on show would pass even if Update, saving and
            // reading all did nothing, so it is reported as a fault in the table.
            ASSERT_NE(Shown(control), expected) << what << ": the case changes nothing";
            Enter(control, c.value);
            TestUi().answers = {MsgResult::Yes};
            UpdateOf(w, c.page)->click();
            for (const auto& m : TestUi().messages) ASSERT_NE(m.title, "Input error") << what << ": " << m.text;
            w.close();
        }
        ASSERT_TRUE(WriteVarList(path)) << what;
        // The tables are emptied by hand, and the counts with them, so that what the second window
        // shows can have come only from the file. The first window has ended with its block before
        // this, so it cannot act on the emptied tables.
        for (tVariable& v : gVar) v = tVariable{};
        for (tNV& n : gNV) n = tNV{};
        for (tEnum& e : gEnum) e = tEnum{};
        for (tLogic& l : gLogic) l = tLogic{};
        for (tScheduler& s : gScheduler) s = tScheduler{};
        gVarCount = gNVCount = gEnumCount = gLogicCount = gSchedulerCount = 0;
        ReadVarList(path, false);
        TestUi().messages.clear();
        Window win;
        frmVarDef& w = win.w;
        win.Page(c.page);
        // NodeKey runs against the tables just read, so a variable or network variable is found by
        // its name even if it came back in another slot.
        win.Click(TreeOf(w, c.page), NodeKey(c.page, after));
        EXPECT_EQ(Shown(win.Control(c.control)), expected) << what;
        // Opening the page and clicking the record must bring up no message, so what was read back
        // counts neither as faulty nor as an edit still to be stored.
        EXPECT_TRUE(TestUi().messages.empty()) << what << ": " << TestUi().messages[0].text;
    }
}

}  // namespace
