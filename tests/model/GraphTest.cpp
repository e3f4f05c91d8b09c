/*
 * Checks how cGraph, which serves diagrams (tag 8) and bargraphs (tag 9), is copied, pasted, hit,
 * painted and dragged in the editor. Tests build a graph with MakeGraph and read pixels back from
 * shared canvases: picTemp after PaintOnPage, picEdit after Drag. Where a test paints more than
 * once it clears picTemp in between, since pixels left over would answer for the next graph. Curve
 * values come from a function handed to PaintOnPage, which makes the expected pixels predictable.
 */
#include <gtest/gtest.h>

#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/ObjectSupport.h"
#include "model/cGraph.h"
#include "support/TestEnvironment.h"

namespace {
std::shared_ptr<cGraph> MakeGraph(int16_t tag, int16_t typ, int x1, int y1, int x2, int y2) {
    auto g = std::make_shared<cGraph>();
    g->Tag(tag);
    g->Typ(typ);
    g->X1(x1);
    g->Y1(y1);
    g->X2(x2);
    g->Y2(y2);
    return g;
}

// The limits 60000 and -70000 lie outside a signed 16-bit number, so a record that cut them would
// show.
std::shared_ptr<cGraph> FullDiagram() {
    auto g = MakeGraph(8, 1, 10, 20, 110, 60);
    g->Variable("Temp");
    g->TickX(10);
    g->TickY(5);
    g->Ursprung(3);
    g->LineTyp(true);
    g->Maximum("Constant");
    g->Minimum("Low");
    g->Max(60000);
    g->Min(-70000);
    g->Variable2("V2");
    g->Variable3("V3");
    g->Zeit("Period");
    g->iZeit(12);
    g->Anzahl("Constant");
    g->iAnzahl(50);
    return g;
}
}  // namespace

// The corners are neither ordered nor clamped, so code that reads them cannot assume X1 <= X2.
TEST(cGraph, AccessorsStoreAsGiven) {
    cGraph g;
    g.X1(300);
    g.X2(-4);
    EXPECT_EQ(g.X1(), 300);
    EXPECT_EQ(g.X2(), -4);
    EXPECT_EQ(g.Y1(), 0);
    g.AchsenName("a");
    g.Skalierung("s");
    EXPECT_EQ(g.AchsenName(), "a");
    EXPECT_EQ(g.Skalierung(), "s");
}

// Copy(false) shifts the graph by 8 both ways, 10 to 18 and 20 to 28; Copy(true) keeps the
// corners. The pasted graph is therefore compared with true, as false would shift it again.
TEST(cGraph, DiagramCopyPasteKeepsEveryField) {
    auto g = FullDiagram();
    EXPECT_EQ(g->Copy(false),
              "8\t18\t118\t28\t68\t1\tTemp\t10\t5\t3\tTrue\tConstant\tLow\t60000\t-70000\tV2\tV3\tPeriod\t12\t"
              "Constant\t50\t\r\n");
    cGraph p;
    p.Paste(g->Copy(false), CanvasFrame{});
    EXPECT_EQ(p.Copy(true),
              "8\t18\t118\t28\t68\t1\tTemp\t10\t5\t3\tTrue\tConstant\tLow\t60000\t-70000\tV2\tV3\tPeriod\t12\t"
              "Constant\t50\t\r\n");
    EXPECT_EQ(p.Max(), 60000);
    EXPECT_EQ(p.Min(), -70000);
    EXPECT_EQ(p.AchsenName(), "");
}

// The copy moves down but not sideways: 232 + 8 = 240 would pass column 239, the furthest the drag
// test below reaches. Both X values stay, which keeps the width.
TEST(cGraph, BargraphRecordHasFifteenFields) {
    auto b = MakeGraph(9, 4, 10, 20, 232, 50);
    b->Rahmen(1);
    b->Variable("Level");
    b->Maximum("Constant");
    b->Max(100);
    b->Zeit("Z");
    b->TickX(7);   // not carried by a bargraph
    const std::string rec = b->Copy(false);
    EXPECT_EQ(rec, "9\t10\t232\t28\t58\t4\tLevel\t1\tConstant\t\t100\t0\t\t\tZ\t\r\n");
    cGraph p;
    p.Paste(rec, CanvasFrame{});
    EXPECT_EQ(p.Tag(), 9);
    EXPECT_EQ(p.Typ(), 4);
    EXPECT_EQ(p.Rahmen(), 1);
    EXPECT_EQ(p.Zeit(), "Z");
    EXPECT_EQ(p.TickX(), 0);
    EXPECT_EQ(b->Copy(true).substr(0, 15), "9\t10\t232\t20\t50\t");
}

