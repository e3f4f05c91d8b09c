// Undo and Redo against the definitions and the bitmap library: a rename that
// reached the pages reaches the earlier states as well, and a step that would
// bring back an object naming what has gone since is refused.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

#include "NamingObjectsSupport.h"
#include "PagesTestSupport.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/VariableRecords.h"
#include "editor/ProgramState.h"
#include "editor/ProjectCommands.h"
#include "editor/UndoNames.h"
#include "editor/UndoRedo.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "store/ProjectFile.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "support/TestEnvironment.h"

namespace {

// The Variables page's Update of a rename, Yes to the question about the pages.
void RenameYes(const std::string& oldName, const std::string& newName) {
    gVar[FindVarIndex(oldName)].Name = newName;
    RenameVarInPages(oldName, newName);
}

std::string FieldVariable(const PagePtr& page, long index) {
    return std::dynamic_pointer_cast<cText>(page->Item(index))->Variable();
}

void DeletePageObject(long index) {
    gPage->Delete(gPage->Item(index)->ID());
    SaveUndo(UndoKind::ObjectsChanged);
}

}  // namespace

TEST(UndoNames, UndoAndRedoGiveBackTheNewNameAfterARenameInThePages) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main"});
    StoreStartSnapshot();
    MakeVariable("Old");
    ValueField(gPage, "Old");
    auto graph = std::make_shared<cGraph>();
    graph->Tag(ObjectKind::Diagram);
    graph->Variable("Old[2]");   // past the end already when stored: that never blocks
    graph->Maximum("Old.value");
    gPage->Add(graph);
    SaveUndo(UndoKind::ObjectsChanged);
    // Renamed straight after the snapshot: Undo, then Redo.
    RenameYes("Old", "New");
    AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
    SaveUndo(UndoKind::ObjectsChanged);
    UndoStep();
    ASSERT_EQ(gPage->Count(), 2);
    EXPECT_EQ(FieldVariable(gPage, 1), "New");
    auto restored = std::dynamic_pointer_cast<cGraph>(gPage->Item(2L));
    EXPECT_EQ(restored->Variable(), "New[2]");
    EXPECT_EQ(restored->Maximum(), "New.value");
    UndoStep();   // before the objects: nothing names anything
    EXPECT_EQ(gPage->Count(), 0);
    RedoStep();
    RedoStep();
    ASSERT_EQ(gPage->Count(), 3);
    EXPECT_EQ(FieldVariable(gPage, 1), "New");
    EXPECT_TRUE(ui.messages.empty());
    // No entry of the ring names the old name any more.
    for (const std::string& entry : gUndoRing.Entries()) EXPECT_EQ(entry.find("Old"), std::string::npos) << entry;
}

TEST(UndoNames, ARenameReachesAFieldOnlyAnEarlierStateHolds) {
    // The field is deleted before the rename: Undo brings it back under the new
    // name, and a deleted page comes back with it too.
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main", "Other"});
    StoreStartSnapshot();
    MakeVariable("Tmp");
    ValueField(gPage, "Tmp");
    SaveUndo(UndoKind::ObjectsChanged);
    DeletePageObject(1);
    gPage = PageNamed("Other");
    gPageNr = 2;
    ValueField(gPage, "Tmp[0]");
    SaveUndo(UndoKind::ObjectsChanged);
    ui.answers = {MsgResult::Yes};
    PageDeleteCommand();
    RenameYes("Tmp", "Kept");
    UndoStep();   // the page deletion
    ASSERT_TRUE(PageNamed("Other"));
    EXPECT_EQ(FieldVariable(PageNamed("Other"), 1), "Kept[0]");
    gPage = PageNamed("Main");
    gPageNr = 1;
    UndoStep();
    UndoStep();
    ASSERT_EQ(PageNamed("Main")->Count(), 1);
    EXPECT_EQ(FieldVariable(PageNamed("Main"), 1), "Kept");
    for (const RecordedMessage& m : ui.messages) EXPECT_NE(m.title, "Undo") << m.text;
}

