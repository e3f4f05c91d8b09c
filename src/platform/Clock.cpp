/*
 * Runs the waits as polling loops: each pass checks gWaitStop, asks the condition, then lets
 * events run, during which the countdown can fall or a stop can be set. Cancel and a requested
 * close are tracked together in one state, so either can be taken back without losing the other.
 */
#include "platform/Clock.h"

#include "platform/Seams.h"
#include "platform/SerialPort.h"

int16_t gTimeout = 0;
WaitStop gWaitStop = WaitStop::None;

void CancelWaits() {
    // The closing outranks a Cancel; a close asked for keeps it beside.
    if (gWaitStop == WaitStop::None) gWaitStop = WaitStop::Cancel;
    else if (gWaitStop == WaitStop::CloseAsked) gWaitStop = WaitStop::CloseAskedCancel;
}

bool TakeCancel() {
    if (gWaitStop == WaitStop::Cancel) gWaitStop = WaitStop::None;
    else if (gWaitStop == WaitStop::CloseAskedCancel) gWaitStop = WaitStop::CloseAsked;
    else return false;
    return true;
}

void EndWaitsForClose() {
    if (gWaitStop == WaitStop::None) gWaitStop = WaitStop::CloseAsked;
    else if (gWaitStop == WaitStop::Cancel) gWaitStop = WaitStop::CloseAskedCancel;
}

void ResumeWaits() {
    if (gWaitStop == WaitStop::CloseAsked) gWaitStop = WaitStop::None;
    else if (gWaitStop == WaitStop::CloseAskedCancel) gWaitStop = WaitStop::Cancel;
}

// Overwrites any state, and none of the functions here leads out of Closing again.
void EndWaitsForUnload() { gWaitStop = WaitStop::Closing; }

bool WaitsEndedForUnload() { return gWaitStop == WaitStop::Closing; }

bool WaitsEndedForClose() { return gWaitStop == WaitStop::CloseAsked || gWaitStop == WaitStop::CloseAskedCancel; }

void TickTimeout() {
    if (gTimeout > 0) --gTimeout;
}

// With start 3 and limit 1 the wait fails after three ticks. A limit of 0 is not reached by
// ticking, since TickTimeout stops at 0.
bool WaitTimeout(int start, int limit, const std::function<bool()>& done) {
    gTimeout = static_cast<int16_t>(start);
    for (;;) {
        const WaitStop stop = gWaitStop;
        // Cancel and Closing win even over a condition that already holds. A plain CloseAsked
        // passes, so that done() is asked once before the wait gives up.
        if (gTimeout < limit || (stop != WaitStop::None && stop != WaitStop::CloseAsked)) return false;
        if (done()) return true;
        if (WaitsEndedForClose()) return false;
        TheClock().LetEventsRun();
    }
}

bool WaitUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& done) {
    for (;;) {
        const WaitStop stop = gWaitStop;
        if (stop != WaitStop::None && stop != WaitStop::CloseAsked) return false;
        if (done()) return true;
        // The time is checked after done(), so a condition met just at the deadline still counts.
        if (WaitsEndedForClose() || TheClock().Steady() >= until) return false;
        TheClock().LetEventsRun();
    }
}

void SteadyClock::LetEventsRun() {
    // Wakes early when the port receives: a wait on an answer ends as it arrives.
    ThePort().AwaitInput(5);
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ >= std::chrono::seconds(1)) {
        // Restarting from now gives one tick per call at most: after a gap of 2.5 seconds the
        // countdown falls by one, not two.
        last_ = now;
        TickTimeout();
    }
}
