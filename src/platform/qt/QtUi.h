#pragma once
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "platform/Ui.h"

// The Ui seam over Qt's message boxes and dialogs.
class QtUi : public Ui {
public:
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                     MsgEscape escape, MsgDefault defaultButton) override;
    std::optional<std::string> FileOpen(const FileDialogSpec& spec) override;
    std::optional<std::string> FileSave(const FileDialogSpec& spec) override;
    std::optional<int32_t> ChooseColor(int32_t initial) override;
    void SetWaitCursor(bool wait) override;
    int RunModal(const std::string& window) override;
    void DoEvents() override;

    // Windows register how they are opened modally.
    void RegisterWindow(const std::string& name, std::function<int()> open) { windows_[name] = std::move(open); }
    std::vector<std::string> WindowNames() const {
        std::vector<std::string> names;
        for (const auto& [name, open] : windows_) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, std::function<int()>> windows_;
    int waitDepth_ = 0;
};

// Where a file dialog starts: the preset name in the initial folder, or the
// preset itself when it names its folder.
QString QtFileDialogStart(const FileDialogSpec& spec);

// "Morvelan (*.mvl)|*.mvl|All Files (*.*)|*.*" -> "Morvelan (*.mvl);;All Files (*.*)"
QString QtFilterFromPattern(const std::string& filter);
// Colours as the program stores them (red in the low byte) to and from Qt.
QColor QtColorFromLong(int32_t color);
int32_t LongFromQtColor(const QColor& color);
