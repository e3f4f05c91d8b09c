/*
 * Runs the page commands (new, copy, delete, properties, navigation, link tree, background)
 * without a window and checks what they leave behind. Tests set up pages through StartWithPages or
 * StartEditor, which also empty the undo ring and set gSaved, then script the dialog through
 * onModal and the message box through answers. The commands work on globals, so the checks read
 * the page list, gPage with gPageNr, the status texts, the undo ring and gSaved. gPage and gPageNr
 * describe the same page and have to be set together wherever a test moves by hand.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "editor/Pages.h"
#include "model/cREM.h"
#include "platform/ProgramError.h"
#include "support/TestEnvironment.h"
#include "PagesTestSupport.h"

namespace {
using Rows = std::vector<std::string>;
}

// PageTable sorts by page number while gPages keeps its own order, so the two views differ once a
// page is inserted: N has number 2 but is item 4.
TEST(PageNumbering, NewPageGoesBehindTheCurrentOneAndTakesOverTheRolesOfItsNumber) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B", "C"});
    ui.onModal = PageDialogAnswer("N", 10, 20, 100, 60, 5);
    PageNewCommand();

    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 N", "3 B", "4 C"}));
    EXPECT_EQ(gPageCount, 4);
    EXPECT_EQ(gPageNr, 2);
    EXPECT_EQ(gPage->Name(), "N");
    EXPECT_EQ(gPage->X1(), 10);
    EXPECT_EQ(gPage->Y2(), 60);
    // The list keeps the order of creation.
    EXPECT_EQ(gPages->Item(4L)->Name(), "N");
    // The new page is the popup page now.
    EXPECT_EQ(gPageStatus.panel1, "Page: 2(popup)");
    EXPECT_EQ(gPageStatus.panel4, "Refreshing time [sec]: 5");
    EXPECT_EQ(gPageStatus.label, "N");
    // The header holds flag, name, number, the four corners and the refresh time. It is 21
    // characters long, so asking for 22 also proves that nothing follows it: the new page has no
    // objects.
    EXPECT_EQ(gUndoRing.Entry(1).substr(0, 22), "1#N,2,10,20,100,60,5#");
    EXPECT_FALSE(gSaved);
}

TEST(PageNumbering, CancelledNewPageChangesNothing) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B"});
    ui.onModal = [](const std::string&) {
        PageDialogCancel();
        return 0;
    };
    PageNewCommand();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 B"}));
    EXPECT_EQ(gPageNr, 1);
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_TRUE(gSaved);
    // A dialog that is not there at all counts as cancelled, too.
    ui.onModal = nullptr;
    PageNewCommand();
    EXPECT_EQ(gPageCount, 2);
}

// The page shown afterwards has the deleted number less one, but at least 1: deleting 3 shows 2,
// deleting 2 shows 1, and deleting 1 shows the page that moved up to number 1.
TEST(PageNumbering, DeletingRenumbersAndShowsTheNeighbour) {
    struct Case {
        Rows pages;
        int16_t current;
        Rows after;
        int16_t shown;
        std::string shownName;
        // Flag expected at the start of the second snapshot; the last case overrides it.
        std::string shownFlag = "0";
    };
    const Case cases[] = {
        {{"A", "B", "C"}, 1, {"1 B", "2 C"}, 1, "B"},   // the popup page becomes the default page
        {{"A", "B", "C"}, 2, {"1 A", "2 C"}, 1, "A"},
        {{"A", "B", "C"}, 3, {"1 A", "2 B"}, 2, "B"},
        {{"A"}, 1, {"1 noname"}, 1, "noname", "4"},     // the only page: a fresh one stands in
    };
    for (const Case& c : cases) {
        // A new Ui for each case, so that each deletion finds its own Yes and no messages of the
        // case before.
        InstallDialogUi().answers = {MsgResult::Yes};
        StartWithPages(c.pages);
        gPageNr = c.current;
        gPage = FindPageByNumber(c.current);
        // Copied before the command runs, because gPage refers to another page afterwards.
        const std::string deleted = gPage->Name();
        // The selected object belongs to the page about to go. The deletion has to drop the
        // selection, or gMarked would still claim one on a page no longer shown.
        gAktObj = AddLine(gPage, ObjectKind::Line, 0, 0, 9, 9);
        gMarked = gAktObj->Mark(true, picTemp);
        PageDeleteCommand();
        EXPECT_FALSE(gMarked);
        SCOPED_TRACE(deleted);
        EXPECT_EQ(PageTable(), c.after);
        EXPECT_EQ(gPageNr, c.shown);
        EXPECT_EQ(gPage->Name(), c.shownName);
        EXPECT_EQ(gPageCount, static_cast<int16_t>(c.after.size()));
        // A snapshot of the removed page, then one of the page shown (flag 4
        // for the page standing in for the only one, which Undo removes again).
        EXPECT_EQ(gUndoRing.Entry(1).substr(0, 2 + deleted.size()), "2#" + deleted);
        // The length follows the name: "0#B" compares 3 characters, "4#noname" 8. The rest of the
        // snapshot is left out of the comparison.
        EXPECT_EQ(gUndoRing.Entry(2).substr(0, 2 + c.shownName.size()), c.shownFlag + "#" + c.shownName);
        EXPECT_EQ(gPageStatus.label, c.shownName);
        EXPECT_FALSE(gSaved);
    }
    // These look at the page left by the last case, the fresh "noname": it covers the whole
    // display and has refresh time 0.
    EXPECT_EQ(gPage->X2(), 239);
    EXPECT_EQ(gPage->Y2(), 127);
    EXPECT_EQ(gPage->AktZeit(), 0);
}

TEST(PageNumbering, DeleteAnsweredNoKeepsThePage) {
    DialogUi& ui = InstallDialogUi();
    ui.answers = {MsgResult::No};
    StartWithPages({"A", "B"});
    PageDeleteCommand();
    // Stops the test here if no question came, as the next lines read messages[0].
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you really want to delete this page?");
    EXPECT_EQ(ui.messages[0].title, "Page delete");
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 B"}));
    EXPECT_EQ(gUndoRing.Pos(), 0);
}

// The entry is checked besides the position, since a snapshot stored without advancing the ring
// would not show in Pos.
TEST(PageNumbering, DeletingWithoutRecordingStoresNoSnapshot) {
    StartWithPages({"A", "B"});
    DeletePage(false);
    EXPECT_EQ(PageTable(), (Rows{"1 B"}));
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_EQ(gUndoRing.Entry(1), "");
}

TEST(PageCopy, CopiesObjectsAndLinksWithNewIdsBehindTheCurrentPage) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B"});
    // Placed close to the lower right corner on purpose. A normal paste shifts objects by 8, which
    // would take 235,125 to 243,133, beyond 239,127; the page copy must therefore work without
    // that offset.
    auto line = AddLine(gPage, ObjectKind::Line, 230, 120, 235, 125);
    auto field = AddField(gPage, 16, 8, "Menu", 3, "B");
    field->IsInverse(true);
    field->Mark(true, picTemp);
    gMarked = true;
    gAktObj = field;
    // A rectangle is a cLine too, told apart by its tag, so this checks that the tag survives the
    // copy.
    gPage->Add(std::make_shared<cLine>())->Tag(ObjectKind::Rectangle);
    // Taken before the command as the reference for both the clipboard and the new page.
    // ObjectRecords leaves out the paste offset, so equal records mean equal positions.
    const std::string original = ObjectRecords(gPage);
    // Keeps hold of the copied page, as gPage is the new one after the command.
    const PagePtr source = gPage;

    ui.onModal = PageDialogAnswer("Copy", 0, 0, 120, 60, 7);
    PageCopyCommand();

    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 Copy", "3 B"}));
    EXPECT_EQ(gPage->Name(), "Copy");
    EXPECT_EQ(gPageNr, 2);
    // Area and refresh time come from the dialog, not from the copied page.
    EXPECT_EQ(gPage->X2(), 120);
    EXPECT_EQ(gPage->AktZeit(), 7);
    // Same objects at the same places with the same texts, links and indexes.
    EXPECT_EQ(ObjectRecords(gPage), original);
    ASSERT_EQ(gPage->Count(), 3);
    for (const PageObjectPtr& o : *gPage) EXPECT_FALSE(o->IsMarked());
    // Compares pointers: the two pages must not share objects, or an edit on one would show on the
    // other.
    for (long i = 1; i <= 3; ++i) EXPECT_NE(gPage->Item(i), source->Item(i));
    EXPECT_FALSE(source->Item(2L)->IsMarked());   // the selection was cleared before copying
    EXPECT_EQ(TheClipboard().GetText(), original);
    EXPECT_EQ(gUndoRing.Entry(1)[0], '1');
    EXPECT_FALSE(gSaved);
}

// The clipboard is filled although the dialog returns 0, so the records are written there whether
// or not a page follows.
TEST(PageCopy, CancelledCopyLeavesThePageOnTheClipboardOnly) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A"});
    AddLine(gPage, ObjectKind::Line, 1, 2, 3, 4);
    ui.onModal = [](const std::string&) { return 0; };
    PageCopyCommand();
    EXPECT_EQ(PageTable(), (Rows{"1 A"}));
    EXPECT_EQ(TheClipboard().GetText(), ObjectRecords(gPage));
    EXPECT_EQ(gUndoRing.Pos(), 0);
}

TEST(PageCopy, ACopyThatCannotBeReadBackLeavesNoPage) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B"});
    AddLine(gPage, ObjectKind::Line, 1, 2, 3, 4);
    AddField(gPage, 0, 8, "Go", 1, "B\tC");   // a link whose record cannot be split
    // This answer would be accepted, so a missing page can only come from the unreadable record
    // and not from a cancelled dialog.
    ui.onModal = PageDialogAnswer("Copy");
    PageCopyCommand();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 B"}));
    EXPECT_EQ(gPage->Name(), "A");
    EXPECT_EQ(gPage->Count(), 2);
    // The records are checked before the dialog opens, so the user isn't asked for a name that
    // can't be used.
    EXPECT_TRUE(ui.modalWindows.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error: Invalid data in clipboard");
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_TRUE(gSaved);
}

TEST(PageProperties, RenamingRewritesTheLinksOnEveryPage) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main", "Setup"});
    // Both pages are held by pointer, because looking up "Main" by name would fail after the
    // renaming.
    const PagePtr main = gPage, setup = PageNamed("Setup");
    auto self = AddField(main, 0, 0, "Home", 1, "Main");
    auto other = AddField(setup, 0, 0, "Back", 1, "Main");
    // Differs from the page name in letter case only. Links are matched exactly, so this one stays
    // as it is.
    auto otherCase = AddField(setup, 0, 8, "back", 2, "main");
    auto unrelated = AddField(setup, 0, 16, "Stay", 3, "Setup");
    // A remark whose address happens to equal the page name. It is not a link and must keep its
    // text.
    auto remark = std::make_shared<cREM>();
    remark->Tag(ObjectKind::Remark);
    remark->Adresse("Main");
    setup->Add(remark);

    // The corners are handed over reversed, 200,100 to 10,5, and must be stored as 10,5 to
    // 200,100.
    ui.onModal = PageDialogAnswer("Start", 200, 100, 10, 5, 30);
    PagePropertiesCommand();

    EXPECT_EQ(main->Name(), "Start");
    // The corners are ordered.
    EXPECT_EQ(main->X1(), 10);
    EXPECT_EQ(main->X2(), 200);
    EXPECT_EQ(main->Y1(), 5);
    EXPECT_EQ(main->Y2(), 100);
    EXPECT_EQ(main->AktZeit(), 30);
    EXPECT_EQ(gNewAktZeit, 30);
    EXPECT_EQ(self->Adresse(), "Start");
    EXPECT_EQ(other->Adresse(), "Start");
    EXPECT_EQ(otherCase->Adresse(), "main");
    EXPECT_EQ(unrelated->Adresse(), "Setup");
    EXPECT_EQ(remark->Adresse(), "Main");
    EXPECT_EQ(gPageStatus.label, "Start");
    EXPECT_EQ(gPageStatus.panel4, "Refreshing time [sec]: 30");
    // The snapshot already carries the new name, so it is taken after the dialog's values have
    // been applied.
    EXPECT_EQ(gUndoRing.Entry(1).substr(0, 8), "3#Start,");
    EXPECT_FALSE(gSaved);
}

TEST(PageProperties, CancelChangesNothingButStillRecordsASnapshot) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main"});
    ui.onModal = [](const std::string&) {
        PageDialogCancel();
        return 0;
    };
    PagePropertiesCommand();
    EXPECT_EQ(gPage->Name(), "Main");
    EXPECT_EQ(gPageDlgName, "");
    EXPECT_EQ(gUndoRing.Entry(1).substr(0, 7), "3#Main,");
    EXPECT_TRUE(gSaved);
}

TEST(PageDialog, NameOfAnotherPageIsRefused) {
    StartWithPages({"Main", "Setup"});
    // A new page: exact comparison, so another letter case is a new name.
    gPageDlgNew = true;
    // A marker value: if it is still there after the call, the refusal has not touched the name.
    gPageDlgName = "new";
    EXPECT_FALSE(PageDialogOK({"Setup", 0, 0, 239, 127, 0}, ""));
    EXPECT_EQ(gPageDlgName, "new");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    const RecordedMessage& m = TestUi().messages[0];
    EXPECT_EQ(m.text, "The pagename already exists!\n\rPlease define a different name.");
    EXPECT_EQ(m.title, "Pagename");
    EXPECT_EQ(m.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_TRUE(PageDialogOK({"setup", 0, 0, 239, 127, 0}, ""));
    EXPECT_EQ(gPageDlgName, "setup");

    // The current page cannot take the name of another page either.
    gPageDlgNew = false;
    // The second argument is the page's present name, empty for a new page. It lets a page keep
    // its own name while a name held by another page is refused.
    EXPECT_FALSE(PageDialogOK({"Setup", 0, 0, 239, 127, 0}, "Main"));
    EXPECT_EQ(gPage->Name(), "Main");
    EXPECT_EQ(TestUi().messages.size(), 2u);
    // Keeping its own name is fine, also when an older file gave it to two pages.
    PageNamed("Setup")->Name("Main");
    EXPECT_TRUE(PageDialogOK({"Main", 0, 0, 100, 100, 3}, "Main"));
    // For an existing page OK writes straight into gPage, without a command around it.
    EXPECT_EQ(gPage->AktZeit(), 3);
}

TEST(PageNavigation, BackAndForwardStepThroughTheNumbers) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B", "C"});
    AddLine(gPage, ObjectKind::Line, 0, 0, 10, 10)->Mark(true, picTemp);
    gAktObj = gPage->Item(1L);
    gMarked = true;
    PageForwardCommand();
    EXPECT_EQ(gPage->Name(), "B");
    EXPECT_FALSE(gMarked);
    PageForwardCommand();
    EXPECT_EQ(gPageNr, 3);
    EXPECT_EQ(gPageStatus.panel1, "Page: 3");
    // On the last page the question; No stays and still records.
    ui.answers = {MsgResult::No};
    PageForwardCommand();
    EXPECT_EQ(gPageNr, 3);
    EXPECT_EQ(ui.messages.back().text, "Do you want to add a new page?");
    EXPECT_EQ(ui.messages.back().title, "New Page");
    EXPECT_EQ(gUndoRing.Pos(), 3);
    // Goes from 3 to 2, to 1, and then stays on 1. Together with the three forward steps that
    // makes the six snapshots.
    for (int i = 0; i < 3; ++i) PageBackCommand();
    EXPECT_EQ(gPageNr, 1);
    EXPECT_EQ(gPageStatus.panel1, "Page: 1(default)");
    EXPECT_EQ(gUndoRing.Pos(), 6);   // page back on page 1 records, too
    EXPECT_TRUE(gSaved);     // browsing changes nothing

    // Yes runs the new-page command.
    gPageNr = 3;
    gPage = PageNamed("C");
    ui.answers = {MsgResult::Yes};
    // Played by the new-page command that Yes starts; D goes behind the current page C and gets
    // number 4.
    ui.onModal = PageDialogAnswer("D");
    PageForwardCommand();
    EXPECT_EQ(PageTable(), (Rows{"1 A", "2 B", "3 C", "4 D"}));
    EXPECT_EQ(gPageNr, 4);
}

// A project file may number its pages with gaps: back and forward step to the
// nearest number that exists, whatever the order of the page list, and the
// question comes only on the page with the highest number.
TEST(PageNavigation, BackAndForwardReachEveryPageAcrossGapsInTheNumbers) {
    struct Case {
        std::vector<int16_t> numbers;   // in page-list order
        int16_t from;
        int16_t forward;                // 0: the question, and the page stays
        int16_t back;
    };
    const Case cases[] = {
        {{1, 2, 7}, 1, 2, 1},  {{1, 2, 7}, 2, 7, 1},  {{1, 2, 7}, 7, 0, 2},
        {{7, 1, 2}, 2, 7, 1},  {{7, 1, 2}, 7, 0, 2},  {{1, 9, 4, 2}, 2, 4, 1},
        {{1, 9, 4, 2}, 4, 9, 2}, {{1, 9, 4, 2}, 9, 0, 4}, {{3, 5}, 3, 5, 3},
        {{3, 5}, 5, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers) + " from " + std::to_string(c.from));
        // Both directions start from freshly built pages, so the forward step can't influence the
        // back step.
        for (const bool forward : {true, false}) {
            DialogUi& ui = InstallDialogUi();
            std::vector<std::string> names;
            for (int16_t n : c.numbers) names.push_back("P" + std::to_string(n));
            StartWithPages(names);
            // StartWithPages has numbered the pages 1, 2, 3 in list order. With {7, 1, 2} the
            // first page, P7, is changed from 1 to 7 here.
            for (size_t i = 0; i < c.numbers.size(); ++i) gPages->Item(static_cast<long>(i + 1))->PageNum(c.numbers[i]);
            // With gaps gPageCount holds the highest number and not the number of pages: 7 for the
            // three pages {1, 2, 7}.
            gPageCount = *std::max_element(c.numbers.begin(), c.numbers.end());
            gPageNr = c.from;
            gPage = PageNamed("P" + std::to_string(c.from));
            ui.answers = {MsgResult::No};
            forward ? PageForwardCommand() : PageBackCommand();
            const int16_t expected = forward ? (c.forward ? c.forward : c.from) : c.back;
            EXPECT_EQ(gPageNr, expected) << (forward ? "forward" : "back");
            EXPECT_EQ(gPage->Name(), "P" + std::to_string(expected));
            // Compares "Page: " (6 characters) and the digits only, since pages 1 and 2 have a
            // suffix behind the number.
            EXPECT_EQ(gPageStatus.panel1.substr(0, 6 + std::to_string(expected).size()),
                      "Page: " + std::to_string(expected));
            EXPECT_EQ(ui.messages.size(), forward && !c.forward ? 1u : 0u) << (forward ? "forward" : "back");
            // One snapshot per command, also where the page stays the same.
            EXPECT_EQ(gUndoRing.Pos(), 1);
        }
    }
}

TEST(PageNavigation, GoToFindsThePageByName) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"A", "B", "B", "C"});
    std::string typed;
    // typed is captured by reference, so the same dialog serves the following commands with
    // whatever name was set last.
    ui.onModal = [&typed](const std::string& window) {
        EXPECT_EQ(window, "frmGotoPage");
        GotoPageDialogOK(typed);
        return 1;
    };
    typed = "C";
    GotoPageCommand();
    EXPECT_EQ(gPageNr, 4);
    EXPECT_EQ(gPage->Name(), "C");
    // Two pages of one name: the later one in the list wins.
    typed = "B";
    GotoPageCommand();
    EXPECT_EQ(gPageNr, 3);
    // No page of that name: the current page again, with a snapshot.
    const int16_t before = gUndoRing.Pos();
    typed = "Nowhere";
    GotoPageCommand();
    EXPECT_EQ(gPageNr, 3);
    EXPECT_EQ(gUndoRing.Pos(), before + 1);
    // A number outside the pages ends the command.
    ui.onModal = [](const std::string&) {
        gPageNr = 9;
        return 1;
    };
    // The command reads gPageNr after the dialog. 9 is beyond the four pages, so it stops before
    // recording a snapshot.
    GotoPageCommand();
    EXPECT_EQ(gUndoRing.Pos(), before + 1);
    EXPECT_TRUE(gSaved);
}

TEST(LinkTree, ClickFollowsAPageLinkOrOffersTheMissingPage) {
    DialogUi& ui = InstallDialogUi();
    StartWithPages({"Main", "Setup"});
    // Ignored although a page Setup exists: the key decides whether an entry counts as a page
    // link, and "#0" does not.
    LinkTreeClick("#0", "Setup");   // a field's own entry
    EXPECT_EQ(gPageNr, 1);
    LinkTreeClick("+#1", "setup");  // letter case matters: no such page, answered No
    EXPECT_EQ(ui.messages.back().text, "Do you want to add the new page setup ?");
    EXPECT_EQ(gPageCount, 2);
    EXPECT_EQ(gUndoRing.Pos(), 0);

    LinkTreeClick("+#1", "Setup");
    EXPECT_EQ(gPageNr, 2);
    EXPECT_EQ(gPage->Name(), "Setup");
    EXPECT_EQ(gUndoRing.Pos(), 1);
    // Setup is already shown, yet following the link records a snapshot again.
    LinkTreeClick("+#1", "Setup");
    EXPECT_EQ(gUndoRing.Pos(), 2);

    // Yes: the page dialog proposes the name, the page goes behind the current one.
    ui.answers = {MsgResult::Yes};
    std::string proposed;
    // Notes the name the dialog would show on opening, then confirms it unchanged.
    ui.onModal = [&proposed](const std::string&) {
        proposed = gPageDlgName;
        return PageDialogOK({gPageDlgName, 0, 0, 239, 127, 0}, "") ? 1 : 0;
    };
    LinkTreeClick("+#3", "Alarm");
    EXPECT_EQ(proposed, "Alarm");
    EXPECT_EQ(PageTable(), (Rows{"1 Main", "2 Setup", "3 Alarm"}));
    EXPECT_EQ(gPage->Name(), "Alarm");
}

TEST(PageBackground, ChosenColourIsPaintedAndKept) {
    DialogUi& ui = InstallDialogUi();
    StartEditor();
    // No colour stands for a cancelled colour dialog: colour and saved state stay as they were.
    ui.colors = {std::nullopt};
    PageBackgroundCommand();
    EXPECT_EQ(gPageColor, 0xFFFFFF);
    EXPECT_TRUE(gSaved);
    ui.colors = {0x00FFFF};
    PageBackgroundCommand();
    EXPECT_EQ(gPageColor, 0x00FFFF);
    EXPECT_EQ(picTemp.GetPixel(5, 5), 0x00FFFFu);
    // The setting is stored as decimal text: 0x00FFFF is 65535.
    EXPECT_EQ(TheSettings().GetSetting("Page", "Color"), "65535");
    EXPECT_FALSE(gSaved);
}

// The first argument selects the coordinate: 0 and 2 are limited by gMaxX, 1 and 3 by gMaxY, and
// the lower limit is 0. Thus 300 becomes 239 as an x and 127 as a y.
TEST(PageDialog, CoordinatesStayOnTheDisplay) {
    EXPECT_EQ(ClampPageCoordinate(0, 300), 239);
    EXPECT_EQ(ClampPageCoordinate(1, 300), 127);
    EXPECT_EQ(ClampPageCoordinate(2, -5), 0);
    EXPECT_EQ(ClampPageCoordinate(3, 64), 64);
    // The limits are read at each call, so a smaller display applies at once: 200 now gives 127
    // and 63.
    gMaxX = 127;
    gMaxY = 63;
    EXPECT_EQ(ClampPageCoordinate(2, 200), 127);
    EXPECT_EQ(ClampPageCoordinate(3, 200), 63);
}
