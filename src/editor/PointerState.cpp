#include "editor/PointerState.h"

#include <algorithm>
#include <cstdlib>

#include "editor/EditorState.h"
#include "editor/SelectionState.h"
#include "platform/Legacy.h"

int16_t gButtonDown = 0;
float gDownX = 0, gDownY = 0;
int16_t gGridX = 0, gGridY = 0;
bool gTextCursorOn = false;
int16_t TextCursorX = 0, TextCursorY = 0;

bool gDragging = false;
bool gDragMoved = false;
float gDragX = 0, gDragY = 0;

namespace {

// The band is clamped to the display afterwards anyway.
constexpr double PositionLimit = 16000;

// Draws on picEdit with the inverting mode, whatever mode it stands in.
template <class Fn>
void DrawInverted(Fn&& draw) {
    const bool was = picEdit.Invert();
    picEdit.SetInvert(true);
    draw();
    picEdit.SetInvert(was);
}

}  // namespace

int16_t RoundedPosition(float v) {
    return ToInteger(std::clamp(static_cast<double>(v), -PositionLimit, PositionLimit));
}

int16_t CanvasToDisplay(float v) { return static_cast<int16_t>(IntDiv(RoundedPosition(v), gZoom)); }

void SnapToGrid(float X, float Y, int16_t& px, int16_t& py) {
    px = static_cast<int16_t>(CanvasToDisplay(X) * gZoom + gZoom / 2);
    py = static_cast<int16_t>(CanvasToDisplay(Y) * gZoom + gZoom / 2);
}

void DrawRubberBand() {
    // A band of one point is not drawn: the press draws nothing, so the first
    // step has nothing to remove.
    if (rbX1 == rbX2 && rbY1 == rbY2) return;
    DrawInverted([] {
        if (gTool == EditorTool::Line) {
            // One figure per call, so drawing it twice removes it: the end
            // point is part of the line.
            picEdit.Line(rbX1, rbY1, rbX2, rbY2, 0);
            picEdit.SetPixel(rbX2, rbY2, 0);
        } else {
            picEdit.Box(rbX1, rbY1, rbX2, rbY2, 0);
        }
    });
}

void MakeSquare() {
    const int dx = rbX2 - rbX1, dy = rbY2 - rbY1;
    const int d = std::max(std::abs(dx), std::abs(dy));
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    rbX2 = static_cast<int16_t>(rbX1 + sign(dx) * d);
    rbY2 = static_cast<int16_t>(rbY1 + sign(dy) * d);
}

void RubberBandMove(int16_t Shift, float X, float Y) {
    DrawRubberBand();
    SnapToGrid(X, Y, rbX2, rbY2);
    if (Shift & ShiftKey::Shift) MakeSquare();
    DrawRubberBand();
}

void DrawTextCursorBar() {
    // Two canvas pixels wide, 7 display pixels high at the cell's left edge.
    DrawInverted([] {
        picEdit.Line(TextCursorX, TextCursorY, TextCursorX, TextCursorY + 14, 0);
        picEdit.Line(TextCursorX + 1, TextCursorY, TextCursorX + 1, TextCursorY + 14, 0);
    });
}

void CanvasRepainted() {
    gTextCursorOn = false;
    DropStaleSelection();
}
