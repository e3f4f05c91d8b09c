/*
 * Runs the editor's changes, Undo and Redo against one shared ring of snapshots and compares the
 * pages before and after. Record stores the state once a change is made; UndoStep and RedoStep
 * move the ring's position and bring back what the entries there describe. The steps work on the
 * globals gPage, gPageNr, gSaved and the two enable flags, which the tests set and check directly.
 * A change can be undone only if an entry from before it exists, so many tests store the starting
 * state first.
 */
#include <gtest/gtest.h>

#include "editor/UndoRedo.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectFile.h"
#include "support/TestEnvironment.h"
#include "PagesTestSupport.h"

namespace {
using Rows = std::vector<std::string>;

void Record(UndoKind kind) { SaveUndo(kind); }

std::string World() { return PagesText(); }

}  // namespace

TEST(UndoRedo, EmptyRingDoesNothing) {
    StartWithPages({"A"});
    AddLine(gPage, ObjectKind::Line, 0, 0, 5, 5);
    // Both flags are set by hand, so the checks show that each step clears its own flag when it
    // finds no entry to go to.
    gUndoEnabled = gRedoEnabled = true;
    UndoStep();
    EXPECT_FALSE(gUndoEnabled);
    EXPECT_EQ(gUndoRing.Pos(), 0);
    RedoStep();
    EXPECT_FALSE(gRedoEnabled);
    EXPECT_EQ(gPage->Count(), 1);
    // A step that changes nothing must not mark the project as changed.
    EXPECT_TRUE(gSaved);
    // One change after start-up: entry 0 is empty, so Undo stops as well.
    Record(UndoKind::ObjectsChanged);
    gUndoEnabled = true;
    UndoStep();
    EXPECT_FALSE(gUndoEnabled);
    // The change was stored in entry 1, and the refused step leaves the position there.
    EXPECT_EQ(gUndoRing.Pos(), 1);
}

TEST(UndoRedo, RedoBringsBackWhatUndoTookAway) {
    // line, rectangle, Undo, Redo: both objects are there; the first change
    // after start-up can be undone.
    StartWithPages({"A"});
    // Stores the empty page as the state before the line. Without it Undo would stop at the first
    // change, as in the test above.
    StoreStartSnapshot();
    EXPECT_FALSE(gUndoEnabled);
    AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
    Record(UndoKind::ObjectsChanged);
    AddLine(gPage, ObjectKind::Rectangle, 20, 20, 40, 40);
    Record(UndoKind::ObjectsChanged);
    UndoStep();
    EXPECT_EQ(gPage->Count(), 1);
    RedoStep();
    ASSERT_EQ(gPage->Count(), 2);
    EXPECT_EQ(gPage->Item(2L)->Tag(), ObjectKind::Rectangle);
    EXPECT_FALSE(gRedoEnabled);
    UndoStep();
    UndoStep();
    EXPECT_EQ(gPage->Count(), 0);
    UndoStep();   // nothing before the start
    EXPECT_FALSE(gUndoEnabled);
    EXPECT_EQ(gPage->Count(), 0);
    RedoStep();
    RedoStep();
    EXPECT_EQ(gPage->Count(), 2);
    EXPECT_TRUE(gUndoEnabled);
}