TEST(UndoNames, GoingBackToAnObjectNamingWhatIsGoneIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> takeAway;   // after the object left the page
        std::string line;                 // the message's line for it
    };
    const std::vector<Case> cases = {
        {"a deleted variable", [] { DeleteVariable(FindVarIndex("Tmp")); },
         "the Variable Tmp, named by the Variable of a text field at 8,16"},
        {"a variable renamed without the pages", [] { gVar[FindVarIndex("Tmp")].Name = "Other"; },
         "the Variable Tmp, named by the Variable of a text field at 8,16"},
        {"a lowered array", [] { gVar[FindVarIndex("Arr")].Array = 2; },
         "the element Arr[3], past the end of Arr, named by the Variable of a diagram at 0,0"},
        {"a deleted library bitmap", [] { gBitmaps->Delete(gBitmaps->FindByName("Pump")->BiblioID()); },
         "the Bitmap Pump, named by a bitmap at 40,8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogUi& ui = InstallDialogUi();
        StartWithPages({"Main"});
        gBitmaps = std::make_shared<cBitmaps>();
        LibraryEntry("Pump");
        StoreStartSnapshot();
        MakeVariable("Tmp");
        MakeVariable("Arr", 5);
        ValueField(gPage, "Tmp");
        auto graph = std::make_shared<cGraph>();
        graph->Tag(ObjectKind::Diagram);
        graph->Variable("Arr[3]");
        gPage->Add(graph);
        PlacedBitmap(gPage, "Pump", 40, 8);
        SaveUndo(UndoKind::ObjectsChanged);
        gPage->Clear();
        SaveUndo(UndoKind::ObjectsChanged);
        c.takeAway();
        const std::string before = PagesText();
        const int16_t pos = gUndoRing.Pos();
        gSaved = true;
        UndoStep();
        EXPECT_EQ(PagesText(), before);
        EXPECT_EQ(gUndoRing.Pos(), pos);
        EXPECT_TRUE(gSaved);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Undo");
        EXPECT_EQ(ui.messages[0].text, "Undo is not possible: page \"Main\" (1) would get back objects naming what "
                                       "exists no longer:\n" + c.line + ".\nThe pages were left as they are.");
        // Redo from the start, where the page was empty as well, is refused alike.
        ui.messages.clear();
        const int16_t start = UndoRing::Previous(UndoRing::Previous(pos));
        gUndoRing.StandOn(start);
        const std::string empty = PagesText();
        RedoStep();
        EXPECT_EQ(PagesText(), empty);
        EXPECT_EQ(gUndoRing.Pos(), start);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Redo");
    }
}

TEST(UndoNames, WhatWasGoneAtStoreOrIsNamedNowNeverBlocks) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main", "Other"});
    StoreStartSnapshot();
    MakeVariable("Tmp");
    MakeVariable("Shown");
    ValueField(gPage, "Ghost");   // names nothing already when stored
    ValueField(gPage, "Tmp", 8, 24);
    ValueField(gPage, "Shown", 8, 32);
    SaveUndo(UndoKind::ObjectsChanged);
    gPage->Clear();
    ValueField(gPage, "Tmp", 64, 64);   // the page still names Tmp
    SaveUndo(UndoKind::ObjectsChanged);
    DeleteVariable(FindVarIndex("Tmp"));
    // Shown is gone and named on another page only: a restored page is judged
    // by itself, so that blocks.
    ValueField(PageNamed("Other"), "Shown");
    DeleteVariable(FindVarIndex("Shown"));
    UndoStep();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Undo is not possible: page \"Main\" (1) would get back objects naming what "
                                   "exists no longer:\nthe Variable Shown, named by the Variable of a text field "
                                   "at 8,32.\nThe pages were left as they are.");
    // Named on the page itself, Shown no longer blocks.
    ui.messages.clear();
    ValueField(gPage, "Shown", 64, 72);
    UndoStep();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(gPage->Count(), 3);
    EXPECT_EQ(FieldVariable(gPage, 1), "Ghost");
}

