#pragma once
// The geometry that text fields and remarks share: one line of characters on
// the character grid, with its box, handles, outline and inversion.
#include <cstdint>
#include <string>

#include "model/DragOutline.h"

class Picture;

struct TextBox {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // The width of a character cell of the display the box is laid out on. It
    // comes from whoever makes or places the object; a new cell leaves the box
    // as it is until X1 or the text is set again.
    int16_t cell = 8;

    // X1 snaps down to the character grid of `cell` (remainder with the sign of x).
    void SetX1(int16_t x);
    // Y1 clears its three low bits.
    void SetY1(int16_t y);
    // The box follows the text: X2 = X1 + length x cell, Y2 = Y1 + 8; on
    // overflow nothing changes and error 6 is raised.
    void FollowText(size_t length);

    // A canvas position snapped down to the character grid of the frame.
    static int16_t NormX(int v, const CanvasFrame& frame);
    static int16_t NormY(int v, const CanvasFrame& frame);

    void DrawHandles(Picture& pic) const;
    // Inverts the box on the page picture when b is set.
    void MakeInverse(bool b, Picture& pic) const;
    void Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame, DragOutline& outline) const;
    void Drop(const DragOutline& outline);
    bool IsInline(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
    bool IsInArea(int bx1, int by1, int bx2, int by2) const;

private:
    static void DrawOutline(const DragOutline& outline, Picture& canvas);
};
