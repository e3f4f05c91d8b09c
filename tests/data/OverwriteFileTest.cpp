// Writing over a file where it stands: exactly the new bytes, the same file, and
// on a failure exactly the bytes written before it (as a file cut to nothing and
// written would hold).
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/OverwriteFile.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Bytes(size_t n, char first) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + i % 23);
    return s;
}

// The bytes in pieces of `size`.
std::function<std::string_view()> InPieces(const std::string& bytes, size_t size) {
    return [&bytes, size, at = size_t{0}]() mutable -> std::string_view {
        const std::string_view piece = std::string_view(bytes).substr(std::min(at, bytes.size()), size);
        at += piece.size();
        return piece;
    };
}

TEST(OverwriteFile, LeavesExactlyTheNewBytesInTheSameFile) {
    struct Case {
        const char* what;
        long oldSize;   // -1: no file yet
        size_t newSize;
        size_t piece;
    };
    const Case cases[] = {
        {"no file yet", -1, 5000, 5000},     {"old one longer", 70000, 5000, 5000},
        {"old one shorter", 300, 70000, 4096}, {"same length", 8192, 8192, 1000},
        {"nothing to write", 4000, 0, 1},     {"odd pieces", 9000, 9001, 7},
    };
    const std::string dir = TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/out.bin";
        fs::remove(path);
        if (c.oldSize >= 0) WriteFileBytes(path, Bytes(static_cast<size_t>(c.oldSize), 'a'));
        const ino_t before = InodeOf(path);
        const std::string bytes = Bytes(c.newSize, 'K');
        EXPECT_EQ(OverwriteFile(path, InPieces(bytes, c.piece)), 0);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        if (c.oldSize >= 0) {
            EXPECT_EQ(InodeOf(path), before);
        }
    }
    // A second name of the file sees the new bytes, as it would after a rewrite.
    const std::string path = dir + "/linked.bin", other = dir + "/other.bin";
    WriteFileBytes(path, Bytes(3000, 'a'));
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    EXPECT_EQ(OverwriteFile(path, std::string_view("new")), 0);
    EXPECT_EQ(ReadFileBytes(other), "new");
}

TEST(OverwriteFile, AFailureLeavesWhatWasWrittenBeforeIt) {
    const std::string dir = TempDir();
    const std::string path = dir + "/out.bin";
    const std::string bytes = Bytes(20000, 'K');
    // A file-size limit makes the write fail part way, over an old file longer and
    // shorter than the limit.
    for (const size_t oldSize : {size_t{50000}, size_t{100}}) {
        for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{12345}}) {
            SCOPED_TRACE(std::to_string(oldSize) + " / " + std::to_string(limit));
            WriteFileBytes(path, Bytes(oldSize, 'a'));
            int error = 0;
            WithFileSizeLimit(limit, [&] { error = OverwriteFile(path, InPieces(bytes, 1000)); });
            EXPECT_EQ(error, EFBIG);
            EXPECT_EQ(ReadFileBytes(path), bytes.substr(0, limit));
        }
    }
    // Bytes that cannot be made: the exception goes on, the file holds the pieces
    // given before it.
    WriteFileBytes(path, Bytes(50000, 'a'));
    int calls = 0;
    EXPECT_THROW(OverwriteFile(path,
                               [&]() -> std::string_view {
                                   if (++calls == 3) throw std::runtime_error("no more");
                                   return "0123456789";
                               }),
                 std::runtime_error);
    EXPECT_EQ(ReadFileBytes(path), "01234567890123456789");
    // What cannot be opened for writing is told and left alone.
    EXPECT_EQ(OverwriteFile(dir, std::string_view("x")), EISDIR);
    EXPECT_EQ(OverwriteFile(dir + "/missing/out.bin", std::string_view("x")), ENOENT);
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
