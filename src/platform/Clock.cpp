#include "platform/Clock.h"

#include "platform/Seams.h"
#include "platform/SerialPort.h"

int16_t gTimeout = 0;
bool gWaitsEnded = false;
WaitStop gWaitStop = WaitStop::None;

void CancelWaits() {
    // The closing outranks a Cancel.
    if (gWaitStop == WaitStop::None) gWaitStop = WaitStop::Cancel;
}

bool TakeCancel() {
    if (gWaitStop != WaitStop::Cancel) return false;
    gWaitStop = WaitStop::None;
    return true;
}

void TickTimeout() {
    if (gTimeout > 0) --gTimeout;
}

bool WaitTimeout(int start, int limit, const std::function<bool()>& done) {
    gTimeout = static_cast<int16_t>(start);
    for (;;) {
        if (gTimeout < limit || gWaitStop != WaitStop::None) return false;
        if (done()) return true;
        if (gWaitsEnded) return false;
        TheClock().LetEventsRun();
    }
}

void SteadyClock::LetEventsRun() {
    // Wakes early when the port receives: a wait on an answer ends as it arrives.
    ThePort().AwaitInput(5);
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ >= std::chrono::seconds(1)) {
        last_ = now;
        TickTimeout();
    }
}
