/*
 * Defines the export buffers and save flags, and clears them together.
 */
#include "generator/GeneratorState.h"

std::string gExportBuffer;
std::string gBitmapBuffer;
bool gTempSave = false;
bool gReloading = false;

void ResetGeneratorState() {
    gExportBuffer.clear();
    gBitmapBuffer.clear();
    gTempSave = false;
    gReloading = false;
}
