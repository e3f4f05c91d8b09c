#pragma once
// The Ui of tests: answers come from queues, every message is recorded.
#include <deque>
#include <string>
#include <vector>

#include "platform/Ui.h"

struct RecordedMessage {
    std::string text;
    MsgButtons buttons;
    MsgIcon icon;
    std::string title;
    MsgEscape escape = MsgEscape::Answers;
    MsgDefault defaultButton = MsgDefault::First;
};

class ScriptedUi : public Ui {
public:
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                     MsgEscape escape, MsgDefault defaultButton) override;
    std::optional<std::string> FileOpen(const FileDialogSpec& spec) override;
    std::optional<std::string> FileSave(const FileDialogSpec& spec) override;
    std::optional<int32_t> ChooseColor(int32_t initial) override;
    void SetWaitCursor(bool wait) override { waitCursor += wait ? 1 : -1; }
    int RunModal(const std::string& window) override;
    void DoEvents() override { ++events; }

    // Queued answers; an empty queue answers with the first button / cancels.
    std::deque<MsgResult> answers;
    std::deque<std::optional<std::string>> files;   // for open and save dialogs
    std::deque<std::optional<int32_t>> colors;
    std::deque<int> modalResults;

    std::vector<RecordedMessage> messages;
    std::vector<FileDialogSpec> fileDialogs;
    std::vector<std::string> modalWindows;
    int waitCursor = 0;
    int events = 0;

    std::vector<std::string> Texts() const;
};
