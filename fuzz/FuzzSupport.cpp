#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "editor/ProgramState.h"
#include "editor/EditorState.h"
#include "editor/UndoRing.h"
#include "model/cBitmaps.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/Backup.h"
#include "store/ProjectHooks.h"
#include "store/ReaderMessages.h"
#include "data/Tables.h"

namespace fs = std::filesystem;

namespace {

// Answers every question with its first button and cancels every dialog.
class QuietUi : public Ui {
public:
    MsgResult MsgBox(const std::string&, MsgButtons buttons, MsgIcon, const std::string&, MsgEscape,
                     MsgDefault) override {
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
        // A memory file system where there is one: every input is written to a file
        // and read back, and a disk file system flushes a rewritten file on close.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("morvelan-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        static const std::string made = d.string();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(made, ignored);
        });
        return d.string() + "/";
    }();
    return dir;
}

void FuzzFullReset() {
    Platform& p = ThePlatform();
    static auto ui = std::make_shared<QuietUi>();
    p.ui = ui;
    p.settings = std::make_shared<MemorySettingsStore>();
    p.info = ProgramInfo{};
    p.info.folder = FuzzDir() + "prog";
    fs::create_directories(p.info.folder);
    ResetProgramState();
    SetFlushToDisk(false);   // thousands of throw-away saves a second
    // The readers are fuzzed, not the painter: a repaint of the 240 x 128 picture
    // after every reading would cost more than the reading itself.
    TheProjectHooks().repaint = nullptr;
    TheProjectHooks().showPage = nullptr;
}

void FuzzReset() {
    static bool started = false;
    if (!started) {
        started = true;
        FuzzFullReset();
    }
    TakeHeldBatchMessages();
}

void FuzzFreshPage() {
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, "noname", 0, 0, 239, 127, 0);
    gPageCount = 1;
    gPageNr = 1;
    gAktObj.reset();
    gMarked = false;
    ClearUndoRing();
}

std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FuzzDir() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void FuzzRelease(bool tables) {
    gPages.reset();
    gPage.reset();
    gAktObj.reset();
    gBitmaps.reset();
    ClearUndoRing();
    if (tables) ClearDefinitionTables();
}
