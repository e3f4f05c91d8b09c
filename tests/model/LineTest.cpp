/*
 * Checks how one page object, selected by its tag as a line (3), rectangle (4) or clock face (5),
 * is painted, hit-tested, copied, pasted, exported and marked. Most tests build the object from a
 * tag and two corners, call one operation, then compare pixels, a tab-separated text record or a
 * device byte string with literal expectations. Painting and marking draw into the shared picture
 * picTemp, which must hold no black pixels beforehand because whole regions are compared. Other
 * program-wide values, such as the display limits and the clock counter, are set by the tests that
 * depend on them.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/ObjectContext.h"
#include "model/PagePainter.h"
#include "model/cLine.h"
#include "support/TestEnvironment.h"

namespace {
// The tag selects the shape, so the same four numbers serve as line ends, rectangle corners or the
// box around a clock. The ends are stored in the order given, which lets tests build lines drawn
// right to left or upwards.
std::shared_ptr<cLine> MakeLine(int16_t tag, int x1, int y1, int x2, int y2) {
    auto l = std::make_shared<cLine>();
    l->Tag(tag);
    l->SetLine(x1, y1, x2, y2);
    return l;
}
}  // namespace

// The display comes from the caller: the program-wide geometry is set to the
// other display on purpose and must not be what the corners are fitted to.
TEST(cLine, PasteAndCornerFittingUseTheDisplayPassed) {
    const CanvasFrame large{2, 239, 127, 8}, small{2, 127, 63, 6};
    struct Case {
        const char* name;
        CanvasFrame display;
        int16_t wrongMaxX, wrongMaxY;
        std::string record;
        std::array<int16_t, 4> x1y1x2y2;
    };
    // A record holds the tag, then both x values, then both y values, while the expected array
    // runs x1, y1, x2, y2. In the first case x -5 and 300 become 0 and 239, and y 200 and -1
    // become 127 and 0. The ends are clamped but not sorted, so y1 stays greater than y2.
    const std::vector<Case> cases = {
        {"large, globals small", large, 127, 63, "3\t-5\t300\t200\t-1\t\r\n", {0, 127, 239, 0}},
        {"large, within", large, 127, 63, "4\t130\t200\t70\t100\t\r\n", {130, 70, 200, 100}},
        {"small, globals large", small, 239, 127, "3\t-5\t239\t100\t-1\t\r\n", {0, 63, 127, 0}},
        {"small, on the edges", small, 239, 127, "5\t127\t128\t63\t64\t\r\n", {127, 63, 127, 63}},
    };
    for (const auto& c : cases) {
        gMaxX = c.wrongMaxX;
        gMaxY = c.wrongMaxY;
        cLine l;
        l.Paste(c.record, c.display);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<int16_t, 4>{l.X1(), l.Y1(), l.X2(), l.Y2()}), c.x1y1x2y2) << c.name;
        EXPECT_EQ(cLine::OnDisplayX(-3, c.display), 0) << c.name;
        EXPECT_EQ(cLine::OnDisplayX(1000, c.display), c.display.maxX) << c.name;
        EXPECT_EQ(cLine::OnDisplayY(1000, c.display), c.display.maxY) << c.name;
        EXPECT_EQ(cLine::OnDisplayY(40, c.display), 40) << c.name;
    }
    // The property writes themselves store what they are given.
    cLine l;
    l.X1(-5);
    l.Y2(300);
    EXPECT_EQ(l.X1(), -5);
    EXPECT_EQ(l.Y2(), 300);
}

TEST(cLine, PaintsLineWithItsEndPixel) {
    PaintOnPage(*MakeLine(3, 1, 1, 5, 3));
    // The line falls 2 rows over 4 columns. At x 2 and x 4 it lies halfway between two rows, and
    // the lower row is taken.
    EXPECT_EQ(Region(picTemp, 0, 0, 7, 5), (std::vector<std::string>{
                                               ".......",
                                               ".#.....",
                                               "..##...",
                                               "....##.",
                                               ".......",
                                           }));
}

TEST(cLine, PaintsRectangleAsFrameOnly) {
    PaintOnPage(*MakeLine(4, 1, 1, 5, 4));
    EXPECT_EQ(Region(picTemp, 0, 0, 7, 6), (std::vector<std::string>{
                                               ".......",
                                               ".#####.",
                                               ".#...#.",
                                               ".#...#.",
                                               ".#####.",
                                               ".......",
                                           }));
}

TEST(cLine, PaintsClockFaceTicksHandsAndCentre) {
    auto c = MakeLine(5, 10, 20, 80, 90);
    // The counter outlives a single test, so it is zeroed before checking that painting one clock
    // adds exactly one.
    gClockCount = 0;
    EXPECT_EQ(PaintObject(*c, picTemp), "");
    EXPECT_EQ(gClockCount, 1);
    // The centre is the middle of the box: (10 + 80) / 2 = 45 and (20 + 90) / 2 = 55.
    const int cx = 45, cy = 55;
    // The face: a circle of radius 35 around the centre.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{cx + 35, cy}, {cx - 35, cy}, {cx, cy - 35}, {cx, cy + 35}})
        EXPECT_EQ(picTemp.GetPixel(x, y), 0) << x << "," << y;
    // Ticks: 12 o'clock from the top down to (but not including) row 23.
    for (int y = 20; y < 23; ++y) EXPECT_EQ(picTemp.GetPixel(cx, y), 0);
    EXPECT_NE(picTemp.GetPixel(cx, 23), 0);
    // 6 o'clock from row 87 to row 89; the end point 90 belongs to the face.
    for (int y = 87; y <= 90; ++y) EXPECT_EQ(picTemp.GetPixel(cx, y), 0);
    EXPECT_NE(picTemp.GetPixel(cx, 86), 0);
    // 9 and 3 o'clock.
    for (int x = 10; x < 13; ++x) EXPECT_EQ(picTemp.GetPixel(x, cy), 0);
    for (int x = 77; x <= 80; ++x) EXPECT_EQ(picTemp.GetPixel(x, cy), 0);
    // Hands: from (30, 40) and from (65, 35) to the centre, which is set.
    EXPECT_EQ(picTemp.GetPixel(30, 40), 0);
    // Ten steps down the diagonal from (30, 40), this shows that the hand is a continuous line and
    // not just two end points.
    EXPECT_EQ(picTemp.GetPixel(40, 50), 0);
    EXPECT_EQ(picTemp.GetPixel(65, 35), 0);
    EXPECT_EQ(picTemp.GetPixel(55, 45), 0);
    EXPECT_EQ(picTemp.GetPixel(cx, cy), 0);
    // Nothing inside the face apart from the hands.
    EXPECT_NE(picTemp.GetPixel(cx + 10, cy + 10), 0);
}

TEST(cLine, HitTestLine) {
    // The distances noted here are vertical: at x 5 the line is at y 1.5, so y 1 is 0.5 away and y
    // 3 is 1.5 away.
    auto l = MakeLine(3, 0, 0, 10, 3);   // slope 0.3
    EXPECT_TRUE(l->IsInline(5, 1));       // 0.5 away
    EXPECT_TRUE(l->IsInline(0, 1));       // 1.0 away
    EXPECT_FALSE(l->IsInline(5, 3));      // 1.5 away
    // At x 11 the extended line would be at 3.3, only 0.3 away, so it is the x span that refuses
    // this point.
    EXPECT_FALSE(l->IsInline(11, 3));     // beyond the span
    EXPECT_FALSE(l->IsInline(-1, 0));
    auto d = MakeLine(3, 0, 0, 10, 14);   // slope 1.4: a point 1.4 above counts
    EXPECT_TRUE(d->IsInline(1, 0));
    auto h = MakeLine(3, 10, 5, 20, 5);
    EXPECT_TRUE(h->IsInline(15, 6));
    EXPECT_FALSE(h->IsInline(15, 7));
    auto v = MakeLine(3, 30, 10, 30, 20);  // a vertical line is hit in its whole column
    EXPECT_TRUE(v->IsInline(30, 0));
    EXPECT_TRUE(v->IsInline(30, 127));
    EXPECT_FALSE(v->IsInline(31, 15));
}

TEST(cLine, HitTestRectangleAndClock) {
    auto r = MakeLine(4, 10, 10, 20, 20);
    // The edges count as endless lines, so points far outside the rectangle hit it while its
    // interior does not.
    EXPECT_TRUE(r->IsInline(10, 100));   // the full line through the left edge
    EXPECT_TRUE(r->IsInline(200, 20));
    EXPECT_FALSE(r->IsInline(15, 15));
    auto c = MakeLine(5, 10, 20, 80, 90);
    // One pixel in from the first corner is a hit, but points on the left and bottom sides of the
    // clock's box are not.
    EXPECT_TRUE(c->IsInline(11, 21));
    EXPECT_FALSE(c->IsInline(10, 50));
    EXPECT_FALSE(c->IsInline(50, 90));
}

TEST(cLine, CopyMovesEachAxisByItself) {
    struct Case {
        int x2, y2;
        bool pageCopy;
        std::string expected;
    };
    // A copy is shifted by 8 on each axis where the far end still fits. 231 + 8 = 239 is accepted,
    // but 232 + 8 = 240 is not, so x stays put while y still moves. A page copy is not shifted at
    // all.
    const Case cases[] = {
        {231, 119, false, "4\t18\t239\t15\t127\t\r\n"},
        {232, 119, false, "4\t10\t232\t15\t127\t\r\n"},
        {231, 120, false, "4\t18\t239\t7\t120\t\r\n"},
        {231, 119, true, "4\t10\t231\t7\t119\t\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeLine(4, 10, 7, c.x2, c.y2)->Copy(c.pageCopy), c.expected) << c.x2 << " " << c.y2;
    }
}

TEST(cLine, PasteClampsThroughTheProperties) {
    cLine l;
    l.Paste("3\t-5\t300\t10\t10\t\r\n", CanvasFrame{});
    EXPECT_EQ(l.Tag(), 3);
    EXPECT_EQ(l.X1(), 0);
    EXPECT_EQ(l.X2(), 239);
    EXPECT_EQ(l.Y1(), 10);
    EXPECT_EQ(l.Y2(), 10);
    cLine bad;
    // A coordinate that is not a number raises an error instead of being read as 0.
    EXPECT_THROW(bad.Paste("3\tx\t1\t1\t1\t\r\n", CanvasFrame{}), ProgramError);
}

TEST(cLine, CopyPasteRoundTrip) {
    auto a = MakeLine(5, 10, 20, 80, 90);
    cLine b;
    // Copy(false) has already shifted the record by 8 on both axes, so the pasted corners differ
    // from the source by that amount.
    b.Paste(a->Copy(false), CanvasFrame{});
    EXPECT_EQ(b.Tag(), 5);
    EXPECT_EQ(b.X1(), 18);
    EXPECT_EQ(b.X2(), 88);
    EXPECT_EQ(b.Y1(), 28);
    EXPECT_EQ(b.Y2(), 98);
}

TEST(cLine, DeviceRecordsLeaveTheEndsAsTheyWere) {
    struct Case {
        int16_t tag;
        int x1, y1, x2, y2;
        std::string record;
    };
    // Level and upright lines give a length, then the smaller x with y, or x with the larger y. A
    // single point takes the upright form with length 0. Slanted lines keep their direction and
    // send y1 + 128 first: 5 gives 133 and 15 gives 143. A rectangle sends width, height, left x
    // and bottom y; a clock sends only its centre.
    const Case cases[] = {
        {3, 100, 50, 20, 50, Rec("Cw", {80, 20, 50})},   // level, drawn right to left
        {3, 30, 90, 30, 10, Rec("Cs", {80, 30, 90})},    // upright, drawn upwards
        {3, 30, 40, 30, 40, Rec("Cs", {0, 30, 40})},
        {3, 10, 5, 20, 15, Bytes({'C', 133, 10, 20, 15})},
        {3, 20, 15, 10, 5, Bytes({'C', 143, 20, 10, 5})},
        {4, 10, 20, 50, 60, Bytes({'R', 40, 40, 10, 60})},
        {5, 10, 20, 80, 90, Bytes({'U', 45, 55})},
        {5, 10, 20, 81, 91, Bytes({'U', 46, 56})},   // 45.5 and 55.5 to even
    };
    for (const auto& c : cases) {
        auto l = MakeLine(c.tag, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(l->Export(ProjectRecordContext()), c.record) << c.tag << " " << c.x1;
        EXPECT_EQ(l->Export(ProjectRecordContext()), c.record) << "a second export gives the same record";
        EXPECT_EQ(l->X1(), c.x1);
        EXPECT_EQ(l->Y1(), c.y1);
        EXPECT_EQ(l->X2(), c.x2);
        EXPECT_EQ(l->Y2(), c.y2);
    }
}

TEST(cLine, UnorderedRectangleFails) {
    // Only the x values are reversed, which is enough to make the export fail: the width would be
    // 10 - 50 = -40.
    auto r = MakeLine(4, 50, 20, 10, 60);
    EXPECT_THROW(r->Export(ProjectRecordContext()), ProgramError);
}

TEST(cLine, LineHandlesAreCirclesAroundTheEnds) {
    auto l = MakeLine(3, 20, 20, 40, 20);
    l->Mark(true, picTemp);
    // The circles have radius 3, so 20 + 3 = 23 is set. The end itself stays blank because marking
    // draws only the handles, not the line.
    EXPECT_EQ(picTemp.GetPixel(23, 20), 0);
    EXPECT_EQ(picTemp.GetPixel(20, 17), 0);
    EXPECT_EQ(picTemp.GetPixel(43, 20), 0);
    EXPECT_NE(picTemp.GetPixel(20, 20), 0);
}

TEST(cLine, RectangleHandlesLieTwoToFourPixelsOut) {
    auto r = MakeLine(4, 10, 10, 20, 20);
    // Each handle is a 3 by 3 block. The one at corner (10, 10) covers 6 to 8 on both axes, and
    // the one at (20, 20) covers 22 to 24.
    r->Mark(true, picTemp);
    EXPECT_EQ(Region(picTemp, 5, 5, 5, 5), (std::vector<std::string>{
                                               ".....",
                                               ".###.",
                                               ".###.",
                                               ".###.",
                                               ".....",
                                           }));
    EXPECT_EQ(Region(picTemp, 22, 22, 4, 4), (std::vector<std::string>{
                                                 "###.",
                                                 "###.",
                                                 "###.",
                                                 "....",
                                             }));
    // Four handles of 9 pixels make 36, so nothing else was drawn.
    EXPECT_EQ(BlackCount(picTemp), 36);
}
