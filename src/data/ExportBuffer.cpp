#include "data/ExportBuffer.h"

std::string gExportBuffer;
std::string gBitmapBuffer;

void ResetExportBuffers() {
    gExportBuffer.clear();
    gBitmapBuffer.clear();
}
