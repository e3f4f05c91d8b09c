/*
 * Turns mouse events on the canvas into new page objects or passes them to the select tool. A left
 * press with a drawing tool stores the snapped start of the rubber band, moves drag the band, and
 * the release creates the object, adds it to gPage, repaints and records an undo snapshot. The
 * handlers share gTool, gButtonDown, the band corners and the text cursor state, so a release
 * counts only if its button matches the stored press. After a release, the select tool is active
 * again.
 */
#include "editor/Canvas.h"

#include "editor/ClipboardCommands.h"
#include "editor/DisplayVersion.h"
#include "editor/EditorState.h"
#include "editor/Repaint.h"
#include "editor/Selection.h"
#include "editor/UndoRing.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cText.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "store/IdInUse.h"
#include "store/ProjectState.h"

namespace {

CanvasView* gCanvasView = nullptr;   // not owned: the window registers and unregisters itself

// Tools whose drag moves the band. The text tool is missing because its cursor bar follows the
// mouse instead.
bool IsBandTool(int16_t tool) {
    switch (tool) {
    case EditorTool::Line:
    case EditorTool::Rectangle:
    case EditorTool::Clock:
    case EditorTool::Bitmap:
    case EditorTool::Diagram:
    case EditorTool::Bargraph: return true;
    default: return false;
    }
}

void RepaintAndSnapshot() {
    Update_picTemp();
    SaveUndo(UndoKind::ObjectsChanged);
}

}  // namespace

void SetCanvasView(CanvasView* view) { gCanvasView = view; }
CanvasView* TheCanvasView() { return gCanvasView; }

// The arguments are outputs: ScaleCoordinates fills them from the band, so the values passed in do
// not matter. They are filled even when there is no page, but then no object is created.
void CreateNewObject(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
    ScaleCoordinates(true, x1, y1, x2, y2, false);
    if (!gPage) return;
    ClampToDisplay(x1, y1, x2, y2, gTool);
    PageObjectPtr object;
    switch (gTool) {
    case EditorTool::Line:
    case EditorTool::Rectangle: {
        auto line = std::make_shared<cLine>();
        const CanvasFrame display = ShownCanvasFrame();
        line->X2(cLine::OnDisplayX(x2, display));
        line->Y2(cLine::OnDisplayY(y2, display));
        line->X1(cLine::OnDisplayX(x1, display));
        line->Y1(cLine::OnDisplayY(y1, display));
        line->Tag(gTool);
        object = line;
        break;
    }
    case EditorTool::Clock: {
        // Always 71 x 71 pixels, moved left and up as far as the large display needs.
        if (y1 > 57) y1 = 57;
        // The far corner is 70 pixels on, so the limits keep it at 169 + 70 = 239 and 57 + 70 =
        // 127. A press at x = 200 is moved to 169.
        if (x1 > 169) x1 = 169;
        auto clock = std::make_shared<cLine>();
        const CanvasFrame display = ShownCanvasFrame();
        clock->X2(cLine::OnDisplayX(static_cast<int16_t>(x1 + 70), display));
        clock->Y2(cLine::OnDisplayY(static_cast<int16_t>(y1 + 70), display));
        clock->X1(cLine::OnDisplayX(x1, display));
        clock->Y1(cLine::OnDisplayY(y1, display));
        clock->Tag(EditorTool::Clock);
        object = clock;
        break;
    }
    case EditorTool::Diagram:
    case EditorTool::Bargraph: {
        auto graph = std::make_shared<cGraph>();
        graph->X1(x1);
        graph->X2(x2);
        graph->Y1(y1);
        graph->Y2(y2);
        graph->Tag(gTool);
        if (gTool == EditorTool::Diagram) {
            graph->Typ(0);
        } else {
            graph->Typ(3);
            graph->Rahmen(1);
        }
        object = graph;
        break;
    }
    case EditorTool::Text: {
        // Cleared without drawing, because the repaint below renews the page. Otherwise the end of
        // the release would draw the bar once more.
        gTextCursorOn = false;
        auto text = std::make_shared<cText>();
        text->Tag(EditorTool::Text);
        text->CellWidth(gCharW);
        text->X1(x1);
        text->Y1(y1);
        text->Text("Text");
        text->Index(0);
        object = text;
        break;
    }
    // Other tools leave before anything is added, so neither gSaved nor the undo ring is touched.
    default:
        return;
    }
    AddShowingIdInUse(*gPage, object);
    gSaved = false;
    RepaintAndSnapshot();
}

void PlaceBitmap() {
    // An empty library reports its missing first entry; nothing is placed.
    const cBitmaps::ItemLookup first = gBitmaps ? gBitmaps->Item(1) : cBitmaps::ItemLookup{};
    if (!first.message.empty()) MsgBox(first.message, MsgButtons::OK, MsgIcon::None, first.title);
    BitmapPtr entry = first.entry;
    if (!entry || !gPage) return;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Only the first corner is used below; the size comes from the library entry, not from the
    // dragged band.
    ScaleCoordinates(true, x1, y1, x2, y2, false);
    auto bitmap = std::make_shared<cBitmap>();
    // The size first, so the far corner lies one pixel beyond the bitmap, as a
    // bitmap read from a project file has it.
    bitmap->XDim(entry->XDim());
    bitmap->YDim(entry->YDim());
    bitmap->X1(x1);
    bitmap->Y1(y1);
    bitmap->Name(entry->Name());
    bitmap->Index(entry->BiblioID());
    AddShowingIdInUse(*gPage, bitmap);
    gSaved = false;
    RepaintAndSnapshot();
}

