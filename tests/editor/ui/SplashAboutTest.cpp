/*
 * Checks the splash window's path to the main window and the About box with its system information
 * button. The splash hands over when its timer fires and is then deleted, while the main window
 * lives on and belongs to the test. The button starts the program named in the settings, or shows
 * a message when there is none to start.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "editor/ui/frmAbout.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ui/frmSplash.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

TEST(Splash, ShowsVersionAndDateThenOpensTheMainWindowWhichClosesIt) {
    EXPECT_EQ(SplashVersionText(), "Version: 1.9.135\r\n01.01.2026");
    QPointer<frmSplash> splash = new frmSplash();
    splash->show();
    EXPECT_EQ(splash->Label1->text().toStdString(), "Morvelan");
    // The label shows a bare "\n" where the version text has "\r\n".
    EXPECT_EQ(splash->Label2->text().toStdString(), "Version: 1.9.135\n01.01.2026");
    EXPECT_EQ(splash->Timer1->interval(), 3000);
    EXPECT_TRUE(splash->Timer1->isActive());

    splash->Timer1_Timer();
    EXPECT_FALSE(splash->Timer1->isActive());
    QWidget* main = splash->MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    delete main;
}

TEST(About, ShowsTitleAndVersion) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle().toStdString(), "Morvelan-Info");
    EXPECT_EQ(about.lblTitle->text().toStdString(), "Morvelan");
    EXPECT_EQ(about.lblVersion->text().toStdString(), "Version 1.9.135");
    EXPECT_EQ(about.cmdOK->text().toStdString(), "&OK");
    EXPECT_EQ(about.cmdSysInfo->text().toStdString(), "&System-Info...");
    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(about.findChild<QLabel*>(QString("Label%1").arg(i)), nullptr) << i;
}

// The first click finds no path in the settings, the second a path to a file that does not exist.
// Both must give the same message, hence two in all.
TEST(About, SystemInformationWithoutAToolIsNotAvailable) {
    frmAbout about;
    about.cmdSysInfo->click();
    // A configured path that is no program is not a tool either.
    TheSettings().SaveSetting("SysInfo", "Path", TempDir() + "/missing-tool");
    about.cmdSysInfo->click();
    ASSERT_EQ(TestUi().messages.size(), 2u);
    for (const auto& m : TestUi().messages) {
        EXPECT_EQ(m.text, "System-Informations are not available.");
        EXPECT_EQ(m.title, "");
        EXPECT_EQ(m.buttons, MsgButtons::OK);
    }
}

TEST(About, ConfiguredToolIsStarted) {
    const std::string tool = TempDir() + "/sysinfo.sh";
    const std::string marker = TempDir() + "/started";
    WriteFileBytes(tool, "#!/bin/sh\ntouch '" + marker + "'\n");
    // The script needs execute permission, or it could not be started.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    TheSettings().SaveSetting("SysInfo", "Path", tool);
    frmAbout about;
    about.StartSysInfo();
    EXPECT_TRUE(TestUi().messages.empty());
    // The tool runs as a separate process, so its marker may appear late. The loop waits up to 200
    // times 10 ms, two seconds, and stops as soon as the file is there.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) QThread::msleep(10);
    EXPECT_TRUE(std::filesystem::exists(marker));
}
