/*
 * Sends reader messages to a message box or, when the command line holds a slash or backslash,
 * into a queue for the batch report.
 */
#include "store/ReaderMessages.h"

#include "data/RunState.h"
#include "platform/Platform.h"

namespace {
std::vector<HeldMessage> gHeld;
}

bool IsBatchBuild() { return gCmdLine.find_first_of("/\\") != std::string::npos; }

void ReaderMessage(const std::string& text, MsgIcon icon, const std::string& title) {
    if (IsBatchBuild()) {
        HoldBatchMessage(text, title);
        return;
    }
    MsgBox(text, MsgButtons::OK, icon, title);
}

void HoldBatchMessage(const std::string& text, const std::string& title) { gHeld.push_back({text, title}); }

std::vector<HeldMessage> TakeHeldBatchMessages() {
    std::vector<HeldMessage> held;
    // The swap empties the hold as it hands the messages over, so none is reported twice.
    held.swap(gHeld);
    return held;
}

void ResetReaderMessages() { gHeld.clear(); }

WaitCursor::WaitCursor() { TheUi().SetWaitCursor(true); }
WaitCursor::~WaitCursor() { TheUi().SetWaitCursor(false); }
