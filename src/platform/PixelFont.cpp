#include "platform/Picture.h"

namespace {
// Placeholder table; the real glyphs follow.
const uint8_t kGlyphs[256][8] = {};
}  // namespace

namespace PixelFont {
const uint8_t* Glyph(uint8_t code) { return kGlyphs[code]; }
bool PixelOn(uint8_t code, int column, int row) {
    if (column < 0 || column >= GlyphColumns || row < 0 || row >= GlyphRows) return false;
    return (kGlyphs[code][row] >> (7 - column)) & 1;
}
}  // namespace PixelFont
