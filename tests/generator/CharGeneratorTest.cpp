/*
 * Writes character-generator files into a fresh program folder, reads them back and compares the
 * packed bytes, the record count and the error log. A record is nine bytes, a display code and
 * then its eight glyph bytes, so record r starts at r * 9. UseTempProgramFolder comes first in the
 * tests that look up the path or the log, since both lie in the program's folder.
 */
#include <gtest/gtest.h>

#include "generator/CharGenerator.h"
#include "data/DisplayCharset.h"
#include "generator/GeneratorTestSupport.h"
#include "platform/Picture.h"
#include "data/ErrorLog.h"
#include "store/ProjectState.h"

TEST(CharGenerator, ReadsNineItemsPerRecordAcrossCommasAndLineEnds) {
    const std::string dir = UseTempProgramFolder();
    WriteFileBytes(dir + "/CHAR.CG",
                   "0x41,0x01,0x02,0x03,0x04,\r\n0x05,0x06,0x07,0x08\n"   // one record over two lines
                   "\n"
                   " 0xff , 0X10,0x0a,0x0B,0x0c,0x0D,0x0e,0x0F,0x00\r"      // blanks and both cases
                   "0x00,0x01\r\n");                                         // incomplete
    // The lookup answers with the upper-case name that exists on disk; with no such file it
    // answers with char.cg.
    EXPECT_EQ(CharGeneratorPath(), dir + "/CHAR.CG");
    const CharGeneratorData data = ReadCharGenerator(CharGeneratorPath());
    EXPECT_TRUE(data.found);
    // The file holds 20 items, 9 + 9 + 2, so two records stand. The comma at the end of the first
    // line adds no empty item.
    EXPECT_EQ(data.count, 2);
    EXPECT_EQ(HexDump(data.bytes),
              "41 01 02 03 04 05 06 07 08 FF 10 0A 0B 0C 0D 0E 0F 00");
    const std::string log = ReadFileBytes(ErrorLogPath());
    EXPECT_NE(log.find("Incomplete last character in char.cg dropped (2 of 9 items)"), std::string::npos);
}

TEST(CharGenerator, MalformedItemsAreLoggedAndReadAsZero) {
    const std::string dir = UseTempProgramFolder();
    // Nine items, four of them malformed. Each bad one keeps its place as a zero, so 0x05 still
    // lands in the sixth byte.
    WriteFileBytes(dir + "/char.cg", "0x01,0x,0xZZ,0x100,,0x05,0x06,0x07,0x08\r\n");
    const CharGeneratorData data = ReadCharGenerator(dir + "/char.cg");
    EXPECT_EQ(data.count, 1);
    EXPECT_EQ(HexDump(data.bytes), "01 00 00 00 00 05 06 07 08");
    const std::string log = ReadFileBytes(ErrorLogPath());
    for (const char* item : {"0x\"", "0xZZ", "0x100", ": \""})
        EXPECT_NE(log.find(item), std::string::npos) << item;
    EXPECT_TRUE(gErrorsLogged);
}

TEST(CharGenerator, MissingFileIsNotFound) {
    const std::string dir = UseTempProgramFolder();
    const CharGeneratorData data = ReadCharGenerator(CharGeneratorPath());
    EXPECT_FALSE(data.found);
    EXPECT_EQ(data.count, 0);
    EXPECT_EQ(CharGeneratorPath(), dir + "/char.cg");
}

TEST(CharGenerator, WrittenFileHoldsTheFontGlyphOfEveryDisplayCode) {
    const std::string dir = UseTempProgramFolder();
    WriteCharGenerator(dir + "/char.cg");
    const CharGeneratorData data = ReadCharGenerator(dir + "/char.cg");
    ASSERT_TRUE(data.found);
    EXPECT_EQ(data.count, 40);   // 42 mapped characters, two display codes shared
    EXPECT_FALSE(gErrorsLogged);
    // Starting at -1 lets display code 0 pass the first comparison. Strictly rising codes also
    // prove that no code has two records.
    int previous = -1;
    for (int r = 0; r < data.count; ++r) {
        // Without the cast, code 180 would read as -76 where char is signed.
        const auto code = static_cast<unsigned char>(data.bytes[r * 9]);
        EXPECT_GT(code, previous);
        previous = code;
    }
    // Display code 20 shows ö, 180 shows ß.
    auto glyphOf = [&](int code) -> std::string {
        for (int r = 0; r < data.count; ++r)
            if (static_cast<unsigned char>(data.bytes[r * 9]) == code) return data.bytes.substr(r * 9 + 1, 8);
        // An absent code gives an empty string, which cannot equal the eight bytes expected below.
        return "";
    };
    EXPECT_EQ(glyphOf(20), std::string(reinterpret_cast<const char*>(PixelFont::Glyph(0xF6)), 8));
    EXPECT_EQ(glyphOf(180), std::string(reinterpret_cast<const char*>(PixelFont::Glyph(0xDF)), 8));
    const std::string text = ReadFileBytes(dir + "/char.cg");
    EXPECT_EQ(text.substr(0, 6), "0x00,0");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(CharGenerator, ShippedFileMatchesThePixelFont) {
    // When the font changes, rebuild the file with tools/write_char_generator.cpp.
    EXPECT_EQ(ReadFileBytes(std::string(MORVELAN_RESOURCES) + "/char.cg"), CharGeneratorText());
}
