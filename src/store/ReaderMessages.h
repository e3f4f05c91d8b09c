#pragma once
// The batch build and the messages of the project's readers.
#include <string>

#include "platform/Ui.h"

// True while a batch build runs: the command line names a path ("/" or "\").
bool IsBatchBuild();

// A message of the bitmap-library and variable-list readers: shown unless a batch
// build runs.
void ReaderMessage(const std::string& text, MsgIcon icon = MsgIcon::None, const std::string& title = "");

// Turns the mouse pointer into the hourglass for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
