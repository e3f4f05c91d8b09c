#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "editor/ClipboardCommands.h"
#include "editor/ProgramState.h"
#include "editor/Repaint.h"
#include "editor/Selection.h"
#include "support/TestEnvironment.h"

namespace {

// Which of the objects are marked, as a string of their letters.
std::string Marked(const std::vector<std::pair<char, PageObjectPtr>>& objects) {
    std::string s;
    for (const auto& [letter, o] : objects)
        if (o->IsMarked()) s += letter;
    return s;
}

// Two overlapping rectangles and a short line.
struct SelectionPage : ::testing::Test {
    void SetUp() override {
        StartEditor();
        a = AddLine(4, 10, 10, 50, 40);
        b = AddLine(4, 30, 20, 80, 60);
        c = AddLine(3, 100, 100, 150, 110);
        Update_picTemp();
    }
    std::string Marks() const { return Marked({{'A', a}, {'B', b}, {'C', c}}); }

    std::shared_ptr<cLine> a, b, c;
    // Canvas positions: on A and B (A's right edge, B's top edge), on B only,
    // on C only, and on nothing.
    static constexpr float onAB[2] = {100, 40}, onB[2] = {160, 100}, onC[2] = {250, 210}, empty[2] = {400, 180};
};

}  // namespace

TEST_F(SelectionPage, ClickSelectsTheFirstObjectInPageOrder) {
    Click(onAB[0], onAB[1]);
    EXPECT_EQ(Marks(), "A");
    EXPECT_EQ(gAktObj, a);
    EXPECT_TRUE(gMarked);
    EXPECT_EQ(gMarkCount, 1);
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_FALSE(gSaved);   // any press but the right one
    EXPECT_EQ(gTool, 11);

    // A plain click on an empty spot clears the selection; gAktObj stays.
    Click(empty[0], empty[1]);
    EXPECT_EQ(Marks(), "");
    EXPECT_FALSE(gMarked);
    EXPECT_EQ(gMarkCount, 0);
    EXPECT_EQ(gAktObj, a);
}

TEST_F(SelectionPage, CtrlAddsAndAPlainOrCtrlShiftClickStartsAgain) {
    Click(onB[0], onB[1]);
    Click(onC[0], onC[1], 2);
    EXPECT_EQ(Marks(), "BC");
    EXPECT_EQ(gMarkCount, 2);
    EXPECT_EQ(gAktObj, c);
    EXPECT_TRUE(gMarked);

    // Ctrl on an empty spot keeps the marks, but nothing counts as selected.
    int16_t ctrl = 2;
    SelectAtPoint(empty[0], empty[1], ctrl);
    EXPECT_EQ(Marks(), "BC");
    EXPECT_FALSE(gMarked);
    EXPECT_EQ(gMarkCount, 2);

    // Ctrl on a marked object keeps it marked.
    SelectAtPoint(onB[0], onB[1], ctrl);
    EXPECT_EQ(Marks(), "BC");
    EXPECT_EQ(gAktObj, b);

    // Ctrl+Shift is no Ctrl click: only the object under the mouse remains.
    gMarkCount = 1;
    Click(onC[0], onC[1], 3);
    EXPECT_EQ(Marks(), "C");
    EXPECT_EQ(gMarkCount, 1);
}

TEST_F(SelectionPage, ClicksInsideAMultipleSelection) {
    // A band over the whole page marks all three; the last one found is current.
    Gesture(0, 0, 479, 255);
    EXPECT_EQ(Marks(), "ABC");
    EXPECT_EQ(gMarkCount, 3);
    EXPECT_EQ(gAktObj, c);

    // A press on an empty spot keeps them; its release without a move clears them.
    picEdit_MouseDown(1, 0, empty[0], empty[1]);
    EXPECT_EQ(Marks(), "ABC");
    picEdit_MouseUp(1, 0, empty[0], empty[1]);
    EXPECT_EQ(Marks(), "");
    EXPECT_FALSE(gMarked);

    // A click on one of them without moving leaves it selected alone.
    Gesture(0, 0, 479, 255);
    Click(onB[0], onB[1]);
    EXPECT_EQ(Marks(), "B");
    EXPECT_EQ(gAktObj, b);
    EXPECT_EQ(gMarkCount, 1);
    EXPECT_EQ(SnapshotCount(), 0);
}

