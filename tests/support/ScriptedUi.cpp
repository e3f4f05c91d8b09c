/*
 * Stands in for the user: a dialog call is recorded first, then takes the front entry of its
 * queue, so a test must queue answers in the order the program asks. ChooseColor alone leaves no
 * record.
 */
#include "support/ScriptedUi.h"

MsgResult ScriptedUi::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                             MsgEscape escape, MsgDefault defaultButton) {
    messages.push_back({text, buttons, icon, title, escape, defaultButton});
    if (answers.empty()) return DefaultAnswer(buttons);
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

std::optional<std::string> ScriptedUi::FileOpen(const FileDialogSpec& spec) {
    fileDialogs.push_back(spec);
    if (files.empty()) return std::nullopt;
    auto r = files.front();
    files.pop_front();
    return r;
}

// Open and save dialogs share one queue and one record, so their answers are used up in call
// order; a queued nullopt acts as a cancel.
std::optional<std::string> ScriptedUi::FileSave(const FileDialogSpec& spec) { return FileOpen(spec); }

std::optional<int32_t> ScriptedUi::ChooseColor(int32_t) {
    if (colors.empty()) return std::nullopt;
    auto r = colors.front();
    colors.pop_front();
    return r;
}

int ScriptedUi::RunModal(const std::string& window) {
    modalWindows.push_back(window);
    if (modalResults.empty()) return 0;
    const int r = modalResults.front();
    modalResults.pop_front();
    return r;
}

std::vector<std::string> ScriptedUi::Texts() const {
    std::vector<std::string> t;
    for (auto& m : messages) t.push_back(m.text);
    return t;
}
