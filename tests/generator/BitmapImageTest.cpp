/*
 * Checks how the bitmap library is packed into the display's bitmap image. Each test starts from
 * an empty global library, adds bitmaps and then runs BuildBitmapImage, which returns the bin and
 * exp contents, or ExportBitmapBibliothek, which writes them as files and leaves the image in
 * gBitmapBuffer. Either way gBitmapDir ties names to slots of 32 bytes; a 16-pixel bitmap takes
 * one slot and a 32-pixel one four, in library order.
 */
#include <gtest/gtest.h>

#include "model/Document.h"
#include "generator/BitmapImage.h"
#include "data/ExportBuffer.h"
#include "generator/GeneratorTestSupport.h"
#include "model/cBitmaps.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

namespace {
const std::string kFixtures = std::string(MORVELAN_FIXTURES) + "/generator/bitmapimage/";

BitmapPtr AddLibraryBitmap(const std::string& name, int16_t size, std::initializer_list<std::pair<int, int>> black) {
    auto b = std::make_shared<cBitmap>();
    b->Name(name);
    b->XDim(size);
    b->YDim(size);
    b->Initialize();
    for (const auto& [column, row] : black) b->SetPixel(column, row, 1);
    return gBitmaps->Add(b);
}

class BitmapImage : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempDir();
        gBiblioFile = dir_ + "/bitmap.exp";
        gBitmaps = std::make_shared<cBitmaps>();
    }
    std::string dir_;
};

// The fixtures hold, built by hand from the tile layouts: "Arrow" (16 x 16, top
// row black) in slot 0, "Big" (32 x 32, the first column of its top-left
// quadrant and its bottom-right pixel black) in slots 1 to 4 and "Dot"
// (16 x 16, the pixel at column 5, row 3) in slot 5: 192 bytes, then 64 zeros.
struct DisplayCase {
    int16_t version;
    const char* folder;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << "gVersion " << c.version; }

class BitmapImageDisplays : public BitmapImage, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(BitmapImageDisplays, GoldenFilesOfSixteenAndThirtyTwoPixelBitmaps) {
    gVersion = GetParam().version;
    AddLibraryBitmap("Arrow", 16, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                   {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}});
    AddLibraryBitmap("Big", 32, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7},
                                 {0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {31, 31}});
    AddLibraryBitmap("Dot", 16, {{5, 3}});
    AddLibraryBitmap("Arrow", 32, {{1, 1}});   // a second bitmap of that name
    // Entry 0 must be overwritten and entry 7 emptied, as the directory has to be rebuilt from the
    // library alone.
    gBitmapDir[0] = tBitmapDirEntry{"Dot", 0};   // out of step with the library
    gBitmapDir[7] = tBitmapDirEntry{"Stale", 3};

    ExportBitmapBibliothek();

    const std::string expected = kFixtures + GetParam().folder;
    EXPECT_EQ(HexDump(ReadFileBytes(dir_ + "/bitmap.bin")), HexDump(ReadFileBytes(expected + "/bitmap.bin")));
    EXPECT_EQ(ReadFileBytes(dir_ + "/bitmap.exp"), ReadFileBytes(expected + "/bitmap.exp"));
    EXPECT_EQ(gBitmapBuffer, ReadFileBytes(expected + "/bitmap.bin"));

    EXPECT_EQ(gBitmapDir[0].Name, "Arrow");
    EXPECT_EQ(gBitmapDir[0].Slot, 0);
    EXPECT_EQ(gBitmapDir[1].Name, "Big");
    EXPECT_EQ(gBitmapDir[1].Slot, 1);
    EXPECT_EQ(gBitmapDir[2].Name, "Dot");
    EXPECT_EQ(gBitmapDir[2].Slot, 5);
    EXPECT_EQ(gBitmapDir[3].Name, "");
    EXPECT_EQ(gBitmapDir[7].Name, "");

    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text,
              "Several library bitmaps share a name; only the first of each is exported: Arrow");
    EXPECT_EQ(TestUi().messages[0].title, "");
    EXPECT_EQ(TestUi().waitCursor, 0);
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, BitmapImageDisplays,
                         ::testing::Values(DisplayCase{0, "large"}, DisplayCase{1, "small"}),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST_F(BitmapImage, ImageIsPaddedToTheNextBlock) {
    // Zeros are added up to the next multiple of 128, a full block of them when the data already
    // ends on one: 6 tiles make 192 bytes and grow to 256, while 4 tiles make exactly 128 and
    // still grow to 256.
    const struct {
        int sixteens;
        int thirtyTwos;
        size_t length;
    } cases[] = {{0, 0, 128}, {4, 0, 256}, {2, 1, 256}, {0, 2, 384}};
    for (const auto& c : cases) {
        gBitmaps = std::make_shared<cBitmaps>();
        for (int i = 0; i < c.sixteens; ++i) AddLibraryBitmap("S" + std::to_string(i), 16, {{0, 0}});
        for (int i = 0; i < c.thirtyTwos; ++i) AddLibraryBitmap("L" + std::to_string(i), 32, {{0, 0}});
        const BitmapImageFiles files = BuildBitmapImage();
        const size_t data = 32u * static_cast<size_t>(c.sixteens + 4 * c.thirtyTwos);
        EXPECT_EQ(files.bin.size(), c.length) << c.sixteens << "/" << c.thirtyTwos;
        EXPECT_EQ(files.bin.find_first_not_of('\0', data), std::string::npos);
        // Each tile adds 16 * 12 + 2 = 194 bytes to the exp contents, so the 6 tiles of the third
        // case give 1164; padding adds none.
        EXPECT_EQ(files.exp.size(), static_cast<size_t>(c.sixteens + 4 * c.thirtyTwos) * (16 * 12 + 2));
    }
    EXPECT_TRUE(TestUi().messages.empty());
}

