// A generated file written over the one an earlier run left: exactly the new
// bytes, the file's mode kept, and a write that fails part way leaves the old
// file whole, never the new bytes followed by the old ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "generator/GeneratedFile.h"
#include "platform/ProgramError.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

int ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

TEST(GeneratedFile, WrittenOverTheEarlierOneKeepingItsMode) {
    const std::string dir = TempDir();
    const std::string path = dir + "/init.bin";
    WriteFileBytes(path, std::string(40000, 'o'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    for (const std::string& bytes : {std::string(100, 'n'), std::string(50000, 'm'), std::string()}) {
        SCOPED_TRACE(bytes.size());
        WriteGeneratedFile(path, bytes);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(ErrorOf([&] { WriteGeneratedFile(dir + "/missing/init.bin", "x"); }), 76);
    EXPECT_EQ(ErrorOf([&] { WriteGeneratedFile(dir, "x"); }), 75);
}

TEST(GeneratedFile, AWriteFailingPartWayLeavesTheOldFileWhole) {
    const std::string path = TempDir() + "/plant.nc";
    const std::string bytes(30000, 'n');
    for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{29999}}) {
        SCOPED_TRACE(limit);
        WriteFileBytes(path, std::string(60000, 'o'));   // the earlier run's, longer
        int error = 0;
        WithFileSizeLimit(limit, [&] { error = ErrorOf([&] { WriteGeneratedFile(path, bytes); }); });
        EXPECT_EQ(error, 75);
        EXPECT_EQ(ReadFileBytes(path), std::string(60000, 'o'));
        EXPECT_FALSE(fs::exists(path + ".tmp~"));
    }
}

}  // namespace
