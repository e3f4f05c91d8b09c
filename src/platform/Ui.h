#pragma once
// The user-interface seam: message boxes, file and colour dialogs, the wait cursor,
// modal windows and letting pending events run. The program uses the Qt one, the
// batch build a quiet one that prints on standard error, tests a scripted one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
// What Escape and the message's own close box do: answer as the platform does
// (Cancel where there is one, else the last button), or nothing at all, so that
// the question stays until one of its buttons is clicked.
enum class MsgEscape { Answers, Ignored };
// Which button Return answers: the first (Yes, OK), or the second (No) on a
// question whose Yes drops work.
enum class MsgDefault { First, Second };
// The answers carry the classic numbers.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct FileDialogSpec {
    std::string title;
    std::string filter;          // "Morvelan (*.mvl)|*.mvl|All Files (*.*)|*.*"
    std::string defaultExt;      // "mvl"
    std::string initialDir;
    std::string fileName;        // proposed name
    bool overwritePrompt = true; // save dialogs only
    int filterIndex = 1;
};

class Ui {
public:
    virtual ~Ui() = default;

    // An empty title shows the program's title ("Morvelan").
    virtual MsgResult MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK,
                             MsgIcon icon = MsgIcon::None, const std::string& title = "",
                             MsgEscape escape = MsgEscape::Answers, MsgDefault defaultButton = MsgDefault::First) = 0;
    // A path, or nothing when the user cancelled.
    virtual std::optional<std::string> FileOpen(const FileDialogSpec& spec) = 0;
    virtual std::optional<std::string> FileSave(const FileDialogSpec& spec) = 0;
    // A colour as the program stores it (red in the low byte), or nothing.
    virtual std::optional<int32_t> ChooseColor(int32_t initial) = 0;
    virtual void SetWaitCursor(bool wait) = 0;
    // Runs a modal window by name (windows register themselves); returns its result.
    virtual int RunModal(const std::string& window) = 0;
    virtual void DoEvents() = 0;
};

// The quiet implementation of the batch build: messages go to standard error,
// questions take their default (the first button), dialogs are cancelled.
class BatchUi : public Ui {
public:
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                     MsgEscape escape, MsgDefault defaultButton) override;
    std::optional<std::string> FileOpen(const FileDialogSpec& spec) override;
    std::optional<std::string> FileSave(const FileDialogSpec& spec) override;
    std::optional<int32_t> ChooseColor(int32_t initial) override;
    void SetWaitCursor(bool) override {}
    int RunModal(const std::string& window) override;
    void DoEvents() override {}
    int MessageCount() const { return messages_; }

private:
    int messages_ = 0;
};

// The first button of a set (what an unattended answer gives).
MsgResult DefaultAnswer(MsgButtons buttons);
