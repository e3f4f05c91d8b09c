/*
 * Checks how the current page becomes a picture, a link tree and an undo entry. Most tests fill
 * gPage directly, call Update_picTemp() or SaveUndo(), and then read the results from shared
 * globals such as gLinkTree, picTemp, picEdit and gUndoRing. A page has to be made before objects
 * are added, since the helpers write to whatever gPage points to. Tests with a window must add
 * their objects after constructing it, because its start-up replaces the page.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

#include "editor/EditorState.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/qt/QtClipboard.h"
#include "store/ProjectState.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "support/TestEnvironment.h"

TEST(LinkTree, EntriesOfTextFieldsWithLinksAndVariables) {
    struct Field {
        int16_t index;
        std::string text, variable, adresse;
    };
    // Two linked fields, one with only a variable, one with neither, one more link.
    const Field fields[] = {
        {3, "Menu", "Temp1", "Setup"},
        {1, "Back", "", "Main"},
        {0, "Value", "Temp2", ""},
        {7, "Plain", "", ""},
        {12, "", "", "Alarm"},
    };
    std::vector<LinkTreeEntry> tree;
    int n = 0;
    // n is passed on from field to field and rises by two for each listed field, whether or not it
    // has a link. "Value" has no link and takes #4, yet the next field gets #6. "Plain" has
    // neither variable nor link and uses no number, so four listed fields end at 8.
    for (const Field& f : fields) AddLinkTreeEntries(tree, n, f.index, f.text, f.variable, f.adresse);
    const std::vector<LinkTreeEntry> expected = {
        {"#0", "", "3-Menu(Temp1)"}, {"+#1", "#0", "Setup"}, {"#2", "", "1-Back"}, {"+#3", "#2", "Main"},
        {"#4", "", "0-Value(Temp2)"}, {"#6", "", "12-"}, {"+#7", "#6", "Alarm"},
    };
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(n, 8);
}

TEST(Repaint, EmptyPageGivesAnEmptyTreeAndAnEnlargedPicture) {
    gPageColor = 0x00FF00;
    // Leftover values from an earlier repaint. The checks below show that a repaint starts from
    // nothing and does not add to them.
    gLinkTree = {{"#0", "", "stale"}};
    gClockCount = 3;
    gNextTextIndex = 5;
    Update_picTemp();
    EXPECT_TRUE(gLinkTree.empty());
    EXPECT_EQ(gClockCount, 0);
    EXPECT_EQ(gNextTextIndex, 0);
    // Twice the page size of 240 by 128, so the last pixel is at 479, 255.
    EXPECT_EQ(picEdit.Width(), 480);
    EXPECT_EQ(picEdit.Height(), 256);
    EXPECT_EQ(picEdit.GetPixel(479, 255), 0x00FF00);
}

namespace {

// Sets only the upper left corner. The extent follows from the text: "Hi" at 8, 8 is later
// recorded as reaching 24, 16, which is 8 pixels for each character and 8 in height. gPage must
// exist.
std::shared_ptr<cText> AddText(int16_t x, int16_t y, const std::string& text, int16_t index,
                               const std::string& variable, const std::string& adresse) {
    auto t = std::make_shared<cText>();
    t->Tag(ObjectKind::Text);
    t->X1(x);
    t->Y1(y);
    t->Text(text);
    t->Index(index);
    t->Variable(variable);
    t->Adresse(adresse);
    gPage->Add(t);
    return t;
}

std::shared_ptr<cLine> AddLine(int16_t tag, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto l = std::make_shared<cLine>();
    l->Tag(tag);
    l->X1(x1);
    l->Y1(y1);
    l->X2(x2);
    l->Y2(y2);
    gPage->Add(l);
    return l;
}

// Replaces the whole page collection, so objects of an earlier page are gone. x2 and y2 are the
// last pixels, not sizes: 239 and 127 make a page of 240 by 128.
void NewPage(const std::string& name, int16_t x2 = 239, int16_t y2 = 127, int16_t aktZeit = 0) {
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, name, 0, 0, x2, y2, aktZeit);
}

}  // namespace

TEST(Repaint, PaintsThePageBuildsTheLinkTreeAndEnlargesThePicture) {
    NewPage("Main");
    AddLine(ObjectKind::Rectangle, 100, 60, 140, 90);
    AddText(0, 0, "Menu", 3, "Temp1", "Setup");
    AddText(0, 16, "Back", 1, "", "Main");
    AddText(0, 32, "Plain", 0, "", "");   // no entry
    AddText(0, 48, "Value", 5, "Temp2", "");
    gLinkTree = {{"#9", "", "stale"}};
    Update_picTemp();

    const std::vector<LinkTreeEntry> expected = {
        {"#0", "", "3-Menu(Temp1)"}, {"+#1", "#0", "Setup"}, {"#2", "", "1-Back"},
        {"+#3", "#2", "Main"},       {"#4", "", "5-Value(Temp2)"},
    };
    EXPECT_EQ(gLinkTree, expected);
    // One more than the highest index on the page: 3, 1, 0 and 5 give 6.
    EXPECT_EQ(gNextTextIndex, 6);
    EXPECT_EQ(gClockCount, 0);

    // The rectangle's corners are black on the white page.
    EXPECT_EQ(picTemp.GetPixel(100, 60), 0);
    EXPECT_EQ(picTemp.GetPixel(140, 90), 0);
    // The middle of the rectangle keeps the page colour, so only its outline is drawn.
    EXPECT_EQ(picTemp.GetPixel(120, 75), 0xFFFFFF);
    // picEdit is picTemp at twice the size, pixel for pixel.
    Picture enlarged;
    picTemp.CopyScaledTo(enlarged, 2);
    EXPECT_TRUE(picEdit == enlarged);
    EXPECT_EQ(picEdit.Width(), 480);
    EXPECT_EQ(picEdit.Height(), 256);
}

TEST(Repaint, CountsTheClockAndTheNextIndexOfAFieldWithIndexZero) {
    NewPage("Clock");
    auto clock = AddLine(ObjectKind::Clock, 10, 10, 40, 40);
    AddText(64, 64, "Plain", 0, "", "");
    Update_picTemp();
    EXPECT_EQ(gClockCount, 1);
    // A field with index 0 still counts and makes the next index 1. A page without text fields
    // gives 0 instead. The field needs no tree entry for this.
    EXPECT_EQ(gNextTextIndex, 1);
    EXPECT_TRUE(gLinkTree.empty());
    // The clock count is worked out anew by each repaint, so it drops only after the next
    // Update_picTemp().
    gPage->Delete(clock->ID());
    Update_picTemp();
    EXPECT_EQ(gClockCount, 0);
}

TEST(Repaint, ShowsABitmapTheLibraryLacksOnceUntilTheLibraryChanges) {
    NewPage("Main");
    gProjectFile = "/p/plant.mvl";
    gBitmaps = std::make_shared<cBitmaps>();
    auto placed = std::make_shared<cBitmap>();
    placed->Paste("6\tGone\t10\t10\t26\t26\t16\t16\t\t\t0\t\r\n", CanvasFrame{});
    gPage->Add(placed);
    Update_picTemp();
    // The second repaint finds the same bitmap missing from an unchanged library and must stay
    // silent.
    Update_picTemp();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    // The message keeps its first line and says which bitmap is missing where.
    const std::string where = "\r\nThe Bitmap Gone on page Main (1) of /p/plant.mvl is not in the bitmap library.";
    // The index shown is one past the end of the library: 1 while it is empty, then 2 and 3 as
    // "Other" and "Third" are added below.
    EXPECT_EQ(TestUi().messages[0].text, "Bitmap (Index=1) doesn't exist !" + where);
    EXPECT_EQ(TestUi().messages[0].title, "Bitmap Error");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::None);
    EXPECT_EQ(picTemp.GetPixel(10, 10), 0);   // the dotted frame
    auto other = std::make_shared<cBitmap>();
    other->Name("Other");
    gBitmaps->Add(other);
    Update_picTemp();
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[1].text, "Bitmap (Index=2) doesn't exist !" + where);
    // A project never saved is named as such.
    gProjectFile = "noname";
    auto third = std::make_shared<cBitmap>();
    third->Name("Third");
    gBitmaps->Add(third);
    Update_picTemp();
    ASSERT_EQ(TestUi().messages.size(), 3u);
    EXPECT_EQ(TestUi().messages[2].text,
              "Bitmap (Index=3) doesn't exist !\r\nThe Bitmap Gone on page Main (1) of noname is not in the bitmap library.");
}

TEST(Repaint, RepaintedTreeReachesTheWindow) {
    NewPage("Main");
    frmMorvelan w;   // its load step starts a page of its own
    // Needed a second time because the window's own page has replaced the first one. Without it
    // the text would land on the start-up page.
    NewPage("Main");
    AddText(0, 0, "Menu", 3, "Temp1", "Setup");
    // The window's own method, not the free function of the same name: it also carries the tree
    // into TreeView1 and the picture onto the canvas.
    w.Update_picTemp();
    ASSERT_EQ(w.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->text(0).toStdString(), "3-Menu(Temp1)");
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->child(0)->text(0).toStdString(), "Setup");
    // The canvas shows picEdit as it is.
    EXPECT_EQ(w.picEdit->grab().toImage().convertToFormat(QImage::Format_RGB32), ImageFromPicture(picEdit));
}

TEST(Snapshot, PageWithObjectsGivesHeaderAndUnmovedRecords) {
    NewPage("Main", 239, 127, 5);
    AddLine(ObjectKind::Line, 1, 2, 10, 20);
    AddText(8, 8, "Hi", 2, "", "Next");
    SaveUndo(UndoKind::ObjectsChanged);
    EXPECT_EQ(gUndoRing.Pos(), 1);
    // The entry is the kind, the page's name, number, area and last value between two hashes, then
    // one line for each object. Coordinates are stored as X1, X2, Y1, Y2, so the line from 1, 2 to
    // 10, 20 reads 1, 10, 2, 20.
    EXPECT_EQ(gUndoRing.Entry(1),
              "0#Main,1,0,0,239,127,5#"
              "3\t1\t10\t2\t20\t\r\n"
              "10\t8\t24\t8\t16\tHi\t2\tFalse\tNext\t0\t0\t0\t\t\t0\t\r\n");
    EXPECT_TRUE(gUndoEnabled);

    // The clipboard form of the same page carries the paste offset.
    std::string records;
    // The offset is 8 in both directions: X1 goes from 1 to 9 and Y1 from 2 to 10. Undo entries
    // must not carry it, or each undo would shift the page.
    CopyPageObjects(records, false);
    EXPECT_EQ(records,
              "3\t9\t18\t10\t28\t\r\n"
              "10\t16\t32\t16\t24\tHi\t2\tFalse\tNext\t0\t0\t0\t\t\t0\t\r\n");
}

TEST(Snapshot, EmptyPageEndsWithTheSecondHash) {
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(2, "Popup", 10, 20, 127, 63, 30);
    // Each kind is stored as its enum number in front of the first hash. An empty page adds
    // nothing after the second.
    for (UndoKind kind : {UndoKind::PageCreated, UndoKind::PageDeleted, UndoKind::PageProperties}) {
        SaveUndo(kind);
        EXPECT_EQ(gUndoRing.Entry(gUndoRing.Pos()),
                  std::to_string(static_cast<int>(kind)) + "#Popup,2,10,20,127,63,30#");
    }
    EXPECT_EQ(gUndoRing.Pos(), 3);
}

TEST(Snapshot, WithoutAPageNothingIsStored) {
    SaveUndo(UndoKind::ObjectsChanged);
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_FALSE(gUndoEnabled);
}

TEST(MainWindowPage, StartsOnPageOneAndSwitchingVersionsMovesNoObject) {
    frmMorvelan w;
    ASSERT_TRUE(gPages);
    ASSERT_TRUE(gPage);
    EXPECT_EQ(gPages->Count(), 1);
    EXPECT_EQ(gPage->Name(), "noname");
    EXPECT_EQ(gPage->ID(), "Page00001");
    EXPECT_EQ(gPage->X2(), 239);
    EXPECT_EQ(gPage->Y2(), 127);
    ASSERT_TRUE(gAktObj);
    EXPECT_TRUE(gBitmaps);

    auto rect = AddLine(ObjectKind::Rectangle, 200, 100, 230, 120);
    auto clock = AddLine(ObjectKind::Clock, 20, 20, 50, 50);
    w.mnuVersionSmall->trigger();
    EXPECT_EQ((std::array<int16_t, 4>{rect->X1(), rect->Y1(), rect->X2(), rect->Y2()}),
              (std::array<int16_t, 4>{200, 100, 230, 120}));
    EXPECT_EQ(clock->X1(), 20);
    EXPECT_EQ(gPage->Count(), 2);
    EXPECT_EQ(gPage->X2(), 239);   // the page area stays too
    // The clock was added without a repaint, so a count of 1 can only come from the version
    // switch.
    EXPECT_EQ(gClockCount, 1);     // the switch repainted the page

    w.SaveUndo(UndoKind::ObjectsChanged);
    // Entry 1 holds the page as the program started with it.
    EXPECT_EQ(gUndoRing.Entry(1), "0#noname,1,0,0,239,127,0#");
    EXPECT_EQ(gUndoRing.Pos(), 2);
    // The header is 25 characters long. The records of the two objects follow it and are not
    // compared here.
    EXPECT_EQ(gUndoRing.Entry(2).substr(0, 25), "0#noname,1,0,0,239,127,0#");
}
