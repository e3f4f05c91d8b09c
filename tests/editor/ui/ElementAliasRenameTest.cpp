// Renaming an array on the Variables page takes its element aliases with it
// ("Modes<2>" becomes "Levels<2>"), whatever the answers to the rename's
// questions, and the aliases' uses follow as the array's own do: operations and
// scheduler targets always, sources and destinations on the first question, the
// pages and their earlier states on the second. Saved after another variable
// was deleted (the arrays move), every alias keeps the element it had, in the
// list and in the generated files.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>

#include "editor/PagesTestSupport.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/VariableRecords.h"
#include "definitions/VariablesPage.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "editor/NameClashCases.h"
#include "editor/PlantProjectSupport.h"
#include "editor/ProgramState.h"
#include "editor/ProjectCommands.h"
#include "editor/UndoRedo.h"
#include "editor/UndoRing.h"
#include "generator/BatchGeneration.h"
#include "model/VariableFields.h"
#include "model/cText.h"
#include "store/ElementAliases.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

using Window = DefinitionWindow;

const std::string kExample = std::string(MORVELAN_EXAMPLES) + "/boiler";
const char* const kGenerated[] = {"boiler.lst", "iVars.h", "boiler.nc", "boiler.nc.old", "init.bin"};

std::string Key(const std::string& variable) { return "#" + std::to_string(FindVarIndex(variable) + 1); }

bool Open(const std::string& dir) {
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    return OpenProjectFile(dir + "boiler.mvl");
}

// The example with "Spare" (a byte the arrays follow in memory), the array Modes
// of four bytes with its element aliases Modes<2> and Modes<1>, changed by
// `list` (the list's text) and `pages` (once the project is open), saved and
// read again as the stored project it now is. Reading it says nothing, or, when
// `named` is given, each Open says only one message holding each of its parts (a
// use no list offers, which Open names).
std::string StoredExample(const std::function<void(std::string&)>& list, const std::function<void()>& pages,
                          const std::vector<std::string>& named = {}) {
    gEnglish = true;
    FillTypeTables(false);
    const std::string dir = TempDir() + "/";
    for (const char* name : {"SNVT.lst", "boiler.mvl", "boiler.lst", "boiler.bib"})
        fs::copy_file(kExample + "/" + name, dir + name);
    std::string text = ReadFileBytes(dir + "boiler.lst");
    const size_t at = text.find('\n', text.find("\"FlowHistory\",")) + 1;
    text.insert(at, clash::Record("Spare", 0, 1, 1) + "\r\n" + clash::Record("Modes", 0, 4, 4) + "\r\n" +
                        clash::Record("Modes<2>", 0, 1, 1) + "\r\n" + clash::Record("Modes<1>", 0, 1, 1) + "\r\n");
    list(text);
    WriteFileBytes(dir + "boiler.lst", text);
    EXPECT_TRUE(Open(dir));
    pages();
    EXPECT_TRUE(ProjectSave());
    EXPECT_TRUE(Open(dir));
    if (named.empty()) {
        EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages.front().text;
    } else {
        EXPECT_EQ(TestUi().messages.size(), 2u);   // each Open
        for (const RecordedMessage& m : TestUi().messages)
            for (const std::string& part : named) {
                EXPECT_NE(m.text.find(part), std::string::npos) << m.text;
            }
    }
    return dir;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t found = text.find(from);
    ASSERT_NE(found, std::string::npos) << from;
    text.replace(found, from.size(), to);
}

// The variable the field FieldShowing placed shows.
std::string FieldVariable() {
    for (const PageObjectPtr& o : *gPages->Item(1L))
        if (auto t = std::dynamic_pointer_cast<cText>(o); t && t->Variable().find("<2>") != std::string::npos)
            return t->Variable();
    return "(no field)";
}

std::shared_ptr<cText> FieldShowing(const std::string& variable) {
    auto field = AddField(gPages->Item(1L), 8, 100, "", 0, "");
    field->Opt(1);
    field->Variable(variable);
    return field;
}

// The text a reference holds once the names the rename reaches follow it.
std::string Followed(const std::string& field) {
    for (const char* old : {"Modes", "Modes<1>", "Modes<2>"})
        if (ReferenceBelongsTo(field, old)) return "Levels" + field.substr(5);
    return field;
}

