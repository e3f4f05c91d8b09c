#include "model/ObjectContext.h"

#include "data/DisplaySettings.h"
#include "data/Lookups.h"
#include "data/Tables.h"

int16_t gZoom = 2, gEditW = 480, gEditH = 256;
bool gPageCopy = false;

void ResetObjectContext() {
    gZoom = 2;
    gEditW = 480;
    gEditH = 256;
    gPageCopy = false;
}

CanvasFrame ShownCanvasFrame() { return CanvasFrame{gZoom, gMaxX, gMaxY, gCharW}; }

RecordContext ProjectRecordContext() {
    RecordContext project{gVersion, gCharW, [](const std::string& name) { return FindVarIndex(name); },
                          [](int slot) -> const tVariable& { return gVar[static_cast<size_t>(slot)]; }};
    project.serial = gSerial;
    return project;
}
