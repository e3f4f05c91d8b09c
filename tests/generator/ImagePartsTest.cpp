// The record of the last whole set of image parts, which "Last Data" sends by.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "generator/ImageParts.h"
#include "GeneratorTestSupport.h"

namespace {

std::string Pattern(size_t n, int seed) {
    std::string s;
    for (size_t k = 0; k < n; ++k) s += static_cast<char>((k * 7 + static_cast<size_t>(seed)) % 251);
    return s;
}

}  // namespace

TEST(ImageParts, DigestsAreSha256) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks, and a length whose padding needs a block of its own.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The recorded set is read back only while every part is the one recorded: a
// part missing, changed in a single byte anywhere, made longer or shorter, or a
// record missing or damaged is refused, naming what and saying what sends a
// whole set.
TEST(ImageParts, TheRecordedSetIsReadOnlyWhileEveryPartIsTheOneRecorded) {
    const ImageParts made{Pattern(4608, 1), Pattern(1409, 2), Pattern(256, 3)};
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> change;
        std::string named;   // "" when the set is read
    };
    const auto flip = [](const std::string& dir, const char* file, size_t at) {
        std::string bytes = ReadFileBytes(dir + file);
        bytes[at == std::string::npos ? bytes.size() - 1 : at] ^= 1;
        WriteFileBytes(dir + file, bytes);
    };
    const std::vector<Case> cases = {
        {"untouched", [](const std::string&) {}, ""},
        {"written again alike", [&](const std::string& dir) { WriteFileBytes(dir + "init.bin", made.init); }, ""},
        {"Page.bin missing", [](const std::string& dir) { std::filesystem::remove(dir + "Page.bin"); },
         "Page.bin is missing"},
        {"bitmap.bin missing", [](const std::string& dir) { std::filesystem::remove(dir + "bitmap.bin"); },
         "bitmap.bin is missing"},
        {"first byte of Page.bin", [&](const std::string& dir) { flip(dir, "Page.bin", 0); }, "Page.bin is no longer"},
        {"a middle byte of init.bin", [&](const std::string& dir) { flip(dir, "init.bin", 700); }, "init.bin is no longer"},
        {"last byte of bitmap.bin", [&](const std::string& dir) { flip(dir, "bitmap.bin", std::string::npos); },
         "bitmap.bin is no longer"},
        {"init.bin without its tables",
         [&](const std::string& dir) { WriteFileBytes(dir + "init.bin", made.init.substr(0, 1222)); },
         "init.bin is no longer"},
        {"init.bin longer", [&](const std::string& dir) { WriteFileBytes(dir + "init.bin", made.init + "x"); },
         "init.bin is no longer"},
        {"no record", [](const std::string& dir) { std::filesystem::remove(dir + PartRecordName); },
         "no whole set of Page.bin, init.bin and bitmap.bin has been made in "},
        {"a record cut short",
         [](const std::string& dir) {
             const std::string record = ReadFileBytes(dir + PartRecordName);
             WriteFileBytes(dir + PartRecordName, record.substr(0, record.size() / 2));
         },
         "LastData.txt, the record of the last whole set, is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = TempDir() + "/";
        WriteFileBytes(dir + "Page.bin", made.page);
        WriteFileBytes(dir + "init.bin", made.init);
        WriteFileBytes(dir + "bitmap.bin", made.bitmap);
        RecordImageParts(dir, made);
        c.change(dir);
        ImageParts read;
        const std::string refusal = ReadRecordedParts(dir, read);
        if (c.named.empty()) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(read.page, made.page);
            EXPECT_EQ(read.init, made.init);
            EXPECT_EQ(read.bitmap, made.bitmap);
            continue;
        }
        EXPECT_NE(refusal.find(c.named), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(dir), std::string::npos) << refusal;
        EXPECT_TRUE(refusal.ends_with(" \"All Data\" sends a whole set.")) << refusal;
    }
}

// The record goes through a file of its own, renamed over the old record; one
// made from the files as they stand (parts written by hand) reads them back.
TEST(ImageParts, PartsWrittenByHandAreReadOnceRecorded) {
    const std::string dir = TempDir() + "/";
    WriteFileBytes(dir + "Page.bin", "PAGE");
    WriteFileBytes(dir + "init.bin", "INIT");
    WriteFileBytes(dir + "bitmap.bin", "");
    ImageParts read;
    EXPECT_NE(ReadRecordedParts(dir, read), "");
    RecordImagePartFiles(dir);
    EXPECT_EQ(ReadRecordedParts(dir, read), "");
    EXPECT_EQ(read.page, "PAGE");
    EXPECT_EQ(read.init, "INIT");
    EXPECT_EQ(read.bitmap, "");
    EXPECT_EQ(ReadFileBytes(dir + PartRecordName).find("init.bin 4 "), std::string("Page.bin 4 ").size() + 64 + 2);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 4u);   // no scratch file is left beside the record
}
