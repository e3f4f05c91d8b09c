// The definition window on the example project as a user drives it: a visit to
// another page keeps the variable shown and what its Update stores, a tree click
// whose Update is refused keeps the edit, the pages judge a new name as the build
// does, every deletion question answers No on Return, and the imports name what
// they drop or make unfit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <set>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/VariableRecords.h"
#include "definitions/VariablesPage.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "editor/ProgramState.h"
#include "editor/ProjectCommands.h"
#include "generator/BatchGeneration.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "store/TypeTables.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

using Window = DefinitionWindow;
using Texts = std::vector<std::string>;

const std::string kExample = std::string(MORVELAN_EXAMPLES) + "/boiler/";

// The tree's key for a variable is its slot counted from 1, so slot 4 has the key "#5". The slot
// is looked up by the name the table holds now, so after a stored rename the new name has to be
// passed.
std::string Key(const std::string& variable) { return "#" + std::to_string(FindVarIndex(variable) + 1); }
// The same scheme for the network variables' tree, with the slot taken from their own table.
std::string NVKey(const std::string& nv) { return "#" + std::to_string(FindNetworkVariable(nv) + 1); }

// A copy of the example in a folder of its own (`edit` changes its files first),
// opened with its own SNVT list; the messages of opening are cleared.
std::string OpenExample(const std::string& folder, const std::function<void(const std::string&)>& edit = nullptr) {
    // The tests compare message texts word for word in English.
    gEnglish = true;
    FillTypeTables(false);
    // Tests that open several copies give each a folder name of its own, so an edit, a save or a
    // build in one does not reach the files of another.
    const std::string dir = TempDir() + "/" + folder + "/";
    fs::create_directories(dir);
    for (const char* name : {"SNVT.lst", "boiler.mvl", "boiler.lst", "boiler.bib"})
        fs::copy_file(kExample + name, dir + name, fs::copy_options::overwrite_existing);
    // The hook runs after the copying and before anything is read, so the project opens with the
    // changed files.
    if (edit) edit(dir);
    // The list is read before the project is opened, so the project meets the types of its own
    // folder and not those a former test left in the global tables.
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    EXPECT_TRUE(OpenProjectFile(dir + "boiler.mvl"));
    // Tests count messages from zero and index them from the front, so nothing said while opening
    // may remain, nor an answer queued earlier.
    TestUi().messages.clear();
    TestUi().answers.clear();
    return dir;
}

// Changes the first occurrence of `from` and writes the file back. If the text is missing, the
// assertion records a failure and leaves this function before the write, but the caller goes on
// with the unchanged file.
void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteFileBytes(file, text);
}

// Builds the project in the folder as the batch build does; the exit status.
int Build(const std::string& dir) {
    // The command line is global, so it is emptied before the build and again after it. The build
    // is given the path of the project file, which is why tests that edit the project save it
    // first.
    gCmdLine.clear();
    const int status = GenerateBatchFiles(dir + "boiler.mvl");
    gCmdLine.clear();
    return status;
}

std::string Shown(const QComboBox* list) { return list->currentText().toStdString(); }
std::string Shown(const QLineEdit* box) { return box->text().toStdString(); }

// Chooses an entry as a user does. In Qt, setCurrentIndex does not send the activated signal, so
// it is sent by hand for the handlers that wait for it. The text must match an entry exactly, in
// upper and lower case too; findText gives -1 otherwise.
void Pick(QComboBox* list, const std::string& text) {
    const int i = list->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    list->setCurrentIndex(i);
    emit list->activated(i);
}

std::string CurrentKey(const KeyedTree* tree) { return KeyedTree::KeyOf(tree->currentItem()); }

// True if some message recorded since the last clearing contains the text, whichever message it
// was.
bool Said(const std::string& part) {
    const Texts texts = TestUi().Texts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    for (const PagePtr& p : *gPages) names.push_back(p->Name());
    return names;
}

