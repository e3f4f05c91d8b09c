#pragma once
// The document state: the project's page list, the current page and its number,
// the current object, the bitmap library and the pictures the pages paint into.
#include <cstdint>
#include <memory>

#include "data/DisplaySettings.h"
#include "platform/Picture.h"

class cPages;
class cLines;
class cPageObject;
class cBitmaps;

extern std::shared_ptr<cPages> gPages;      // the project's page list
extern std::shared_ptr<cLines> gPage;       // the current page
extern int16_t gPageNr;                     // number of the current page
extern int16_t gPageCount;
extern std::shared_ptr<cPageObject> gAktObj;  // the current object (the page shares it)
extern int16_t gClockCount;                 // analog clocks painted on the current page
extern bool gPageCopy;                      // the clipboard records come from a page copy
extern int32_t gPageColor;                  // page background, red in the low byte

// The zoom of the canvas and its size (the display geometry is in DisplaySettings.h).
extern int16_t gZoom, gEditW, gEditH;

// The page picture (display pixels) and the zoomed canvas picture.
extern Picture picTemp;
extern Picture picEdit;
// The bitmap editor's work picture (frmBitmap.picTemp), whole pixels from (0, 0).
extern Picture picBitmap;

// The bitmap library and the bitmap editor's mode.
extern std::shared_ptr<cBitmaps> gBitmaps;
extern int16_t gBitmapMode;

void ResetDocument();
