// The 64 KB join of the file-transfer image.
#include <gtest/gtest.h>

#include <filesystem>

#include "generator/FileTransferImage.h"
#include "GeneratorTestSupport.h"

namespace {

std::string Pattern(size_t n, int seed) {
    std::string s;
    for (size_t k = 0; k < n; ++k) s += static_cast<char>((k * 7 + static_cast<size_t>(seed)) % 251);
    return s;
}

// Checks the layout of an image joined from parts of these lengths.
void ExpectLayout(size_t p, size_t i, size_t b) {
    const std::string page = Pattern(p, 1), init = Pattern(i, 2), bitmap = Pattern(b, 3);
    const std::string image = JoinFileTransferImage(page, init, bitmap);
    ASSERT_EQ(image.size(), 65536u);
    const size_t initStart = 61439 - i;
    EXPECT_EQ(image.substr(0, p), page);
    EXPECT_EQ(image.substr(p, initStart - p), std::string(initStart - p, '\xFF'));
    EXPECT_EQ(image.substr(initStart, i), init);
    EXPECT_EQ(image[0xEFFF], '\0');
    EXPECT_EQ(image.substr(0xF000, b), bitmap);
    EXPECT_EQ(image.substr(0xF000 + b), std::string(4096 - b, '\xFF'));
}

TEST(FileTransferImage, PartsAtTheirPlaces) {
    ExpectLayout(1024, 3000, 256);   // init.bin from 58439 to 61438
    ExpectLayout(0, 0, 0);
    ExpectLayout(61439 - 5000, 5000, 4096);   // exactly full
}

TEST(FileTransferImage, PartsThatDoNotFitAreRefused) {
    EXPECT_THROW(JoinFileTransferImage(std::string(60000, 'p'), std::string(1440, 'i'), ""), FileTransferLayoutError);
    EXPECT_THROW(JoinFileTransferImage("", "", std::string(4097, 'b')), FileTransferLayoutError);
}

// Parts that exactly meet once their block fill is left out: a library of 32 bitmaps
// of 32 x 32 (4096 bytes, written with a full 128-byte block of fill), and page
// data whose fill the initial data cover.
TEST(FileTransferImage, PartsCountWithoutTheirFill) {
    const std::string bitmap = Pattern(4096, 3) + std::string(128, '\0');
    const std::string page = Pattern(1000, 1) + std::string(24, '\0');   // 1024 bytes, 24 of them fill
    const std::string init = Pattern(61439 - 1000, 2);
    const std::string image = JoinFileTransferImage(page, init, bitmap);
    ASSERT_EQ(image.size(), 65536u);
    EXPECT_EQ(image.substr(0, 1000), page.substr(0, 1000));
    EXPECT_EQ(image.substr(1000, init.size()), init);
    EXPECT_EQ(image[0xEFFF], '\0');
    EXPECT_EQ(image.substr(0xF000), bitmap.substr(0, 4096));

    // One byte of data more than there is room for is still refused, naming the size.
    try {
        JoinFileTransferImage("", "", Pattern(4097, 5) + std::string(127, '\0'));
        FAIL();
    } catch (const FileTransferLayoutError& e) {
        EXPECT_NE(e.Description().find("The bitmap data (4097 bytes)"), std::string::npos) << e.Description();
    }
    EXPECT_THROW(JoinFileTransferImage(page, init + "x", ""), FileTransferLayoutError);
    // Zeros that are not a block's fill are data.
    EXPECT_THROW(JoinFileTransferImage("", "", std::string(4100, '\0')), FileTransferLayoutError);
}

}  // namespace
