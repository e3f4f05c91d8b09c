#pragma once
// Our own pixel surface. The page picture, the zoomed canvas and the bitmap
// editor's work picture are Pictures; windows only copy them to the screen.
//
// Colours are 24-bit values as the program stores them: red in the low byte, then
// green, then blue (255 is red, 0xFF0000 blue); 0 is black, 0xFFFFFF white.
//
// Which pixels the shapes set (the page objects depend on it):
// - Line(x1,y1,x2,y2): Bresenham from (x1,y1) towards (x2,y2) (error term
//   dx - |dy|; a step moves in x when 2e >= -|dy| and in y when 2e <= dx, both on a
//   diagonal step); the start point is set, the end point is NOT (as the classic
//   Line method draws: callers that want it add SetPixel(x2,y2)). A line of one
//   point (x1==x2 && y1==y2) sets nothing. Drawn the other way round, a line covers
//   the same pixels when it is horizontal, vertical or at 45 degrees, except that
//   the other end point is left out; other slopes may pick different pixels.
// - Box(x1,y1,x2,y2): the corners are ordered first; the outline covers every pixel
//   on the four edges from min to max inclusive (both corners included); a filled
//   box covers the whole rectangle inclusive.
// - Circle(cx,cy,r): midpoint circle (8-way symmetric, each pixel once), so the
//   pixels (cx+-r, cy) and (cx, cy+-r) are set and the circle is r pixels from its
//   centre in the four main directions; r 0 or less sets only the centre.
// - Text(x,y,...): glyph cell by glyph cell from (x,y) as top left; only glyph
//   pixels are set (the background shows through). The font's cell is 8 rows high:
//   row 0 holds accents of capitals, capitals span rows 1 to 6 (the baseline is
//   under row 6), descenders take row 7; glyphs use at most the left 5 of their 7
//   columns, so a 6-pixel cell keeps at least one free column. The pen position
//   (X1 + 1, Y1 - 2) that a text field's painting uses belongs to a font with two
//   rows of leading above its glyphs; this font has none, so a field whose box
//   starts at (X1, Y1) draws Text(X1 + 1, Y1, ..., gCharW), which puts every glyph
//   inside the field's 8-pixel row.
// Every shape is clipped to the picture. In the inverting mode every pixel a shape
// covers is inverted exactly once per call (the colour is not used), so drawing
// the same shape twice restores the picture.
#include <cstdint>
#include <string>
#include <vector>

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, uint32_t background = 0xFFFFFF);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Keeps the overlapping part, fills new area with the background colour.
    void Resize(int width, int height, uint32_t background = 0xFFFFFF);

    void Clear(uint32_t background);
    void SetInvert(bool invert) { invert_ = invert; }
    bool Invert() const { return invert_; }

    // Points outside the picture are ignored (reading one gives -1).
    void SetPixel(int x, int y, uint32_t color);
    int32_t GetPixel(int x, int y) const;

    void Line(int x1, int y1, int x2, int y2, uint32_t color);
    void Box(int x1, int y1, int x2, int y2, uint32_t color, bool filled = false);
    void Circle(int cx, int cy, int r, uint32_t color);
    // Text in the built-in pixel font, one glyph per cell of cellWidth pixels.
    void Text(int x, int y, const std::string& text, uint32_t color, int cellWidth = 8);

    // Copies this picture into target at an integer scale (nearest neighbour, a
    // scale below 1 counts as 1), resizing target to width*scale x height*scale.
    // The target may be this picture itself.
    void CopyScaledTo(Picture& target, int scale) const;
    // (No caller in the program at present; kept beside CopyScaledTo, tested.)
    // Copies a w x h area of this picture to (dx,dy) of target at scale 1.
    void CopyAreaTo(Picture& target, int sx, int sy, int w, int h, int dx, int dy) const;

    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    bool operator==(const Picture& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

    // Text rows for tests: '#' for pixels of colour 0 (black), '.' for others.
    std::vector<std::string> Rows() const;

private:
    void Plot(int x, int y, uint32_t color);   // honours the invert mode
    std::vector<std::pair<int, int>> Collect(std::vector<std::pair<int, int>> pts) const;

    int width_ = 0;
    int height_ = 0;
    bool invert_ = false;
    std::vector<uint32_t> pixels_;
};

// The built-in pixel font: 256 glyphs of 8 rows; bit 7 of a row byte is the
// leftmost of the glyph's 7 columns (bit 0 is unused).
namespace PixelFont {
constexpr int GlyphRows = 8;
constexpr int GlyphColumns = 7;
const uint8_t* Glyph(uint8_t code);   // 8 row bytes
// (PixelOn: for the tests, which read the glyph table pixel by pixel.)
bool PixelOn(uint8_t code, int column, int row);
// The number of columns the glyphs actually use (5): the narrowest cell in
// which neighbouring glyphs never overlap.
int InkColumns();
}  // namespace PixelFont
