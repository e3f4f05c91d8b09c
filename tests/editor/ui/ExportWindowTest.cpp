// File > Export's generator entries as the window runs them: their dialogs, the
// window's other commands off while they run, and the files they write.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <filesystem>

#include "editor/ui/frmMorvelan.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace {

// The scripted Ui that also notes whether the window's commands were on while
// a dialog was open.
class WatchingUi : public ScriptedUi {
public:
    frmMorvelan* window = nullptr;
    std::vector<bool> menusOnDuringDialogs;
    std::optional<std::string> FileSave(const FileDialogSpec& spec) override {
        // Nothing is noted until a test sets window. The || gives true if either bar is still on,
        // so a noted false means that both the menu bar and the button bar were off.
        if (window)
            menusOnDuringDialogs.push_back(window->menuBar()->isEnabled() || window->tlbButtons->isEnabled());
        return ScriptedUi::FileSave(spec);
    }
};

class ExportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier Ui is kept before the swap so that TearDown can put it back; otherwise later
        // tests would go on talking to this fixture's scripted one.
        previous_ = ThePlatform().ui;
        ThePlatform().ui = ui_;
    }
    void TearDown() override { ThePlatform().ui = previous_; }
    std::shared_ptr<WatchingUi> ui_ = std::make_shared<WatchingUi>();
    std::shared_ptr<Ui> previous_;
};

TEST_F(ExportWindow, EachEntryAsksThroughItsDialogWithTheWindowsCommandsOff) {
    ThePlatform().info.commandLine = "";
    frmMorvelan w;
    ui_->window = &w;
    struct Case {
        QAction* entry;
        const char* title;
        const char* filter;
        const char* ext;
    };
    const Case cases[] = {
        {w.mnuExportIVars, "InternalVariable-Definition to", "Header-File (*.h)|*.h|All files (*.*)|*.*", "h"},
        {w.mnuExportNeuronC, "NeuronC-Export to", "NeuronC-Export (*.nc)|*.nc|All files (*.*)|*.*", "nc"},
        {w.mnuExportFileTrans, "Export FileTransfer as", "Morvelan-FileTransfer (*.bin)|*.bin|All files (*.*)|*.*",
         "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(frmMorvelan::IsConnected(c.entry));
        ASSERT_TRUE(c.entry->isEnabled());
        // Emptied for each case, as fileDialogs is at the end of the loop, so the checks below see
        // this entry's single dialog and nothing from the case before.
        ui_->menusOnDuringDialogs.clear();
        c.entry->trigger();   // and cancelled
        ASSERT_EQ(ui_->fileDialogs.size(), 1u);
        EXPECT_EQ(ui_->fileDialogs[0].title, c.title);
        EXPECT_EQ(ui_->fileDialogs[0].filter, c.filter);
        EXPECT_EQ(ui_->fileDialogs[0].defaultExt, c.ext);
        EXPECT_EQ(ui_->menusOnDuringDialogs, std::vector<bool>{false});
        // A cancelled dialog must still leave both bars switched on again.
        EXPECT_TRUE(w.menuBar()->isEnabled());
        EXPECT_TRUE(w.tlbButtons->isEnabled());
        ui_->fileDialogs.clear();
    }
    EXPECT_TRUE(ui_->messages.empty());
}

TEST_F(ExportWindow, DrawnPageSavedAndExportedAsFileTransferImage) {
    ThePlatform().info.commandLine = "";
    frmMorvelan w;
    auto rect = std::make_shared<cLine>();
    rect->Tag(4);
    rect->X2(20);
    rect->Y2(20);
    gPage->Add(rect);
    const std::string dir = TempDir() + "/";
    // The path is queued before the trigger, because the command and its dialog run inside
    // trigger().
    ui_->files.push_back(dir + "demo.mvl");
    w.mnuProjectSaveas->trigger();
    ASSERT_TRUE(std::filesystem::exists(dir + "demo.mvl"));

    ui_->files.push_back(dir + "demo.bin");
    w.mnuExportFileTrans->trigger();
    // The streamed text is evaluated only if the check fails, so messages[0] is not read from an
    // empty list.
    EXPECT_TRUE(ui_->messages.empty()) << ui_->messages[0].text;
    const std::string image = ReadFileBytes(dir + "demo.bin");
    // 65536 is 0x10000 bytes. As an ASSERT it also keeps the read at 0xEFFF (61439) below inside
    // the string.
    ASSERT_EQ(image.size(), 65536u);
    const std::string page = ReadFileBytes(dir + "Page.bin");
    // An empty page would make the prefix comparison below true for any image, so that case is
    // ruled out first.
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(image.substr(0, page.size()), page);
    EXPECT_EQ(image[0xEFFF], '\0');

    ui_->files.push_back(dir + "iVars.h");
    w.mnuExportIVars->trigger();
    EXPECT_NE(ReadFileBytes(dir + "iVars.h"), "");
    ui_->files.push_back(dir + "demo.nc");
    w.mnuExportNeuronC->trigger();
    // The dialog was answered with demo.nc, but the content is expected under demo.nc.old.
    EXPECT_NE(ReadFileBytes(dir + "demo.nc.old"), "");
    EXPECT_TRUE(ui_->messages.empty());
    // The project was saved above, and the three exports after it must not mark it as changed.
    EXPECT_TRUE(gSaved);
}

}  // namespace
