#pragma once
// The canvas picEdit: its mouse handlers, the drawing tools with their rubber
// band, the cursor position in the status bar, the mouse pointer and the text
// tool's cursor bar. The window's canvas widget only forwards its mouse events
// here; what the window has to show comes back through the CanvasView. The
// pointer state it shares with the select tool (the press, the drag, the cursor
// bar, the rubber band) is in PointerState.h; whether the run shows a canvas in
// StartMode.h.
#include <cstdint>
#include <string>

#include "editor/PointerState.h"
#include "editor/StartMode.h"

enum class MousePointer { Arrow, IBeam, Cross };

// What the canvas needs of the main window. The window registers itself while
// it exists; without one nothing is shown.
class CanvasView {
public:
    virtual ~CanvasView() = default;
    // The Edit menu as a pop-up at the canvas position (x, y).
    virtual void PopupEditMenu(int x, int y) = 0;
    virtual void ShowMousePointer(MousePointer pointer) = 0;
    // Panel 2 ("x: ...") or 3 ("y: ...") of the status bar.
    virtual void ShowStatusPanel(int panel, const std::string& text) = 0;
    // The tool bar shows its first button ("point") pressed.
    virtual void ShowSelectTool() = 0;
};
void SetCanvasView(CanvasView* view);
CanvasView* TheCanvasView();

// The canvas's event handlers: Button 1 left, 2 right, 4 middle (for a move the
// buttons held); Shift 1 Shift, 2 Ctrl; X, Y in canvas pixels.
void picEdit_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
void picEdit_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
void picEdit_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
void picEdit_DblClick();

// Creates the object of the current drawing tool from the band and adds it to
// the current page; x1..y2 receive the band in display pixels.
void CreateNewObject(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
// The bitmap tool's release: the first library bitmap at the press corner.
void PlaceBitmap();
void SetMousePointer(float X, float Y);
void ShowCursorPos(int16_t& gx, int16_t& gy);
void ShowTextCursor(int16_t& X, int16_t& Y);

void ResetCanvasState();
