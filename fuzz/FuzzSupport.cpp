#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "editor/ProgramState.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// Answers every question with its first button and cancels every dialog.
class QuietUi : public Ui {
public:
    MsgResult MsgBox(const std::string&, MsgButtons buttons, MsgIcon, const std::string&) override {
        return DefaultAnswer(buttons);
    }
    std::optional<std::string> FileOpen(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> FileSave(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<int32_t> ChooseColor(int32_t) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    int RunModal(const std::string&) override { return 0; }
    void DoEvents() override {}
};

}  // namespace

std::string FuzzDir() {
    static const std::string dir = [] {
        fs::path d = fs::temp_directory_path() / ("morvelan-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

void FuzzReset() {
    Platform& p = ThePlatform();
    static auto ui = std::make_shared<QuietUi>();
    p.ui = ui;
    p.settings = std::make_shared<MemorySettingsStore>();
    p.info = ProgramInfo{};
    p.info.folder = FuzzDir() + "prog";
    fs::create_directories(p.info.folder);
    ResetProgramState();
}

std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FuzzDir() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