bool HasPage(const std::string& name) {
    const std::vector<std::string> names = PageNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---------------------------------------------------------------------------
// A visit to another page

TEST(DefinitionPagesJudge, AVisitToAnotherPageKeepsTheVariableShownAndItsTexts) {
    // Four pages times four variables make 16 rounds, in the folders v0 to v15. Each opens a fresh
    // copy, so an Update stored in one round cannot help or spoil the next.
    int folder = 0;
    for (const int page : {0, 1, 3, 4})
        for (const char* variable : {"OutsideTemp", "FlowTemp", "HeatRequest", "FlowSetpoint"}) {
            const std::string what = std::string(variable) + " via page " + std::to_string(page);
            OpenExample("v" + std::to_string(folder++));
            const int slot = FindVarIndex(variable);
            // FlowSetpoint takes both: the outside temperature and a destination of its own.
            if (std::string(variable) == "FlowSetpoint") {
                gVar[slot].SNVTVariable = "nviOutsideTemp";
                gVar[slot].Backup = "nvoFlowTemp";
                // FlowTemp gives up its destination, so nvoFlowTemp is not claimed by it and
                // FlowSetpoint at once. The tables are changed before the window is built, so its
                // pages start from these values.
                gVar[FindVarIndex("FlowTemp")].Backup.clear();
            }
            // A copy and not a reference, because the Update below writes into the same slot.
            const tVariable before = gVar[slot];
            Window win;
            frmVarDef& w = win.w;
            win.Page(2);
            win.Click(w.treeVars, Key(variable));
            win.Page(page);
            win.Page(2);
            EXPECT_EQ(Shown(w.txtName), before.Name) << what;
            EXPECT_EQ(Shown(w.cboSNVT), before.SNVTVariable) << what;
            EXPECT_EQ(Shown(w.cboBackup), before.Backup) << what;
            EXPECT_EQ(w.cboType->currentIndex(), TypeListIndexOf(before.Typ)) << what;
            EXPECT_TRUE(w.txtComment->isEnabled()) << what;
            // The lists are those of the variable again.
            if (!before.SNVTVariable.empty()) { EXPECT_GE(w.cboSNVT->findText(QString::fromStdString(before.SNVTVariable)), 0) << what; }
            // findText gives -1 for a text the list does not hold, which the shown text alone
            // would not reveal.
            if (!before.Backup.empty()) { EXPECT_GE(w.cboBackup->findText(QString::fromStdString(before.Backup)), 0) << what; }
            w.txtComment->setText("edited");
            TestUi().answers = {MsgResult::Yes};
            // The handler is called directly because its return value tells a stored Update from a
            // refused one, which a click on the button cannot.
            EXPECT_EQ(w.cmdUpdate_Click(), UpdateEnd::Stored) << what << ": " << (TestUi().messages.empty() ? "" : TestUi().messages.back().text);
            const tVariable& after = gVar[slot];
            EXPECT_EQ(after.Comment, "edited") << what;
            // The comment was the one thing edited, so the bindings and the type have to come out
            // as they went in. A page that lost them on the visit would store empty texts here.
            EXPECT_EQ(after.SNVTVariable, before.SNVTVariable) << what;
            EXPECT_EQ(after.Backup, before.Backup) << what;
            EXPECT_EQ(after.Typ, before.Typ) << what;
        }
}

// Builds two copies of the example, one untouched and one whose variable got a new comment after a
// visit to another page. The generated files must agree byte for byte, so a binding lost on the
// visit would show as a difference in the output.
TEST(DefinitionPagesJudge, AfterTheVisitTheBuildWritesTheSameHandlers) {
    const std::string original = OpenExample("original");
    ASSERT_EQ(Build(original), 0);
    const std::string dir = OpenExample("edited");
    {
        // The window lives in a block of its own and is closed before the project is saved and
        // built.
        Window win;
        frmVarDef& w = win.w;
        win.Page(2);
        win.Click(w.treeVars, Key("OutsideTemp"));
        win.Page(0);
        win.Page(2);
        w.txtComment->setText("edited");
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdate->click();
    }
    // Checked before the build, so that a lost binding is reported as such and not as two long
    // files that differ.
    ASSERT_EQ(gVar[FindVarIndex("OutsideTemp")].SNVTVariable, "nviOutsideTemp");
    ASSERT_TRUE(ProjectSave());
    ASSERT_EQ(Build(dir), 0);
    EXPECT_EQ(ReadFileBytes(dir + "boiler.nc"), ReadFileBytes(original + "boiler.nc"));
}

TEST(DefinitionPagesJudge, ARenameAnsweredOnTheNetworkVariablesPageStandsInTheNextUpdate) {
    OpenExample("rename");
    Window win;
    frmVarDef& w = win.w;
    win.Page(2);
    win.Click(w.treeVars, Key("OutsideTemp"));
    win.Page(0);
    win.Click(w.treeSNVT, NVKey("nviOutsideTemp"));
    w.txtSNVTName->setText("nviOutside");
    TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::OK};
    ASSERT_EQ(w.cmdSNVTupdate_Click(), UpdateEnd::Stored);
    // The rename has reached the variable's record while its page was not in front. The page must
    // then take up the new name, since an Update with the old text would bind the variable to a
    // name that is gone.
    ASSERT_EQ(gVar[FindVarIndex("OutsideTemp")].SNVTVariable, "nviOutside");
    win.Page(2);
    EXPECT_EQ(Shown(w.cboSNVT), "nviOutside");
    w.txtComment->setText("edited");
    TestUi().answers = {MsgResult::Yes};
    EXPECT_EQ(w.cmdUpdate_Click(), UpdateEnd::Stored);
    EXPECT_EQ(gVar[FindVarIndex("OutsideTemp")].SNVTVariable, "nviOutside");
}

