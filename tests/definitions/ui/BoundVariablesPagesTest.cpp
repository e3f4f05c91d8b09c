// The Variables and network-variables pages as a user drives them: what Update
// stores is a source or destination the lists offer, and no change on either
// page leaves a bound variable naming what no longer fits it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "data/Lookups.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionsTestSupport.h"
#include "data/SourceRule.h"
#include "definitions/VariableRecords.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "editor/ProgramState.h"
#include "model/cText.h"

namespace {

using Texts = std::vector<std::string>;

// Fills one network-variable slot directly in the table, past the page and its checks. The count
// only goes up: slot 3 makes it at least 4, and writing a lower slot afterwards leaves it there.
// The type name and typeID have to match rows given to SetSnvtRows, because nothing here ties the
// two together.
void SetNV(int slot, const std::string& name, const std::string& type, int16_t typeID, int16_t array,
           const std::string& io) {
    tNV& n = gNV[slot];
    n.Name = name;
    n.Type = type;
    n.TypeID = typeID;
    n.Array = array;
    n.IO = io;
    n.Init = "0";
    gNVCount = std::max<int16_t>(gNVCount, static_cast<int16_t>(slot + 1));
}

// SNVT_sw: value and state; SNVT_temp_p: one number. nviSw, the array input
// nviArr (3), the outputs nvoSwArr (3) and nvoTemp; the display's slots empty.
void Project() {
    // The tables, the recorded messages and the queued answers are shared by all tests, so
    // everything is reset before the new tables are built. Tests that loop over cases call this
    // once per case, which keeps a refused or stored edit from leaking into the next one.
    ResetProgramState();
    TestUi().messages.clear();
    TestUi().answers.clear();
    StartDefinitions({"p1"});
    // The first argument is the row to start at; a test that needs another type adds its rows from
    // 4 on, behind these four. Rows with the same number belong to one type: 20 covers SNVT_sw as
    // a whole and its two members.
    SetSnvtRows(0, {{20, "SNVT_sw", "unsigned short"},
                    {20, "SNVT_sw.value", "unsigned short"},
                    {20, "SNVT_sw.state", "signed short"},
                    {39, "SNVT_temp_p", "signed long"}});
    SetNV(0, "nviSw", "SNVT_sw", 20, 1, "input");
    SetNV(1, "nviArr", "SNVT_sw", 20, 3, "input");
    SetNV(2, "nvoSwArr", "SNVT_sw", 20, 3, "output");
    SetNV(3, "nvoTemp", "SNVT_temp_p", 39, 1, "output");
    // The variables come after the display's slots (up to 50), which stay empty.
    for (int i = 0; i <= 50; ++i) gVar[i].Name = "hold";
    // NewVariable takes the first slot without a name, so the placeholder names in slots 0 to 50
    // push these three to slot 51 and beyond. Level has one element, Counts and Spare have three
    // each, which lets tests compare single values with arrays of equal size.
    NewVariable("Level", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("Counts", "unsigned short", "", "", 3, 0, 0, 1.0f, "", 0);
    NewVariable("Spare", "unsigned short", "", "", 3, 0, 0, 1.0f, "", 0);
    // Removing the placeholder names frees the low slots again. A NewVariable call made after
    // Project() therefore lands in slot 0, unless the test puts placeholders there again.
    for (int i = 0; i <= 50; ++i) gVar[i].Name = "";
}

// The trees identify an entry by its slot number counted from one, so a variable in slot 51 has
// the key "#52". The lookup goes by name, so a renamed variable has to be asked for under its new
// name.
std::string Key(const std::string& variable) { return "#" + std::to_string(FindVarIndex(variable) + 1); }

// Clicking the tree entry loads the stored record into the page's boxes. Anything a test writes
// straight into gVar must therefore be written before this call to be seen on the page.
void Show(DefinitionWindow& win, const std::string& variable) {
    win.Page(2);
    win.Click(win.w.treeVars, Key(variable));
}

// The counterpart for network variables takes the slot itself rather than a name, and adds one for
// the tree key in the same way.
void ShowNV(DefinitionWindow& win, int slot) {
    win.Page(0);
    win.Click(win.w.treeSNVT, "#" + std::to_string(slot + 1));
}

// Returns the entries in list order, with duplicates kept, so that two lists can be compared
// exactly.
Texts Entries(const QComboBox* list) {
    Texts entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
    return entries;
}

// Picks an entry as a user would. Qt emits activated only for a user's choice and not for
// setCurrentIndex, so the signal is sent by hand for handlers that listen to it. A missing entry
// ends only this helper, because ASSERT_GE returns from the function it stands in; the calling
// test runs on with a failure recorded.
void Choose(QComboBox* list, const std::string& entry) {
    const int i = list->findText(QString::fromStdString(entry), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << entry;
    list->setCurrentIndex(i);
    emit list->activated(i);
}

// A key as the keyboard sends it: to the widget that holds the focus.
void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // sendEvent delivers both events before it returns, so the caller can check the box on the
    // very next line without running the event loop.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text), release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Old messages are dropped first, so TestUi().Texts() afterwards holds just what this click
// brought up. The answers are queued in the order the questions appear; a test that expects a
// refusal before the question still queues a Yes, which shows that the refusal does not depend on
// the answer.
void Update(DefinitionWindow& win, std::deque<MsgResult> answers = {}) {
    TestUi().messages.clear();
    TestUi().answers = std::move(answers);
    win.w.cmdUpdate->click();
}

// Works like Update, but for the network-variables page, which has a button of its own.
void UpdateNV(DefinitionWindow& win, std::deque<MsgResult> answers = {}) {
    TestUi().messages.clear();
    TestUi().answers = std::move(answers);
    win.w.cmdSNVTupdate->click();
}

}  // namespace

// The keyboard's keys never reach the pick-only lists; a paste does, and so does
// a text a read list stored: Update refuses what the lists do not offer.
TEST(VariablesPageBindings, AnUnofferedTextIsRefusedHoweverItCameIntoTheBox) {
    struct Case {
        bool source;
        bool pasted;   // else stored by a list
        std::string text;
        std::string refusal;
    };
    // Each text fails for a different reason, and the message has to say which: a name that exists
    // nowhere, a member the type lacks (nviSw has value and state but no mode), a plain variable
    // given as destination, and an input network variable given as destination.
    const Case cases[] = {
        {true, true, "Limit.state",
         "The Source-Variable Limit.state cannot be stored: it names no network variable and no variable !"},
        {true, false, "Limit.state",
         "The Source-Variable Limit.state cannot be stored: it names no network variable and no variable !"},
        {true, true, "Ghost", "The Source-Variable Ghost cannot be stored: it names no network variable and no variable !"},
        {true, false, "nviSw.mode",
         "The Source-Variable nviSw.mode cannot be stored: it names no member of \"nviSw\" (SNVT_sw) that a variable "
         "of this type takes !"},
        {false, true, "LedRed",
         "The Dest.-Variable LedRed cannot be stored: it names the variable \"LedRed\", not a network variable !"},
        {false, false, "LedRed",
         "The Dest.-Variable LedRed cannot be stored: it names the variable \"LedRed\", not a network variable !"},
        {false, true, "Ghost", "The Dest.-Variable Ghost cannot be stored: it names no network variable !"},
        {false, false, "nviSw",
         "The Dest.-Variable nviSw cannot be stored: it names the input network variable \"nviSw\", which takes no "
         "value from a variable !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.source ? "source " : "destination ") + c.text + (c.pasted ? " pasted" : " from a list"));
        Project();
        // Gives the table a variable of this name in one of the display's slots. Without it LedRed
        // would be as unknown as Ghost, and the destination cases would get the message for an
        // unknown name.
        gVar[2].Name = "LedRed";
        tVariable& level = gVar[FindVarIndex("Level")];
        // For the cases not pasted, the text goes into the record before the window is opened, the
        // way a read list would leave it. The page then shows it although its lists do not offer
        // it.
        if (!c.pasted) (c.source ? level.SNVTVariable : level.Backup) = c.text;
        // level is a reference into the table, so a copy is needed to tell afterwards whether
        // Update wrote anything.
        const tVariable before = level;
        DefinitionWindow win;
        frmVarDef& w = win.w;
        // A widget can hold the keyboard focus only in a visible window, and the key events below
        // are meant for the focused box.
        w.show();
        Show(win, "Level");
        QComboBox* box = c.source ? w.cboSNVT : w.cboBackup;
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        const std::string shown = box->currentText().toStdString();
        // Neither a letter nor Ctrl+V may alter the box; 0x16 is the control character a keyboard
        // sends as the text of Ctrl+V. The paste that does get through is Shift+Insert, used
        // further down.
        Key(box, Qt::Key_X, Qt::NoModifier, "X");
        Key(box, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        EXPECT_EQ(box->currentText().toStdString(), shown);   // typing leaves the entry
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromStdString(c.text));
            Key(box, Qt::Key_Insert, Qt::ShiftModifier, QString());
            ASSERT_EQ(box->currentText().toStdString(), c.text);
        } else {
            // With the stored text left alone, the page needs some other edit to have something to
            // store. The same edit serves as a probe: the comment in the record must still be the
            // old one after the refusal.
            w.txtComment->setText("edited");
        }
        Update(win, {MsgResult::Yes});
        EXPECT_EQ(TestUi().Texts(), Texts{c.refusal});
        EXPECT_EQ(level.SNVTVariable, before.SNVTVariable);
        EXPECT_EQ(level.Backup, before.Backup);
        EXPECT_EQ(level.Comment, before.Comment);
        // The page still counts as changed, so the refused input stays on it and can be corrected
        // or discarded.
        EXPECT_TRUE(w.m_Changed);
    }
}

// An element alias stands in no list and has none of its own, and SNVT_time_passed
// (a count of time, a number) stands in no date or time variable's list: a text a
// read list stored that names them, or is given to an alias, is refused by Update
// naming the alias, or the variable and its text.
TEST(VariablesPageBindings, AnElementAliasOrATimePassedForATimeIsRefusedNamingThem) {
    struct Case {
        std::string variable;
        bool source;
        std::string text;
        std::string refusal;
    };
    const std::string noDefines = "an element alias has no address defines of its own !";
    // Level and Spare are given the same text but get different wording: with one element the
    // second box is called a destination, with three elements a backup array.
    const Case cases[] = {
        {"Level", true, "Counts<1>",
         "The Source-Variable Counts<1> cannot be stored: it names the element alias \"Counts<1>\": " + noDefines},
        {"Level", false, "Counts<1>",
         "The Dest.-Variable Counts<1> cannot be stored: it names the element alias \"Counts<1>\": " + noDefines},
        {"Spare", false, "Counts<1>",
         "The Backup-Variable Counts<1> cannot be stored: it names the element alias \"Counts<1>\": " + noDefines},
        {"Counts<1>", true, "nviSw.value",
         "The Source-Variable nviSw.value cannot be stored: it is given to the element alias \"Counts<1>\", which "
         "takes no source: " + noDefines},
        {"Counts<1>", false, "nvoTemp",
         "The Dest.-Variable nvoTemp cannot be stored: it is given to the element alias \"Counts<1>\", which takes "
         "no destination: " + noDefines},
        {"Clock", true, "nviPassed",
         "The Source-Variable nviPassed cannot be stored: it names the network variable \"nviPassed\" of the type "
         "SNVT_time_passed, a number and no date or time, which the variable \"Clock\" does not take !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable + (c.source ? " from " : " to ") + c.text);
        Project();
        SetSnvtRows(4, {{40, "SNVT_time_passed.day", "unsigned long"}, {40, "SNVT_time_passed.hour", "unsigned short"}});
        SetNV(4, "nviPassed", "SNVT_time_passed", 40, 1, "input");
        // Project() has freed the low slots, so the placeholders are needed once more to keep the
        // alias and Clock behind the display's slots.
        for (int i = 0; i <= 50; ++i) gVar[i].Name = "hold";
        NewVariable("Counts<1>", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
        NewVariable("Clock", "Time", "", "", 1, 0, 0, 1.0f, "", 0);
        for (int i = 0; i <= 50; ++i) gVar[i].Name = "";
        tVariable& v = gVar[FindVarIndex(c.variable)];
        (c.source ? v.SNVTVariable : v.Backup) = c.text;
        const tVariable before = v;
        DefinitionWindow win;
        frmVarDef& w = win.w;
        Show(win, c.variable);
        // The box must show the stored text even though no list contains it; otherwise the refusal
        // would be tested against an empty box.
        ASSERT_EQ((c.source ? w.cboSNVT : w.cboBackup)->currentText().toStdString(), c.text);
        const Texts sources = Entries(w.cboSNVT), destinations = Entries(w.cboBackup);
        for (const Texts& list : {sources, destinations}) EXPECT_EQ(std::count(list.begin(), list.end(), "Counts<1>"), 0);
        // Only Level, a single number, is offered a member of the elapsed-time type, and exactly
        // once. Spare has three elements, the alias is offered no sources at all, and Clock holds
        // a time.
        EXPECT_EQ(std::count(sources.begin(), sources.end(), "nviPassed.day"), c.variable == "Level" ? 1 : 0);
        if (IsElementAlias(c.variable)) {
            EXPECT_EQ(sources, Texts{});
            // For an alias the source list has no entries, while the destination list still has
            // its one blank entry.
            EXPECT_EQ(destinations, Texts{""});
        }
        w.txtComment->setText("edited");
        // NewVariable leaves an initial value of 0. Emptying the box for the time variable keeps
        // that value out of the check, so the source text is the one thing under test.
        if (c.variable == "Clock") w.txtInit->setText("");
        Update(win, {MsgResult::Yes});
        EXPECT_EQ(TestUi().Texts(), Texts{c.refusal});
        EXPECT_EQ(v.SNVTVariable, before.SNVTVariable);
        EXPECT_EQ(v.Backup, before.Backup);
        EXPECT_EQ(v.Comment, before.Comment);
        // Emptied, the same variable is stored.
        (c.source ? w.cboSNVT : w.cboBackup)->setCurrentText("");
        // The second attempt differs only in the emptied box and now gets as far as the question,
        // which shows that the text alone caused the refusal.
        Update(win, {MsgResult::Yes});
        EXPECT_EQ(TestUi().Texts(), Texts{"Do you really want to update the Variable: " + c.variable + " ?"});
        EXPECT_EQ(c.source ? v.SNVTVariable : v.Backup, "");
    }
}

// Checks the lists against the rule that Update applies: whatever a list offers must be accepted
// and stored letter for letter. Level and Counts stand for the single value and the array, whose
// lists differ.
TEST(VariablesPageBindings, EveryOfferedEntryIsStored) {
    for (const std::string variable : {"Level", "Counts"}) {
        Project();
        DefinitionWindow win;
        Show(win, variable);
        // The entries are copied before the loop because showing and storing the variable may
        // refill the boxes while the loop is still running over them.
        Texts sources = Entries(win.w.cboSNVT), destinations = Entries(win.w.cboBackup);
        for (Texts* list : {&sources, &destinations}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        // A list holding just one entry, such as the blank one, would let the loop pass without
        // testing a real name.
        ASSERT_GT(sources.size(), 1u);
        ASSERT_GT(destinations.size(), 1u);
        for (const bool source : {true, false})
            for (const std::string& entry : source ? sources : destinations) {
                SCOPED_TRACE(variable + (source ? " source " : " destination ") + entry);
                // The project is not rebuilt between rounds. Once the sources are through, the
                // last one stays stored while the destinations are tried, so these are accepted
                // beside a source as well.
                Show(win, variable);
                Choose(source ? win.w.cboSNVT : win.w.cboBackup, entry);
                // The comment is different for each entry, so there is something to store even
                // when the chosen entry equals the stored one. A blank entry, for example, gives
                // the comment ".".
                win.w.txtComment->setText(QString::fromStdString(entry + "."));
                Update(win, {MsgResult::Yes});
                EXPECT_EQ(TestUi().Texts(), Texts{"Do you really want to update the Variable: " + variable + " ?"});
                const tVariable& v = gVar[FindVarIndex(variable)];
                EXPECT_EQ(source ? v.SNVTVariable : v.Backup, entry);
            }
    }
}

TEST(VariablesPageBindings, ATypeChangeRefillsBothListsAndKeepsTheTexts) {
    Project();
    gVar[FindVarIndex("Level")].SNVTVariable = "nviSw.state";
    gVar[FindVarIndex("Level")].Backup = "nvoTemp";
    DefinitionWindow win;
    frmVarDef& w = win.w;
    Show(win, "Level");
    Choose(w.cboType, "Time");
    w.txtInit->setText("");
    // 32 is the type number of Time. The box is compared with what SourceListsOf returns for that
    // type, one element and this variable, so the page and the rule cannot drift apart unnoticed.
    EXPECT_EQ(Entries(w.cboSNVT), SourceListsOf(32, 1, "Level").source);
    EXPECT_EQ(w.cboSNVT->currentText(), "nviSw.state");
    EXPECT_EQ(w.cboBackup->currentText(), "nvoTemp");
    Update(win, {MsgResult::Yes});
    EXPECT_EQ(TestUi().Texts(), Texts{"The Source-Variable nviSw.state cannot be stored: it names the network "
                                      "variable \"nviSw\" of the type SNVT_sw, which a variable of this type does "
                                      "not take !"});
    // Type 0 is unsigned short, the type Level had before; the refused Update has left the record
    // as it was.
    EXPECT_EQ(gVar[FindVarIndex("Level")].Typ, 0);
    // Back to a number type the same texts are offered and stored; an element
    // count after the type change refills for the type on show.
    Choose(w.cboType, "signed long");
    // Changing the element count refills the list for signed long, number 5, which is chosen but
    // not yet stored. A refill based on the stored type 0 would be wrong here. The count then goes
    // back to 1, so Level is stored as a single value.
    w.txtElements->setText("3");
    EXPECT_EQ(Entries(w.cboSNVT), SourceListsOf(5, 3, "Level").source);
    w.txtElements->setText("1");
    Update(win, {MsgResult::Yes});
    EXPECT_EQ(TestUi().Texts(), Texts{"Do you really want to update the Variable: Level ?"});
    EXPECT_EQ(gVar[FindVarIndex("Level")].Typ, 5);
    EXPECT_EQ(gVar[FindVarIndex("Level")].SNVTVariable, "nviSw.state");
}

// A change of the variable that others take as their source or backup array.
TEST(VariablesPageBindings, AChangeThatLeavesAnotherVariableUnfitIsRefusedNamingIt) {
    struct Case {
        const char* what;
        bool bound;
        std::function<void(frmVarDef&)> edit;
        std::deque<MsgResult> answers;
        std::string refusal;   // "" = taken
    };
    const auto rename = [](frmVarDef& w) { w.txtName->setText("Tally"); };
    const auto retype = [](frmVarDef& w) { Choose(w.cboType, "signed short"); };
    const auto recount = [](frmVarDef& w) { w.txtElements->setText("4"); };
    const std::string head = "The Variable Counts cannot take this type and element count: the Variables ";
    // Only Spare is named for a new type or count: as a backup array it has to match Counts in
    // both, and its three elements no longer fit four. Reader takes the single element Counts[2],
    // which still exists and still suits it. In the rename rows the answers are, in order, update,
    // rename in assigned variables, OK to the number found, and rename in pages.
    const Case cases[] = {
        {"rename, No", true, rename, {MsgResult::Yes, MsgResult::No},
         "The Variable Counts cannot be renamed without its assigned variables: Reader, Spare take it as their "
         "source or backup array !"},
        {"rename, Yes", true, rename, {MsgResult::Yes, MsgResult::Yes, MsgResult::OK, MsgResult::No}, ""},
        {"rename, No, unused", false, rename, {MsgResult::Yes, MsgResult::No, MsgResult::No}, ""},
        {"type", true, retype, {MsgResult::Yes},
         head + "Spare (backup array Counts) would no longer fit it !"},
        {"type, unused", false, retype, {MsgResult::Yes}, ""},
        {"count", true, recount, {MsgResult::Yes}, head + "Spare (backup array Counts) would no longer fit it !"},
        {"count, unused", false, recount, {MsgResult::Yes}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project();
        // Reader and Spare exist in the unbound cases too, with empty references. The binding is
        // thus the only difference between a refused case and its accepted twin.
        NewVariable("Reader", "unsigned short", c.bound ? "Counts[2]" : "", "", 1, 0, 0, 1.0f, "", 0);
        gVar[FindVarIndex("Spare")].Backup = c.bound ? "Counts" : "";
        const tVariable before = gVar[FindVarIndex("Counts")];
        DefinitionWindow win;
        Show(win, "Counts");
        c.edit(win.w);
        Update(win, c.answers);
        const Texts texts = TestUi().Texts();
        if (c.refusal.empty()) {
            EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                                     [](const std::string& t) { return t.find("cannot") != std::string::npos; }));
            EXPECT_FALSE(win.w.m_Changed);
            continue;
        }
        ASSERT_FALSE(texts.empty());
        // Only the last message is compared, because a rename asks its questions before it is
        // refused, while a new type or count may be refused earlier.
        EXPECT_EQ(texts.back(), c.refusal);
        const tVariable& after = gVar[FindVarIndex("Counts")];
        EXPECT_EQ(after.Name, before.Name);
        EXPECT_EQ(after.Typ, before.Typ);
        EXPECT_EQ(after.Array, before.Array);
        // Every refused case is a bound one, so Reader must still name Counts[2]; a rename done
        // halfway would show here.
        EXPECT_EQ(gVar[FindVarIndex("Reader")].SNVTVariable, "Counts[2]");
        EXPECT_TRUE(win.w.m_Changed);
    }
}

TEST(NetworkVariablesPageBindings, AChangeLeavingABoundVariableUnfitIsRefusedNamingIt) {
    struct Case {
        const char* what;
        int slot;
        bool bound;
        std::function<void(frmVarDef&)> edit;
        std::string refusal;   // "" = taken
    };
    const auto count = [](const char* n) { return [n](frmVarDef& w) { w.txtSNVTArray->setText(n); }; };
    const auto type = [](frmVarDef& w) { Choose(w.cboSNVTType, "SNVT_temp_p"); };
    const std::string head = " cannot take this type, direction and element count: its bound Variables ";
    // Indexes count from zero: nvoSwArr[2] is the third element, lost when the count drops to 2
    // but kept when it rises to 4. With [k] the elements are paired one to one, so the three of
    // Counts no longer match an nviArr of four. SNVT_temp_p is a single number and has no state
    // member for Level.
    const Case cases[] = {
        {"lowered", 2, true, count("2"),
         "The SNVT-Variable nvoSwArr" + head + "SwLast (destination nvoSwArr[2].state) would no longer fit it !"},
        {"lowered, unbound", 2, false, count("2"), ""},
        {"raised", 2, true, count("4"), ""},
        {"raised under a [k]", 1, true, count("4"),
         "The SNVT-Variable nviArr" + head + "Counts (source nviArr[k].value) would no longer fit it !"},
        {"raised under a [k], unbound", 1, false, count("4"), ""},
        {"new type", 0, true, type,
         "The SNVT-Variable nviSw" + head + "Level (source nviSw.state) would no longer fit it !"},
        {"new type, unbound", 0, false, type, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project();
        if (c.bound) {
            gVar[FindVarIndex("Level")].SNVTVariable = "nviSw.state";
            gVar[FindVarIndex("Counts")].SNVTVariable = "nviArr[k].value";
            NewVariable("SwLast", "unsigned short", "", "nvoSwArr[2].state", 1, 0, 0, 1.0f, "", 0);
        }
        const tNV before = gNV[c.slot];
        DefinitionWindow win;
        ShowNV(win, c.slot);
        c.edit(win.w);
        UpdateNV(win, {MsgResult::Yes});
        if (c.refusal.empty()) {
            // An accepted change shows the confirmation and nothing more, so raising nvoSwArr to
            // four must not bring up a warning about SwLast.
            EXPECT_EQ(TestUi().Texts().size(), 1u);   // the question alone
            EXPECT_FALSE(win.w.m_Changed);
            continue;
        }
        EXPECT_EQ(TestUi().Texts(), Texts{c.refusal});
        EXPECT_EQ(gNV[c.slot].TypeID, before.TypeID);
        EXPECT_EQ(gNV[c.slot].Array, before.Array);
        EXPECT_TRUE(win.w.m_Changed);
    }
}

TEST(NetworkVariablesPageBindings, RenameAndDeletionAnsweredNoLeaveNoVariableNamingNothing) {
    Project();
    gVar[FindVarIndex("Level")].SNVTVariable = "nviSw.state";
    // Both names the network variable as a whole and has a destination elsewhere, while Level
    // names one member. Together they check that either form of reference is found and that an
    // unrelated one is left alone.
    NewVariable("Both", "unsigned short", "nviSw", "nvoTemp", 1, 0, 0, 1.0f, "", 0);
    DefinitionWindow win;
    frmVarDef& w = win.w;
    ShowNV(win, 0);
    w.txtSNVTName->setText("nviSwitch");
    // Yes confirms the update, No declines to rename the assigned variables. Going ahead would
    // leave Level and Both naming something that no longer exists, so the rename is refused as a
    // whole.
    UpdateNV(win, {MsgResult::Yes, MsgResult::No});
    EXPECT_EQ(TestUi().Texts().back(), "The SNVT-Variable nviSw cannot be renamed without its assigned variables: "
                                       "Both, Level are bound to it !");
    EXPECT_EQ(gNV[0].Name, "nviSw");
    EXPECT_TRUE(w.m_Changed);
    // Drops the rejected name from the page, so that the deletion below starts from the stored
    // record.
    w.cmdSNVTDiscard->click();

    // Deleted, No to deleting its variables: they stay, and what named it is emptied.
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::Yes, MsgResult::No};
    w.cmdSNVTDelete->click();
    // The two are the sources of Level and Both. Both's destination nvoTemp belongs to another
    // network variable, so it is not counted and is still there at the end.
    EXPECT_EQ(TestUi().Texts().back(), "2 assignments found and emptied");
    EXPECT_EQ(gNV[0].Name, "");
    for (const char* name : {"Level", "Both"}) {
        ASSERT_GE(FindVarIndex(name), 0) << name;
        EXPECT_EQ(gVar[FindVarIndex(name)].SNVTVariable, "") << name;
    }
    EXPECT_EQ(gVar[FindVarIndex("Both")].Backup, "nvoTemp");
}

// A variable and a network variable never share a name; a pair that a list
// brought leaves the network variable's references to it.
TEST(SharedNames, EachPageRefusesTheOtherKindsNameAndAListsPairKeepsItsReferences) {
    Project();
    {
        // The window lives only in this block. The name pair is then written straight to the
        // table, and a new window is opened to read it.
        DefinitionWindow win;
        Show(win, "Level");
        win.w.txtName->setText("nviSw");
        Update(win, {MsgResult::Yes});
        EXPECT_EQ(TestUi().Texts(), Texts{"The Variable-Name nviSw cannot be stored, the generated files would not take it:\r\n"
                                        "noname.nc.old: \"nviSw\" of the variable \"nviSw\" and of the network "
                                        "variable \"nviSw\""});
        EXPECT_EQ(gVar[FindVarIndex("Level")].Name, "Level");
        ShowNV(win, 0);
        win.w.txtSNVTName->setText("Level");
        win.w.cboSNVTIO->setCurrentIndex(-1);   // the direction would put a prefix before it
        // The first entry was made while a direction was still chosen, so the name is entered
        // again now that none is.
        win.w.txtSNVTName->setText("Level");
        UpdateNV(win, {MsgResult::Yes});
        EXPECT_EQ(TestUi().Texts(), Texts{"The SNVT-Name Level cannot be stored, the generated files would not take it:\r\n"
                                        "noname.nc.old: \"Level\" of the variable \"Level\" and of the network "
                                        "variable \"Level\""});
        EXPECT_EQ(gNV[0].Name, "nviSw");
    }
    // The pair brought by a list.
    NewVariable("nviSw", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    // This source means the state member of the network variable nviSw, although a plain variable
    // now has the same name. Every step below has to keep the two apart.
    gVar[FindVarIndex("Level")].SNVTVariable = "nviSw.state";
    gPages->Item(1L)->Add(std::make_shared<cText>());
    auto text = std::dynamic_pointer_cast<cText>(gPages->Item(1L)->Item(1L));
    ASSERT_NE(text, nullptr);
    // A page binding, unlike Level's source, refers to the plain variable.
    text->Variable("nviSw");
    DefinitionWindow win;
    Show(win, "nviSw");
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::Yes};
    win.w.cmdDelete->click();
    // Only the page is named as a user. Level is not mentioned, because its source belongs to the
    // network variable.
    EXPECT_EQ(TestUi().Texts(), Texts{"The Variable nviSw is used by page p1 (1) and cannot be deleted !"});
    // Renamed with every question answered Yes: the page follows, the network
    // variable's user does not.
    win.w.txtName->setText("Switch");
    Update(win, {MsgResult::Yes, MsgResult::Yes, MsgResult::OK, MsgResult::Yes, MsgResult::OK});
    EXPECT_EQ(TestUi().Texts(), (Texts{"Do you really want to update the Variable: Switch ?",
                                       "Do want to change the name in assigned variables ?",
                                       "0 assignments found and renamed", "Do want to change the name in pages ?",
                                       "1 assignments found and renamed"}));
    EXPECT_EQ(gVar[FindVarIndex("Switch")].Name, "Switch");
    // This is why no assigned variable was counted: following the rename would have given
    // "Switch.state", a member of a plain variable, and cut Level off from its network variable.
    EXPECT_EQ(gVar[FindVarIndex("Level")].SNVTVariable, "nviSw.state");
    EXPECT_EQ(text->Variable(), "Switch");
}
