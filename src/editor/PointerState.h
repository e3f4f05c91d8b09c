#pragma once
// The pointer state that the canvas and the select tool share: the tool and
// button codes, the accepted press, the select tool's drag, the text tool's
// cursor bar, the conversion from canvas to display pixels and the rubber band
// they both drag. It stands below both (Canvas.h, Selection.h) and below the
// repaint, which ends the cursor bar (CanvasRepainted).
#include <cstdint>

#include "model/cPageObject.h"

// The tool codes of gTool: a drawing tool's code is the kind (Tag) of the
// object it creates.
namespace EditorTool {
constexpr int16_t Line = ObjectKind::Line;
constexpr int16_t Rectangle = ObjectKind::Rectangle;
constexpr int16_t Clock = ObjectKind::Clock;
constexpr int16_t Bitmap = ObjectKind::Bitmap;
constexpr int16_t Diagram = ObjectKind::Diagram;
constexpr int16_t Bargraph = ObjectKind::Bargraph;
constexpr int16_t Text = ObjectKind::Text;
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

// The canvas's press state (the rubber band itself is rbX1..rbY2).
extern int16_t gButtonDown;        // the button of the accepted press, 0 when none
extern float gDownX, gDownY;       // canvas position of the last press (not the right button)
extern int16_t gGridX, gGridY;     // display position under the mouse
extern bool gTextCursorOn;         // the text tool's cursor bar is on the canvas
extern int16_t TextCursorX, TextCursorY;

// The select tool's drag of the marked objects.
extern bool gDragging;        // a drag of the marked objects is armed or under way
extern bool gDragMoved;       // the drag under way has moved the objects at least once
extern float gDragX, gDragY;  // canvas position of the previous drag step

// A mouse position rounded (halves to even) to a whole canvas pixel. Positions
// far outside the canvas (the mouse is grabbed while a button is held) are held
// to a range where every later step stays within integers.
int16_t RoundedPosition(float v);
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
// Draws the text tool's cursor bar once at TextCursorX, TextCursorY, inverting,
// so a second draw removes it.
void DrawTextCursorBar();

// Called by the repaint once picEdit shows the page again: the cursor bar is
// gone with the old canvas, and a selection whose current object left the page
// is dropped.
void CanvasRepainted();
