#pragma once
// The display and device settings that the page objects' device records and the
// exports depend on: the display generation and geometry, the device generation
// and the page options.
#include <cstdint>

extern int16_t gVersion;                    // display generation (large display: 0)
extern int16_t gMaxX, gMaxY, gCharW;        // display geometry in pixels, character cell width
extern int16_t gSerial;                     // device generation: 2 or more = 3-byte variable references
extern bool gEnglish;
extern bool gRow0Invers;
extern bool gJump2Page0;

void ResetDisplaySettings();
