// The save dialogs of a project that has a folder open in that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/ProjectCommands.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/Win1252.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(FileDialogStart, SaveAsAndTheProjectExportsStartInTheProjectsFolder) {
    ASSERT_TRUE(ProjectNew());
    const std::string dir = TempDir() + "/plant folder";
    fs::create_directories(dir);
    TestUi().files = {dir + "/plant.mvl"};
    ASSERT_TRUE(ProjectSaveAs());
    // Each command is cancelled in its dialog; what counts is where the dialog starts.
    const std::pair<const char*, std::function<bool()>> commands[] = {
        {"Project save as", [] { return ProjectSaveAs(); }},
        {"Export Morvelan as", [] { return ExportMorvelan(); }},
        {"Export FileTransfer as", [] { return ExportFileTrans([](const std::string&) {}); }},
    };
    for (const auto& [title, command] : commands) {
        TestUi().files = {std::nullopt};
        EXPECT_FALSE(command()) << title;
        const FileDialogSpec& dialog = TestUi().fileDialogs.back();
        EXPECT_EQ(dialog.title, title);
        const fs::path start = FromQString(QtFileDialogStart(dialog));
        EXPECT_EQ(start.parent_path(), fs::path(dir)) << title << ": " << start;
        EXPECT_EQ(start.stem(), "plant") << title;
    }
    EXPECT_EQ(gProjectFile, dir + "/plant.mvl");
}
