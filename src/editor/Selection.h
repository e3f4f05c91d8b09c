#pragma once
// The select tool: click and band selection, marking, and dragging the marked
// objects of the current page. An object's selection state is its own IsMarked;
// gAktObj, gMarked and gMarkCount (EditorState.h) describe the last selection.
// The drag state it shares with the canvas is in PointerState.h; the reading of
// the selection (MarkedObjects, SelectionOnPage) in SelectionState.h.
#include <cstdint>

#include "editor/PointerState.h"
#include "editor/SelectionState.h"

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

void ResetSelectionState();
