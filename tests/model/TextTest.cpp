#include <gtest/gtest.h>

#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/ObjectContext.h"
#include "model/cREM.h"
#include "model/cText.h"
#include "support/TestEnvironment.h"

namespace {
std::shared_ptr<cText> MakeText(int x1, int y1, const std::string& text) {
    auto t = std::make_shared<cText>();
    t->Tag(10);
    t->X1(x1);
    t->Y1(y1);
    t->Text(text);
    return t;
}

// The picture that the glyphs of `text` give with the pen at (x, y), cells of
// cellW pixels, inverted in the box when `inverted` is set.
Picture Expected(int x, int y, const std::string& text, int cellW, bool inverted, int bx1, int by1, int bx2,
                 int by2) {
    Picture p(picTemp.Width(), picTemp.Height());
    for (size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 7; ++col)
                if (PixelFont::PixelOn(static_cast<uint8_t>(text[i]), col, row))
                    p.SetPixel(x + static_cast<int>(i) * cellW + col, y + row, 0);
    if (inverted)
        for (int yy = by1; yy <= by2; ++yy)
            for (int xx = bx1; xx <= bx2; ++xx) p.SetPixel(xx, yy, p.GetPixel(xx, yy) == 0 ? 0xFFFFFF : 0);
    return p;
}
}  // namespace

TEST(cText, SettersSnapAndFollowTheText) {
    cText t;
    t.X1(13);
    EXPECT_EQ(t.X1(), 8);
    t.CellWidth(6);
    t.X1(13);
    EXPECT_EQ(t.X1(), 12);
    t.Y1(13);
    EXPECT_EQ(t.Y1(), 8);
    t.Y1(-3);
    EXPECT_EQ(t.Y1(), -8);
    t.CellWidth(8);
    t.X1(16);
    t.Y1(24);
    t.Text("Hello");
    EXPECT_EQ(t.X2(), 56);
    EXPECT_EQ(t.Y2(), 32);
    t.X2(3);
    t.Y2(3);
    EXPECT_EQ(t.X2(), 56);
    EXPECT_EQ(t.Y2(), 32);
    t.Text("");
    EXPECT_EQ(t.X2(), 16);
    // A new character width leaves the box until X1 or Text is set again.
    t.CellWidth(6);
    EXPECT_EQ(t.X2(), 16);
    t.Text("abc");
    EXPECT_EQ(t.X2(), 34);
}

TEST(cText, PaintsGlyphsOnePerCell) {
    for (int cellW : {8, 6}) {
        gCharW = cellW;
        picTemp.Clear(0xFFFFFF);
        gRow0Invers = false;
        auto t = MakeText(cellW * 2, 16, "Ab1");
        PaintOnPage(*t);
        EXPECT_TRUE(picTemp == Expected(t->X1() + 1, 14, "Ab1", cellW, false, 0, 0, 0, 0)) << cellW;
        EXPECT_GT(BlackCount(picTemp), 10);
    }
}

TEST(cText, AtSignTextPaintsOnlyTheAtSign) {
    auto t = MakeText(16, 16, "@Time");
    PaintOnPage(*t);
    EXPECT_TRUE(picTemp == Expected(17, 14, "@", 8, false, 0, 0, 0, 0));
    EXPECT_EQ(t->Text(), "@Time");
    EXPECT_EQ(t->X2(), 56);
    auto e = MakeText(16, 40, "");
    picTemp.Clear(0xFFFFFF);
    PaintOnPage(*e);
    EXPECT_EQ(BlackCount(picTemp), 0);
}

TEST(cText, RowZeroAndInverseFields) {
    struct Case {
        int y1;
        bool inverse, row0Option, shownInverted;
    };
    const Case cases[] = {
        {0, false, true, true},  {0, true, true, false}, {0, true, false, true},
        {0, false, false, false}, {8, true, true, true},  {8, false, true, false},
    };
    for (const auto& c : cases) {
        picTemp.Clear(0xFFFFFF);
        gRow0Invers = c.row0Option;
        auto t = MakeText(8, c.y1, "Hi");
        t->IsInverse(c.inverse);
        PaintOnPage(*t);
        EXPECT_TRUE(picTemp == Expected(9, c.y1 - 2, "Hi", 8, c.shownInverted, 8, c.y1, 24, c.y1 + 8))
            << c.y1 << c.inverse << c.row0Option;
    }
}