TEST(DefinitionPagesJudge, AnUpdateStoresTheTablesTextWhereThePageShowsWhatWasShown) {
    // The network variable deleted meanwhile (its variables kept, their texts
    // emptied): the page's stale text is not stored back.
    OpenExample("deleted");
    Window win;
    frmVarDef& w = win.w;
    win.Page(2);
    win.Click(w.treeVars, Key("OutsideTemp"));
    // The tables are changed behind the window's back, with no handler of the page involved, so
    // the source box goes on showing "nviOutsideTemp" when the Update runs.
    DeleteNV(static_cast<int16_t>(FindNetworkVariable("nviOutsideTemp")));
    gVar[FindVarIndex("OutsideTemp")].SNVTVariable.clear();
    w.txtComment->setText("edited");
    TestUi().answers = {MsgResult::Yes};
    EXPECT_EQ(w.cmdUpdate_Click(), UpdateEnd::Stored) << TestUi().Texts().back();
    // The source box was not touched by the user, so the table's empty text wins over what the
    // page still shows. The comment was typed, so it is stored.
    EXPECT_EQ(gVar[FindVarIndex("OutsideTemp")].SNVTVariable, "");
    EXPECT_EQ(gVar[FindVarIndex("OutsideTemp")].Comment, "edited");
}

// ---------------------------------------------------------------------------
// A tree click whose Update is refused

TEST(DefinitionPagesJudge, ARefusedUpdateStopsTheTreeClickAndKeepsTheEdit) {
    // One row is one kind of edit. `edit` makes a change that Update refuses, `mend` turns it into
    // one that it accepts, `typed` reads back the refused text, and `stored` looks in the tables
    // for the mended one. `edited` and `clicked` are names, turned into tree keys when the row is
    // run.
    struct Case {
        const char* what;
        int page;
        std::function<KeyedTree*(frmVarDef&)> tree;
        std::string edited, clicked;
        std::function<void(frmVarDef&)> edit, mend;
        std::function<std::string(frmVarDef&)> typed;   // a text of the edit, as the page shows it
        std::string expectTyped;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {"source", 2, [](frmVarDef& w) { return w.treeVars; }, "OutsideTemp", "FlowTemp",
         [](frmVarDef& w) { w.cboSNVT->setEditText("nvoFlowTemp"); },
         [](frmVarDef& w) {
             // This puts back the source the variable already had, which would leave no trace in
             // the table. The comment is changed as well, so that `stored` can tell an Update that
             // ran from one that did not.
             w.cboSNVT->setEditText("nviOutsideTemp");
             w.txtComment->setText("mended");
         },
         [](frmVarDef& w) { return Shown(w.cboSNVT); }, "nvoFlowTemp",
         [] { return gVar[FindVarIndex("OutsideTemp")].Comment == "mended"; }},
        {"network variable name", 0, [](frmVarDef& w) { return w.treeSNVT; }, "nviOutsideTemp", "nvoFlowTemp",
         [](frmVarDef& w) { w.txtSNVTName->setText("FlowSetpoint"); },
         [](frmVarDef& w) { w.txtSNVTName->setText("nviOutside"); }, [](frmVarDef& w) { return Shown(w.txtSNVTName); },
         "FlowSetpoint", [] { return FindNetworkVariable("nviOutside") >= 0; }},
        {"network variable type", 0, [](frmVarDef& w) { return w.treeSNVT; }, "nviHeatRequest", "nvoFlowTemp",
         [](frmVarDef& w) { Pick(w.cboSNVTType, "SNVT_temp_p"); },
         [](frmVarDef& w) {
             // The former type is picked again, so here too the comment is what proves the
             // storing.
             Pick(w.cboSNVTType, "SNVT_switch");
             w.txtSNVTComment->setText("mended");
         },
         [](frmVarDef& w) { return Shown(w.txtSNVTName) + "/" + Shown(w.cboSNVTType); }, "nviHeatRequest/SNVT_temp_p",
         [] { return gNV[FindNetworkVariable("nviHeatRequest")].Cmt == "mended"; }},
        {"enumeration name", 1, [](frmVarDef& w) { return w.treeEnum; }, "BurnerState", "__Weekday",
         [](frmVarDef& w) { w.txtEnumName->setText("FlowSetpoint"); },
         [](frmVarDef& w) { w.txtEnumName->setText("BurnerMode"); }, [](frmVarDef& w) { return Shown(w.txtEnumName); },
         "FlowSetpoint", [] { return FindEnumByName("BurnerMode") >= 0; }},
        {"operation result", 4, [](frmVarDef& w) { return w.treeLogic; }, "#BurnerDemand", "#FlowTooCold",
         [](frmVarDef& w) { w.cboLogicResult->setEditText(""); },
         [](frmVarDef& w) {
             // The refused edit of this row is an emptied result, so the expected text is "". In
             // the run answered No the clicked operation must therefore show a result that is not
             // empty.
             w.cboLogicResult->setEditText("BurnerOn");
             w.txtLogic->setText("Demand");
         },
         [](frmVarDef& w) { return Shown(w.cboLogicResult); }, "",
         [] {
             return std::any_of(gLogic.begin(), gLogic.end(), [](const tLogic& l) { return l.Name == "Demand"; });
         }},
    };
    int folder = 0;
    for (const Case& c : cases) {
        // The first run answers Yes to a refused edit, checks that the click was stopped, then
        // mends the edit and clicks again. The second run mends the edit at once and answers No,
        // so the click goes through and the edit is dropped. Five rows make ten openings, t0 to
        // t9.
        for (const bool answerNo : {false, true}) {
            const std::string what = std::string(c.what) + (answerNo ? " (No)" : "");
            OpenExample("t" + std::to_string(folder++));
            Window win;
            frmVarDef& w = win.w;
            KeyedTree* tree = c.tree(w);
            // The trees of pages 0 and 2 are keyed by slot, so the name is looked up. On the other
            // pages the row's text is the key itself: the enumeration's name, or the operation's
            // name with its "#".
            const auto key = [&](const std::string& name) {
                if (c.page == 2) return Key(name);
                if (c.page == 0) return NVKey(name);
                return name;
            };
            win.Page(c.page);
            win.Click(tree, key(c.edited));
            c.edit(w);
            // Without the edit mode a tree click has nothing to ask about, and the checks below
            // would say nothing about a refusal.
            ASSERT_TRUE(w.m_Changed) << what;
            if (answerNo) {
                // A mended edit asked about and answered No: the click goes on.
                c.mend(w);
                TestUi().answers = {MsgResult::No};
                win.Click(tree, key(c.clicked));
                EXPECT_NE(c.typed(w), c.expectTyped) << what;   // the clicked entry is shown
                EXPECT_FALSE(w.m_Changed) << what;
                // The mended edit is one Update would take, so it is the answer No alone that
                // keeps it out of the tables.
                EXPECT_FALSE(c.stored()) << what;
                continue;
            }
            // Yes asks for the edit to be stored, and the Update that follows refuses it with a
            // message.
            TestUi().answers = {MsgResult::Yes};
            win.Click(tree, key(c.clicked));
            ASSERT_FALSE(TestUi().messages.empty()) << what;
            EXPECT_EQ(c.typed(w), c.expectTyped) << what << ": " << TestUi().messages.back().text;
            EXPECT_TRUE(w.m_Changed) << what;
            // The tree has to go back to the entry being edited. If the clicked one stayed
            // current, the page would show one record and the tree would mark another.
            EXPECT_EQ(CurrentKey(tree), key(c.edited)) << what;
            c.mend(w);
            // The number of questions differs from row to row, a rename being able to ask more
            // than a changed comment. Four answers are queued for the longest case, and the next
            // OpenExample clears what is left.
            TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
            win.Click(tree, key(c.clicked));
            EXPECT_TRUE(c.stored()) << what << ": " << TestUi().messages.back().text;
        }
    }
}

