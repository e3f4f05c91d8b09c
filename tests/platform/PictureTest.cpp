/*
 * Checks drawing on a small in-memory picture and the shapes of its pixel font. Most tests draw on
 * a Picture and compare Rows(), one string per pixel row with '#' for black and '.' for white,
 * with the rows expected. Rows() shows 0x0000FF as '.' too, so other colours are checked through
 * GetPixel or by comparing whole pictures. The font tests read the glyph bytes directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Picture.h"

using Rows = std::vector<std::string>;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
}  // namespace

TEST(Picture, LineSetsItsStartButNotItsEndAndDependsOnDirection) {
    Picture p(7, 4);
    // A tie halfway between two rows goes on in the direction of travel, which is why the two
    // directions differ. At x = 1 the exact height is 0.5: drawn downwards it becomes row 1, drawn
    // upwards from (6, 3) it becomes row 0. The end, (6, 3) here and (0, 0) below, stays white.
    p.Line(0, 0, 6, 3, kBlack);
    EXPECT_EQ(p.Rows(), (Rows{
                            "#......",
                            ".##....",
                            "...##..",
                            ".....#.",
                        }));
    p.Clear(kWhite);
    p.Line(6, 3, 0, 0, kBlack);
    EXPECT_EQ(p.Rows(), (Rows{
                            ".#.....",
                            "..##...",
                            "....##.",
                            "......#",
                        }));
    // Steep, vertical and one-point lines.
    Picture q(4, 5);
    q.Line(0, 0, 1, 4, kBlack);
    q.Line(3, 4, 3, 0, kBlack);
    // Start and end are the same pixel, and since the end is left out nothing is drawn.
    q.Line(2, 2, 2, 2, kBlack);
    EXPECT_EQ(q.Rows(), (Rows{
                            "#...",
                            "#..#",
                            ".#.#",
                            ".#.#",
                            "...#",
                        }));
}

TEST(Picture, BoxOutlineAndFilledIncludeBothCorners) {
    Picture p(7, 5);
    // The corners come in reverse order and still span columns 1 to 5 and rows 1 to 3.
    p.Box(5, 3, 1, 1, kBlack);
    EXPECT_EQ(p.Rows(), (Rows{
                            ".......",
                            ".#####.",
                            ".#...#.",
                            ".#####.",
                            ".......",
                        }));
    p.Clear(kWhite);
    p.Box(1, 1, 5, 3, kBlack, true);
    EXPECT_EQ(p.Rows(), (Rows{
                            ".......",
                            ".#####.",
                            ".#####.",
                            ".#####.",
                            ".......",
                        }));
    // Clipped at the picture's edges: only the visible edges are drawn.
    p.Clear(kWhite);
    // The left edge (x = -3) and the bottom edge (y = 9) lie outside and are not moved to the
    // border. What remains is row 2 from column 0 to 3 and column 3 down to the last row.
    p.Box(-3, 2, 3, 9, kBlack);
    EXPECT_EQ(p.Rows(), (Rows{
                            ".......",
                            ".......",
                            "####...",
                            "...#...",
                            "...#...",
                        }));
}

TEST(Picture, CircleReachesItsRadiusInTheMainDirections) {
    Picture p(9, 9);
    p.Circle(4, 4, 3, kBlack);
    EXPECT_EQ(p.Rows(), (Rows{
                            ".........",
                            "...###...",
                            "..#...#..",
                            ".#.....#.",
                            ".#.....#.",
                            ".#.....#.",
                            "..#...#..",
                            "...###...",
                            ".........",
                        }));
    p.Clear(kWhite);
    // Radius 0 sets the centre pixel alone, while radius 1 sets its four neighbours and leaves the
    // centre white.
    p.Circle(1, 1, 0, kBlack);
    p.Circle(4, 4, 1, kBlack);
    EXPECT_EQ(p.Rows()[1], ".#.......");
    EXPECT_EQ(p.Rows()[3], "....#....");
    EXPECT_EQ(p.Rows()[4], "...#.#...");
    EXPECT_EQ(p.Rows()[5], "....#....");
}

TEST(Picture, InvertingTwiceRestoresThePicture) {
    Picture p(20, 12);
    p.Box(2, 2, 12, 9, 0x123456, true);
    p.Line(0, 11, 19, 0, kBlack);
    p.SetPixel(0, 0, 0x00FF00);
    const Picture before = p;

    p.SetInvert(true);
    // The shapes overlap and run past the edges on purpose. Two equal passes flip a pixel an even
    // number of times in all, so the picture comes back only if both passes touch the same pixels
    // equally often, clipped parts and overlapping text cells included.
    auto drawAll = [&] {
        p.Line(-5, 3, 25, 8, kBlack);
        p.Line(10, 0, 10, 11, kBlack);
        p.Box(1, 1, 18, 10, kBlack);
        p.Box(4, 5, 30, 30, kBlack, true);
        p.Circle(9, 6, 5, kBlack);
        p.Circle(9, 6, 0, kBlack);
        p.Text(0, 2, "Ag\x80\xFF", kBlack, 8);
        p.Text(1, 3, "WWW", kBlack, 3);   // overlapping cells
        p.SetPixel(0, 0, kBlack);
    };
    drawAll();
    EXPECT_NE(p, before);
    // Inverting is exact: white becomes black and the other way round.
    EXPECT_EQ(p.GetPixel(0, 0), 0xFF00FF);
    drawAll();
    // The mode is still on in p but was off when the copy was made, so equality looks at the
    // picture and not at the drawing mode.
    EXPECT_EQ(p, before);
    EXPECT_TRUE(p.Invert());
}

TEST(Picture, TextAgInEightAndSixPixelCells) {
    Picture large(16, 8);
    large.Text(1, 0, "Ag", kBlack, 8);
    EXPECT_EQ(large.Rows(), (Rows{
                                "................",
                                "..##............",
                                ".#..#...........",
                                ".#..#.....##....",
                                ".####....#..#...",
                                ".#..#.....###...",
                                ".#..#.......#...",
                                "..........##....",
                            }));
    Picture small(12, 8);
    // The last argument is the step from one character to the next: the g starts at column 1 + 6 =
    // 7 here and at 1 + 8 = 9 above, with the same glyph shapes.
    small.Text(1, 0, "Ag", kBlack, 6);
    EXPECT_EQ(small.Rows(), (Rows{
                                "............",
                                "..##........",
                                ".#..#.......",
                                ".#..#...##..",
                                ".####..#..#.",
                                ".#..#...###.",
                                ".#..#.....#.",
                                "........##..",
                            }));
}

TEST(Picture, TextUsesItsColourAndLeavesTheBackground) {
    Picture p(8, 8, 0x00FF00);
    p.Text(0, 0, "I", 0x0000FF);
    // Exactly two colours may remain, so blended edge pixels or a painted cell background would
    // fail the test.
    std::set<int32_t> colours;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) colours.insert(p.GetPixel(x, y));
    EXPECT_EQ(colours, (std::set<int32_t>{0x00FF00, 0x0000FF}));
    // Nothing outside the picture, and an empty text draws nothing.
    Picture q(4, 4);
    const Picture blank = q;
    q.Text(-20, -20, "Ag", kBlack);
    q.Text(0, 0, "", kBlack);
    EXPECT_EQ(q, blank);
}

TEST(Picture, ScaledCopyRepeatsEveryPixel) {
    Picture p(3, 2);
    p.SetPixel(1, 0, kBlack);
    p.SetPixel(2, 1, 0x0000FF);
    Picture big(1, 1);
    // The target takes the size it needs, here 6 by 4, whatever it had before.
    p.CopyScaledTo(big, 2);
    EXPECT_EQ(big.Rows(), (Rows{
                              "..##..",
                              "..##..",
                              "......",
                              "......",
                          }));
    EXPECT_EQ(big.GetPixel(4, 2), 0x0000FF);
    EXPECT_EQ(big.GetPixel(5, 3), 0x0000FF);
    EXPECT_EQ(big.GetPixel(3, 3), 0xFFFFFF);

    Picture same;
    p.CopyScaledTo(same, 0);   // a scale below 1 copies 1:1
    EXPECT_EQ(same, p);
    // The source pixels must all be read before p takes its new size and content.
    p.CopyScaledTo(p, 2);      // into itself
    EXPECT_EQ(p, big);
}

TEST(Picture, PixelsOutsideAreIgnoredAndResizeKeepsTheOverlap) {
    Picture p(3, 3);
    p.SetPixel(-1, 0, kBlack);
    p.SetPixel(3, 0, kBlack);
    p.SetPixel(2, 2, kBlack);
    EXPECT_EQ(p.GetPixel(-1, 0), -1);
    EXPECT_EQ(p.GetPixel(0, 3), -1);
    // Row 2 is cut off with its black pixel, and the new column 3 gets the fill colour.
    p.Resize(4, 2, 0x0000FF);
    EXPECT_EQ(p.Rows(), (Rows{"....", "...."}));
    EXPECT_EQ(p.GetPixel(3, 0), 0x0000FF);
    EXPECT_EQ(p.GetPixel(2, 1), 0xFFFFFF);
    // Growing again does not bring the black pixel back: the new row is white.
    p.Resize(3, 3);
    EXPECT_EQ(p.GetPixel(2, 2), 0xFFFFFF);

    Picture target(4, 4);
    p.SetPixel(0, 0, kBlack);
    p.CopyAreaTo(target, 0, 0, 5, 5, 2, 2);   // clipped on both sides
    EXPECT_EQ(target.Rows(), (Rows{"....", "....", "..#.", "...."}));
}

TEST(PixelFont, CoversThePrintableCodesWithinFiveColumns) {
    auto blank = [](int code) {
        const uint8_t* g = PixelFont::Glyph(static_cast<uint8_t>(code));
        for (int r = 0; r < PixelFont::GlyphRows; ++r)
            if (g[r]) return false;
        return true;
    };
    // Besides the two blanks and 0x7F, these are the codes that Windows-1252 leaves undefined.
    const std::set<int> blanks = {0x20, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0};
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // This holds both ways: a listed code with ink fails as much as an unlisted one without.
        EXPECT_EQ(blank(code), code < 0x20 || blanks.count(code) > 0);
        for (int r = 0; r < PixelFont::GlyphRows; ++r)
            EXPECT_EQ(PixelFont::Glyph(static_cast<uint8_t>(code))[r] & 0x07, 0) << "row " << r;
    }
    // Every printable ASCII character looks different from every other.
    std::set<std::string> seen;
    // The space and 0x7F stay out, since both are blank and would count as duplicates.
    for (int code = 0x21; code < 0x7F; ++code) {
        const uint8_t* g = PixelFont::Glyph(static_cast<uint8_t>(code));
        EXPECT_TRUE(seen.insert(std::string(g, g + PixelFont::GlyphRows)).second) << code;
    }
    EXPECT_EQ(PixelFont::InkColumns(), 5);
    EXPECT_TRUE(PixelFont::PixelOn('g', 1, 7));   // descender in the bottom row
    EXPECT_FALSE(PixelFont::PixelOn('A', 0, 8));
    EXPECT_FALSE(PixelFont::PixelOn('A', -1, 2));
}
