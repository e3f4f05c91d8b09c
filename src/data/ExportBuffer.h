#pragma once
// The buffer the bitmap image collects the library bitmaps' device tiles in
// during an export (the page objects hand their records back to the caller).
#include <string>

extern std::string gBitmapBuffer;   // tiles of the library bitmaps being exported

void ResetExportBuffers();
