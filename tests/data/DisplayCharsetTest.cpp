/*
 * Checks the byte-for-byte conversion of text to the display's character codes: one test lists the
 * mapped characters, the next proves that the remaining ones pass unchanged, and the last converts
 * short texts.
 */
#include <gtest/gtest.h>

#include "data/DisplayCharset.h"
#include "generator/GeneratorTestSupport.h"

TEST(DisplayCharset, EveryMappedCharacter) {
    const struct { int from, to; } cases[] = {
        {131, 206}, {141, 204}, {142, 205}, {143, 203}, {144, 202}, {153, 207}, {154, 166},
        {157, 201}, {158, 200}, {159, 23},  {162, 24},  {163, 26},  {165, 27},  {179, 182},
        {182, 191}, {196, 14},  {197, 15},  {198, 18},  {199, 0},   {201, 16},  {214, 25},
        {220, 26},  {223, 180}, {224, 5},   {226, 3},   {228, 4},   {229, 6},   {230, 17},
        {231, 7},   {232, 10},  {233, 2},   {234, 8},   {235, 9},   {236, 13},  {238, 12},
        {239, 11},  {242, 20},  {244, 19},  {246, 20},  {249, 22},  {251, 21},  {252, 1},
    };
    // The mapping cannot be undone: 163 and 220 both become 26, and 242 and 246 both become 20.
    std::string in, out;
    for (const auto& c : cases) {
        in += static_cast<char>(c.from);
        out += static_cast<char>(c.to);
    }
    EXPECT_EQ(HexDump(ToDisplayCharset(in)), HexDump(out));
}

TEST(DisplayCharset, OtherCharactersAreCopied) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string converted = ToDisplayCharset(all);
    ASSERT_EQ(converted.size(), 256u);
    int changed = 0;
    for (int c = 0; c < 256; ++c)
        if (converted[c] != all[c]) ++changed;
    // Equals the number of pairs in the table above, so a mapping added to the converter must be
    // added there too.
    EXPECT_EQ(changed, 42);
    for (int c : {0, 32, 65, 127, 128, 193, 209, 241, 255})   // also Á and ñ
        EXPECT_EQ(static_cast<unsigned char>(converted[c]), c) << c;
}

TEST(DisplayCharset, Examples) {
    EXPECT_EQ(ToDisplayCharset(""), "");
    // The literal is split because a hex escape would otherwise take the following e as another
    // digit.
    EXPECT_EQ(ToDisplayCharset("Gr\xF6\xDF" "e"), Bytes({71, 114, 20, 180, 101}));
    EXPECT_EQ(ToDisplayCharset("\xC7" "a"), Bytes({0, 97}));
    // Code 0 is a valid result, so converted text must be handled by its length and not as a
    // zero-terminated string.
    EXPECT_EQ(ToDisplayCharset("x\xC7y"), Bytes({'x', 0, 'y'}));
}
