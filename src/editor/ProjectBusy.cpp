/*
 * Counts nested long operations and tells one listener when the count leaves zero and when it
 * returns there. A close request is kept apart from that count and stands until taken or reset.
 */
#include "editor/ProjectBusy.h"

#include "platform/Clock.h"

namespace {
int gDepth = 0;
bool gCloseRequested = false;
std::function<void(bool)>& Listener() {
    static std::function<void(bool)> listener;
    return listener;
}
}  // namespace

LongOperation::LongOperation() {
    // Nested operations stay silent: depth 0 to 1 tells true, 1 to 2 nothing.
    if (gDepth++ == 0 && Listener()) Listener()(true);
}

LongOperation::~LongOperation() {
    if (--gDepth == 0 && Listener()) {
        // An exception leaving a destructor would end the program.
        try {
            Listener()(false);
        } catch (...) {
            // The window's listener only switches controls; nothing to report here.
        }
    }
}

bool LongOperationRunning() { return gDepth > 0; }

void SetLongOperationListener(std::function<void(bool)> listener) { Listener() = std::move(listener); }

void RequestCloseDuringOperation() {
    gCloseRequested = true;
    EndWaitsForClose();
}

bool CloseWasRequested() { return gCloseRequested; }

bool TakeCloseRequest() {
    const bool was = gCloseRequested;
    gCloseRequested = false;
    ResumeWaits();
    return was;
}

void ResetLongOperations() {
    gDepth = 0;
    gCloseRequested = false;
    ResumeWaits();
    Listener() = nullptr;
}