TEST(DefinitionPagesJudge, ARefusedNewRecordStaysOnItsPage) {
    OpenExample("new");
    Window win;
    frmVarDef& w = win.w;
    win.Page(2);
    win.Click(w.treeVars, Key("OutsideTemp"));
    w.cmdAdd->click();
    // The slot is noted now because the record is renamed later, and a search by name would then
    // need to know which name was stored.
    const int slot = w.m_VarIndex;
    const std::string made = gVar[slot].Name;
    // The name of a network variable type, which Update refuses for a variable.
    w.txtName->setText("SNVT_temp_p");
    TestUi().answers = {MsgResult::Yes};
    win.Click(w.treeVars, Key("FlowTemp"));
    EXPECT_EQ(Shown(w.txtName), "SNVT_temp_p");
    EXPECT_EQ(gVar[slot].Name, made);   // the record made by New is kept
    EXPECT_TRUE(w.m_Changed);
    // So does a page switch, which stays on the page.
    win.Page(0);
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_EQ(gVar[slot].Name, made);
    EXPECT_EQ(Shown(w.txtName), "SNVT_temp_p");
    w.txtName->setText("Spare");
    TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
    win.Click(w.treeVars, Key("FlowTemp"));
    // The accepted name lands in the slot New had made, so the refusals in between neither removed
    // that record nor led to a second one.
    EXPECT_EQ(FindVarIndex("Spare"), slot);
}

// ---------------------------------------------------------------------------
// Names judged as the build judges them

// Every type name of the project's list and of the program's own.
std::set<std::string> EveryTypeName(const std::string& dir) {
    // A set, so that a type found in both lists is tried once.
    std::set<std::string> names;
    for (const std::string& n : SNVTTypeNames(dir + "SNVT.lst")) names.insert(n);
    for (const std::string& n : ProgramSNVTTypeNames()) names.insert(n);
    return names;
}