TEST(UndoRedo, EverySessionStepIsUndoneAndRedone) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B"});
    StoreStartSnapshot();
    // worlds[k] is the text after k steps, worlds[0] the start. The loops below take one ring step
    // for each text, so done() has to follow each command or Record that makes up a step, and
    // nothing else.
    std::vector<std::string> worlds = {World()};
    const auto done = [&] { worlds.push_back(World()); };

    AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
    AddField(gPage, 0, 0, "To N", 1, "N");
    Record(UndoKind::ObjectsChanged);
    done();
    AddLine(gPage, ObjectKind::Rectangle, 20, 20, 40, 40);
    Record(UndoKind::ObjectsChanged);
    done();
    // The answer has to be in place before the command, because the dialog runs inside the call.
    ui.onModal = PageDialogAnswer("N", 0, 0, 100, 50, 4);
    PageNewCommand();   // N becomes page 2, B page 3
    done();
    AddLine(gPage, ObjectKind::Clock, 50, 50, 60, 60);
    Record(UndoKind::ObjectsChanged);
    done();
    ui.onModal = PageDialogAnswer("N2", 5, 5, 200, 100, 7);
    PagePropertiesCommand();   // the link on A follows
    done();
    // Makes sure the new name shows in the text at all; otherwise comparing the texts would prove
    // nothing about the rename.
    ASSERT_NE(World().find("N2"), std::string::npos);
    ui.onModal = PageDialogAnswer("C");
    PageCopyCommand();
    done();
    // Followed by done() too, so the loops expect moving to another page to take a step of its
    // own.
    PageForwardCommand();   // to B
    done();
    ui.answers = {MsgResult::Yes};
    PageDeleteCommand();   // one step for Undo and Redo
    done();
    AddLine(gPage, ObjectKind::Line, 3, 3, 4, 4);
    Record(UndoKind::ObjectsChanged);
    done();
    ASSERT_EQ(PageTable(), (Rows{"1 A", "2 N2", "3 C"}));

    // Nine done() calls make ten texts, so i runs from 9 down to 1 and the ninth Undo reaches
    // worlds[0]. The extra Undo after the loop finds nothing more and only clears the flag.
    for (size_t i = worlds.size() - 1; i > 0; --i) {
        SCOPED_TRACE("undo to " + std::to_string(i - 1));
        UndoStep();
        ASSERT_EQ(World(), worlds[i - 1]);
        // A step may show another page; the number and the page object have to change together.
        EXPECT_EQ(gPageNr, gPage->PageNum());
    }
    UndoStep();
    EXPECT_FALSE(gUndoEnabled);
    for (size_t i = 1; i < worlds.size(); ++i) {
        SCOPED_TRACE("redo to " + std::to_string(i));
        RedoStep();
        ASSERT_EQ(World(), worlds[i]);
    }
    EXPECT_FALSE(gRedoEnabled);
    // Undoing and redoing the deletion must not ask the question again.
    ASSERT_EQ(ui.messages.size(), 1u);   // the question before the deletion
    EXPECT_EQ(ui.messages[0].title, "Page delete");
}

TEST(UndoRedo, ASnapshotThatCannotBeReadLeavesThePageAsItIs) {
    // A snapshot is a kind digit, the page's name, its number and five more numbers, then the
    // object records after the second "#". Each text here breaks one part of that.
    const std::string bad[] = {
        "0#A,1,0,0,239,127,0#3\tx\t\r\n",    // a field that is no number
        "0#A,1,0,0,239,127,0#99\t1\t\r\n",   // a kind no class serves
        "0#A,1,0,0,239,127,0#3\t1\t2\t",     // cut short
        "0#A,1,0,0,239,127",                 // no header end
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        DialogUi& ui = InstallDialogUi();
        StartWithPages({"A"});
        // The bad text becomes entry 1 and the page with the line entry 2, so Undo has to read the
        // bad one. It must find the error before it touches anything: the pages, position 2 and
        // the saved flag all stay as they were.
        StoreUndoSnapshot(text);
        AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
        Record(UndoKind::ObjectsChanged);
        const std::string before = World();
        gSaved = true;
        UndoStep();
        EXPECT_EQ(World(), before);
        EXPECT_EQ(gUndoRing.Pos(), 2);
        EXPECT_TRUE(gSaved);
        EXPECT_FALSE(gRedoEnabled);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind("Undo is not possible: ", 0), 0u) << ui.messages[0].text;
    }
}

TEST(UndoRedo, FortyThousandStepsOnOnePage) {
    StartWithPages({"A"});
    // The empty page is the state each Undo goes back to; each Redo then builds the three lines
    // anew.
    Record(UndoKind::ObjectsChanged);
    for (int i = 0; i < 3; ++i) AddLine(gPage, ObjectKind::Line, 1, 1, static_cast<int16_t>(9 + i), 9);
    Record(UndoKind::ObjectsChanged);
    for (int i = 0; i < 20000; ++i) {
        UndoStep();
        RedoStep();
    }
    EXPECT_EQ(gPage->Count(), 3);
    // Numbering has to start over at each restore. If it went on counting, 20000 Redo steps with
    // three lines each would use up 60000 numbers, and the third line would not be "00003".
    EXPECT_EQ(gPage->Item(3L)->ID(), "00003");
    AddLine(gPage, ObjectKind::Line, 2, 2, 5, 5);   // the page takes new objects
    EXPECT_EQ(gPage->Item(4L)->ID(), "00004");
}