// The 32-pixel bitmap after two 16-pixel ones is device slot 2 and starts at
// byte 64, whatever the library holds in front of it by other names.
TEST_F(BitmapImage, SlotsFollowTheLibraryOrder) {
    AddLibraryBitmap("A", 16, {});
    AddLibraryBitmap("B", 16, {});
    AddLibraryBitmap("C", 32, {{0, 0}});
    gVersion = 0;
    const BitmapImageFiles files = BuildBitmapImage();
    EXPECT_EQ(gBitmapDir[2].Slot, 2);
    // Slot 2 begins at 2 * 32 = 64. A and B are blank, and column 0 is the highest bit of a row's
    // first byte in this layout, hence 0x80.
    EXPECT_EQ(files.bin.substr(64, 2), Bytes({0x80, 0x00}));
    EXPECT_EQ(files.bin.size(), 256u);
}

TEST_F(BitmapImage, NeverOverwritesTheLibraryFileLeftInTheName) {
    gWorkDir = dir_ + "/";
    // gBiblioFile points at an existing library here, so the export has to write under names other
    // than that one; its single tile still gives a bitmap.bin of 128 bytes.
    gBiblioFile = dir_ + "/plant.bib";
    WriteFileBytes(gBiblioFile, "library\r\n");
    AddLibraryBitmap("A", 16, {{0, 0}});
    ExportBitmapBibliothek();
    EXPECT_EQ(ReadFileBytes(dir_ + "/plant.bib"), "library\r\n");
    EXPECT_EQ(ReadFileBytes(dir_ + "/bitmap.bin").size(), 128u);
}

TEST_F(BitmapImage, FilesThatCannotBeWrittenAreReported) {
    gBiblioFile = dir_ + "/missing/bitmap.exp";
    ExportBitmapBibliothek();
    // One message is expected for each of the two files, bin and exp. The image is built in memory
    // regardless: an empty library gives one block of 128 zeros in gBitmapBuffer.
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[0].text, "Path not found");
    EXPECT_EQ(TestUi().messages[0].title, "");
    EXPECT_EQ(gBitmapBuffer, std::string(128, '\0'));
}
}  // namespace