// Tries every type name, the common names and the page's own ones as the new name of one
// definition per page. Each must be refused by a single message that contains the name, with the
// old definition still in its table. The refused text is then cancelled before the next name is
// tried.
TEST(DefinitionPagesJudge, EachPageRefusesTheNamesTheBuildRefuses) {
    const std::string dir = OpenExample("names");
    const std::set<std::string> types = EveryTypeName(dir);
    // With empty lists the loop would pass without having tried a type name.
    ASSERT_GT(types.size(), 3u);
    // A keyword of C, a name that begins with a digit, and a variable, a network variable and an
    // enumeration that the example already has.
    const std::vector<std::string> common = {"while", "1abc", "FlowSetpoint", "nvoFlowTemp", "BurnerState"};
    struct Page {
        int page;
        std::string entry;   // the definition renamed
        std::vector<std::string> more;
    };
    // Names with "<...>" have the form of an array element, such as "FlowHistory<2>". They are
    // refused in odd spellings too, with a leading zero or a blank before the number.
    const std::vector<Page> pages = {
        {2, "TooCold", {"FlowHistory<100>", "FlowHistory<01>", "Nothing<1>", "FlowHistory< 1>", "state"}},
        {0, "nviOutsideTemp", {"FlowHistory<2>", "nviOut<1>", "nviHeatRequest"}},
        {1, "BurnerState", {"FlowHistory<2>", "X<1>", "Burner", "state"}},
    };
    for (const Page& p : pages) {
        Window win;
        frmVarDef& w = win.w;
        win.Page(p.page);
        std::vector<std::string> names(types.begin(), types.end());
        names.insert(names.end(), common.begin(), common.end());
        names.insert(names.end(), p.more.begin(), p.more.end());
        for (const std::string& name : names) {
            // "BurnerState" is a common name and also the entry renamed on page 1. Keeping a name
            // is no rename, so it is left out there.
            if (name == p.entry) continue;
            const std::string what = p.entry + " -> " + name;
            TestUi().messages.clear();
            // These answers should stay unused. They are queued so that a question asked too early
            // is answered and then counted as a second message below.
            TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
            // Starts as Stored, so that a page number without a case of its own fails the check
            // for Refused.
            UpdateEnd end = UpdateEnd::Stored;
            switch (p.page) {
                case 2:
                    win.Click(w.treeVars, Key(p.entry));
                    w.txtName->setText(QString::fromStdString(name));
                    end = w.cmdUpdate_Click();
                    EXPECT_EQ(FindVarIndex(name), IsElementAlias(name) ? -1 : FindVarIndex(name)) << what;
                    EXPECT_GE(FindVarIndex(p.entry), 0) << what;
                    // A refusal leaves the page in edit mode. Without the cancel the next click in
                    // the tree would first ask about the refused text, and that question would
                    // upset the count of messages.
                    w.cmdCancel_Click();
                    break;
                case 0:
                    win.Click(w.treeSNVT, NVKey(p.entry));
                    w.txtSNVTName->setText(QString::fromStdString(name));
                    end = w.cmdSNVTupdate_Click();
                    EXPECT_GE(FindNetworkVariable(p.entry), 0) << what;
                    w.cmdSNVTDiscard_Click();
                    break;
                case 1:
                    win.Click(w.treeEnum, p.entry);
                    w.txtEnumName->setText(QString::fromStdString(name));
                    end = w.cmdUpdateEnum_Click();
                    EXPECT_GE(FindEnumByName(p.entry), 0) << what;
                    w.cmdCancelEnum_Click();
                    break;
            }
            EXPECT_EQ(end, UpdateEnd::Refused) << what;
            // An assertion and not a mere expectation, because the next check reads the first
            // message.
            ASSERT_FALSE(TestUi().messages.empty()) << what;
            // Named: the new name, and no question was asked before the refusal.
            EXPECT_NE(TestUi().messages[0].text.find(name), std::string::npos) << what << ": " << TestUi().messages[0].text;
            EXPECT_EQ(TestUi().messages.size(), 1u) << what;
        }
    }
}