// What the rename of Modes to Levels answered (assigned, pages) must leave, made
// straight in the tables: the names, the operations and schedulers, and by the
// answers the sources and destinations and the page fields.
void RenameByHand(bool assigned, bool pages) {
    for (tVariable& v : gVar) {
        if (v.Name.empty()) continue;
        if (v.Name == "Modes" || IsElementAlias(v.Name)) v.Name = Followed(v.Name);
        if (assigned) {
            v.SNVTVariable = Followed(v.SNVTVariable);
            v.Backup = Followed(v.Backup);
        }
    }
    for (tLogic& l : gLogic) {
        l.Result = Followed(l.Result);
        for (std::string& in : l.InVars) in = Followed(in);
    }
    for (tScheduler& s : gScheduler)
        for (std::string& target : s.Variable) target = Followed(target);
    if (pages)
        for (const PagePtr& page : *gPages)
            for (const PageObjectPtr& o : *page)
                for (const VariableField& f : VariableFieldsOf(*o))
                    if (const std::string text = f.get(*o); f.Names(text)) f.set(*o, Followed(text));
}

// Builds the project in the folder as the batch build does; the exit status.
int Build(const std::string& dir) {
    gCmdLine.clear();
    const int status = GenerateBatchFiles(dir + "boiler.mvl");
    gCmdLine.clear();
    return status;
}

std::map<std::string, std::string> Generated(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : kGenerated) files[name] = fs::exists(dir + name) ? ReadFileBytes(dir + name) : "(none)";
    return files;
}

std::string References() {
    std::string refs;
    for (const tVariable& v : gVar)
        if (!v.Name.empty()) refs += v.Name + ":" + v.SNVTVariable + ":" + v.Backup + "\n";
    for (const tLogic& l : gLogic)
        if (!l.Name.empty()) refs += l.Name + ":" + l.Result + ":" + l.InVars[0] + ":" + l.InVars[1] + "\n";
    for (const tScheduler& s : gScheduler)
        if (!s.Name.empty()) refs += s.Name + ":" + s.Variable[0] + "\n";
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& o : *page) refs += o->Copy(false);
    return refs;
}

struct Use {
    const char* what;
    std::function<void(std::string&)> list;
    std::function<void()> pages;
    // The reference of the use as it stands after the rename answered (assigned, pages).
    std::function<std::string()> reference;
    std::function<std::string(bool assigned, bool pages)> expected;
    bool builds;        // the example keeps building with this use (both answers Yes)
    bool definitions;   // an operation or a scheduler: renamed and counted whatever the answers
};

std::vector<Use> Uses() {
    const auto none = [](std::string&) {};
    const auto nothing = [] {};
    return {
        {"a text field", none, [] { FieldShowing("Modes<2>"); },
         [] {
             return FieldVariable();
         },
         [](bool, bool pages) { return std::string(pages ? "Levels<2>" : "Modes<2>"); }, true, false},
        // (An alias is no array's destination: that is a backup array of the same count.)
        {"a history array's source",
         [](std::string& list) {
             const size_t at = list.find('\n', list.find("\"Modes<1>\",")) + 1;
             list.insert(at, clash::Record("Trend", 0, 8, 8, "Modes<1>") + "\r\n");
         },
         nothing, [] { return gVar[FindVarIndex("Trend")].SNVTVariable; },
         [](bool assigned, bool) { return std::string(assigned ? "Levels<1>" : "Modes<1>"); }, false, false},
        {"a scheduler target",
         [](std::string& list) { Replace(list, "\"Scheduler1\",\"NightMode\"", "\"Scheduler1\",\"Modes<2>\""); },
         nothing, [] { return gScheduler[0].Variable[0]; },
         [](bool, bool) { return std::string("Levels<2>"); }, true, true},
        {"an operation operand",
         [](std::string& list) {
             Replace(list, "\"HeatRequest\",\"TooCold\"", "\"Modes<1>\",\"TooCold\"");
         },
         nothing,
         [] {
             for (const tLogic& l : gLogic)
                 if (l.Name == "BurnerDemand") return l.InVars[0];
             return std::string("(no operation)");
         },
         [](bool, bool) { return std::string("Levels<1>"); }, true, true},
    };
}

}  // namespace

