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
}  // namespace PixelFont