TEST(DefinitionPagesJudge, TheReasonIsTheBuildsOwn) {
    OpenExample("reason");
    Window win;
    frmVarDef& w = win.w;
    win.Page(1);
    win.Click(w.treeEnum, "BurnerState");
    w.txtEnumName->setText("SNVT_temp_p");
    EXPECT_EQ(w.cmdUpdateEnum_Click(), UpdateEnd::Refused);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Input error");
    // The name stands twice because the enumeration is judged as if it already bore the new name:
    // the message speaks of "SNVT_temp_p" and not of "BurnerState". What the name is said to be is
    // left open after "is a ".
    EXPECT_NE(TestUi().messages[0].text.find("\"SNVT_temp_p\" of the enumeration \"SNVT_temp_p\" is a "),
              std::string::npos)
        << TestUi().messages[0].text;
    // Cleared so that the second refusal is again the first message in the list.
    TestUi().messages.clear();
    w.txtEnumName->setText("nvoFlowTemp");
    EXPECT_EQ(w.cmdUpdateEnum_Click(), UpdateEnd::Refused);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    // Here the message has to name the kind of definition that already holds the name, not just
    // the name itself.
    EXPECT_NE(TestUi().messages[0].text.find("the network variable \"nvoFlowTemp\""), std::string::npos)
        << TestUi().messages[0].text;
}

TEST(DefinitionPagesJudge, NamesTheBuildTakesAreStoredAndTheProjectBuilds) {
    const std::string dir = OpenExample("taken");
    {
        Window win;
        frmVarDef& w = win.w;
        win.Page(2);
        win.Click(w.treeVars, Key("TooCold"));
        w.txtName->setText("TooColdNow");
        // Renaming this variable takes further answers after the first Yes, while the enumeration
        // below needs a single one.
        TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::OK, MsgResult::Yes, MsgResult::OK};
        EXPECT_EQ(w.cmdUpdate_Click(), UpdateEnd::Stored) << TestUi().Texts().front();
        win.Page(0);
        win.Click(w.treeSNVT, NVKey("nviOutsideTemp"));
        w.txtSNVTName->setText("nviOutside");
        TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::OK};
        EXPECT_EQ(w.cmdSNVTupdate_Click(), UpdateEnd::Stored);
        win.Page(1);
        win.Click(w.treeEnum, "BurnerState");
        w.txtEnumName->setText("BurnerMode");
        TestUi().answers = {MsgResult::Yes};
        EXPECT_EQ(w.cmdUpdateEnum_Click(), UpdateEnd::Stored);
        // An Update that leaves a name as it is judges nothing of it.
        win.Click(w.treeEnum, "BurnerMode");
        w.txtEnumComment->setText("edited");
        TestUi().answers = {MsgResult::Yes};
        EXPECT_EQ(w.cmdUpdateEnum_Click(), UpdateEnd::Stored);
    }
    // Read from the tables after the window is closed, so the names do not depend on what a page
    // shows.
    EXPECT_GE(FindVarIndex("TooColdNow"), 0);
    EXPECT_GE(FindNetworkVariable("nviOutside"), 0);
    EXPECT_GE(FindEnumByName("BurnerMode"), 0);
    ASSERT_TRUE(ProjectSave());
    // Cleared so that a failed build prints its own first message and not an answered question
    // from the renames.
    TestUi().messages.clear();
    EXPECT_EQ(Build(dir), 0) << (TestUi().messages.empty() ? "" : TestUi().messages.front().text);
}

// ---------------------------------------------------------------------------
// Deletion questions

TEST(DefinitionPagesJudge, ReturnOnEveryDeletionQuestionAnswersNo) {
    OpenExample("delete");
    // The example's own enumeration and variables are in use, so records that nothing refers to
    // are added. They are made before the window is built, so its trees list them.
    NewVariable("Spare", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    const int16_t spareEnum = NewEnum("SpareState");
    ASSERT_GE(spareEnum, 0);
    Window win;
    frmVarDef& w = win.w;
    const auto lastQuestion = [] { return TestUi().messages.back(); };
    // Return answers the default button: No.
    const auto returnKey = [](const RecordedMessage& m) {
        // Holds for questions with the buttons Yes and No in that order, where the second button
        // is No. Another default counts as Yes and fails the test.
        return m.defaultButton == MsgDefault::Second ? MsgResult::No : MsgResult::Yes;
    };

    win.Page(0);
    win.Click(w.treeSNVT, NVKey("nviOutsideTemp"));
    TestUi().messages.clear();
    // The queued answer keeps the record in place. Which button Return would press is judged apart
    // from it, by the default button recorded with the message.
    TestUi().answers = {MsgResult::No};
    w.cmdSNVTDelete->click();
    EXPECT_EQ(returnKey(TestUi().messages.at(0)), MsgResult::No);
    EXPECT_EQ(TestUi().messages.at(0).escape, MsgEscape::Answers);
    EXPECT_GE(FindNetworkVariable("nviOutsideTemp"), 0);

    win.Page(2);
    win.Click(w.treeVars, Key("Spare"));
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::No};
    w.cmdDelete->click();
    EXPECT_EQ(returnKey(lastQuestion()), MsgResult::No);
    EXPECT_GE(FindVarIndex("Spare"), 0);

    win.Page(1);
    win.Click(w.treeEnum, "SpareState");
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::No};
    w.cmdDelEnum->click();
    EXPECT_EQ(returnKey(lastQuestion()), MsgResult::No);
    EXPECT_GE(FindEnumByName("SpareState"), 0);

    win.Page(3);
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::No};
    w.cmdTimerDelete_Click();
    ASSERT_FALSE(TestUi().messages.empty());
    // The last message may be a question or a plain notice, and just a question with Yes and No
    // has a default to judge. The scheduler has to remain in both cases.
    if (TestUi().messages.back().buttons == MsgButtons::YesNo) { EXPECT_EQ(returnKey(lastQuestion()), MsgResult::No); }
    EXPECT_EQ(gScheduler[0].Name, "Scheduler1");

    // Yes to the network variable, Return on its variables: they stay, emptied.
    win.Page(0);
    win.Click(w.treeSNVT, NVKey("nviOutsideTemp"));
    TestUi().messages.clear();
    // Yes deletes the network variable, No keeps the variables bound to it, and OK closes the
    // notice that counts the emptied assignments.
    TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::OK};
    w.cmdSNVTDelete->click();
    // The checks below read the second and third message by index.
    ASSERT_GE(TestUi().messages.size(), 3u);
    EXPECT_EQ(TestUi().messages[1].text, "Do want to delete the assigned variables ?");
    EXPECT_EQ(returnKey(TestUi().messages[1]), MsgResult::No);
    EXPECT_EQ(TestUi().messages[2].text, "1 assignments found and emptied");
    EXPECT_LT(FindNetworkVariable("nviOutsideTemp"), 0);
    ASSERT_GE(FindVarIndex("OutsideTemp"), 0);
    // Keeping the variable does not keep its binding: the source is emptied, as it would name a
    // network variable that is gone.
    EXPECT_EQ(gVar[FindVarIndex("OutsideTemp")].SNVTVariable, "");
}