TEST(ElementAliasRename, AliasesKeepTheirElementAndTheirUsesFollowAsAnswered) {
    for (const Use& use : Uses()) {
        for (const auto& [assigned, pages] : {std::pair{true, true}, std::pair{false, false}, std::pair{true, false}}) {
            SCOPED_TRACE(std::string(use.what) + (assigned ? ", assigned Yes" : ", assigned No") +
                         (pages ? ", pages Yes" : ", pages No"));
            ResetProgramState();
            TestUi().messages.clear();
            // A source on an alias is named when the list is read: no list offers it.
            const std::string dir = StoredExample(
                use.list, use.pages,
                use.builds ? std::vector<std::string>{}
                           : std::vector<std::string>{"\"Modes<1>\" of the variable \"Trend\" (line ",
                                                      "boiler.lst) is a source the older file cannot copy as meant: it "
                                                      "names the element alias \"Modes<1>\""});
            const std::string byHand = TempDir() + "/";
            for (const char* name : {"SNVT.lst", "boiler.mvl", "boiler.lst", "boiler.bib"})
                fs::copy_file(dir + name, byHand + name);

            tVariable stored;   // what the Update stored from the page besides the name
            {
                Window win;
                win.Click(win.w.treeVars, Key("Modes"));
                win.w.txtName->setText("Levels");
                const auto answer = [](bool yes) { return yes ? MsgResult::Yes : MsgResult::No; };
                TestUi().answers = {MsgResult::Yes, answer(assigned)};
                // The count of what was renamed comes after the first question when
                // anything was, and after the second when it was answered Yes.
                if (assigned || use.definitions) TestUi().answers.push_back(MsgResult::OK);
                TestUi().answers.push_back(answer(pages));
                win.w.cmdUpdate->click();
                EXPECT_EQ(TestUi().messages.back().title, pages ? "Renamed variables in pages"
                                                                : "Variables update in pages");
                stored = gVar[FindVarIndex("Levels")];
                // The tree shows the aliases under their new names.
                for (const char* alias : {"Levels<1>", "Levels<2>"}) {
                    QTreeWidgetItem* node = win.w.treeVars->Find(Key(alias));
                    ASSERT_NE(node, nullptr) << alias;
                    EXPECT_EQ(KeyedTree::TextOf(node), alias);
                }
                win.Click(win.w.treeVars, Key("Spare"));
                TestUi().answers = {MsgResult::Yes};
                win.w.cmdDelete->click();
            }
            ASSERT_LT(FindVarIndex("Spare"), 0);
            EXPECT_EQ(use.reference(), use.expected(assigned, pages));
            ASSERT_TRUE(ProjectSave());
            const int status = Build(dir);
            if (use.builds && assigned && pages) {
                EXPECT_EQ(status, 0) << TestUi().Texts().back();
            }

            // Read back: each alias bears the new name and lies on its element.
            ASSERT_TRUE(Open(dir));
            for (const char* gone : {"Modes", "Modes<1>", "Modes<2>"}) EXPECT_LT(FindVarIndex(gone), 0) << gone;
            const tVariable& base = gVar[FindVarIndex("Levels")];
            for (int index : {1, 2}) {
                const int16_t alias = FindVarIndex("Levels<" + std::to_string(index) + ">");
                ASSERT_GE(alias, 0) << index;
                EXPECT_EQ(gVar[alias].Adresse, base.Adresse + index) << index;
                EXPECT_EQ(gVar[alias].Typ, base.Typ);
            }
            EXPECT_EQ(use.reference(), use.expected(assigned, pages));

            // The same edits made straight in the tables save and build the same files.
            ASSERT_TRUE(Open(byHand));
            gVar[FindVarIndex("Modes")] = stored;
            RenameByHand(assigned, pages);
            DeleteVariable(FindVarIndex("Spare"));
            ASSERT_TRUE(ProjectSave());
            EXPECT_EQ(Build(byHand), status);
            const auto made = Generated(dir), expected = Generated(byHand);
            for (const char* name : kGenerated) EXPECT_TRUE(made.at(name) == expected.at(name)) << name;
        }
    }
}

TEST(ElementAliasRename, UndoAfterTheRenameGivesBackTheNewNames) {
    const std::string dir = StoredExample([](std::string&) {}, [] { FieldShowing("Modes<2>"); });
    gPage = gPages->Item(1L);
    gPageNr = 1;
    StoreStartSnapshot();
    AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
    SaveUndo(UndoKind::ObjectsChanged);
    {
        Window win;
        win.Click(win.w.treeVars, Key("Modes"));
        win.w.txtName->setText("Levels");
        TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::Yes};
        win.w.cmdUpdate->click();
    }
    TestUi().messages.clear();
    UndoStep();
    EXPECT_EQ(FieldVariable(), "Levels<2>");
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages.front().text;
    for (const std::string& entry : gUndoRing.Entries()) EXPECT_EQ(entry.find("Modes<2>"), std::string::npos);
}

