/*
 * Gives out the built-in font from a constant table, as whole glyphs or single pixels, and
 * measures on that table how many columns the glyphs use.
 */
#include "platform/Picture.h"

namespace {
// Glyph table: see tools/make_pixel_font.py for its layout and origin.
const uint8_t kGlyphs[256][8] = {
#include "platform/PixelFontGlyphs.inc"
};
}  // namespace

namespace PixelFont {
const uint8_t* Glyph(uint8_t code) { return kGlyphs[code]; }
bool PixelOn(uint8_t code, int column, int row) {
    if (column < 0 || column >= GlyphColumns || row < 0 || row >= GlyphRows) return false;
    return (kGlyphs[code][row] >> (7 - column)) & 1;
}
int InkColumns() {
    // The table is scanned only on the first call. Combined rows of 0xF8 would give 5.
    static const int columns = [] {
        uint8_t used = 0;
        for (auto& glyph : kGlyphs)
            for (uint8_t row : glyph) used |= row;
        int n = 0;
        for (int col = 0; col < GlyphColumns; ++col)
            if ((used >> (7 - col)) & 1) n = col + 1;
        return n;
    }();
    return columns;
}
}  // namespace PixelFont