// ---------------------------------------------------------------------------
// Imports

TEST(DefinitionPagesJudge, AnSNVTListThatMakesBoundTextsUnfitIsNamedOnce) {
    const std::string dir = OpenExample("snvt");
    // SNVT_temp_p a structure: "nviOutsideTemp" alone no longer fits a number.
    const std::string list = dir + "struct.lst";
    // The change is made in a second file, so that SNVT.lst stays as it was for the imports
    // further down.
    fs::copy_file(dir + "SNVT.lst", list);
    // The file is compared as bytes, so the search text carries the line ends "\r\n". The first
    // entry with these two lines is the one changed.
    Replace(list, "Flds: 1\r\nType: signed long\r\n", "Flds: 2\r\nType: struct of 2 fields\r\n  value is signed long\r\n");
    // The queued file stands for the user's choice in the file dialog and is set anew before each
    // import.
    TestUi().files = {list};
    EXPECT_TRUE(ImportSNVTList());
    // Two variables no longer fit, yet there is one message, and the next two checks find both
    // names in it.
    EXPECT_EQ(TestUi().messages.size(), 1u) << ::testing::PrintToString(TestUi().Texts());
    EXPECT_TRUE(Said("OutsideTemp"));
    EXPECT_TRUE(Said("FlowTemp"));

    // The example's own list again, and once more: the first names nothing new, nor does the second.
    TestUi().messages.clear();
    TestUi().files = {dir + "SNVT.lst"};
    EXPECT_TRUE(ImportSNVTList());
    TestUi().messages.clear();
    TestUi().files = {dir + "SNVT.lst"};
    EXPECT_TRUE(ImportSNVTList());
    // Importing the list that is already in force changes no type, so there is nothing to name.
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().Texts().front();
}

// Scheduler1 of another folder of the example imported into the open example.
std::string ImportExample(const std::string& folder, const std::function<void(const std::string&)>& edit) {
    // The second copy is not opened. It serves as the source of the import while the project
    // opened before stays the current one.
    const std::string other = TempDir() + "/" + folder + "/";
    fs::create_directories(other);
    for (const char* name : {"SNVT.lst", "boiler.mvl", "boiler.lst", "boiler.bib"})
        fs::copy_file(kExample + name, other + name, fs::copy_options::overwrite_existing);
    if (edit) edit(other);
    // Marks the open project as saved, so the import starts from a project without pending
    // changes.
    gSaved = true;
    TestUi().messages.clear();
    TestUi().answers.clear();
    TestUi().files = {other + "boiler.mvl"};
    ImportProject();
    return other;
}

// The pointer leads into the recorded messages, so it must not be used once they are cleared or
// another is added. It is null when no message speaks of something left out, which callers assert
// first.
const RecordedMessage* DroppedNotice() {
    for (const RecordedMessage& m : TestUi().messages)
        if (m.text.find("were left out") != std::string::npos) return &m;
    return nullptr;
}

