// The "Sen&d" menu of the main window: the download runs with the menus locked
// and the transfer panel in place of the link tree, and "Cancel" ends it.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "data/Tables.h"
#include "device/DeviceLink.h"
#include "editor/ui/frmMorvelan.h"
#include "generator/ImageParts.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

namespace {

// A folder of its own for the project "p.mvl" and its work files, sent at 9600 baud.
std::string ProjectFolder() {
    const std::string work = TempDir() + "/";
    gWorkDir = work;
    gProjectFile = work + "p.mvl";
    gBaud = "9600";
    return work;
}

}  // namespace

TEST(DeviceWindow, SendEntriesRunTheDownloadThroughTheTransferPanel) {
    frmMorvelan w;
    SimulatedDisplay display;
    auto port = InstallFakePort(&display);
    const std::string work = ProjectFolder();
    WriteFileBytes(work + "Page.bin", std::string(200, 'P'));
    WriteFileBytes(work + "init.bin", std::string(100, 'I'));
    WriteFileBytes(work + "bitmap.bin", std::string(64, 'B'));
    RecordImagePartFiles(work);
    for (QAction* a : {w.mnuSendAll, w.mnuSendPage, w.mnuSendInit, w.mnuSendBitmap, w.mnuSendLast})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // The device stops answering after the first frame; "Cancel" is clicked then.
    display.answerFrames = false;
    bool menusLocked = false, treeHidden = false, panelShown = false;
    std::string address;
    TestClock().onTick.push_back([&] {
        if (display.frames.empty() || address.size()) return;
        menusLocked = !w.mnuDatei->menuAction()->isEnabled() && !w.mnuInfo->menuAction()->isEnabled();
        treeHidden = w.TreeView1->isHidden() && w.Label4->isHidden();
        panelShown = !w.fraTransfer->isHidden() && !w.cmdCancelSend->isHidden();
        address = w.Label3->text().toStdString();
        w.cmdCancelSend->click();
    });
    w.mnuSendLast->trigger();
    EXPECT_TRUE(menusLocked);
    EXPECT_TRUE(treeHidden);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(address, "80");
    EXPECT_EQ(display.frames.size(), 1u);
    EXPECT_EQ(display.endFrames, 1);
    // Afterwards everything is back.
    EXPECT_TRUE(w.mnuDatei->menuAction()->isEnabled());
    EXPECT_FALSE(w.TreeView1->isHidden());
    EXPECT_TRUE(w.fraTransfer->isHidden());
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Download cancelled while sending Page.bin at address 0000."});
}

TEST(DeviceWindow, ClosingTheWindowDuringTheDownloadEndsItWithoutAMessage) {
    auto* w = new frmMorvelan();
    w->show();
    SimulatedDisplay display;
    auto port = InstallFakePort(&display);
    const std::string work = ProjectFolder();
    gSaved = true;
    WriteFileBytes(work + "Page.bin", std::string(200, 'P'));
    WriteFileBytes(work + "init.bin", std::string(100, 'I'));
    WriteFileBytes(work + "bitmap.bin", std::string(64, 'B'));
    RecordImagePartFiles(work);
    display.answerFrames = false;
    bool closed = false;
    TestClock().onTick.push_back([&] {
        if (display.frames.empty() || closed) return;
        closed = w->close();
    });
    w->mnuSendLast->trigger();
    TestClock().onTick.clear();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(gTerminate);
    EXPECT_EQ(gWaitStop, WaitStop::Closing);
    EXPECT_EQ(display.frames.size(), 1u);   // nothing went out after the close
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(TestUi().Texts().empty());
    delete w;
}

// A scheduler that misses its variables: every entry says that nothing was sent,
// naming what is missing; the port is not opened and no file is written.
TEST(DeviceWindow, EveryEntryRefusesAProjectWhoseSchedulerCannotBeBuilt) {
    frmMorvelan w;
    SimulatedDisplay display;
    auto port = InstallFakePort(&display);
    const std::string work = ProjectFolder();
    gScheduler[0].Name = "Scheduler1";
    gSchedulerCount = 1;
    for (QAction* a : {w.mnuSendAll, w.mnuSendPage, w.mnuSendInit, w.mnuSendBitmap, w.mnuSendLast}) {
        SCOPED_TRACE(a->objectName().toStdString());
        TestUi().messages.clear();
        a->trigger();
        const std::vector<std::string> said = TestUi().Texts();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("Nothing was sent to the device: the schedulers miss these variables", 0), 0u) << said[0];
        EXPECT_NE(said[0].find("\r\nScheduler1: __Time1 is missing"), std::string::npos) << said[0];
        EXPECT_TRUE(w.mnuDatei->menuAction()->isEnabled());
    }
    EXPECT_EQ(port->opens, 0);
    EXPECT_TRUE(std::filesystem::is_empty(work));
}
