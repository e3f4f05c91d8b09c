#pragma once
// Long operations (an export, a save, a device command) that let events run while
// they work. While one runs the main window keeps its other commands disabled, the
// autosave waits, and closing the window only ends the waits; the window closes
// when the operation is over.
#include <functional>

class LongOperation {
public:
    LongOperation();
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;
};

bool LongOperationRunning();

// Told with true when the first operation starts and with false when the last one
// has ended. One listener (the main window); nullptr removes it.
void SetLongOperationListener(std::function<void(bool running)> listener);

// Closing was asked for while an operation ran: the waits end (WaitStop::CloseAsked), and
// CloseWasRequested() holds until TakeCloseRequest() after the operation.
void RequestCloseDuringOperation();
bool CloseWasRequested();
// Clears the request and lets waits wait again; true when there was one.
bool TakeCloseRequest();

void ResetLongOperations();
