#pragma once
// Program-wide values of the generation runs.
#include <cstdint>
#include <string>

extern std::string gExportBuffer;   // device records of the object being exported
extern std::string gBitmapBuffer;   // tiles of the library bitmaps being exported
extern bool gTempSave;              // the project is being saved to its "$" copies
extern bool gReloading;             // the project is being read back from its "$" copy

void ResetGeneratorState();

