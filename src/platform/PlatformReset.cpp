/*
 * Sets the shared timeout to 0 and the wait stop to None.
 */
#include "platform/PlatformReset.h"

#include "platform/Clock.h"

void ResetPlatformLayer() {
    gTimeout = 0;
    gWaitStop = WaitStop::None;
}
