/*
 * Keeps a one-line text box on the character grid while it is placed, resized to its text, dragged
 * and dropped. The setters snap in display pixels, whereas NormX and NormY snap canvas positions,
 * where a cell is zoom times larger.
 */
#include "model/TextBox.h"

#include <algorithm>

#include "model/ObjectSupport.h"
#include "platform/Legacy.h"
#include "platform/Picture.h"
#include "platform/ProgramError.h"

// x less its remainder lies between 0 and x: it always fits.
void TextBox::SetX1(int16_t x) { x1 = static_cast<int16_t>(x - IntMod(x, cell)); }

// Rounds down for negative values too: 13 becomes 8 and -3 becomes -8.
void TextBox::SetY1(int16_t y) { y1 = static_cast<int16_t>(y & ~7); }

void TextBox::FollowText(size_t length) {
    // A length past 2^20 leaves the range as surely as the full one would.
    const long long right = x1 + static_cast<long long>(std::min<size_t>(length, size_t{1} << 20)) * cell;
    const int bottom = y1 + 8;
    // Both edges are checked before either is stored, so a failure leaves the box intact. With x1
    // = 16, cell 8 and 5 characters, x2 becomes 56.
    if (right < INT16_MIN || right > INT16_MAX || bottom > INT16_MAX) RaiseError(err::Overflow);
    x2 = static_cast<int16_t>(right);
    y2 = static_cast<int16_t>(bottom);
}

// At zoom 2 and charW 8 the step is 16 canvas pixels, so 37 snaps to 32.
int16_t TextBox::NormX(int v, const CanvasFrame& frame) { return ToInteger(v - IntMod(v, frame.zoom * frame.charW)); }
int16_t TextBox::NormY(int v, const CanvasFrame& frame) { return ToInteger(v - IntMod(v, frame.zoom * 8)); }

void TextBox::DrawHandles(Picture& pic) const { DrawCornerHandles(pic, x1, y1, x2, y2, 1); }

void TextBox::MakeInverse(bool b, Picture& pic) const {
    if (!b) return;
    pic.SetInvert(true);
    pic.Box(x1, y1, x2, y2, 0, true);
    pic.SetInvert(false);
}

void TextBox::DrawOutline(const DragOutline& outline, Picture& canvas) {
    const CanvasFrame& f = outline.frame;
    canvas.Box(NormX(outline.left, f), NormY(outline.top, f), NormX(outline.right, f), NormY(outline.bottom, f), 0);
}

void TextBox::Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame, DragOutline& outline) const {
    outline.Drag(canvas, frame, dx, dy, x1, y1, x2, y2, WithinCanvas(frame, 2),
                 [&canvas](const DragOutline& o) { DrawOutline(o, canvas); });
}

void TextBox::Drop(const DragOutline& outline) {
    const CanvasFrame& f = outline.frame;
    // Uses the same snapping as DrawOutline, so both work on the same grid positions.
    outline.Drop(
        x1, x2, y1, y2, [&f](int edge) -> int { return NormX(edge, f); }, [&f](int edge) -> int { return NormY(edge, f); });
}

bool TextBox::IsInArea(int bx1, int by1, int bx2, int by2) const {
    return CornerInBand(x1, y1, x2, y2, bx1, by1, bx2, by2);
}
