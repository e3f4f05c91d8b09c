#pragma once
// The seams in one place. The program installs the Qt implementations at start-up,
// the batch build the quiet ones, tests their doubles; the defaults are quiet.
#include <exception>
#include <memory>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/Seams.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

struct Platform {
    std::shared_ptr<Ui> ui = std::make_shared<BatchUi>();
    std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    std::shared_ptr<SerialPort> serial = std::make_shared<NoSerialPort>();
    std::shared_ptr<SettingsStore> settings = std::make_shared<MemorySettingsStore>();
    std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboard>();
    ProgramInfo info;
};

Platform& ThePlatform();

// Shows a message through the current Ui (shorthand used everywhere).
MsgResult MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const std::string& title = "", MsgEscape escape = MsgEscape::Answers,
                 MsgDefault defaultButton = MsgDefault::First);
// How many messages MsgBox has shown since the program started (the batch build
// fails when any was shown during its run).
int ShownMessageCount();

// Runs a command's body; a failure is shown (its description, no title) and
// ends the command with false.
template <class Fn>
bool RunShowingFailure(Fn&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
        return false;
    }
}