TEST(UndoRedo, StepsNeverLeaveTwoPagesWithOneName) {
    // A page named like the deleted one was made without a snapshot: the
    // deletion is not undone.
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "C"});
    // Entry 1 says that page 2, C, was deleted; entry 2 is the state of A afterwards. Undo would
    // insert C next to the C that is already there, so it refuses and stays on entry 2.
    StoreUndoSnapshot("2#C,2,0,0,239,127,0#");
    StoreUndoSnapshot("0#A,1,0,0,239,127,0#");
    UndoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 C"}));
    EXPECT_EQ(gUndoRing.Pos(), 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("another page is named \"C\""), std::string::npos);

    // Properties go back only to the page they were taken of ...
    ui.messages.clear();
    StartWithPages({"A", "Ins", "Q"});
    // Undo would turn page 2 from Q back into P. Page 2 is Ins by now and Q is page 3, so number
    // and name no longer point to one page, and changing either could hit the wrong one.
    StoreUndoSnapshot("0#P,2,0,0,239,127,0#");
    StoreUndoSnapshot("3#Q,2,0,0,239,127,0#");   // Q was page 2 before Ins came
    UndoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 Ins", "3 Q"}));
    EXPECT_EQ(ui.messages.size(), 1u);
    // ... and never to a name another page has.
    ui.messages.clear();
    StartWithPages({"A", "Q"});
    // Here Q still is page 2 as recorded, but going back would name it A, which page 1 has.
    StoreUndoSnapshot("0#A,2,0,0,239,127,0#");
    StoreUndoSnapshot("3#Q,2,0,0,239,127,0#");
    UndoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 Q"}));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(UndoRedo, ObjectEditsAreUndoneAndRedoneStepByStep) {
    StartWithPages({"A", "B"});
    Record(UndoKind::ObjectsChanged);   // as after reading the project: the empty page
    std::vector<std::string> states = {ObjectRecords(gPage)};
    AddLine(gPage, ObjectKind::Line, 10, 10, 50, 20);
    Record(UndoKind::ObjectsChanged);
    states.push_back(ObjectRecords(gPage));
    AddLine(gPage, ObjectKind::Rectangle, 60, 60, 90, 90);
    Record(UndoKind::ObjectsChanged);
    states.push_back(ObjectRecords(gPage));
    // Marked on purpose: the last state is taken with the mark set and must still equal the redone
    // page, whose objects are unmarked. So the records must not depend on marks.
    AddField(gPage, 0, 0, "Go", 1, "B")->Mark(true, picTemp);
    Record(UndoKind::ObjectsChanged);
    states.push_back(ObjectRecords(gPage));
    // Show another page: the undo finds the snapshot's page by its name.
    gPage = PageNamed("B");
    gPageNr = 2;

    // Entries 1 to 4 hold states[0] to states[3] and the ring stands on entry 4, so three steps
    // lead to entry 1. The first one also has to switch the view from B back to A.
    for (int i = 2; i >= 0; --i) {
        UndoStep();
        SCOPED_TRACE(i);
        EXPECT_EQ(gPage->Name(), "A");
        EXPECT_EQ(gPageNr, 1);
        EXPECT_EQ(ObjectRecords(gPage), states[static_cast<size_t>(i)]);
        EXPECT_TRUE(gRedoEnabled);
    }
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(gPageStatus.label, "A");
    UndoStep();   // entry 0 is empty
    EXPECT_FALSE(gUndoEnabled);
    EXPECT_EQ(ObjectRecords(gPage), states[0]);

    // Redo does each step again, up to the field.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(gRedoEnabled);
        RedoStep();
        EXPECT_EQ(ObjectRecords(gPage), states[i]);
    }
    EXPECT_FALSE(gRedoEnabled);
    EXPECT_EQ(gUndoRing.Pos(), gUndoRing.Newest());
    // Restored objects are new objects, none of them marked, numbered from 1.
    for (const PageObjectPtr& o : *gPage) EXPECT_FALSE(o->IsMarked());
    EXPECT_EQ(gPage->Item(1L)->ID(), "00001");
}

