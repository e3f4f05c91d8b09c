/*
 * Tells the timers' caller by return value when to end the program or autosave.
 */
#include "editor/MainTimers.h"

#include "editor/EditorState.h"
#include "platform/Platform.h"

bool OneSecondTick() {
    TickTimeout();
    if (!gTerminate) return false;
    if (ThePort().IsOpen()) ThePort().Close();
    return true;
}

bool AutosaveTick() {
    if (!gAutosave) return false;
    // From 2 it drops to 1 and returns false; from 1 it reaches 0, reloads and reports.
    gAutosaveCountdown = static_cast<int16_t>(gAutosaveCountdown - 1);
    if (gAutosaveCountdown > 0) return false;
    gAutosaveCountdown = 30;
    return true;
}
