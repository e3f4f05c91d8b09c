#pragma once
// The canvas picEdit: its mouse handlers, the drawing tools with their rubber
// band, the cursor position in the status bar, the mouse pointer and the text
// tool's cursor bar. The window's canvas widget only forwards its mouse events
// here; what the window has to show comes back through the CanvasView.
#include <cstdint>
#include <string>

// The tool codes of gTool.
namespace EditorTool {
constexpr int16_t Line = 3;
constexpr int16_t Rectangle = 4;
constexpr int16_t Clock = 5;
constexpr int16_t Bitmap = 6;
constexpr int16_t Diagram = 8;
constexpr int16_t Bargraph = 9;
constexpr int16_t Text = 10;
constexpr int16_t Select = 11;
}  // namespace EditorTool

// The button codes of the mouse events and the bits of their key state.
namespace MouseButton {
constexpr int16_t Left = 1;
constexpr int16_t Right = 2;
constexpr int16_t Middle = 4;
}  // namespace MouseButton
namespace ShiftKey {
constexpr int16_t Shift = 1;
constexpr int16_t Ctrl = 2;
}  // namespace ShiftKey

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

// The canvas's press state (the rubber band itself is rbX1..rbY2).
extern int16_t gButtonDown;        // the button of the accepted press, 0 when none
extern float gDownX, gDownY;       // canvas position of the last press (not the right button)
extern int16_t gGridX, gGridY;     // display position under the mouse
extern bool gTextCursorOn;         // the text tool's cursor bar is on the canvas
extern int16_t TextCursorX, TextCursorY;

// The canvas's event handlers: Button 1 left, 2 right, 4 middle (for a move the
// buttons held); Shift 1 Shift, 2 Ctrl; X, Y in canvas pixels.
void picEdit_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
void picEdit_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
void picEdit_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
void picEdit_DblClick();

// A canvas position rounded (halves to even) and divided by gZoom: the display
// pixel under it.
int16_t CanvasToDisplay(float v);
// The canvas position of the centre of the display pixel under (X, Y).
void SnapToGrid(float X, float Y, int16_t& px, int16_t& py);
// Draws the rubber band once on picEdit, inverting: a line for the line tool,
// a frame for every other tool.
void DrawRubberBand();
// Moves the band's second corner to the mouse (square with the Shift key).
void RubberBandMove(int16_t Shift, float X, float Y);
void MakeSquare();
// Creates the object of the current drawing tool from the band and adds it to
// the current page; x1..y2 receive the band in display pixels.
void CreateNewObject(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
// The bitmap tool's release: the first library bitmap at the press corner.
void PlaceBitmap();
void SetMousePointer(float X, float Y);
void ShowCursorPos(int16_t& gx, int16_t& gy);
void ShowTextCursor(int16_t& X, int16_t& Y);

// Called by the repaint once picEdit shows the page again: the cursor bar is
// gone with the old canvas, and a selection whose current object left the page
// is dropped.
void CanvasRepainted();
// Whether the run shows a canvas (not in a batch build, which opens no window):
// only then is the zoomed canvas picture made and kept up to date.
bool CanvasShown();

void ResetCanvasState();