// Both pages are named X, so the name alone would find the first one; the number 2 in the snapshot
// has to decide.
TEST(UndoRedo, RestoreByNamePrefersThePageWithTheSameNumber) {
    StartWithPages({"X", "X"});
    const PagePtr first = gPages->Item(1L), second = gPages->Item(2L);
    gPage = second;
    gPageNr = 2;
    AddLine(second, ObjectKind::Line, 1, 1, 9, 9);
    Record(UndoKind::ObjectsChanged);
    // Two equal entries: the step goes from the second to the first, and both hold the line. The
    // deletion after them is not recorded, so the line can only come back from the snapshot.
    Record(UndoKind::ObjectsChanged);
    second->Delete(1L);
    UndoStep();
    EXPECT_EQ(second->Count(), 1);
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(gPage, second);
    EXPECT_EQ(gPageNr, 2);
}

TEST(UndoRedo, CreatedPageIsDeletedAndInsertedAgain) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B"});
    Record(UndoKind::ObjectsChanged);
    ui.onModal = PageDialogAnswer("N", 0, 0, 100, 50, 4);
    PageNewCommand();
    AddLine(gPage, ObjectKind::Line, 1, 2, 3, 4);
    Record(UndoKind::ObjectsChanged);
    ASSERT_EQ(PageTable(), (Rows{"1 A", "2 N", "3 B"}));

    // The drawing goes first, then the page.
    UndoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 N", "3 B"}));
    EXPECT_EQ(gPage->Count(), 0);
    UndoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 B"}));
    EXPECT_EQ(gPage->Name(), "A");
    EXPECT_EQ(gPageStatus.panel1, "Page: 1(default)");
    EXPECT_TRUE(gRedoEnabled);

    RedoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 N", "3 B"}));
    EXPECT_EQ(gPage->Name(), "N");
    EXPECT_EQ(gPageNr, 2);
    EXPECT_EQ(gPage->X2(), 100);
    EXPECT_EQ(gPage->AktZeit(), 4);
    EXPECT_EQ(gPage->Count(), 0);   // as it was when created
    EXPECT_TRUE(gRedoEnabled);
    RedoStep();
    EXPECT_EQ(gPage->Count(), 1);
    EXPECT_FALSE(gRedoEnabled);
    EXPECT_EQ(ui.messages.size(), 0u);
}

TEST(UndoRedo, DeletedPageComesBackAtItsNumber) {
    struct Case {
        int16_t deleted;
        Rows pages, afterDelete;
    };
    // Pages behind the deleted one move up, as C does from 3 to 2 in the first case. Deleting the
    // only page leaves an empty one named "noname", since the project is never left without a page
    // here.
    const Case cases[] = {
        {2, {"A", "B", "C"}, {"1 A", "2 C"}},
        {1, {"A", "B", "C"}, {"1 B", "2 C"}},
        {3, {"A", "B", "C"}, {"1 A", "2 B"}},   // the page with the highest number
        {1, {"A"}, {"1 noname"}},
        {1, {"noname"}, {"1 noname"}},   // the stand-in has the deleted page's name
    };
    for (const Case& c : cases) {
        DialogUi& ui = InstallDialogUi();
        ui.answers = {MsgResult::Yes};
        StartWithPages(c.pages);
        gPageNr = c.deleted;
        gPage = FindPageByNumber(c.deleted);
        const std::string name = gPage->Name();
        SCOPED_TRACE(name + " of " + std::to_string(c.pages.size()));
        gPage->X1(8);
        gPage->Y2(99);
        gPage->AktZeit(12);
        AddLine(gPage, ObjectKind::Rectangle, 20, 20, 40, 40);
        AddField(gPage, 0, 0, "Back", 1, "A");
        const std::string objects = ObjectRecords(gPage);
        Record(UndoKind::ObjectsChanged);
        PageDeleteCommand();
        ASSERT_EQ(PageTable(), c.afterDelete);

        UndoStep();
        const PagePtr back = FindPageByNumber(c.deleted);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Name(), name);
        EXPECT_EQ(back, gPage);
        EXPECT_EQ(gPageNr, c.deleted);
        EXPECT_EQ(back->X1(), 8);
        EXPECT_EQ(back->Y2(), 99);
        EXPECT_EQ(back->AktZeit(), 12);
        EXPECT_EQ(ObjectRecords(back), objects);
        // The empty page that stood in for the only page is gone again.
        EXPECT_EQ(PageTable().size(), c.pages.size());
        EXPECT_EQ(gPageCount, static_cast<int16_t>(c.pages.size()));

        RedoStep();
        EXPECT_EQ(PageTable(), c.afterDelete);
        EXPECT_EQ(static_cast<int16_t>(PageTable().size()), gPageCount);
        // Undo again: the same pages as the first time.
        UndoStep();
        EXPECT_EQ(ObjectRecords(FindPageByNumber(c.deleted)), objects);
        EXPECT_EQ(PageTable().size(), c.pages.size());
        EXPECT_EQ(ui.messages.size(), 1u);   // only the question before the deletion
    }
}

