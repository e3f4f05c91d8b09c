#pragma once
// The canvas as page objects see it while they are dragged or pasted, the
// display as they see it while they paint, the project as their device records
// see it, and the program-wide values their callers fill them from: the zoom
// and size of the canvas. The values are part of the document state
// (Document.h); the object classes never read them, their callers pass what
// they hold.
#include <cstdint>
#include <functional>
#include <string>

// What a drag needs to know of the canvas: canvas pixels per display pixel, the
// display's far edges and the width of a character cell (the grid that text
// snaps to), as the editor shows the page.
struct CanvasFrame {
    int16_t zoom = 2;
    int16_t maxX = 239;
    int16_t maxY = 127;
    int16_t charW = 8;
};

class BitmapEntries;

// What painting needs besides the picture: the bitmap library that placed
// bitmaps take their pixels from, the width of a character cell, whether text
// on the first row is shown inverted, and the source of the diagram's preview
// curve (uniform, 0 <= r < 1).
struct PaintContext {
    BitmapEntries& library;
    int16_t charW = 8;
    bool row0Invers = true;
    std::function<double()> previewRandom;
};

struct tVariable;

// What a device record needs of the project besides the object itself: the
// display generation (0 the large display), the width of a character cell, and
// the variable table: the slot of a name (-1 when none) and the variable in a
// slot. The generator fills it from the project (ProjectRecordContext below).
struct RecordContext {
    int16_t version = 0;
    int16_t charW = 8;
    std::function<int16_t(const std::string&)> findVar;
    std::function<const tVariable&(int)> var;
    int16_t serial = 2;   // the link's generation: 2 and up give three-byte references
};

// The zoom of the canvas and its size (the display geometry is in DisplaySettings.h).
extern int16_t gZoom, gEditW, gEditH;

// The canvas and display as the editor shows them now (gZoom and the display
// geometry of DisplaySettings.h); what callers that hold no other frame pass.
CanvasFrame ShownCanvasFrame();

// Painting as the editor shows the page now: gCharW, gRow0Invers and the
// program's own random source for the preview, with the library given.
PaintContext ShownPaintContext(BitmapEntries& library);

// A device record's view of the project as it is now: gVersion, gCharW, gVar
// with its name lookup, and gSerial.
RecordContext ProjectRecordContext();

// Start-up values of the above.
void ResetObjectContext();
