#pragma once
// The rubber outline that page objects draw on the canvas picture while they
// are dragged, in canvas pixels (the display's pixels times the zoom). Only the
// objects being dragged have one: it is kept outside the object, under the
// object's address, from the drag's first step to its drop.
#include <cstdint>
#include <functional>

#include "model/ObjectContext.h"

class Picture;

struct DragOutline {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool dragging = false;
    CanvasFrame frame;   // the canvas the drag is made on

    // One step of a drag on the canvas of `frame`, drawn inverted on `canvas`:
    // erases the outline with `draw` (on the first step it starts from the
    // corners times the zoom instead), moves it by (dx, dy) when
    // fits(left, right, top, bottom) holds for the moved outline, and draws it again.
    void Drag(Picture& canvas, const CanvasFrame& frame, int dx, int dy, int x1, int y1, int x2, int y2,
              const std::function<bool(int, int, int, int)>& fits,
              const std::function<void(const DragOutline&)>& draw);
    // Ends the drag: each corner becomes its edge, put through the norm of its
    // axis when one is given, divided by the zoom of the drag. Without a drag under way the
    // corners stay as they are.
    void Drop(int16_t& x1, int16_t& x2, int16_t& y1, int16_t& y2, const std::function<int(int)>& normX = nullptr,
              const std::function<int(int)>& normY = nullptr) const;
};

// The outline of the object at `owner`; a new one (no drag under way) when it
// has none yet.
DragOutline& OutlineOf(const void* owner);
// Removes the outline of the object at `owner` and returns it (a new one when
// it had none).
DragOutline TakeOutline(const void* owner);
// Removes the outline of the object at `owner`, when it has one.
void ForgetOutline(const void* owner);
// Removes every outline.
void ForgetAllOutlines();

// The usual fit of a dragged outline: it starts at 0 or beyond and ends at most
// `margin` canvas pixels past the far edges of the display.
std::function<bool(int, int, int, int)> WithinCanvas(const CanvasFrame& frame, int margin);
