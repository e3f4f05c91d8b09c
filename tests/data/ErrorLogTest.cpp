#include <gtest/gtest.h>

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
    WriteErrorLog("Variable not found: A");
    EXPECT_EQ(ReadFileBytes(log), "\"Variable not found: A\"\r\n\"Variable not found: B\"\r\n");

    ClearErrorLog();
    WriteErrorLog("Variable not found: A");
    EXPECT_TRUE(gErrorsLogged);
    EXPECT_EQ(ReadFileBytes(log), "\"Variable not found: A\"\r\n");
}

TEST(ErrorLog, ReadOnlyProgramFolderUsesTheStateFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write everywhere";
    const std::string folder = TempDir();
    ::chmod(folder.c_str(), 0555);
    ThePlatform().info.folder = folder;
    const std::string path = ErrorLogPath();
    EXPECT_NE(path.find("/.local/state/morvelan/error.txt"), std::string::npos);
    ::chmod(folder.c_str(), 0755);
}

TEST(ErrorLog, PathsOfTheWorkDirectory) {
    EXPECT_EQ(GetProjectPath(), "");
    gWorkDir = "/p/q/";
    EXPECT_EQ(GetProjectPath(), "/p/q/");
    EXPECT_EQ(GetPath("/P/plant.mvl"), "/P/");
    EXPECT_EQ(GetPath("C:\\P\\plant.mvl"), "C:\\P\\");
    ThePlatform().info.folder = "/opt/morvelan";
    EXPECT_EQ(GetPath("plant.mvl"), "/opt/morvelan/");
}

}  // namespace
