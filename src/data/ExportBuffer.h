#pragma once
// The buffers the page objects write their device records into during an export.
#include <string>

extern std::string gExportBuffer;   // device records of the object being exported
extern std::string gBitmapBuffer;   // tiles of the library bitmaps being exported

void ResetExportBuffers();