TEST(UndoRedo, UndoAfterAnUndoneDeletionTakesBackTheStepBeforeIt) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A"});
    StoreStartSnapshot();
    ui.onModal = PageDialogAnswer("Extra");
    PageNewCommand();
    AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
    Record(UndoKind::ObjectsChanged);
    ui.answers = {MsgResult::Yes};
    PageDeleteCommand();
    ASSERT_EQ(PageTable(), (Rows{"1 A"}));

    UndoStep();   // the deletion
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 Extra"}));
    EXPECT_EQ(gPage->Count(), 1);
    // The page came back with its line already on it. Stopping at the line's own entry would
    // restore the same state again and look like a step that does nothing, so this one has to
    // reach the page without the line.
    UndoStep();   // the line
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 Extra"}));
    EXPECT_EQ(gPage->Count(), 0);
    UndoStep();   // the new page
    EXPECT_EQ(PageTable(), (Rows{"1 A"}));

    RedoStep();
    RedoStep();
    EXPECT_EQ(PageNamed("Extra")->Count(), 1);
    RedoStep();   // the deletion again, in one step
    EXPECT_EQ(PageTable(), (Rows{"1 A"}));
    EXPECT_FALSE(gRedoEnabled);
    EXPECT_EQ(ui.messages.size(), 1u);   // the question before the deletion
}

TEST(UndoRedo, PagePropertiesAreSetBack) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main"});
    // No start is stored here; the first change is the state that the Undo of the second goes back
    // to.
    ui.onModal = PageDialogAnswer("First", 0, 0, 100, 100, 5);
    PagePropertiesCommand();
    ui.onModal = PageDialogAnswer("Second", 10, 10, 20, 20, 9);
    PagePropertiesCommand();
    UndoStep();
    EXPECT_EQ(gPage->Name(), "First");
    EXPECT_EQ(gPage->X2(), 100);
    EXPECT_EQ(gPage->AktZeit(), 5);
    EXPECT_EQ(gPageStatus.label, "First");
}

// After the rename both links read X, but only the first one was B before. The text of a link
// therefore cannot tell Undo which one to change back. Redo and a second Undo check that this
// knowledge outlasts a full round.
TEST(UndoRedo, UndoOfARenameChangesBackOnlyTheLinksItChanged) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B"});
    StoreStartSnapshot();
    const auto toB = AddField(PageNamed("A"), 0, 0, "To B", 1, "B");
    AddField(PageNamed("A"), 0, 8, "To X", 2, "X");   // no page is named X yet
    Record(UndoKind::ObjectsChanged);
    PageForwardCommand();
    ui.onModal = PageDialogAnswer("X");
    PagePropertiesCommand();
    EXPECT_EQ(toB->Adresse(), "X");

    UndoStep();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 B"}));
    const PagePtr a = PageNamed("A");
    // Looks the object up through the page at each call, since a step may put new objects in place
    // of the old ones.
    auto link = [&](long i) { return std::dynamic_pointer_cast<cText>(a->Item(i))->Adresse(); };
    EXPECT_EQ(link(1), "B");
    EXPECT_EQ(link(2), "X");
    RedoStep();
    EXPECT_EQ(link(1), "X");
    EXPECT_EQ(link(2), "X");
    UndoStep();
    EXPECT_EQ(link(1), "B");
    EXPECT_EQ(link(2), "X");
}

TEST(UndoRedo, UndoStepsBackAtMost99Times) {
    StartWithPages({"A"});
    // The states carry AktZeit 0 to 129. A hundred of them can be reached, so 99 steps back from
    // 129 end at 30.
    for (int i = 0; i < 130; ++i) {
        gPage->AktZeit(static_cast<int16_t>(i));
        Record(UndoKind::PageProperties);
    }
    int steps = 0;
    // Runs until the position stops moving instead of a fixed number of times, so the limit is
    // measured and not assumed.
    while (true) {
        const int16_t before = gUndoRing.Pos();
        UndoStep();
        if (gUndoRing.Pos() == before) break;
        ++steps;
    }
    EXPECT_EQ(steps, 99);
    EXPECT_FALSE(gUndoEnabled);
    // The oldest snapshot still held is the 31st.
    EXPECT_EQ(gPage->AktZeit(), 30);
}