TEST(Selection, BandFindsObjectsByTheirCornersInBothDirections) {
    StartEditor();
    auto a = AddLine(4, 10, 10, 50, 40);
    auto c = AddLine(3, 100, 100, 150, 110);
    auto e = AddLine(3, 60, 0, 230, 120);   // a long diagonal
    struct Case {
        const char* what;
        int x1, y1, x2, y2;   // display pixels
        std::string marked;
    };
    const Case cases[] = {
        {"a rectangle's corner", 0, 5, 55, 50, "A"},
        {"crossing the diagonal without its corners", 140, 30, 170, 90, ""},
        {"a corner of the diagonal's box off the line", 220, 0, 239, 8, "E"},
        {"both ends of the short line", 95, 95, 155, 115, "C"},
        {"everything", 0, 0, 239, 127, "ACE"},
    };
    for (const Case& k : cases) {
        for (bool backwards : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (backwards ? " backwards" : ""));
            Click(440, 250);   // clears the selection
            ASSERT_EQ(Marked({{'A', a}, {'C', c}, {'E', e}}), "");
            const float x1 = k.x1 * 2 + 1, y1 = k.y1 * 2 + 1, x2 = k.x2 * 2, y2 = k.y2 * 2;
            if (backwards) Gesture(x2, y2, x1, y1);
            else Gesture(x1, y1, x2, y2);
            EXPECT_EQ(Marked({{'A', a}, {'C', c}, {'E', e}}), k.marked);
            EXPECT_EQ(gMarkCount, static_cast<int16_t>(k.marked.size()));
            EXPECT_EQ(gMarked, !k.marked.empty());
            if (!k.marked.empty()) {
                EXPECT_EQ(gAktObj->Tag(), k.marked.back() == 'A' ? 4 : 3);
            }
        }
    }
    EXPECT_EQ(SnapshotCount(), 0);
}

TEST_F(SelectionPage, DraggingMovesTheObjectAndStoresOneSnapshot) {
    // A press on A's left edge arms the drag; 20 and 12 canvas pixels are 10 and 6 display pixels.
    picEdit_MouseDown(1, 0, 20, 50);
    EXPECT_TRUE(gDragging);
    picEdit_MouseMove(1, 0, 30, 56);
    picEdit_MouseMove(1, 0, 40, 62);
    EXPECT_TRUE(gDragMoved);
    EXPECT_EQ(a->X1(), 10);   // moved only in outline until the release
    picEdit_MouseUp(1, 0, 40, 62);
    EXPECT_EQ(a->X1(), 20);
    EXPECT_EQ(a->Y1(), 16);
    EXPECT_EQ(a->X2(), 60);
    EXPECT_EQ(a->Y2(), 46);
    EXPECT_EQ(b->X1(), 30);
    EXPECT_EQ(Marks(), "A");
    EXPECT_FALSE(gDragging);
    EXPECT_FALSE(gDragMoved);
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_NE(gUndoRing.Entry(1).find("4\t20\t60\t16\t46\t\r\n"), std::string::npos);
}

TEST_F(SelectionPage, MovementsBelowHalfAPixelAddUpBeforeTheyMove) {
    picEdit_MouseDown(1, 0, 20, 50);
    picEdit_MouseMove(1, 0, 20.4f, 50.3f);
    picEdit_MouseMove(1, 0, 19.5f, 50.5f);   // halves round to the even neighbour, 0
    EXPECT_FALSE(gDragMoved);
    picEdit_MouseUp(1, 0, 19.5f, 50.5f);
    EXPECT_EQ(a->X1(), 10);
    EXPECT_EQ(a->Y1(), 10);
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_EQ(Marks(), "A");

    // 0.4 canvas pixels a step: the steps round to 0, 1, 0, 1, 0, two pixels in all.
    picEdit_MouseDown(1, 0, 20, 50);
    for (float x : {20.4f, 20.8f, 21.2f, 21.6f, 22.0f}) picEdit_MouseMove(1, 0, x, 50);
    picEdit_MouseUp(1, 0, 22, 50);
    EXPECT_EQ(a->X1(), 11);
    EXPECT_EQ(a->X2(), 51);
    EXPECT_EQ(a->Y1(), 10);
    EXPECT_EQ(SnapshotCount(), 1);
}

