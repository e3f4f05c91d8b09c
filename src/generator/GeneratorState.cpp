#include "generator/GeneratorState.h"

std::string gExportBuffer;
std::string gBitmapBuffer;
bool gTempSave = false;
bool gReloading = false;
int16_t gVarInitCount = 0;
int16_t gCharCount = 0;

void ResetGeneratorState() {
    gExportBuffer.clear();
    gBitmapBuffer.clear();
    gTempSave = false;
    gReloading = false;
    gVarInitCount = 0;
    gCharCount = 0;
}