TEST(cText, HitTestExcludesTheBorder) {
    auto t = MakeText(16, 24, "Hello");   // box 16..56 x 24..32
    EXPECT_TRUE(t->IsInline(17, 25));
    EXPECT_TRUE(t->IsInline(55, 31));
    EXPECT_FALSE(t->IsInline(16, 25));
    EXPECT_FALSE(t->IsInline(56, 25));
    EXPECT_FALSE(t->IsInline(20, 32));
    auto e = MakeText(16, 24, "");
    EXPECT_FALSE(e->IsInline(16, 28));
}

TEST(cText, HandlesLieOnePixelOut) {
    auto t = MakeText(16, 24, "A");   // box 16..24 x 24..32
    gRow0Invers = false;
    t->Mark(true, picTemp);
    EXPECT_EQ(Region(picTemp, 12, 20, 5, 5), (std::vector<std::string>{
                                                 ".....",
                                                 ".###.",
                                                 ".###.",
                                                 ".###.",
                                                 ".....",
                                             }));
    EXPECT_EQ(picTemp.GetPixel(25, 33), 0);
    EXPECT_EQ(picTemp.GetPixel(27, 35), 0);
    EXPECT_NE(picTemp.GetPixel(24, 32), 0);
}

TEST(cText, CopyRecordAndOffset) {
    auto t = MakeText(16, 24, "Hi");
    t->Index(3);
    t->IsInverse(true);
    t->Adresse("Menu");
    t->Opt(1);
    t->VLen(5);
    t->Dez(2);
    t->Variable("Temp");
    t->Zeitber("Constant");
    t->iZeit(30);
    EXPECT_EQ(t->Copy(false), "10\t24\t40\t32\t40\tHi\t3\tTrue\tMenu\t1\t5\t2\tTemp\tConstant\t30\t\r\n");
    auto right = MakeText(216, 96, "abcd");   // X2 = 248: x stays, y moves
    EXPECT_EQ(right->Copy(false).substr(0, 18), "10\t216\t248\t104\t112");
    EXPECT_EQ(t->Copy(true).substr(0, 15), "10\t16\t32\t24\t32\t");
}

TEST(cText, PasteReproducesTheCopiedField) {
    auto t = MakeText(16, 24, "Hi");
    t->Index(3);
    t->Adresse("Menu");
    t->Opt(2);
    t->VLen(5);
    t->Dez(2);
    t->Variable("Temp");
    t->Zeitber("Rate");
    t->iZeit(30);
    cText p;
    p.Paste(t->Copy(true), CanvasFrame{});
    EXPECT_EQ(p.Copy(true), t->Copy(true));
    EXPECT_EQ(p.Tag(), 10);
    EXPECT_EQ(p.X2(), 32);
    EXPECT_EQ(p.ID(), "");
    // A Y1 off the grid (possible after reading a file) comes back snapped.
    cText q;
    q.Paste("10\t16\t99\t13\t99\tA\t0\tFalse\t\t0\t0\t0\t\t\t0\t\r\n", CanvasFrame{});
    EXPECT_EQ(q.Y1(), 8);
    EXPECT_EQ(q.Y2(), 16);
    EXPECT_EQ(q.X2(), 24);
    EXPECT_THROW(q.Paste("10\t16\t99\t13\t99\tA\t0\tFalse\t\t0\t0\t0\t\t\t\r\n", CanvasFrame{}), ProgramError);
}

TEST(cText, DragOutlineIsSnappedAndAllowsTwoPixelsMore) {
    auto t = MakeText(224, 24, "ab");   // box 224..240: 448..480 canvas, limit 478 + 2
    t->Drag(0, 0, picEdit, CanvasFrame{});
    EXPECT_EQ(picEdit.GetPixel(448, 48), 0);
    EXPECT_EQ(picEdit.GetPixel(479, 64), 0);
    t->Drag(1, 0, picEdit, CanvasFrame{});   // 481 > 480: refused
    EXPECT_EQ(picEdit.GetPixel(448, 48), 0);
    t->Drop();
    EXPECT_EQ(t->X1(), 224);
    auto u = MakeText(8, 8, "ab");
    picEdit.Clear(0xFFFFFF);
    u->Drag(15, 0, picEdit, CanvasFrame{});   // 31 snapped down to 16: one cell
    EXPECT_EQ(picEdit.GetPixel(16, 24), 0);
    EXPECT_NE(picEdit.GetPixel(31, 24), 0);
    EXPECT_EQ(picEdit.GetPixel(48, 24), 0);
    u->Drop();
    EXPECT_EQ(u->X1(), 8);
    EXPECT_EQ(u->X2(), 24);
}

