/*
 * Drives the canvas mouse handlers with presses, moves and releases and checks what they leave on
 * the page, in the picture and in the recording view. The positions passed in are canvas pixels,
 * two to a display pixel in each direction, so canvas 100 is display 50. The handlers work on
 * globals such as gPage, gTool, gSaved and picEdit, so StartEditor has to run first, and a test
 * that starts the editor once per case calls ResetProgramState before it. A release puts gTool
 * back to 11, which is why the tool is set again before each further gesture.
 */
#include <gtest/gtest.h>

#include "editor/Canvas.h"
#include "editor/ProgramState.h"
#include "CanvasTestSupport.h"
#include "model/cGraph.h"
#include "model/cText.h"
#include "support/TestEnvironment.h"

namespace {

struct Corners {
    int x1, y1, x2, y2;
    bool operator==(const Corners&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and prints a mismatch as
// (10,15)-(50,30) instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Corners& c) {
    return os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

Corners CornersOf(const PageObjectPtr& o) { return {o->X1(), o->Y1(), o->X2(), o->Y2()}; }

}  // namespace

// Each drawing tool from a band in canvas pixels; the corners are display pixels.
TEST(DrawingTools, EachToolCreatesItsObjectFromTheBand) {
    // version 0 is the display of 240 by 128 pixels, version 1 the one of 128 by 64, so the same
    // band can be clamped differently. shift carries the key state: 1 is Shift, 2 is Ctrl.
    struct Case {
        const char* what;
        int16_t version;
        int16_t tool;
        float x1, y1, x2, y2;
        int16_t shift;
        Corners expected;
    };
    // With Shift the longer side counts for both directions: a band of 80 by 40 canvas pixels
    // becomes 80 by 80, display 10 to 50. Each direction keeps its own sign, and ends on the same
    // display row, such as 20 and 21, leave the band flat. A clock spans 70 display pixels
    // whatever the band, starting at the band's upper left corner; at the far edge it is pushed
    // back to 239 - 70 = 169 and 127 - 70 = 57.
    const Case cases[] = {
        {"rectangle", 0, 4, 20, 30, 100, 60, 0, {10, 15, 50, 30}},
        {"rectangle drawn backwards is ordered", 0, 4, 100, 60, 20, 30, 0, {10, 15, 50, 30}},
        {"line keeps its direction", 0, 3, 100, 60, 20, 30, 0, {50, 30, 10, 15}},
        {"line", 0, 3, 20, 30, 100, 60, 0, {10, 15, 50, 30}},
        {"diagram drawn backwards is ordered", 0, 8, 100, 60, 20, 30, 0, {10, 15, 50, 30}},
        {"bargraph", 0, 9, 20, 30, 100, 60, 0, {10, 15, 50, 30}},
        {"odd and fractional positions snap to their display pixel", 0, 4, 21.4f, 30.6f, 100.5f, 60.5f, 0,
         {10, 15, 50, 30}},
        {"clamped beyond the right and bottom edge", 0, 4, 400, 200, 700, 300, 0, {200, 100, 239, 127}},
        {"clamped beyond the left and top edge", 0, 4, 40, 40, -10, -7, 0, {0, 0, 20, 20}},
        {"a line leaving the display keeps its start", 0, 3, 40, 40, 600, -20, 0, {20, 20, 239, 0}},
        {"Shift makes the box square", 0, 4, 20, 20, 100, 60, 1, {10, 10, 50, 50}},
        {"Shift makes a line diagonal", 0, 3, 100, 100, 20, 80, 1, {50, 50, 10, 10}},
        {"Shift keeps a level band flat", 0, 4, 20, 20, 100, 21, 1, {10, 10, 50, 10}},
        {"Ctrl alone does not square", 0, 4, 20, 20, 100, 60, 2, {10, 10, 50, 30}},
        {"one spot gives one pixel", 0, 4, 41, 41, 41, 41, 0, {20, 20, 20, 20}},
        {"one spot line", 0, 3, 41, 41, 41, 41, 0, {20, 20, 20, 20}},
        {"one spot diagram", 0, 8, 41, 41, 41, 41, 0, {20, 20, 20, 20}},
        {"clock at its position", 0, 5, 20, 20, 30, 30, 0, {10, 10, 80, 80}},
        {"clock moved into the display", 0, 5, 400, 200, 460, 240, 0, {169, 57, 239, 127}},
        {"clock from a backwards band", 0, 5, 300, 200, 20, 20, 0, {10, 10, 80, 80}},
        {"small: clamped to its edges", 1, 4, 100, 50, 400, 300, 0, {50, 25, 127, 63}},
        {"small: backwards band", 1, 9, 200, 100, 20, 10, 0, {10, 5, 100, 50}},
        {"small: line beyond the left edge", 1, 3, 40, 40, -30, 90, 0, {20, 20, 0, 45}},
        {"small: Shift square", 1, 8, 20, 20, 60, 100, 1, {10, 10, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        StartEditor(c.version);
        // Created inside the loop because it registers itself as the canvas view and unregisters
        // when it goes out of scope, so the count of ShowSelectTool calls starts at zero for each
        // case.
        RecordingCanvasView view;
        gTool = c.tool;
        Gesture(c.x1, c.y1, c.x2, c.y2, c.shift);
        ASSERT_EQ(gPage->Count(), 1);
        const PageObjectPtr o = gPage->Item(1L);
        EXPECT_EQ(o->Tag(), c.tool);
        EXPECT_EQ(CornersOf(o), c.expected);
        EXPECT_FALSE(o->IsMarked());
        EXPECT_EQ(o->ID(), "00001");
        EXPECT_FALSE(gSaved);
        // StartEditor emptied the undo ring, so this one snapshot comes from the gesture, however
        // many moves it had.
        EXPECT_EQ(SnapshotCount(), 1);
        EXPECT_EQ(gTool, 11);
        EXPECT_EQ(view.selectToolShown, 1);
        EXPECT_EQ(gButtonDown, 0);
        // The rubber band switches the canvas to inverted drawing; if that stayed on after the
        // release, later drawing would invert pixels instead of setting them.
        EXPECT_FALSE(picEdit.Invert());
    }
}

TEST(DrawingTools, GraphsGetTheirTypeAndFrame) {
    StartEditor();
    gTool = 8;
    Gesture(20, 20, 100, 100);
    // The first release has already reset the tool to 11, so without this line the second gesture
    // would not draw a bargraph.
    gTool = 9;
    Gesture(120, 20, 200, 100);
    auto diagram = std::dynamic_pointer_cast<cGraph>(gPage->Item(1L));
    auto bargraph = std::dynamic_pointer_cast<cGraph>(gPage->Item(2L));
    ASSERT_TRUE(diagram && bargraph);
    EXPECT_EQ(diagram->Typ(), 0);
    EXPECT_EQ(bargraph->Typ(), 3);
    EXPECT_EQ(bargraph->Rahmen(), 1);
}

TEST(DrawingTools, TextFieldSitsOnTheCharacterGridOfTheDisplay) {
    struct Case {
        int16_t version;
        float x, y;
        Corners expected;
    };
    // Press at display (18, 10): the large display's cells are 8 wide, the small one's 6.
    const Case cases[] = {{0, 37, 21, {16, 8, 48, 16}}, {1, 37, 21, {18, 8, 42, 16}}, {0, 479, 255, {232, 120, 264, 128}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ResetProgramState();
        StartEditor(c.version);
        gTool = 10;
        // A move without a button turns the text cursor on, so the check after the gesture shows
        // that placing the text takes it off again.
        picEdit_MouseMove(0, 0, c.x, c.y);
        EXPECT_TRUE(gTextCursorOn);
        // The release far away does not matter: only the press corner counts.
        Gesture(c.x, c.y, c.x + 100, c.y + 60);
        ASSERT_EQ(gPage->Count(), 1);
        auto text = std::dynamic_pointer_cast<cText>(gPage->Item(1L));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Text(), "Text");
        EXPECT_EQ(text->Index(), 0);
        EXPECT_EQ(CornersOf(text), c.expected);
        EXPECT_FALSE(gTextCursorOn);
        EXPECT_EQ(SnapshotCount(), 1);
    }
}

TEST(DrawingTools, BitmapToolPlacesTheFirstLibraryBitmapAtThePress) {
    StartEditor();
    AddLibraryBitmap("Arrow", 16);
    AddLibraryBitmap("Big", 32);
    gTool = 6;
    Gesture(41, 61, 300, 200);
    ASSERT_EQ(gPage->Count(), 1);
    auto bitmap = std::dynamic_pointer_cast<cBitmap>(gPage->Item(1L));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Tag(), 6);
    EXPECT_EQ(bitmap->Name(), "Arrow");
    EXPECT_EQ(bitmap->Index(), "00001");
    // Canvas 41, 61 is display 20, 30, and the far corner is that plus the entry's size of 16. The
    // release at 300, 200 has no influence on the size.
    EXPECT_EQ(CornersOf(bitmap), (Corners{20, 30, 36, 46}));
    EXPECT_EQ(bitmap->XDim(), 16);
    EXPECT_EQ(bitmap->YDim(), 16);
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_EQ(gTool, 11);
}

TEST(DrawingTools, BitmapToolWithAnEmptyLibraryCreatesNothing) {
    StartEditor();
    RecordingCanvasView view;
    gTool = 6;
    Gesture(41, 61, 300, 200);
    EXPECT_EQ(gPage->Count(), 0);
    EXPECT_EQ(SnapshotCount(), 0);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "Bitmap (Index=1) doesn't exist !");
    EXPECT_EQ(TestUi().messages[0].title, "Bitmap Error");
    // The failed placement still ends like a successful one, with the tool reset and no button
    // held, so the next press starts afresh.
    EXPECT_EQ(gTool, 11);
    EXPECT_EQ(gButtonDown, 0);
    EXPECT_EQ(view.selectToolShown, 1);
}

TEST(DrawingTools, OtherButtonsCreateNothingButEveryReleaseEndsTheTool) {
    StartEditor();
    RecordingCanvasView view;
    // Middle button with a drawing tool: unsaved, nothing drawn, the tool ends.
    gTool = 4;
    Gesture(20, 20, 100, 100, 0, 4);
    EXPECT_EQ(gPage->Count(), 0);
    // The press alone clears the saved flag, even though this button adds no object.
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(gTool, 11);
    EXPECT_EQ(view.selectToolShown, 1);

    // Right button: the Edit menu at the mouse, the saved flag untouched.
    gSaved = true;
    gTool = 3;
    picEdit_MouseDown(2, 0, 50, 60);
    EXPECT_EQ(view.popups, (std::vector<std::pair<int, int>>{{50, 60}}));
    EXPECT_TRUE(gSaved);
    EXPECT_EQ(gTool, 3);
    picEdit_MouseUp(2, 0, 50, 60);
    EXPECT_EQ(gTool, 11);
    EXPECT_EQ(gPage->Count(), 0);

    // A second press while the first is held is ignored; its release too.
    gTool = 4;
    picEdit_MouseDown(1, 0, 20, 20);
    picEdit_MouseDown(4, 0, 200, 200);
    // The button argument is a sum of bits, here 1 for the left and 4 for the middle button, both
    // held.
    picEdit_MouseMove(5, 0, 200, 200);
    picEdit_MouseUp(4, 0, 200, 200);
    EXPECT_EQ(gPage->Count(), 0);
    // The left button still counts as held, so its gesture is open and only its own release could
    // complete the rectangle.
    EXPECT_EQ(gButtonDown, 1);
    EXPECT_EQ(SnapshotCount(), 0);
}

TEST(DrawingTools, RubberBandIsDrawnInvertedAndRemovesItself) {
    StartEditor();
    // Taken before the press, so the comparison below also shows that the band of the first move,
    // ending at 60, 40, has vanished without a trace.
    const Picture clean = picEdit;
    gTool = 4;
    picEdit_MouseDown(1, 0, 20, 20);
    picEdit_MouseMove(1, 0, 60, 40);
    picEdit_MouseMove(1, 0, 100, 80);
    Picture expected = clean;
    expected.SetInvert(true);
    // The band runs through the middles of the display pixels: canvas 20 becomes 21, 100 becomes
    // 101 and 80 becomes 81.
    expected.Box(21, 21, 101, 81, 0);
    EXPECT_EQ(picEdit, expected);
    // The line tool's band is the line itself.
    picEdit_MouseUp(1, 0, 100, 80);
    gTool = 3;
    // Copied after the release, so it contains the finished rectangle and the line's band is
    // compared against that background.
    const Picture before = picEdit;
    picEdit_MouseDown(1, 0, 100, 100);
    picEdit_MouseMove(1, 0, 300, 120);
    picEdit_MouseMove(1, 0, 140, 180);
    expected = before;
    expected.SetInvert(true);
    expected.Line(101, 101, 141, 181, 0);
    // The end point is a drawing step of its own after the line.
    expected.SetPixel(141, 181, 0);
    EXPECT_EQ(picEdit, expected);
}

TEST(Canvas, SnapToGridGivesTheMiddleOfTheDisplayPixel) {
    StartEditor();
    struct Case {
        float x;
        int16_t expected;
    };
    // The position is rounded to a whole number, halved towards zero, then doubled plus one: 3.5
    // becomes 4, 2 and 5. Because the halving cuts towards zero, -1 gives 0 and so 1, while -3
    // gives -1 and so -1. Nothing is clamped here.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 3}, {2.5f, 3}, {3.5f, 5}, {4.5f, 5}, {-1, 1}, {-3, -1}, {479, 479}};
    for (const Case& c : cases) {
        int16_t px = 0, py = 0;
        SnapToGrid(c.x, c.x, px, py);
        EXPECT_EQ(px, c.expected) << c.x;
        EXPECT_EQ(py, c.expected) << c.x;
    }
}

TEST(Canvas, MovesShowThePositionPointerAndTextCursor) {
    StartEditor();
    RecordingCanvasView view;
    picEdit_MouseMove(0, 0, 479, 255);
    EXPECT_EQ(view.panels[2], "x: 239");
    EXPECT_EQ(view.panels[3], "y: 127");
    EXPECT_EQ(view.pointer, MousePointer::Arrow);
    // Outside the display the panels keep the last values shown.
    picEdit_MouseMove(0, 0, 490, -3);
    EXPECT_EQ(view.panels[2], "x: 239");
    EXPECT_EQ(view.panels[3], "y: 127");
    picEdit_MouseMove(0, 0, 21, 300);
    EXPECT_EQ(view.panels[2], "x: 10");
    EXPECT_EQ(view.panels[3], "y: 127");
    // The two axes are handled apart: x showed its new value 10 while y kept 127. The grid
    // position itself is not clamped, so 300 gives 150 although the display ends at 127.
    EXPECT_EQ(gGridX, 10);
    EXPECT_EQ(gGridY, 150);

    gTool = 3;
    picEdit_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(view.pointer, MousePointer::Cross);

    // The text tool's bar: two canvas pixels wide at the cell's left edge.
    gTool = 10;
    const Picture clean = picEdit;
    picEdit_MouseMove(0, 0, 37, 21);
    EXPECT_EQ(view.pointer, MousePointer::IBeam);
    // Display 18, 10 lies in the cell that starts at 16, 8, which is 32, 16 on the canvas.
    EXPECT_EQ(TextCursorX, 32);
    EXPECT_EQ(TextCursorY, 16);
    Picture expected = clean;
    expected.SetInvert(true);
    expected.Box(32, 16, 33, 29, 0, true);
    EXPECT_EQ(picEdit, expected);
    // The next move takes it along; a release that places nothing removes it.
    picEdit_MouseMove(0, 0, 70, 40);
    expected = clean;
    expected.SetInvert(true);
    expected.Box(64, 32, 65, 45, 0, true);
    EXPECT_EQ(picEdit, expected);
    // There was no press before this release, so nothing is placed, yet it removes the bar and
    // ends the tool.
    picEdit_MouseUp(4, 0, 70, 40);
    EXPECT_EQ(picEdit, clean);
    EXPECT_FALSE(gTextCursorOn);
    EXPECT_EQ(gTool, 11);
}