void SetMousePointer(float, float) {
    CanvasView* view = TheCanvasView();
    if (!view) return;
    if (gTool == EditorTool::Select) view->ShowMousePointer(MousePointer::Arrow);
    else if (gTool == EditorTool::Text) view->ShowMousePointer(MousePointer::IBeam);
    else view->ShowMousePointer(MousePointer::Cross);
}

// Each axis is tested on its own. A coordinate outside the display leaves its panel at the last
// valid value.
void ShowCursorPos(int16_t& gx, int16_t& gy) {
    CanvasView* view = TheCanvasView();
    if (!view) return;
    if (gx >= 0 && gx <= gMaxX) view->ShowStatusPanel(2, "x: " + std::to_string(gx));
    if (gy >= 0 && gy <= gMaxY) view->ShowStatusPanel(3, "y: " + std::to_string(gy));
}

// The old bar is drawn a second time to remove it, which must happen before TextCursorX and
// TextCursorY change. The new position is rounded down to a character cell: with gZoom 2 and
// gCharW 6 a cell is 12 by 16 pixels, so X = 31 becomes 24 and Y = 37 becomes 32. gZoom and gCharW
// must not be 0, as both are used in a divisor.
void ShowTextCursor(int16_t& X, int16_t& Y) {
    if (gTextCursorOn) DrawTextCursorBar();
    TextCursorX = static_cast<int16_t>(X - (X % (gZoom * gCharW)));
    TextCursorY = static_cast<int16_t>(Y - (Y % (gZoom * 8)));
    DrawTextCursorBar();
    gTextCursorOn = true;
}

void picEdit_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button == MouseButton::Right) {
        if (CanvasView* view = TheCanvasView()) view->PopupEditMenu(RoundedPosition(X), RoundedPosition(Y));
        return;
    }
    gSaved = false;
    gDownX = X;
    gDownY = Y;
    if (gTool == EditorTool::Select) {
        SelectToolDown(Button, Shift, X, Y);
        return;
    }
    // A further press while a button is held must not restart the band.
    if (Button != MouseButton::Left || gButtonDown != 0) return;
    gButtonDown = MouseButton::Left;
    // Inverted drawing stays on for the whole drag and is switched off in picEdit_MouseUp before
    // the object is created.
    picEdit.SetInvert(true);
    SnapToGrid(X, Y, rbX1, rbY1);
    // The band starts with no extent, so a click without a move still leaves a valid corner for
    // the release.
    rbX2 = rbX1;
    rbY2 = rbY1;
}

void picEdit_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    gGridX = CanvasToDisplay(X);
    gGridY = CanvasToDisplay(Y);
    ShowCursorPos(gGridX, gGridY);
    SetMousePointer(X, Y);
    if (gTool == EditorTool::Text) {
        int16_t x = RoundedPosition(X), y = RoundedPosition(Y);
        // ShowTextCursor takes references, hence the local copies. The bar follows the mouse even
        // with no button pressed.
        ShowTextCursor(x, y);
    }
    // Button holds all buttons held during a move. With left and right down it is 1 + 2 = 3, which
    // differs from the stored 1, so the drag pauses until the second button is let go.
    if (Button != gButtonDown || gButtonDown == 0) return;
    if (gTool == EditorTool::Select) SelectToolMove(Shift, X, Y);
    else if (IsBandTool(gTool)) RubberBandMove(Shift, X, Y);
}

void picEdit_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    // Every release ends a drawing tool, also one whose step failed; a cursor
    // bar left on the canvas goes with the text tool.
    struct EndOfRelease {
        // Stays false when the released button is not the one that began the press, so that
        // gButtonDown survives. The destructor runs on every way out and after the switch, which
        // therefore still sees the drawing tool in gTool.
        bool pressEnds = false;
        ~EndOfRelease() {
            if (pressEnds) gButtonDown = 0;
            if (gTextCursorOn) {
                DrawTextCursorBar();
                gTextCursorOn = false;
            }
            gTool = EditorTool::Select;
            if (CanvasView* view = TheCanvasView()) view->ShowSelectTool();
        }
    } end;
    if (Button != gButtonDown || gButtonDown == 0) return;
    end.pressEnds = true;
    // Must precede the switch, so that the new object is not drawn inverted.
    picEdit.SetInvert(false);
    switch (gTool) {
    case EditorTool::Bitmap: PlaceBitmap(); break;
    case EditorTool::Line:
    case EditorTool::Rectangle:
    case EditorTool::Clock:
    case EditorTool::Diagram:
    case EditorTool::Bargraph:
    case EditorTool::Text: {
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        CreateNewObject(x1, y1, x2, y2);
        break;
    }
    case EditorTool::Select: SelectToolUp(Shift, X, Y); break;
    default: break;
    }
}

void picEdit_DblClick() { mnuEditProperties_Click(); }

// Forgets a running press and the cursor bar without drawing. As gTextCursorOn is false
// afterwards, the next ShowTextCursor draws a new bar without first trying to remove an old one.
void ResetCanvasState() {
    gButtonDown = 0;
    gDownX = gDownY = 0;
    gGridX = gGridY = 0;
    gTextCursorOn = false;
    TextCursorX = TextCursorY = 0;
    ResetSelectionState();
}