TEST(UndoNames, APageBroughtBackWholeListsEachGoneNameOnItsOwnLine) {
    // A scheduler's page deleted, then its variables: the page does not come back.
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main", "__Scheduler1"});
    StoreStartSnapshot();
    gPage = PageNamed("__Scheduler1");
    gPageNr = 2;
    for (const char* name : {"__Time1", "__Date1", "__Activate1_1"}) MakeVariable(name, 24);
    ValueField(gPage, "__Time1[0]", 8, 8);
    ValueField(gPage, "__Time1[1]", 8, 16);
    ValueField(gPage, "__Date1[0]", 8, 24);
    ValueField(gPage, "__Activate1_1", 8, 32);
    SaveUndo(UndoKind::ObjectsChanged);
    ui.answers = {MsgResult::Yes};
    PageDeleteCommand();
    DeleteVariable(FindVarIndex("__Time1"));
    DeleteVariable(FindVarIndex("__Date1"));
    const std::string before = PagesText();
    UndoStep();
    EXPECT_EQ(PagesText(), before);
    ASSERT_EQ(ui.messages.size(), 2u);   // the deletion's question, the refusal
    EXPECT_EQ(ui.messages[1].text,
              "Undo is not possible: page \"__Scheduler1\" (2) would get back objects naming what exists no longer:\n"
              "the Variable __Time1, named by the Variable of a text field at 8,8 and 1 more object\n"
              "the Variable __Date1, named by the Variable of a text field at 8,24.\n"
              "The pages were left as they are.");
    // Named by another page now, a gone name does not hold back the whole page.
    ui.messages.clear();
    ValueField(PageNamed("Main"), "__Time1");
    ValueField(PageNamed("Main"), "__Date1");
    UndoStep();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(PageNamed("__Scheduler1"));
    EXPECT_EQ(PageNamed("__Scheduler1")->Count(), 4);
}

TEST(UndoNames, OnTheStoredProjectsPagesComeBackWholeAndRenamesFollow) {
    const std::string fixtures = std::string(MORVELAN_FIXTURES);
    const std::pair<std::string, std::string> forms[] = {
        {std::string(MORVELAN_EXAMPLES) + "/boiler", "boiler.mvl"},
        {fixtures + "/generator/plant", "plant.mvl"},
        {fixtures + "/store/project", "full.mvl"},
        {fixtures + "/store/project", "alt.mvl"},
        {fixtures + "/store/project", "comment.mvl"},
        {fixtures + "/store/project", "merge.mvl"},
        {fixtures + "/store/project", "v11.mvl"},
        {fixtures + "/store/project", "v12.mvl"},
        {fixtures + "/store/project", "v13.mvl"},
    };
    int form = 0;
    for (const auto& [folder, project] : forms) {
        SCOPED_TRACE(project);
        ResetProgramState();
        DialogUi& ui = InstallDialogUi();
        const std::string dir = CopyStoredForm(folder, ++form);
        // The store's fixtures are project files alone, without their lists.
        if (folder.find("/store/") == std::string::npos) ASSERT_TRUE(OpenProjectFile(dir + project));
        else ASSERT_TRUE(ReadProjectFile(dir + project, false));
        ui.messages.clear();
        // What the pages name that is gone already never holds a page back.
        std::map<std::string, long> counts;
        std::set<std::string> named;
        size_t goneAtOpen = 0;
        for (const PagePtr& page : *gPages) {
            counts[page->Name()] = page->Count();
            goneAtOpen += GoneNamesOnPage(*page).size();
            for (const DefinitionName& n : NamesHeld({page.get()}))
                if (n.kind == DefinitionName::Variable && FindVarIndex(n.name) >= 0 && SchedulersOwning(n.name).empty())
                    named.insert(n.name);
        }
        std::cout << "[ stored   ] " << project << ": " << gPages->Count() << " pages, " << named.size()
                  << " variables named, " << goneAtOpen << " names gone at opening\n";
        for (const PagePtr& page : *gPages) {
            gPage = page;
            gPageNr = page->PageNum();
            SaveUndo(UndoKind::ObjectsChanged);
            page->Clear();
            SaveUndo(UndoKind::ObjectsChanged);
        }
        // Every variable the pages named is renamed; only the ring holds them now.
        for (const std::string& name : named) RenameYes(name, name + "R");
        for (int i = 0; i < 2 * static_cast<int>(gPages->Count()); ++i) {
            UndoStep();
            for (const PagePtr& page : *gPages)
                for (const DefinitionName& n : NamesHeld({page.get()}))
                    EXPECT_FALSE(n.kind == DefinitionName::Variable && named.count(n.name)) << n.name;
        }
        for (const RecordedMessage& m : ui.messages) ADD_FAILURE() << m.title << ": " << m.text;
        for (const PagePtr& page : *gPages) EXPECT_EQ(page->Count(), counts[page->Name()]) << page->Name();
    }
}
