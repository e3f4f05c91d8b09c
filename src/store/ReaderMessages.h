#pragma once
// The batch build and the messages of the project's readers.
#include <string>
#include <vector>

#include "platform/Ui.h"

// True while a batch build runs: the command line names a path ("/" or "\").
bool IsBatchBuild();

// A message of the bitmap-library and variable-list readers: shown unless a batch
// build runs, which holds it for its report instead.
void ReaderMessage(const std::string& text, MsgIcon icon = MsgIcon::None, const std::string& title = "");

// A message that the batch build does not show where it arises. The batch build
// reports the held messages at its end (on standard error) and fails.
struct HeldMessage {
    std::string text;
    std::string title;
};
void HoldBatchMessage(const std::string& text, const std::string& title = "");
// The messages held so far, in order; the hold is emptied.
std::vector<HeldMessage> TakeHeldBatchMessages();
void ResetReaderMessages();

// Turns the mouse pointer into the hourglass for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
