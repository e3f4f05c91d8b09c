#pragma once

#include <exception>
#include <functional>

#include "device/LinkState.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

// Runs one device operation of a device window behind the window's busy flag: a second operation
// started meanwhile is ignored, failures are shown to the user, and a close the user asked for while
// the operation ran is carried out afterwards. When the program ends during the operation (the main
// window has closed), `programEnded` is called and nothing else happens.
inline void RunDeviceOperation(bool& busy, bool& closeRequested, const std::function<void()>& work,
                               const std::function<void()>& programEnded, const std::function<void()>& close) {
    if (busy) return;
    busy = true;
    try {
        work();
    } catch (const ProgramEnd&) {
        busy = false;
        programEnded();
        return;
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
    busy = false;
    if (closeRequested) {
        closeRequested = false;
        close();
    }
}
