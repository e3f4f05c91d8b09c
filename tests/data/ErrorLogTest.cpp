/*
 * Checks the error log from the choice of its path to the notice shown to the user. Writing sets
 * gErrorsLogged and adds a line, and clearing resets both the flag and the memory of lines already
 * logged. The tests steer the path through the platform's program folder and HOME, which decide
 * whether the log lands in the program folder, in the state folder or nowhere. Messages to the
 * user are collected by the test UI and read from there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "platform/Platform.h"
#include "data/ErrorLog.h"
#include "data/RunState.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ErrorLog, WritesQuotedLinesInTheProgramFolderAndClears) {
    ThePlatform().info.folder = TempDir();
    const std::string log = ThePlatform().info.folder + "/error.txt";
    EXPECT_EQ(ErrorLogPath(), log);

    ClearErrorLog();   // no file: nothing shown
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_FALSE(gErrorsLogged);

    WriteErrorLog("Variable not found for Text: A");
    // Inner double quotes become apostrophes, since the line itself is enclosed in double quotes.
    WriteErrorLog("B \"quoted\"");
    EXPECT_TRUE(gErrorsLogged);
    EXPECT_EQ(ReadFileBytes(log), "\"Variable not found for Text: A\"\r\n\"B 'quoted'\"\r\n");

    ClearErrorLog();
    EXPECT_FALSE(gErrorsLogged);
    EXPECT_EQ(ReadFileBytes(log), "");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(ErrorLog, SameLineIsLoggedOnceUntilTheLogIsCleared) {
    ThePlatform().info.folder = TempDir();
    const std::string log = ThePlatform().info.folder + "/error.txt";
    WriteErrorLog("Variable not found: A");
    WriteErrorLog("Variable not found: B");
    // The repeat is dropped although another line stands between, so the check covers more than
    // the last line written.
    WriteErrorLog("Variable not found: A");
    EXPECT_EQ(ReadFileBytes(log), "\"Variable not found: A\"\r\n\"Variable not found: B\"\r\n");

    ClearErrorLog();
    WriteErrorLog("Variable not found: A");
    EXPECT_TRUE(gErrorsLogged);
    EXPECT_EQ(ReadFileBytes(log), "\"Variable not found: A\"\r\n");
}

TEST(ErrorLog, ReadOnlyProgramFolderUsesTheStateFolder) {
    // Root ignores the permission bits, so the folder would still be writable and the fallback
    // would not be taken.
    if (::geteuid() == 0) GTEST_SKIP() << "root can write everywhere";
    const std::string folder = TempDir();
    ::chmod(folder.c_str(), 0555);
    ThePlatform().info.folder = folder;
    const std::string path = ErrorLogPath();
    EXPECT_NE(path.find("/.local/state/morvelan/error.txt"), std::string::npos);
    ::chmod(folder.c_str(), 0755);
}

TEST(ErrorLog, ALogThatCannotBeWrittenIsReportedWithItsPathAndNoNoticeNamesItAsWritten) {
    // No program folder, and a home under which no folder can be made.
    ThePlatform().info.folder = TempDir() + "/gone";
    // HOME will name a plain file, so creating a folder beneath it fails even for root.
    const std::string home = TempDir() + "/home";
    WriteFileBytes(home, "a file, not a folder");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    const std::string log = home + "/.local/state/morvelan/error.txt";
    EXPECT_EQ(ErrorLogPath(), log);

    testing::internal::CaptureStderr();
    WriteErrorLog("Variable not found: A");
    WriteErrorLog("Variable not found: B");
    const std::string err = testing::internal::GetCapturedStderr();
    // Reported once, with the path and the cause; the lines go to standard error.
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error WriteErrorLog");
    // rfind with position 0 matches only at the start; the cause that follows the prefix is left
    // open here.
    EXPECT_EQ(TestUi().messages[0].text.rfind("The error log " + log + " cannot be written: ", 0), 0u)
        << TestUi().messages[0].text;
    EXPECT_EQ(err, "Morvelan: Variable not found: A\nMorvelan: Variable not found: B\n");
    // With no file to point to, the notice carries the error lines themselves, so they must be
    // kept until the log is cleared.
    EXPECT_EQ(ErrorLogNotice(), "Errors occured. The error log " + log +
                                    " could not be written; the errors were:\nVariable not found: A\nVariable not found: B");

    TestUi().messages.clear();
    ClearErrorLog();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error ClearErrorLog");
    // The cause is the system's text for a path that runs through a plain file.
    EXPECT_EQ(TestUi().messages[0].text, "The error log " + log + " cannot be cleared: Not a directory");
    ::setenv("HOME", oldHome.c_str(), 1);

    // A log that was written is named with its full path.
    ThePlatform().info.folder = TempDir();
    WriteErrorLog("C");
    // A and B no longer appear: after the clear and a successful write, the notice points to the
    // file again.
    EXPECT_EQ(ErrorLogNotice(), "Errors occured. Please see File ERROR.TXT for details.\n" + ThePlatform().info.folder +
                                    "/error.txt");
}

TEST(ErrorLog, PathsOfTheWorkDirectory) {
    EXPECT_EQ(GetProjectPath(), "");
    gWorkDir = "/p/q/";
    EXPECT_EQ(GetProjectPath(), "/p/q/");
    EXPECT_EQ(GetPath("/P/plant.mvl"), "/P/");
    EXPECT_EQ(GetPath("C:\\P\\plant.mvl"), "C:\\P\\");
    ThePlatform().info.folder = "/opt/morvelan";
    // A name without a folder part falls back to the program folder, with the closing slash added.
    // Otherwise everything through the last slash or backslash is kept.
    EXPECT_EQ(GetPath("plant.mvl"), "/opt/morvelan/");
}

}  // namespace