TEST(ElementAliasRename, ANameAnAliasWouldTakeIsRefusedAndNothingChanges) {
    const std::string dir = StoredExample(
        [](std::string& list) {
            Replace(list, "\"HeatRequest\",\"TooCold\"", "\"Modes<1>\",\"TooCold\"");
        },
        [] { FieldShowing("Modes<2>"); });
    // An alias of no variable, which a list would have named on reading.
    NewVariable("Levels<2>", "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
    const std::vector<std::string> names = VariableNames();
    const std::string refs = References();
    Window win;
    win.Click(win.w.treeVars, Key("Modes"));
    // Levels is borne by nothing, but Levels<2> is: Modes<2> cannot take it.
    win.w.txtName->setText("Levels");
    TestUi().messages.clear();
    TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
    win.w.cmdUpdate->click();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    const std::string said = TestUi().messages[0].text;
    EXPECT_NE(said.find("Modes<2>"), std::string::npos) << said;
    EXPECT_NE(said.find("Levels<2>"), std::string::npos) << said;
    EXPECT_EQ(VariableNames(), names);
    EXPECT_EQ(References(), refs);
    EXPECT_EQ(KeyedTree::TextOf(win.w.treeVars->Find(Key("Modes<2>"))), "Modes<2>");
}

// A rename into an alias name is taken only when the result builds: the variable
// has one element, no aliases of its own, no source or destination, and no
// other variable takes it as its source or destination, and the new name is a
// well-formed alias of an element of another variable. Taken, the project keeps
// every variable's shape and address over a save and a reopen, and builds.
TEST(ElementAliasRename, ARenameIntoAnAliasNameIsTakenOnlyWhenTheResultBuilds) {
    const std::string modes3 = "Modes<3>";
    const auto cannot = [](const std::string& old, const std::string& why) {
        return "The Variable " + old + " cannot be renamed to Modes<3>: " + why + " !";
    };
    struct Case {
        const char* old;
        std::string name;
        std::string refusal;   // "" = taken
    };
    const Case cases[] = {
        {"Hist", modes3, "The Variable Modes<3> is an element alias of Modes and cannot have 3 elements: an element "
                         "alias is one element !"},
        {"Hist", "Hist<1>", "The Variable Hist<1> is an element alias of Hist, which is the Variable being renamed: an "
                            "element alias names an element of another Variable !"},
        {"Plain", "Modes<03>",
         "The Variable Modes<03> is no element alias: its name must be the name of the Variable whose element it is, "
         "\"<\", an element index of decimal digits without sign, blank or leading zero, and \">\", with nothing after "
         "it !"},
        {"Plain", "Modes<4>", "The Variable Modes<4> is an element alias of Modes, which has 4 elements: its element "
                              "index must be below 4 !"},
        {"Plain", "Gone<1>", "The Variable Gone<1> is an element alias of Gone, but no Variable is named Gone !"},
        {"Solo", modes3, cannot("Solo", "an element alias has no element aliases of its own, and Solo has Solo<0>")},
        {"Fed", modes3,
         cannot("Fed", "an element alias has no source or destination, and it would have the source HeatRequest")},
        {"Told", modes3,
         cannot("Told", "an element alias has no source or destination, and it would have the destination nvoFlowTemp")},
        {"Taken", modes3,
         cannot("Taken", "no Variable takes an element alias as its source or destination, and Taker takes Taken")},
        {"Plain", modes3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " to " + c.name);
        ResetProgramState();
        TestUi().messages.clear();
        const std::string dir = StoredExample(
            [](std::string& list) {
                const size_t at = list.find('\n', list.find("\"Modes<1>\",")) + 1;
                std::string more;
                for (const char* name : {"Plain", "Solo", "Solo<0>", "Fed", "Told", "Taken", "Taker"})
                    more += clash::Record(name, 0, 1, 1) + "\r\n";
                list.insert(at, clash::Record("Hist", 0, 3, 3) + "\r\n" + clash::Record("Hist<2>", 0, 1, 1) + "\r\n" + more);
            },
            [] {});
        gVar[FindVarIndex("Fed")].SNVTVariable = "HeatRequest";
        gVar[FindVarIndex("Told")].Backup = "nvoFlowTemp";
        gVar[FindVarIndex("Taker")].SNVTVariable = "Taken";
        const std::vector<std::string> names = VariableNames();
        Window win;
        win.Click(win.w.treeVars, Key(c.old));
        win.w.txtName->setText(QString::fromStdString(c.name));
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
        win.w.cmdUpdate->click();
        ASSERT_FALSE(TestUi().messages.empty());
        if (!c.refusal.empty()) {
            EXPECT_EQ(TestUi().messages[0].text, c.refusal);
            EXPECT_EQ(TestUi().messages[0].title, "Variable update");
            EXPECT_EQ(VariableNames(), names);
            continue;
        }
        EXPECT_LT(FindVarIndex(c.old), 0);
        ASSERT_GE(FindVarIndex(c.name), 0);
        // At once the element of its array, as the list writer lays it out.
        // Every variable's shape and address, whatever slot the reading gives it.
        const auto shape = [] {
            std::vector<std::string> lines;
            for (const tVariable& v : gVar)
                if (!v.Name.empty())
                    lines.push_back(v.Name + " " + std::to_string(v.Typ) + " " + std::to_string(v.Array) + " " +
                                    std::to_string(v.Bytes) + " " + std::to_string(v.MemoryLocation) + " " +
                                    std::to_string(v.Adresse));
            std::sort(lines.begin(), lines.end());
            return lines;
        };
        const tVariable& alias = gVar[FindVarIndex(c.name)];
        const tVariable& base = gVar[FindVarIndex("Modes")];
        EXPECT_EQ(alias.Adresse, base.Adresse + 3);
        EXPECT_EQ(alias.Typ, base.Typ);
        ASSERT_TRUE(ProjectSave());
        const std::vector<std::string> saved = shape();
        EXPECT_EQ(gVar[FindVarIndex(c.name)].Adresse, gVar[FindVarIndex("Modes")].Adresse + 3);
        TestUi().messages.clear();
        ASSERT_TRUE(Open(dir));
        EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages.front().text;
        EXPECT_EQ(shape(), saved);
        EXPECT_EQ(Build(dir), 0) << TestUi().Texts().back();
    }
}

// Every stored form the tests hold, opened: each variable that holds element
// aliases is renamed as the Variables page renames it; every alias goes along
// and lies on the element it had. No alias of a stored form is one the page
// would refuse to store.
TEST(ElementAliasRename, EveryStoredFormRenamesItsArraysWithTheirAliases) {
    struct Form {
        std::string what;
        std::function<std::string()> open;   // reads the form; its folder
        std::vector<std::string> arrays;     // the variables that hold aliases
    };
    const auto plantWithAliases = [] {
        const std::string dir = plant::CopyProject();
        clash::AddArraysAndAliases(dir);
        EXPECT_TRUE(plant::ReadProject(dir));
        return dir;
    };
    const auto list = [](const char* name) {
        return [=] {
            ReadVarList(std::string(MORVELAN_FIXTURES) + "/store/" + name, false);
            return std::string();
        };
    };
    const Form forms[] = {
        {"the example", [] { return StoredExample([](std::string&) {}, [] {}); }, {"Modes"}},
        {"the plant", [] {
             const std::string dir = plant::CopyProject();
             EXPECT_TRUE(plant::ReadProject(dir));
             return dir;
         }, {}},
        {"the plant with arrays and aliases", plantWithAliases, {"Hist", "Flash", "Card", "Contrast"}},
        {"layout17.lst", list("layout17.lst"), {}},
        {"legacy9.lst", list("legacy9.lst"), {}},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        ResetProgramState();
        gEnglish = true;
        FillTypeTables(false);
        form.open();
        EXPECT_EQ(UnfitElementAliasLines(), std::vector<std::string>{});
        std::vector<std::string> holding;
        for (const tVariable& v : gVar) {
            if (v.Name.empty() || !IsElementAlias(v.Name)) continue;
            EXPECT_EQ(ElementAliasRefusal(FindVarIndex(v.Name), v.Name), "") << v.Name;
            const std::string base = v.Name.substr(0, v.Name.find('<'));
            if (std::find(holding.begin(), holding.end(), base) == holding.end()) holding.push_back(base);
        }
        std::sort(holding.begin(), holding.end());
        std::vector<std::string> expected = form.arrays;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(holding, expected);
        for (const std::string& array : form.arrays) {
            const int16_t slot = FindVarIndex(array);
            ASSERT_GE(slot, 0) << array;
            VariablePageFields f;
            f.name = array + "R";
            f.typeEntry = TypeListIndexOf(gVar[slot].Typ);
            f.elements = std::to_string(gVar[slot].Array);
            EXPECT_EQ(VariableUpdateRefusal(slot, false, f), "") << array;
            const std::vector<CarriedAlias> aliases = CarriedAliases(array, f.name);
            gVar[slot].Name = f.name;
            CarryElementAliases(array, f.name);
            PlaceVariables();
            for (const CarriedAlias& alias : aliases) {
                EXPECT_LT(FindVarIndex(alias.oldName), 0) << alias.oldName;
                const tVariable& v = gVar[alias.slot];
                EXPECT_EQ(v.Name, alias.newName);
                const int32_t index = std::stoi(alias.newName.substr(alias.newName.find('<') + 1));
                EXPECT_EQ(v.Adresse, gVar[slot].Adresse + index * GetTypeSize(gVar[slot].Typ, gVar[slot].Laenge))
                    << alias.newName;
            }
        }
    }
}
