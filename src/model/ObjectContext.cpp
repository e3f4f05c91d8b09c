#include "model/ObjectContext.h"

#include "data/DisplaySettings.h"

int16_t gZoom = 2, gEditW = 480, gEditH = 256;
bool gPageCopy = false;

void ResetObjectContext() {
    gZoom = 2;
    gEditW = 480;
    gEditH = 256;
    gPageCopy = false;
}

CanvasFrame ShownCanvasFrame() { return CanvasFrame{gZoom, gMaxX, gMaxY, gCharW}; }
