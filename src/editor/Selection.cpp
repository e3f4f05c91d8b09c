#include "editor/Selection.h"

#include <algorithm>
#include <vector>

#include "data/DisplaySettings.h"
#include "editor/EditorState.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "model/ObjectContext.h"
#include "model/cLines.h"
#include "platform/Legacy.h"
#include "store/ProjectState.h"

void RefreshCanvas() {
    picTemp.CopyScaledTo(picEdit, gZoom);
    gTextCursorOn = false;
}

void SelectAtPoint(float X, float Y, int16_t& Shift) {
    const int16_t x = CanvasToDisplay(X), y = CanvasToDisplay(Y);
    gMarked = false;
    if (!gPage) return;
    if (Shift != ShiftKey::Ctrl) {
        for (const PageObjectPtr& object : *gPage) object->Mark(false, picTemp);
        gMarkCount = 0;
    }
    for (const PageObjectPtr& object : *gPage) {
        if (!object->IsInline(x, y)) continue;
        gAktObj = gPage->Item(object->ID());
        gMarkCount = static_cast<int16_t>(gMarkCount + 1);
        gMarked = gAktObj->Mark(true, picTemp);
        break;
    }
}

void SelectInArea(float x1, float y1, float x2, float y2) {
    int16_t bx1 = CanvasToDisplay(x1), by1 = CanvasToDisplay(y1);
    int16_t bx2 = CanvasToDisplay(x2), by2 = CanvasToDisplay(y2);
    if (bx1 > bx2) std::swap(bx1, bx2);
    if (by1 > by2) std::swap(by1, by2);
    gMarked = false;
    gMarkCount = 0;
    if (!gPage) return;
    for (const PageObjectPtr& object : *gPage) {
        if (!object->IsInArea(bx1, by1, bx2, by2)) continue;
        gAktObj = object;
        gMarked = object->Mark(true, picTemp);
        RefreshCanvas();
        gMarkCount = static_cast<int16_t>(gMarkCount + 1);
    }
}

void SelectToolDown(int16_t Button, int16_t Shift, float X, float Y) {
    // Several objects marked: the click keeps them, as with the Ctrl key.
    if (gMarkCount > 1) Shift = ShiftKey::Ctrl;
    SelectAtPoint(X, Y, Shift);
    RefreshCanvas();
    gButtonDown = Button;
    if (gMarked && gAktObj->IsInline(CanvasToDisplay(X), CanvasToDisplay(Y))) {
        gDragging = true;
        gDragMoved = false;
        gDragX = X;
        gDragY = Y;
    } else {
        picEdit.SetInvert(true);
        SnapToGrid(X, Y, rbX1, rbY1);
        rbX2 = rbX1;
        rbY2 = rbY1;
    }
}

void SelectToolMove(int16_t Shift, float X, float Y) {
    if (gDragging) {
        // Fractions are kept for the next step until they round to a pixel.
        const int dx = ToInteger(static_cast<double>(X) - gDragX);
        const int dy = ToInteger(static_cast<double>(Y) - gDragY);
        if (dx == 0 && dy == 0) return;
        const CanvasFrame frame{gZoom, gMaxX, gMaxY, gCharW};
        for (const PageObjectPtr& object : MarkedObjects()) object->Drag(dx, dy, picEdit, frame);
        gDragX = X;
        gDragY = Y;
        gDragMoved = true;
    } else if (!gMarked) {
        RubberBandMove(Shift, X, Y);
    }
}

void SelectToolUp(int16_t Shift, float X, float Y) {
    // Every release ends the drag state, also one whose step failed.
    struct EndDrag {
        ~EndDrag() {
            gDragging = false;
            gDragMoved = false;
        }
    } end;
    // A click without a drag selects again with the release's own key state. A
    // drag that came back to its start drops like any other, so no marked
    // object is left half-dragged.
    const bool dropping = gDragging && gDragMoved;
    if (!dropping && X == gDownX && Y == gDownY && Shift != ShiftKey::Ctrl) {
        SelectAtPoint(X, Y, Shift);
        RefreshCanvas();
    }
    if (dropping) {
        for (const PageObjectPtr& object : MarkedObjects()) object->Drop();
        gSaved = false;
        Update_picTemp();
        SaveUndo(UndoKind::ObjectsChanged);
    } else if (!gMarked) {
        SelectInArea(rbX1, rbY1, rbX2, rbY2);
        RefreshCanvas();
    }
}

void ResetSelectionState() {
    gDragging = false;
    gDragMoved = false;
    gDragX = gDragY = 0;
}
