/*
 * Holds one function pointer that decouples closing the start window from its class.
 */
#include "editor/ui/StartWindow.h"

namespace {
void (*gCloseStartWindow)() = nullptr;
}

void SetStartWindowCloser(void (*close)()) { gCloseStartWindow = close; }

void CloseStartWindow() {
    // The pointer stays set after the call, so a second call runs the closer again unless it was
    // reset to null.
    if (gCloseStartWindow) gCloseStartWindow();
}
