#pragma once
// Time: the one-second tick that counts the communication countdown gTimeout down,
// the one wait helper every device and export wait uses, and the current date and
// time. Tests drive a fake clock, so a 20-second wait costs no real time.
#include <chrono>
#include <cstdint>
#include <functional>

// The countdown in seconds of every device wait.
extern int16_t gTimeout;

// What ends the waits before their countdown has run out, kept apart from the
// countdown itself.
enum class WaitStop : uint8_t {
    None,
    // The user pressed "Cancel": the waits end until the operation takes the
    // cancel (TakeCancel) and goes on with its closing steps.
    Cancel,
    // The main window unloads while the port is open: the waits end and the
    // device operation in progress ends the program.
    Closing,
    // The main window was asked to close while a long operation ran: the waits
    // do not wait (one whose condition holds already still succeeds) until the
    // operation has ended and the request is taken (ResumeWaits).
    CloseAsked,
    // CloseAsked with a Cancel standing as well: the Cancel ends the waits
    // first; once the operation takes it, CloseAsked remains.
    CloseAskedCancel,
};
extern WaitStop gWaitStop;

// The user's "Cancel" of the device operation in progress.
void CancelWaits();
// True when a Cancel stood; it no longer does.
bool TakeCancel();
// The close asked for during a long operation: the waits stop waiting
// (CloseAsked), a standing Cancel kept; the closing outranks it.
void EndWaitsForClose();
// The close request was taken: the waits wait again, a standing Cancel kept.
void ResumeWaits();
// True while the close asked for during a long operation ends the waits.
bool WaitsEndedForClose();
// The main window unloads while the port is open: every wait ends (Closing),
// whatever stood before; the device operation in progress ends the program.
void EndWaitsForUnload();
// True once the unloading main window has ended the waits.
bool WaitsEndedForUnload();

class Clock {
public:
    virtual ~Clock() = default;
    // Lets pending events run once (the Qt clock processes events and sleeps a
    // little; the fake clock delivers one one-second tick).
    virtual void LetEventsRun() = 0;
    virtual std::chrono::system_clock::time_point Now() const { return std::chrono::system_clock::now(); }
    // A steady time for spans shorter than a tick: how long bytes take on the
    // line, how long the line has stayed quiet.
    virtual std::chrono::steady_clock::time_point Steady() const { return std::chrono::steady_clock::now(); }
};

// The one-second tick: lowers gTimeout by one while it is above 0.
void TickTimeout();

// "S, below L": sets gTimeout to start and lets events run until done() holds
// (true is returned) or gTimeout has fallen below limit (false). A Cancel or the
// closing (gWaitStop) ends it at its next pass (false). While the waits are
// ended for a close asked for (CloseAsked) it does not wait: it returns whether
// done() holds already.
bool WaitTimeout(int start, int limit, const std::function<bool()>& done);

// A wait bounded by the steady time, not by the countdown (which it leaves as
// it is): lets events run until done() holds (true) or the clock's steady time
// has reached until (false). A Cancel or the closing ends it as they end
// WaitTimeout (false), and a close asked for keeps it from waiting.
bool WaitUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& done);

// The clock without windows: ticks by the real time elapsed.
class SteadyClock : public Clock {
public:
    void LetEventsRun() override;

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};
