#include <gtest/gtest.h>

#include <filesystem>

#include "store/ProjectState.h"
#include "platform/ProgramError.h"
#include "store/Backup.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

TEST(Backup, Names) {
    EXPECT_EQ(TemporaryName("/p/plant.mvl"), "/p/plant.mv$");
    EXPECT_EQ(TemporaryName("/p/plant.lst"), "/p/plant.ls$");
    EXPECT_EQ(TemporaryName("/p/plant.bib"), "/p/plant.bi$");
    EXPECT_EQ(TemporaryName(""), "");
    EXPECT_EQ(BackupName("/p/plant.mvl"), "/p/plant.mvl.Bak");
}

TEST(Backup, CreateBakFile) {
    const std::string dir = TempDir();
    const std::string file = dir + "/plant.mvl";
    CreateBakFile(file);   // missing file: no backup, nothing shown
    EXPECT_FALSE(fs::exists(file + ".Bak"));

    // The file keeps its name and content: the backup is a second name (or a copy).
    WriteFileBytes(file, "one");
    CreateBakFile(file);
    EXPECT_EQ(ReadFileBytes(file), "one");
    EXPECT_EQ(ReadFileBytes(file + ".Bak"), "one");

    fs::remove(file);
    WriteFileBytes(file, "two");
    CreateBakFile(file);   // an existing backup is replaced
    EXPECT_EQ(ReadFileBytes(file + ".Bak"), "two");
    EXPECT_EQ(ReadFileBytes(file), "two");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(Backup, SavesKeepOneBackupAndTemporarySaveWritesTheDollarCopy) {
    const std::string dir = TempDir();
    const std::string own = dir + "/plant.mvl";
    EXPECT_EQ(WriteProjectFile(own, own, "v1"), own);
    EXPECT_FALSE(fs::exists(own + ".Bak"));
    WriteProjectFile(own, own, "v2");
    EXPECT_EQ(ReadFileBytes(own + ".Bak"), "v1");
    WriteProjectFile(own, own, "v3");
    EXPECT_EQ(ReadFileBytes(own), "v3");
    EXPECT_EQ(ReadFileBytes(own + ".Bak"), "v2");

    gTempSave = true;
    EXPECT_EQ(WriteProjectFile(own, own, "temp"), dir + "/plant.mv$");
    EXPECT_EQ(ReadFileBytes(dir + "/plant.mv$"), "temp");
    EXPECT_EQ(ReadFileBytes(own), "v3");
    EXPECT_EQ(ReadFileBytes(own + ".Bak"), "v2");
    EXPECT_FALSE(fs::exists(dir + "/plant.mv$.Bak"));
    gTempSave = false;

    // An export to another existing file keeps that file's old content as its backup
    // and leaves the project's own file alone.
    const std::string other = dir + "/export.lst";
    WriteFileBytes(other, "old");
    WriteProjectFile(other, own, "new");
    EXPECT_EQ(ReadFileBytes(other), "new");
    EXPECT_EQ(ReadFileBytes(other + ".Bak"), "old");
    EXPECT_EQ(ReadFileBytes(own), "v3");
    EXPECT_TRUE(TestUi().messages.empty());
    // No scratch files are left behind.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos);
}

TEST(Backup, FailedWriteKeepsThePreviousFile) {
    const std::string dir = TempDir();
    try {
        WriteProjectFile(dir + "/nofolder/plant.mvl", dir + "/nofolder/plant.mvl", "x");
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), err::PathNotFound);
    }
    // A folder in the way of the target: the old file name stays untouched.
    const std::string file = dir + "/plant.mvl";
    WriteFileBytes(file, "keep");
    fs::create_directory(file + ".tmp~");
    EXPECT_THROW(WriteProjectFile(file, file, "new"), ProgramError);
    EXPECT_EQ(ReadFileBytes(file), "keep");
}

// Bytes made piece by piece as they are written: they all arrive in order, and a
// failure while making them leaves the old file, its backup and the folder as
// they were, and no scratch file.
TEST(Backup, BytesMadeWhileWritingArriveWholeOrNotAtAll) {
    const std::string dir = TempDir();
    const std::string file = dir + "/plant.mvl";
    WriteFileBytes(file, "old");
    auto pieces = [](int count, bool failAtEnd) {
        return [count, failAtEnd, made = 0, piece = std::string()]() mutable -> std::string_view {
            if (made == count) {
                if (failAtEnd) RaiseError(err::Overflow);
                return {};
            }
            piece = "piece" + std::to_string(++made) + ";";
            return piece;
        };
    };
    WriteProjectFile(file, file, BytePieces(pieces(3, false)));
    EXPECT_EQ(ReadFileBytes(file), "piece1;piece2;piece3;");
    EXPECT_EQ(ReadFileBytes(file + ".Bak"), "old");
    EXPECT_THROW(WriteProjectFile(file, file, BytePieces(pieces(2, true))), ProgramError);
    EXPECT_EQ(ReadFileBytes(file), "piece1;piece2;piece3;");
    EXPECT_EQ(ReadFileBytes(file + ".Bak"), "old");
    EXPECT_FALSE(fs::exists(file + ".tmp~"));
}

}  // namespace
