/*
 * Exercises reading, appending, saving and clearing bitmap library files through the global
 * library gBitmaps and its directory gBitmapDir. A typical test writes library text to a temporary
 * folder or takes a fixture, loads it with ReadBitmapBibliothek, then compares the names, the
 * directory slots and the messages recorded by TestUi. Saved files are compared byte for byte with
 * their source. Since library, directory, command line and save mode are globals, a test loads or
 * sets what it depends on before the call it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <random>

#include "model/Document.h"
#include "model/cBitmaps.h"
#include "platform/Platform.h"
#include "store/BitmapLibrary.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return std::string(MORVELAN_FIXTURES) + "/store/project/" + name; }

// Gives an empty list when no library object exists yet, so a caller can compare names without
// checking the pointer.
std::vector<std::string> LibraryNames() {
    std::vector<std::string> names;
    if (gBitmaps)
        for (const auto& b : *gBitmaps) names.push_back(b->Name());
    return names;
}

// Copies unused entries too, so asking for one more than the library holds also checks the empty
// name that follows the last bitmap.
std::vector<std::pair<std::string, int>> Directory(size_t count) {
    std::vector<std::pair<std::string, int>> d;
    for (size_t i = 0; i < count; ++i) d.emplace_back(gBitmapDir[i].Name, gBitmapDir[i].Slot);
    return d;
}

// Builds one entry as text: a header line, then one line per pixel row. Entry("A", 16) gives
// "A",16,16 and 16 lines of 16 comma-separated zeros, each ended by CR LF.
std::string Entry(const std::string& name, int size, char pixel = '0') {
    std::string s = "\"" + name + "\"," + std::to_string(size) + "," + std::to_string(size) + "\r\n";
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) s += std::string(c ? "," : "") + pixel;
        s += "\r\n";
    }
    return s;
}

}  // namespace

TEST(BitmapLibrary, RoundTripsAndFillsTheDirectoryBySlots) {
    // Lies beyond the three fixture bitmaps, so it disappears only if loading clears the rest of
    // the directory as well as filling its start.
    gBitmapDir[7].Name = "stale";
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"A", "B", "C"}));
    // Slots count 16 x 16 blocks: A takes slot 0, the 32 x 32 bitmap B takes four, 1 to 4, and C
    // therefore starts at 5.
    EXPECT_EQ(Directory(4), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}, {"C", 5}, {"", 0}}));
    EXPECT_EQ(gBitmapDir[7].Name, "");
    EXPECT_EQ(gBitmaps->Item(2L).entry->Pixel(31, 0), 1);
    EXPECT_EQ(gBitmaps->Item(2L).entry->Pixel(1, 0), 0);

    const std::string path = TempDir() + "/plant.bib";
    ASSERT_TRUE(SaveBitmapBibliothek(path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(Fixture("abc.bib")));
    // The second save meets an existing file, so the bytes of the first save must turn up in the
    // backup.
    ASSERT_TRUE(ReadBitmapBibliothek(path, false));
    ASSERT_TRUE(SaveBitmapBibliothek(path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(Fixture("abc.bib")));
    EXPECT_EQ(ReadFileBytes(path + ".Bak"), ReadFileBytes(Fixture("abc.bib")));
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(BitmapLibrary, AppendAddsOnlyNewNames) {
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    const auto ownA = gBitmaps->FindByName("A");
    const std::string path = TempDir() + "/more.bib";
    // A clashes with a loaded name and the second D with a name from the same file, so both kinds
    // of duplicate are covered.
    WriteFileBytes(path, Entry("A", 32, '1') + Entry("D", 32) + Entry("D", 16));
    ASSERT_TRUE(ReadBitmapBibliothek(path, true));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The same object must survive, not a replacement of equal name; its width stays 16 although
    // the file offers an A of 32.
    EXPECT_EQ(gBitmaps->FindByName("A"), ownA);
    EXPECT_EQ(ownA->XDim(), 16);
    EXPECT_EQ(Directory(4), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}, {"C", 5}, {"D", 6}}));
}

TEST(BitmapLibrary, EmptyNameEndsTheFileAndOddSizesAreLeftOut) {
    const std::string path = TempDir() + "/x.bib";
    // The 64 pixels stand one to a line. B is found afterwards only if the refused bitmap's pixels
    // are consumed and not taken for the next header.
    std::string odd = "\"Odd\",8,8\r\n";
    for (int i = 0; i < 64; ++i) odd += "1\r\n";
    WriteFileBytes(path, Entry("A", 16) + odd + Entry("B", 16) + "\"\",16,16\r\n" + Entry("C", 16));
    ReadBitmapBibliothek(path, false);
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"A", "B"}));
    ASSERT_FALSE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().messages[0].text,
              "Bitmap \"Odd\" has the size 8 x 8. Only bitmaps of 16 x 16 and 32 x 32 pixels can be used.");
    EXPECT_EQ(TestUi().messages[0].title, "Bitmap Error");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Exclamation);
}

TEST(BitmapLibrary, RefusedSizeIsShownBeforeItsPixelLinesFail) {
    const std::string path = TempDir() + "/cut.bib";
    WriteFileBytes(path, Entry("A", 16) + "\"Odd\",8,8\r\n1,1\r\n");   // cut short in its pixels
    EXPECT_FALSE(ReadBitmapBibliothek(path, false));
    EXPECT_EQ(LibraryNames(), std::vector<std::string>{"A"});
    // The size refusal comes first, followed by at least one message for the failed read.
    ASSERT_GE(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[0].text,
              "Bitmap \"Odd\" has the size 8 x 8. Only bitmaps of 16 x 16 and 32 x 32 pixels can be used.");
}

TEST(BitmapLibrary, UnreadableFileLeavesTheLibraryAndIsSilentOnlyInABatchBuild) {
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    const auto library = gBitmaps;
    const std::string missing = TempDir() + "/none.bib";
    for (const char* cmdLine : {"", "-x", "/p/plant.mvl"}) {
        SCOPED_TRACE(cmdLine);
        gCmdLine = cmdLine;
        TestUi().messages.clear();
        EXPECT_FALSE(ReadBitmapBibliothek(missing, false));
        // Compares pointers: a failed open must not even swap in an equal library.
        EXPECT_EQ(gBitmaps, library);
        // A slash anywhere in the command line silences the message, so the path in the third
        // value is enough while "-x" is not.
        if (gCmdLine.find('/') != std::string::npos) {
            EXPECT_TRUE(TestUi().messages.empty());
        } else {
            ASSERT_EQ(TestUi().messages.size(), 1u);
            EXPECT_EQ(TestUi().messages[0].text, "File: " + missing + " not found !");
            EXPECT_EQ(TestUi().messages[0].title, "File not found");
            EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Information);
        }
    }
}

TEST(BitmapLibrary, DamagedFilesKeepTheWholeEntriesBeforeTheDamage) {
    const std::string good = ReadFileBytes(Fixture("abc.bib"));
    // The fixed seed yields the same noise on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string noise;
    for (int i = 0; i < 3000; ++i) noise += static_cast<char>(random() % 256);
    const std::string dir = TempDir();
    struct Case {
        std::string name, bytes;
        std::vector<std::string> library;
        std::string message;   // the end of the first message ("" not checked)
    };
    const auto lineOf = [&](const std::string& text) {
        return std::to_string(std::count(good.begin(), good.begin() + static_cast<long>(good.find(text)), '\n') + 1);
    };
    // Cutting 40 bytes before C's header ends the file inside B's pixels, so B is dropped whole
    // and only A stays. The message names the line where B begins, not the one where the data runs
    // out. Noise yields no whole entry, hence the previous library remains.
    const std::vector<Case> cases = {
        {"truncated in B", good.substr(0, good.find("\"C\"") - 40), {"A"},
         " (" + dir + "/bad.bib, the bitmap from line " + lineOf("\"B\"") + " on)"},
        {"unclosed quote", Entry("A", 16) + "\"B,16,16\r\n", {"A"}, ""},
        {"noise: no library, nothing changes", noise, {"A", "B", "C"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case because a damaged file may replace the library; the messages are
        // cleared afterwards so that index 0 belongs to the damaged read.
        ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
        TestUi().messages.clear();
        WriteFileBytes(dir + "/bad.bib", c.bytes);
        EXPECT_FALSE(ReadBitmapBibliothek(dir + "/bad.bib", false));
        ASSERT_GE(TestUi().messages.size(), 1u);
        const std::string& text = TestUi().messages[0].text;
        if (!c.message.empty()) {
            // Compares only the ending. The min keeps the start at 0 when the message is shorter
            // than expected; otherwise the unsigned subtraction would wrap and substr would throw.
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.message.size())), c.message) << text;
        }
        EXPECT_EQ(LibraryNames(), c.library);
        EXPECT_EQ(gBitmapDir[c.library.size()].Name, "");
    }
}

TEST(BitmapLibrary, AtMostTwoHundredBitmaps) {
    std::string bytes;
    for (int i = 0; i < MaxLibraryBitmaps + 3; ++i) bytes += Entry("B" + std::to_string(i), 16);
    const std::string path = TempDir() + "/big.bib";
    WriteFileBytes(path, bytes);
    // Reports failure although the library is filled up to the limit; the three surplus bitmaps
    // share a single message.
    EXPECT_FALSE(ReadBitmapBibliothek(path, false));
    EXPECT_EQ(gBitmaps->Count(), MaxLibraryBitmaps);
    EXPECT_EQ(gBitmapDir[MaxLibraryBitmaps - 1].Slot, MaxLibraryBitmaps - 1);
    // Reads one entry past the last bitmap, so the directory needs room for an empty end entry
    // even when the library is full.
    EXPECT_EQ(gBitmapDir[MaxLibraryBitmaps].Name, "");
    EXPECT_EQ(TestUi().messages.size(), 1u);
}

TEST(BitmapLibrary, DefaultLibrary) {
    ASSERT_TRUE(InitBitmapBibliothek());
    ASSERT_GE(gBitmaps->Count(), 2);
    bool small = false, large = false;
    for (const auto& b : *gBitmaps) {
        small = small || b->XDim() == 16;
        large = large || b->XDim() == 32;
    }
    EXPECT_TRUE(small && large);
    // Written exactly as the library writer writes it.
    const std::string path = TempDir() + "/copy.bib";
    ASSERT_TRUE(SaveBitmapBibliothek(path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(DefaultBibliothekPath()));

    // A program folder without it: one message, an empty library.
    ThePlatform().info.folder = TempDir();
    // Unlike a failed ReadBitmapBibliothek, which keeps the loaded library, a failed default load
    // leaves an empty one.
    EXPECT_FALSE(InitBitmapBibliothek());
    EXPECT_EQ(gBitmaps->Count(), 0);
    EXPECT_EQ(gBitmapDir[0].Name, "");
    EXPECT_EQ(TestUi().messages.size(), 1u);
}

TEST(BitmapLibrary, TemporarySaveWritesTheDollarCopyBesideTheLibrary) {
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    const std::string dir = TempDir();
    gBiblioFile = dir + "/plant.bib";
    WriteFileBytes(gBiblioFile, "old");
    gTempSave = true;
    ASSERT_TRUE(SaveBitmapBibliothek(gBiblioFile));
    gTempSave = false;
    // With gTempSave set, the target keeps its content and gets no backup; the bytes go to the
    // name whose last character becomes a dollar sign, plant.bi$.
    EXPECT_EQ(ReadFileBytes(gBiblioFile), "old");
    EXPECT_FALSE(fs::exists(gBiblioFile + ".Bak"));
    EXPECT_EQ(ReadFileBytes(dir + "/plant.bi$"), ReadFileBytes(Fixture("abc.bib")));

    ClearAllBitmapBibliothek();
    // Clearing empties the library but leaves gBitmaps pointing to a usable object.
    EXPECT_EQ(gBitmaps->Count(), 0);
    EXPECT_EQ(gBitmapDir[0].Name, "");
}
