/*
 * Holds the zoom and size of the canvas and builds the frames handed to page objects. Plain values
 * are copied at the call, so a later zoom change needs a new frame, while the record context's var
 * function reads gVar live.
 */
#include "model/ObjectContext.h"

#include <random>

#include "data/DisplaySettings.h"
#include "data/Lookups.h"
#include "data/Tables.h"

int16_t gZoom = 2, gEditW = 480, gEditH = 256;

void ResetObjectContext() {
    gZoom = 2;
    gEditW = 480;
    gEditH = 256;
}

CanvasFrame ShownCanvasFrame() { return CanvasFrame{gZoom, gMaxX, gMaxY, gCharW}; }

namespace {
double ProgramPreviewRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}
}  // namespace

PaintContext ShownPaintContext(BitmapEntries& library) {
    return PaintContext{library, gCharW, gRow0Invers, ProgramPreviewRandom};
}

RecordContext ProjectRecordContext() {
    // The slot indexes gVar directly, so a caller must catch findVar's -1 first, as
    // VarSlotOrLogged does.
    RecordContext project{gVersion, gCharW, [](const std::string& name) { return FindVarIndex(name); },
                          [](int slot) -> const tVariable& { return gVar[static_cast<size_t>(slot)]; }};
    project.serial = gSerial;
    return project;
}
