/*
 * Turns the chosen display version into the global geometry values and moves corners between
 * canvas and display pixels. SetDisplayVersion fills in the numbers first, because the cell
 * widths, both pictures, the view's notice and the final repaint come after them and use the new
 * values. The corner routines hand their results back through reference parameters or the
 * rubber-band globals.
 */
#include "editor/DisplayVersion.h"

#include <algorithm>
#include <utility>

#include "editor/EditorState.h"
#include "editor/Repaint.h"
#include "editor/StartMode.h"
#include "model/PageObjectFactory.h"
#include "model/cPages.h"

void SetDisplayVersion() {
    gZoom = 2;
    if (gVersion == 1) {
        gCharW = 6;
        gMaxX = 127;
        gMaxY = 63;
        // The canvas is the display times gZoom: 128 x 2 = 256 wide and 64 x 2 = 128 high. A
        // changed zoom needs changed canvas sizes in both branches.
        gEditW = 256;
        gEditH = 128;
    } else {
        gCharW = 8;
        gMaxX = 239;
        gMaxY = 127;
        gEditW = 480;
        gEditH = 256;
    }
    // The text fields and remarks lay out on the new cell from their next change on.
    if (gPages)
        for (const PagePtr& page : *gPages)
            for (const PageObjectPtr& object : *page) SetCellWidth(*object, gCharW);
    // gMaxX and gMaxY are the highest pixel indexes, so the size is one more: 239 gives a width of
    // 240.
    picTemp = Picture(gMaxX + 1, gMaxY + 1, static_cast<uint32_t>(gPageColor));
    picEdit = CanvasShown() ? Picture(gEditW, gEditH, static_cast<uint32_t>(gPageColor)) : Picture();
    if (EditorView* view = TheEditorView()) view->DisplayVersionChanged();
    Update_picTemp();
}

void SwapInt(int16_t& a, int16_t& b) { std::swap(a, b); }

void ScaleCoordinates(bool restore, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, bool normalize) {
    if (restore) {
        // Integer division truncates toward zero, as the program always divided.
        x1 = static_cast<int16_t>(rbX1 / gZoom);
        y1 = static_cast<int16_t>(rbY1 / gZoom);
        x2 = static_cast<int16_t>(rbX2 / gZoom);
        y2 = static_cast<int16_t>(rbY2 / gZoom);
        if (normalize) {
            // Each axis is swapped on its own, so a drag from (100,60) to (40,80) comes back as
            // (40,60) and (100,80).
            if (x1 > x2) SwapInt(x1, x2);
            if (y1 > y2) SwapInt(y1, y2);
        }
    } else {
        rbX1 = static_cast<int16_t>(x1 * gZoom);
        rbY1 = static_cast<int16_t>(y1 * gZoom);
        rbX2 = static_cast<int16_t>(x2 * gZoom);
        rbY2 = static_cast<int16_t>(y2 * gZoom);
    }
}

void ClampToDisplay(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, int16_t kind) {
    // Only the second corner is limited: on the large display an x2 of 300 becomes 239. The
    // ordering follows, so it compares the limited values.
    x2 = std::clamp<int16_t>(x2, 0, gMaxX);
    y2 = std::clamp<int16_t>(y2, 0, gMaxY);
    if (kind >= 4 && kind <= 9) {
        if (x1 > x2) SwapInt(x1, x2);
        if (y1 > y2) SwapInt(y1, y2);
    }
}