TEST(cText, DropSnapsToTheGridOfTheCanvasItWasDraggedOn) {
    struct Case {
        CanvasFrame frame;
        int16_t x1;   // after a drag of 20 canvas pixels from X1 24
    };
    const Case cases[] = {
        {{2, 239, 127, 8}, 32},   // 48 + 20 = 68, snapped to 64 (cells of 16), / 2
        {{3, 239, 127, 6}, 30},   // 72 + 20 = 92, snapped to 90 (cells of 18), / 3
        {{1, 239, 127, 8}, 40},   // 24 + 20 = 44, snapped to 40
    };
    // The canvas is the caller's: the program-wide values are not read.
    gZoom = 5;
    for (const auto& c : cases) {
        auto t = MakeText(24, 16, "ab");
        t->Drag(20, 0, picEdit, c.frame);
        t->Drop();
        EXPECT_EQ(t->X1(), c.x1) << c.frame.zoom << " " << c.frame.charW;
        EXPECT_EQ(t->Y1(), 16);
    }
}

TEST(cREM, RecordAndPlacement) {
    cREM r;
    r.Tag(20);
    r.X1(40);
    r.Y1(40);
    r.Text("abc");
    EXPECT_EQ(r.Copy(false), "20\tabc\t\r\n");
    cREM p;
    p.Paste("20\tabc\t\r\n", CanvasFrame{});
    EXPECT_EQ(p.Tag(), 20);
    EXPECT_EQ(p.X1(), 0);
    EXPECT_EQ(p.Y1(), 0);
    EXPECT_EQ(p.X2(), 24);
    EXPECT_EQ(p.Y2(), 8);
    EXPECT_TRUE(p.IsInline(5, 4));
    EXPECT_THROW(p.Paste("20\tabc", CanvasFrame{}), ProgramError);
    EXPECT_EQ(p.Export(ProjectRecordContext()), "");
}

// The link target and the refresh source are seldom set: each is kept on its
// own, set back to empty, and taken along when the object is copied.
TEST(cText, SeldomSetTextsKeepTheirValues) {
    cText t;
    EXPECT_EQ(t.Adresse(), "");
    EXPECT_EQ(t.Zeitber(), "");
    t.Zeitber("");   // nothing set yet: stays empty
    EXPECT_EQ(t.Zeitber(), "");
    t.Adresse("Page2");
    EXPECT_EQ(t.Adresse(), "Page2");
    EXPECT_EQ(t.Zeitber(), "");
    t.Zeitber("Constant");
    cText copy = t;
    t.Adresse("");
    EXPECT_EQ(t.Adresse(), "");
    EXPECT_EQ(t.Zeitber(), "Constant");
    EXPECT_EQ(copy.Adresse(), "Page2");
    EXPECT_EQ(copy.Zeitber(), "Constant");
    copy = t;
    EXPECT_EQ(copy.Adresse(), "");
    cText plain;
    copy = plain;
    EXPECT_EQ(copy.Zeitber(), "");
}

// The box of a text ends where its characters end, as long as both edges stay
// in the integer range; past it the box is left as it was and error 6 raised.
TEST(TextBox, FollowsTheTextUpToTheIntegerRange) {
    struct Case {
        int16_t x1, y1;
        size_t length;
        int16_t charW;
        bool fits;
        int16_t x2, y2;
    };
    const Case cases[] = {
        {0, 0, 3, 8, true, 24, 8},
        {32759, 0, 1, 8, true, 32767, 8},   // the right edge on the limit
        {32760, 0, 1, 8, false, 0, 0},
        {0, 4096, 4095, 8, true, 32760, 4104},
        {0, 0, 4096, 8, false, 0, 0},
        {0, 32759, 0, 8, true, 0, 32767},   // the bottom edge on the limit
        {0, 32760, 0, 8, false, 0, 0},
        {-32768, -32768, 4096, 8, true, 0, -32760},
        {5, 0, size_t{1} << 40, 0, true, 5, 8},   // no width: any length ends at x1
        {5, 0, size_t{1} << 40, 6, false, 0, 0},
        {0, 0, SIZE_MAX, 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.length << " x " << c.charW);
        TextBox box;
        box.cell = c.charW;
        box.x1 = c.x1;
        box.y1 = c.y1;
        box.x2 = 1;
        box.y2 = 2;
        if (c.fits) {
            box.FollowText(c.length);
            EXPECT_EQ(box.x2, c.x2);
            EXPECT_EQ(box.y2, c.y2);
        } else {
            try {
                box.FollowText(c.length);
                ADD_FAILURE();
            } catch (const ProgramError& e) {
                EXPECT_EQ(e.Number(), err::Overflow);
            }
            EXPECT_EQ(box.x2, 1);
            EXPECT_EQ(box.y2, 2);
        }
    }
}
