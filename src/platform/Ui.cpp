/*
 * Stands in for an absent user: MsgBox counts and prints a message, then takes its answer from
 * DefaultAnswer, while the dialog calls return at once with nothing chosen.
 */
#include "platform/Ui.h"

#include <iostream>

MsgResult DefaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgResult::OK;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    }
    // Reached only by a value outside the enumeration, since each named set returns above.
    return MsgResult::OK;
}

// The unnamed arguments don't affect the answer.
MsgResult BatchUi::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon, const std::string& title,
                          MsgEscape, MsgDefault) {
    ++messages_;
    std::cerr << (title.empty() ? "Morvelan" : title) << ": " << text << std::endl;
    return DefaultAnswer(buttons);
}

std::optional<std::string> BatchUi::FileOpen(const FileDialogSpec&) { return std::nullopt; }
std::optional<std::string> BatchUi::FileSave(const FileDialogSpec&) { return std::nullopt; }
std::optional<int32_t> BatchUi::ChooseColor(int32_t) { return std::nullopt; }
int BatchUi::RunModal(const std::string&) { return 0; }