TEST(cGraph, HitTestIncludesBottomExcludesRight) {
    auto g = MakeGraph(8, 0, 10, 20, 50, 40);
    EXPECT_TRUE(g->IsInline(10, 20));
    EXPECT_TRUE(g->IsInline(49, 40));
    EXPECT_FALSE(g->IsInline(50, 20));
    EXPECT_FALSE(g->IsInline(10, 41));
    EXPECT_FALSE(g->IsInline(9, 30));
}

// The middle is (2 + 8) / 2 = 5, so columns 2 to 5 are filled, and Rahmen draws the outline around
// the whole box.
TEST(cGraph, HorizontalBargraphPaintsLeftHalfAndFrame) {
    PaintOnPage(*MakeGraph(9, 4, 2, 1, 8, 4));   // middle 5
    auto b = MakeGraph(9, 4, 2, 1, 8, 4);
    b->Rahmen(1);
    picTemp.Clear(0xFFFFFF);
    PaintOnPage(*b);
    EXPECT_EQ(Region(picTemp, 0, 0, 10, 6), (std::vector<std::string>{
                                                "..........",
                                                "..#######.",
                                                "..####..#.",
                                                "..####..#.",
                                                "..#######.",
                                                "..........",
                                            }));
}

// Rounding halves up would turn 12.5 into 13, and cutting them off would turn 13.5 into 13, so the
// two bars together rule out both.
TEST(cGraph, VerticalBargraphMiddleRoundsHalfToEven) {
    auto a = MakeGraph(9, 3, 1, 10, 3, 15);   // middle 12.5 -> 12
    PaintOnPage(*a);
    EXPECT_EQ(picTemp.GetPixel(2, 12), 0);
    EXPECT_NE(picTemp.GetPixel(2, 11), 0);
    picTemp.Clear(0xFFFFFF);
    auto b = MakeGraph(9, 3, 1, 11, 3, 16);   // middle 13.5 -> 14
    PaintOnPage(*b);
    EXPECT_EQ(picTemp.GetPixel(2, 14), 0);
    EXPECT_NE(picTemp.GetPixel(2, 13), 0);
}

// With a length of 20 the box leaves 4 free at both ends, 10 + 4 = 14 to 30 - 4 = 26. Type 6 is
// the same figure lying down, and type 0 paints nothing.
TEST(cGraph, DoubleBargraphsPaintMiddleAndMarks) {
    auto v = MakeGraph(9, 5, 10, 10, 20, 30);   // h 20: box rows 14..26, middle 20
    PaintOnPage(*v);
    EXPECT_EQ(picTemp.GetPixel(15, 14), 0);
    EXPECT_EQ(picTemp.GetPixel(15, 26), 0);
    EXPECT_NE(picTemp.GetPixel(15, 13), 0);
    EXPECT_NE(picTemp.GetPixel(15, 27), 0);
    EXPECT_EQ(picTemp.GetPixel(8, 20), 0);    // the marks run 3 out, their end pixel excluded
    EXPECT_NE(picTemp.GetPixel(7, 20), 0);
    EXPECT_EQ(picTemp.GetPixel(22, 20), 0);
    EXPECT_NE(picTemp.GetPixel(23, 20), 0);
    picTemp.Clear(0xFFFFFF);
    auto h = MakeGraph(9, 6, 10, 10, 30, 20);
    PaintOnPage(*h);
    EXPECT_EQ(picTemp.GetPixel(14, 15), 0);
    EXPECT_EQ(picTemp.GetPixel(26, 15), 0);
    EXPECT_NE(picTemp.GetPixel(13, 15), 0);
    EXPECT_EQ(picTemp.GetPixel(20, 8), 0);
    EXPECT_NE(picTemp.GetPixel(20, 7), 0);
    EXPECT_EQ(picTemp.GetPixel(20, 22), 0);
    picTemp.Clear(0xFFFFFF);
    PaintOnPage(*MakeGraph(9, 0, 10, 10, 30, 20));
    EXPECT_EQ(BlackCount(picTemp), 0);
}

