/*
 * Holds one global tile buffer, which keeps its contents until ResetExportBuffers clears it.
 */
#include "data/ExportBuffer.h"

std::string gBitmapBuffer;

void ResetExportBuffers() {
    gBitmapBuffer.clear();
}
