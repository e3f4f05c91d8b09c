/*
 * Moves an inverted outline over the canvas step by step and converts its edges back to display
 * coordinates at the end. The outlines sit in one program-wide map under their owners' addresses:
 * OutlineOf makes or finds an entry, Drag advances it, and TakeOutline removes it and returns a
 * copy, on which Drop still works. An entry left behind would pass to a later object at the same
 * address.
 */
#include "model/DragOutline.h"

#include <unordered_map>

#include "platform/Legacy.h"
#include "platform/Picture.h"

void DragOutline::Drag(Picture& canvas, const CanvasFrame& on, int dx, int dy, int x1, int y1, int x2, int y2,
                       const std::function<bool(int, int, int, int)>& fits,
                       const std::function<void(const DragOutline&)>& draw) {
    // Inverting the same pixels twice restores them, so drawing the outline again at its old place
    // erases it.
    canvas.SetInvert(true);
    if (dragging) {
        draw(*this);
    } else {
        // The frame is fixed on the first step, so Drop divides by the same zoom: at zoom 2, x1 =
        // 10 starts at 20.
        frame = on;
        left = x1 * frame.zoom;
        right = x2 * frame.zoom;
        top = y1 * frame.zoom;
        bottom = y2 * frame.zoom;
    }
    const int l = left + dx, r = right + dx, t = top + dy, b = bottom + dy;
    // The four edges move together or not at all; a refused step redraws the outline where it was.
    if (fits(l, r, t, b)) {
        left = l;
        right = r;
        top = t;
        bottom = b;
    }
    dragging = true;
    draw(*this);
    canvas.SetInvert(false);
}

void DragOutline::Drop(int16_t& x1, int16_t& x2, int16_t& y1, int16_t& y2, const std::function<int(int)>& normX,
                       const std::function<int(int)>& normY) const {
    if (!dragging) return;
    auto corner = [this](int edge, const std::function<int(int)>& norm) {
        return ToInteger(IntDiv(norm ? norm(edge) : edge, frame.zoom));
    };
    x1 = corner(left, normX);
    x2 = corner(right, normX);
    y1 = corner(top, normY);
    y2 = corner(bottom, normY);
}

namespace {
// Never torn down: objects held by program-wide values go at the program's
// end, after the function-local statics made later than they were.
std::unordered_map<const void*, DragOutline>& Outlines() {
    static auto* outlines = new std::unordered_map<const void*, DragOutline>;
    return *outlines;
}
}  // namespace

// The reference holds until this entry is erased, since an unordered_map doesn't move its elements
// when it grows.
DragOutline& OutlineOf(const void* owner) { return Outlines()[owner]; }

DragOutline TakeOutline(const void* owner) {
    auto& outlines = Outlines();
    const auto it = outlines.find(owner);
    if (it == outlines.end()) return {};
    const DragOutline outline = it->second;
    outlines.erase(it);
    return outline;
}

void ForgetOutline(const void* owner) {
    auto& outlines = Outlines();
    if (!outlines.empty()) outlines.erase(owner);
}

void ForgetAllOutlines() { Outlines().clear(); }

std::function<bool(int, int, int, int)> WithinCanvas(const CanvasFrame& frame, int margin) {
    // With zoom 2, maxX 240 and margin 2, the right edge may reach 482.
    const int right = frame.zoom * frame.maxX + margin, bottom = frame.zoom * frame.maxY + margin;
    return [right, bottom](int l, int r, int t, int b) {
        return l >= 0 && t >= 0 && r <= right && b <= bottom;
    };
}
