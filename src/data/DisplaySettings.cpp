/*
 * Holds the display and device settings as globals; ResetDisplaySettings repeats their initial
 * values, so change both together.
 */
#include "data/DisplaySettings.h"

int16_t gVersion = 0;
int16_t gMaxX = 239, gMaxY = 127, gCharW = 8;
int16_t gSerial = 2;
bool gEnglish = false;
bool gRow0Invers = true;
bool gJump2Page0 = true;

void ResetDisplaySettings() {
    gVersion = 0;
    gMaxX = 239; gMaxY = 127; gCharW = 8;
    gSerial = 2;
    gEnglish = false;
    gRow0Invers = true;
    gJump2Page0 = true;
}