TEST_F(SelectionPage, SeveralObjectsMoveTogether) {
    // A band from display (5, 5) to (155, 115) holds corners of all three.
    Gesture(10, 10, 310, 230);
    ASSERT_EQ(Marks(), "ABC");
    picEdit_MouseDown(1, 0, onC[0], onC[1]);
    EXPECT_EQ(Marks(), "ABC");
    picEdit_MouseMove(1, 0, onC[0] + 20, onC[1] - 20);
    picEdit_MouseUp(1, 0, onC[0] + 20, onC[1] - 20);
    EXPECT_EQ(a->X1(), 20);
    EXPECT_EQ(a->Y1(), 0);
    EXPECT_EQ(b->X2(), 90);
    EXPECT_EQ(b->Y2(), 50);
    EXPECT_EQ(c->X1(), 110);
    EXPECT_EQ(c->Y2(), 100);
    EXPECT_EQ(Marks(), "ABC");
    EXPECT_EQ(SnapshotCount(), 1);
}

TEST_F(SelectionPage, ADragBackToItsStartDropsAndKeepsTheSelection) {
    Gesture(10, 10, 310, 230);
    picEdit_MouseDown(1, 0, onC[0], onC[1]);
    picEdit_MouseMove(1, 0, onC[0] + 30, onC[1]);
    picEdit_MouseMove(1, 0, onC[0], onC[1]);
    picEdit_MouseUp(1, 0, onC[0], onC[1]);
    EXPECT_EQ(Marks(), "ABC");
    EXPECT_EQ(a->X1(), 10);
    EXPECT_EQ(c->X1(), 100);
    EXPECT_EQ(SnapshotCount(), 1);
    // The next drag starts from the objects' places.
    picEdit_MouseDown(1, 0, onC[0], onC[1]);
    picEdit_MouseMove(1, 0, onC[0] + 4, onC[1]);
    picEdit_MouseUp(1, 0, onC[0] + 4, onC[1]);
    EXPECT_EQ(a->X1(), 12);
    EXPECT_EQ(c->X1(), 102);
}

TEST_F(SelectionPage, APressAndReleaseOnASelectedObjectStoresNothing) {
    Click(onB[0], onB[1]);
    Click(onB[0], onB[1]);
    EXPECT_EQ(Marks(), "B");
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_EQ(b->X1(), 30);
    // The next band works as ever.
    Gesture(1, 11, 50, 100);
    EXPECT_EQ(Marks(), "A");
    EXPECT_EQ(gAktObj, a);
}

TEST_F(SelectionPage, ReplacedObjectsOrAnotherPageDropTheSelection) {
    Click(onAB[0], onAB[1]);
    ASSERT_TRUE(gMarked);
    // The page's objects are replaced by copies in their places, as undo does.
    std::string records;
    CopyPageObjects(records, true);
    for (auto id : {"00001", "00002", "00003"}) gPage->Delete(std::string(id));
    PasteObjects(records);
    Update_picTemp();
    EXPECT_FALSE(gMarked);
    mnuEditProperties_Click();
    EXPECT_TRUE(TestUi().modalWindows.empty());

    // Another page shown.
    Click(onAB[0], onAB[1]);
    ASSERT_TRUE(gMarked);
    gPage = gPages->Add(2, "second", 0, 0, 239, 127, 0);
    Update_picTemp();
    EXPECT_FALSE(gMarked);
    mnuEditDelete_Click();
    Form_KeyDown(KeyDelete, 0);
    EXPECT_EQ(SnapshotCount(), 0);
}
