#include "model/ObjectContext.h"

int16_t gZoom = 2, gEditW = 480, gEditH = 256;
bool gPageCopy = false;

void ResetObjectContext() {
    gZoom = 2;
    gEditW = 480;
    gEditH = 256;
    gPageCopy = false;
}