TEST(cGraph, DiagramAxesTicksAndCurve) {
    std::vector<double> values(16, 0.5);   // every value at 40 per cent
    size_t n = 0;
    // The step is 50 / 16 cut to 3, so sixteen points run from 10 to 10 + 15 * 3 = 55. At 40 per
    // cent the curve lies at 70 - 20 = 50.
    auto g = MakeGraph(8, 0, 10, 20, 60, 70);   // step 3, h 50: curve at y = 50
    g->TickX(12);
    g->TickY(20);
    g->Ursprung(3);
    // The remainder keeps the index inside the vector, so a surplus call fails the count below
    // instead of reading past the end.
    PaintOnPage(*g, [&] { return values[n++ % 16]; });
    EXPECT_EQ(n, 16u);
    for (int x : {22, 34, 46}) EXPECT_EQ(picTemp.GetPixel(x, 71), 0) << x;
    // The next tick would fall on 10 + 4 * 12 = 58, but none is drawn so near the right edge at
    // 60.
    EXPECT_NE(picTemp.GetPixel(58, 71), 0);
    EXPECT_EQ(picTemp.GetPixel(10, 71), 0);    // origin tick on x
    EXPECT_EQ(picTemp.GetPixel(9, 70), 0);     // origin tick on y
    EXPECT_EQ(picTemp.GetPixel(9, 50), 0);     // y tick at 70 - 20
    EXPECT_EQ(picTemp.GetPixel(9, 30), 0);
    EXPECT_NE(picTemp.GetPixel(9, 29), 0);
    EXPECT_EQ(picTemp.GetPixel(58, 68), 0);    // arrowheads
    EXPECT_EQ(picTemp.GetPixel(12, 22), 0);
    // The curve: a flat line at 40 per cent from x 10 to 55.
    for (int x = 11; x < 55; ++x) EXPECT_EQ(picTemp.GetPixel(x, 50), 0) << x;
    EXPECT_NE(picTemp.GetPixel(56, 50), 0);
}

TEST(cGraph, DiagramBarViewStandsOnTheBottom) {
    auto g = MakeGraph(8, 3, 0, 0, 160, 100);   // no axes; step 10
    g->LineTyp(true);
    PaintOnPage(*g, [] { return 0.0; });   // every value 20 per cent
    // Bar k: columns x(k) + 2 .. x(k + 1), rows 80 .. 100.
    EXPECT_EQ(picTemp.GetPixel(2, 80), 0);
    EXPECT_EQ(picTemp.GetPixel(10, 100), 0);
    // Column 11 is the gap between the first bar, 2 to 10, and the second, which starts at 12.
    EXPECT_NE(picTemp.GetPixel(11, 90), 0);
    EXPECT_EQ(picTemp.GetPixel(12, 90), 0);
    EXPECT_NE(picTemp.GetPixel(5, 79), 0);
    EXPECT_NE(picTemp.GetPixel(151, 90), 0);
}

// Stepping by 0 would never reach the end of an axis, and stepping by -5 would lead away from it.
// The pixels checked are places where the spacings 12 and 20 put ticks in the test above.
TEST(cGraph, NonPositiveTickSpacingDrawsNoTicks) {
    for (int16_t tick : {0, -5}) {
        picTemp.Clear(0xFFFFFF);
        auto g = MakeGraph(8, 0, 10, 20, 60, 70);
        g->TickX(tick);
        g->TickY(tick);
        PaintOnPage(*g, [] { return 0.0; });
        EXPECT_NE(picTemp.GetPixel(22, 71), 0);
        EXPECT_NE(picTemp.GetPixel(9, 50), 0);
    }
}

// The edit canvas shows the page at twice its size, so the corner (50, 40) appears at (100, 80).
TEST(cGraph, DragOutlineHasNoExtraPixel) {
    auto g = MakeGraph(8, 0, 10, 20, 50, 40);
    g->Drag(0, 0, picEdit, CanvasFrame{});
    EXPECT_EQ(picEdit.GetPixel(100, 80), 0);
    EXPECT_NE(picEdit.GetPixel(101, 81), 0);
    g->Drag(379, 0, picEdit, CanvasFrame{});   // right edge 100 + 379 = 479 > 478: refused
    EXPECT_EQ(picEdit.GetPixel(100, 80), 0);
    // The refused move left the outline where it was, and this one still counts from the start:
    // 100 + 378 = 478 is just allowed. Halved on the drop, that is 239, and the width stays 40.
    g->Drag(378, 0, picEdit, CanvasFrame{});
    g->Drop();
    EXPECT_EQ(g->X1(), 199);   // 398 / 2
    EXPECT_EQ(g->X2(), 239);
}
