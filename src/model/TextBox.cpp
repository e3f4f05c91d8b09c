#include "model/TextBox.h"

#include "editor/EditorState.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"

void TextBox::SetX1(int16_t x) { x1 = ToInteger(x - IntMod(x, gCharW)); }

void TextBox::SetY1(int16_t y) { y1 = static_cast<int16_t>(y & ~7); }

void TextBox::FollowText(size_t length) {
    const int16_t nx2 = ToInteger(static_cast<double>(x1) + static_cast<double>(length) * gCharW);
    const int16_t ny2 = ToInteger(y1 + 8.0);
    x2 = nx2;
    y2 = ny2;
}

int16_t TextBox::NormX(int v) { return ToInteger(v - IntMod(v, gZoom * gCharW)); }
int16_t TextBox::NormY(int v) { return ToInteger(v - IntMod(v, gZoom * 8)); }

void TextBox::DrawHandles() const { DrawCornerHandles(x1, y1, x2, y2, 1); }

void TextBox::MakeInverse(bool b) const {
    if (!b) return;
    picTemp.SetInvert(true);
    picTemp.Box(x1, y1, x2, y2, 0, true);
    picTemp.SetInvert(false);
}

void TextBox::DrawOutline() const { picEdit.Box(NormX(outX1), NormY(outY1), NormX(outX2), NormY(outY2), 0); }

void TextBox::Drag(int dx, int dy) {
    picEdit.SetInvert(true);
    if (dragging) {
        DrawOutline();
    } else {
        outX1 = x1 * gZoom;
        outX2 = x2 * gZoom;
        outY1 = y1 * gZoom;
        outY2 = y2 * gZoom;
    }
    const int cx1 = outX1 + dx, cx2 = outX2 + dx, cy1 = outY1 + dy, cy2 = outY2 + dy;
    if (cx1 >= 0 && cx2 <= gMaxX * gZoom + 2 && cy1 >= 0 && cy2 <= gMaxY * gZoom + 2) {
        outX1 = cx1;
        outX2 = cx2;
        outY1 = cy1;
        outY2 = cy2;
    }
    dragging = true;
    DrawOutline();
    picEdit.SetInvert(false);
}

void TextBox::Drop() {
    x1 = ToInteger(IntDiv(NormX(outX1), gZoom));
    x2 = ToInteger(IntDiv(NormX(outX2), gZoom));
    y1 = ToInteger(IntDiv(NormY(outY1), gZoom));
    y2 = ToInteger(IntDiv(NormY(outY2), gZoom));
    dragging = false;
}

bool TextBox::IsInArea(int bx1, int by1, int bx2, int by2) const {
    return CornerInBand(x1, y1, x2, y2, bx1, by1, bx2, by2);
}
