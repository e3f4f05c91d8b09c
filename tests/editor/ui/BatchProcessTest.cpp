// The program itself started with a project path: it builds without a display and
// without a window, and tells the outcome by its exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "editor/ui/frmMorvelan.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "platform/Platform.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace {

// Runs the program without a display and with a home of its own; the exit status.
int RunProgram(const std::string& home, const std::string& arguments) {
    const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home +
                                "' XDG_CONFIG_HOME='" + home + "/config' '" + MORVELAN_BIN_DIR +
                                "/morvelan' " + arguments + " >'" + home + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(BatchProcess, BuildsASavedProjectWithoutADisplayAndFailsOnAMissingOne) {
    const std::string dir = TempDir();
    const std::string path = dir + "/demo.mvl";
    {
        ThePlatform().info.commandLine = "";
        frmMorvelan w;
        auto rect = std::make_shared<cLine>();
        rect->Tag(4);
        rect->X2(20);
        rect->Y2(20);
        gPage->Add(rect);
        TestUi().files.push_back(path);
        w.mnuProjectSaveas->trigger();
        ASSERT_TRUE(std::filesystem::exists(path));
        w.Form_Unload();
    }
    const std::string home = TempDir();
    EXPECT_EQ(RunProgram(home, "'" + path + "'"), 0) << ReadFileBytes(home + "/out.txt");
    EXPECT_NE(RunProgram(home, "'" + dir + "/missing.mvl'"), 0);
    EXPECT_NE(ReadFileBytes(home + "/out.txt").find("missing.mvl"), std::string::npos);
}
