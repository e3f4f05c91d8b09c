#pragma once
// The select tool: click and band selection, marking, and dragging the marked
// objects of the current page. An object's selection state is its own IsMarked;
// gAktObj, gMarked and gMarkCount (EditorState.h) describe the last selection.
#include <cstdint>
#include <vector>

#include "model/cPageObject.h"

extern bool gDragging;        // a drag of the marked objects is armed or under way
extern bool gDragMoved;       // the drag under way has moved the objects at least once
extern float gDragX, gDragY;  // canvas position of the previous drag step

// Click selection at the canvas position (X, Y); Shift exactly 2 (Ctrl alone)
// adds to the selection, any other value starts a new one.
void SelectAtPoint(float X, float Y, int16_t& Shift);
// Band selection: every object with a corner in the band (canvas pixels, either
// corner first) is marked.
void SelectInArea(float x1, float y1, float x2, float y2);

// The select tool's share of the canvas's press, move and release.
void SelectToolDown(int16_t Button, int16_t Shift, float X, float Y);
void SelectToolMove(int16_t Shift, float X, float Y);
void SelectToolUp(int16_t Shift, float X, float Y);

// The canvas shows picTemp again (the last step of the repaint), so the handles
// drawn on the page picture appear and outlines and bands are gone.
void RefreshCanvas();

// True when a selection exists and its current object is on the current page.
bool SelectionOnPage();
// Drops a selection that no longer belongs to the current page (its current
// object was removed or the page was replaced): gMarked false.
void DropStaleSelection();

// The marked objects of the current page, in the page's order.
std::vector<PageObjectPtr> MarkedObjects();

void ResetSelectionState();