TEST(UndoRedo, PageNamesWithCommaOrHashSurviveTheSnapshot) {
    StartWithPages({"a,b#c%2C"});
    AddLine(gPage, ObjectKind::Line, 1, 1, 5, 5);
    Record(UndoKind::ObjectsChanged);
    // A "%" in place of the first "#" says that the name is escaped, as a comma or "#" in it would
    // end a field too early. The "%" itself becomes "%25", so the "%2C" typed in the name is
    // stored as "%252C" and does not read back as a comma.
    EXPECT_EQ(gUndoRing.Entry(1).substr(0, 24), "0%a%2Cb%23c%252C,1,0,0,2");
    AddLine(gPage, ObjectKind::Line, 7, 7, 9, 9);
    Record(UndoKind::ObjectsChanged);
    UndoStep();
    EXPECT_EQ(gPage->Count(), 1);
    EXPECT_EQ(gPageStatus.label, "a,b#c%2C");

    const std::optional<UndoEntry> e = ParseUndoSnapshot(gUndoRing.Entry(1));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->name, "a,b#c%2C");
    EXPECT_EQ(e->pageNum, 1);
    EXPECT_EQ(e->y2, 127);
    // Other names keep the plain format, also when they hold a "%".
    gPage->Name("50%");
    Record(UndoKind::ObjectsChanged);   // stored behind the entry the undo stands on
    // The "#" after the kind marks the plain form, so the "%" in "50%" is read as it stands.
    EXPECT_EQ(gUndoRing.Entry(2).substr(0, 7), "0#50%,1");
    EXPECT_EQ(ParseUndoSnapshot(gUndoRing.Entry(2))->name, "50%");
    // Text that is no snapshot is passed over.
    EXPECT_FALSE(ParseUndoSnapshot("0#A,1,2#").has_value());
    // All seven header fields are present; the "x" where the kind digit belongs is enough to
    // refuse the text.
    EXPECT_FALSE(ParseUndoSnapshot("x#A,1,0,0,1,1,0#").has_value());
}

TEST(UndoRedo, EveryKindReadsBackAsStoredAndNoOtherIsRead) {
    StartWithPages({"A"});
    for (UndoKind kind : {UndoKind::ObjectsChanged, UndoKind::PageCreated, UndoKind::PageDeleted,
                          UndoKind::PageProperties, UndoKind::StandIn}) {
        SaveUndo(kind);
        // SaveUndo leaves the ring standing on the entry it has just written, so Pos() finds it.
        const std::optional<UndoEntry> e = ParseUndoSnapshot(gUndoRing.Entry(gUndoRing.Pos()));
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->kind, kind);
    }
    // The rest of the text is well formed, so the digit alone has to cause the refusal.
    for (char c : std::string("56789")) EXPECT_FALSE(ParseUndoSnapshot(std::string(1, c) + "#A,1,0,0,1,1,0#"));
}

TEST(UndoRedo, TheFirstChangeAfterNewOrOpenCanBeUndone) {
    InstallDialogUi();
    StartWithPages({"A"});
    AddLine(gPage, ObjectKind::Line, 1, 1, 9, 9);
    gSaved = true;
    // No start snapshot is stored by hand: ProjectNew, and ReadProjectFile further down, have to
    // leave one behind, or Undo would stop at the first change.
    ASSERT_TRUE(ProjectNew());
    AddLine(gPage, ObjectKind::Rectangle, 5, 5, 20, 20);
    Record(UndoKind::ObjectsChanged);
    UndoStep();
    EXPECT_EQ(gPage->Count(), 0);
    RedoStep();
    EXPECT_EQ(gPage->Count(), 1);

    const std::string path = TempDir() + "/first.mvl";
    gProjectFile = path;
    ASSERT_TRUE(SaveProjectFile(path));
    ASSERT_TRUE(ReadProjectFile(path, false));
    // The opened page holds the rectangle that was saved, so Undo has to go back to these records
    // and not to an empty page.
    const std::string opened = ObjectRecords(gPage);
    AddLine(gPage, ObjectKind::Line, 30, 30, 40, 40);
    Record(UndoKind::ObjectsChanged);
    UndoStep();
    EXPECT_EQ(ObjectRecords(gPage), opened);
}
