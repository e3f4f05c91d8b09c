#include "model/Document.h"

std::shared_ptr<cPages> gPages;
std::shared_ptr<cLines> gPage;
int16_t gPageNr = 1;
int16_t gPageCount = 0;
std::shared_ptr<cPageObject> gAktObj;
int16_t gClockCount = 0;
bool gPageCopy = false;
int32_t gPageColor = 0xFFFFFF;
int16_t gZoom = 2, gEditW = 480, gEditH = 256;

Picture picTemp(240, 128);
Picture picEdit(480, 256);
Picture picBitmap(32, 32);

std::shared_ptr<cBitmaps> gBitmaps;
int16_t gBitmapMode = 0;

void ResetDocument() {
    gPages.reset();
    gPage.reset();
    gPageNr = 1;
    gPageCount = 0;
    gAktObj.reset();
    gClockCount = 0;
    gPageCopy = false;
    gPageColor = 0xFFFFFF;
    gZoom = 2; gEditW = 480; gEditH = 256;
    picTemp = Picture(240, 128);
    picEdit = Picture(480, 256);
    picBitmap = Picture(32, 32);
    gBitmaps.reset();
    gBitmapMode = 0;
}