TEST(DefinitionPagesJudge, AnImportedSchedulerOfANumberHeldIsNamedWithItsPages) {
    const std::string dir = OpenExample("into");
    // Counted before the import, because the check below is on the number of pages added.
    const size_t pagesBefore = PageNames().size();
    ImportExample("from", nullptr);
    const RecordedMessage* notice = DroppedNotice();
    ASSERT_NE(notice, nullptr) << ::testing::PrintToString(TestUi().Texts());
    EXPECT_NE(notice->text.find("Scheduler1, switching NightMode"), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find("__Scheduler1"), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find("__SchedulerHolidays"), std::string::npos) << notice->text;
    // The two scheduler pages must not slip in under the "_I" that an imported page gets when its
    // name is taken.
    EXPECT_FALSE(HasPage("__Scheduler1_I"));
    EXPECT_FALSE(HasPage("__SchedulerHolidays_I"));
    EXPECT_TRUE(HasPage("Overview_I"));
    // Three pages come in, "Overview_I" among them, while the two scheduler pages stay out.
    EXPECT_EQ(PageNames().size(), pagesBefore + 3);
    EXPECT_EQ(gSchedulerCount, 1);
    ASSERT_TRUE(ProjectSave());
    TestUi().messages.clear();
    // The merged project still has to build, so nothing brought in may refer to a definition that
    // was left out.
    EXPECT_EQ(Build(dir), 0) << (TestUi().messages.empty() ? "" : TestUi().messages.front().text);
}

TEST(DefinitionPagesJudge, ALinkToAPageLeftOutLeadsToTheProjectsPage) {
    OpenExample("linkinto");
    ImportExample("linkfrom", [](const std::string& d) {
        // The text on the page led to "Settings" and now leads to "__Scheduler1", a page this
        // import leaves out.
        Replace(d + "boiler.mvl", "\"Text\",8,112,72,120,\"Settings\",\"Settings\"",
                "\"Text\",8,112,72,120,\"Settings\",\"__Scheduler1\"");
    });
    bool linked = false;
    for (const PagePtr& p : *gPages)
        if (p->Name() == "Overview_I")
            for (const PageObjectPtr& o : *p)
                if (auto t = std::dynamic_pointer_cast<cText>(o); t && t->Adresse() == "__Scheduler1") linked = true;
    // The link must keep the plain name "__Scheduler1". With "_I" added it would lead to a page
    // that does not exist, as the import brings in no such copy.
    EXPECT_TRUE(linked);
    EXPECT_TRUE(HasPage("__Scheduler1"));
}

TEST(DefinitionPagesJudge, ASchedulerOfANewNumberComesInWithItsPage) {
    OpenExample("twointo");
    ImportExample("twofrom", [](const std::string& d) {
        // Adds a second scheduler record directly behind the first one.
        Replace(d + "boiler.lst", "\"Scheduler1\",\"NightMode\",\"\",\"\",\"\"\r\n",
                "\"Scheduler1\",\"NightMode\",\"\",\"\",\"\"\r\n\"Scheduler2\",\"TooCold\",\"\",\"\",\"\"\r\n");
        std::string mvl = ReadFileBytes(d + "boiler.mvl");
        const size_t from = mvl.find("\"#Page\",5,\"__Scheduler1\"");
        ASSERT_NE(from, std::string::npos);
        // Finds the end of the page's text. The search starts one character on, since it would
        // otherwise find the page's own header again. If no page follows, the text ends where the
        // next section begins.
        size_t to = mvl.find("\"#Page\"", from + 1);
        if (to == std::string::npos) to = mvl.find("\"Project", from);
        ASSERT_NE(to, std::string::npos);
        std::string page = mvl.substr(from, to - from);
        // The copy differs from its model in the header alone, where page 5 "__Scheduler1" becomes
        // page 6 "__Scheduler2". It is then inserted right behind the original.
        page.replace(0, std::string("\"#Page\",5,\"__Scheduler1\"").size(), "\"#Page\",6,\"__Scheduler2\"");
        mvl.insert(to, page);
        WriteFileBytes(d + "boiler.mvl", mvl);
    });
    const RecordedMessage* notice = DroppedNotice();
    // A notice still appears, because Scheduler1 of the imported project meets a number that is
    // held. It must not mention Scheduler2, which was taken.
    ASSERT_NE(notice, nullptr) << ::testing::PrintToString(TestUi().Texts());
    EXPECT_EQ(notice->text.find("Scheduler2"), std::string::npos) << notice->text;
    // The number in the name is the slot counted from 1, so Scheduler2 belongs in slot 1, next to
    // Scheduler1 in slot 0.
    EXPECT_EQ(gScheduler[1].Name, "Scheduler2");
    // The open project has no page of this name, so it comes in without "_I".
    EXPECT_TRUE(HasPage("__Scheduler2"));
    EXPECT_FALSE(HasPage("__Scheduler1_I"));
    EXPECT_FALSE(HasPage("__SchedulerHolidays_I"));
}

}  // namespace
