// VarType_Tabelle and CONFIG_TABLE.
#include <gtest/gtest.h>

#include "generator/InitImage.h"
#include "generator/TypeConfigTables.h"
#include "TableTestSupport.h"

using namespace tabletest;

namespace {

// Fills one slot of the global gEnum in place. Slots that are skipped stay as they were, so a test
// can leave gaps in the table.
tEnum& Enum(int slot, const std::string& name, int16_t entries, int16_t width, int16_t textOffset) {
    tEnum& e = gEnum[static_cast<size_t>(slot)];
    e.Name = name;
    e.MaxEntries = entries;
    e.MaxLen = width;
    e.TextOffset = textOffset;
    return e;
}

// Slots 0, 2 and 5 are filled, and the records must close up over the gaps: three records of 4
// bytes give the size 12. A record holds the highest entry number (entries - 1), the text width
// and a two-byte address.
TEST(TypeConfigTables, EnumerationRecordsPointAtTheirTexts) {
    Enum(0, "OnOff", 2, 3, 100);
    Enum(2, "Single", 1, 5, 106);
    Enum(5, "Mode", 4, 8, 111);
    gVarInitCount = 12;
    gCharCount = 3;
    std::string bin, txt;
    int32_t size = 0;
    const int32_t position = 1000;
    WriteVarTypeTabBin(bin, txt, position, size);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(gProject.ENUM_Anz, 3);
    EXPECT_EQ(gProject.Variablen_Anz, 12);
    EXPECT_EQ(gProject.Sonderzeichen_Anz, 3);
    // This location carries the table's length, not its address; WriteConfigTable works the
    // address out from it.
    EXPECT_EQ(gProject.VarTypeLoc.Offset, 12);
    // The file will be 1000 + 12 + 47 bytes long, ending at 0x8EFFE.
    const int32_t base = 0x8EFFF - (1000 + 12 + 47);
    // base is 0x8EBDC, so the first text lies at 0x8EC40, and the record keeps the distance from
    // 0x80000 as EC 40.
    EXPECT_EQ(bin, Bytes("01 03") + Word2(base + 100 - 0x80000) + Bytes("00 05") + Word2(base + 106 - 0x80000) +
                       Bytes("03 08") + Word2(base + 111 - 0x80000));
    // The text form splits the same address into page and offset: 0x8EC40 becomes (142, 3136).
    const auto line = [&](int last, int width, int t) {
        return "{ " + std::to_string(last) + " , " + std::to_string(width) + " , (" + std::to_string(t / 4096) +
               ", " + std::to_string(t % 4096) + " ) }";
    };
    // The enumeration of one entry is in the binary table only.
    EXPECT_EQ(txt, "const struct tVar_Type_Tabelle VarType_Tabelle[3] = {\r\n" + line(1, 3, base + 100) + ",\r\n" +
                       line(3, 8, base + 111) + "\r\n};\r\n");
}

TEST(TypeConfigTables, ConfigTableOfALargeImage) {
    // The worked placement: L = 0x3000 puts offset 0 at 0x8BFD0.
    gProject.TextInit = SizeLocation(0);
    std::string bin, txt;
    WriteConfigTable(bin, txt, 0x3000);
    EXPECT_EQ(gProject.TextInit.Page, 0x8B);
    EXPECT_EQ(gProject.TextInit.Offset, 0xFD0);

    // 40000 bytes: every pair relocates without overflow and the record ends at 0x8EFFE.
    gProject = tProject{};
    // The call above replaced TextInit by its final address, so the next one has to start from
    // plain offsets again.
    gProject.VarInit = SizeLocation(0);
    gProject.BufInit = SizeLocation(5000);
    gProject.TextInit = SizeLocation(9000);
    gProject.CharInit = SizeLocation(30000);
    gProject.SchedulerInit = SizeLocation(30864);
    gProject.BootInit = SizeLocation(31354);
    gProject.EventBuf = SizeLocation(4000);
    gProject.Holidays = tLocation{7, 8};
    // These five are lengths of tables, unlike the offsets into the image set above.
    gProject.ConstTabLoc = SizeLocation(40);
    gProject.TableNVLoc = SizeLocation(8000);
    gProject.LogTabLoc = SizeLocation(290);
    gProject.CmpTabLoc = SizeLocation(110);
    gProject.VarTypeLoc = SizeLocation(190);
    gProject.NVTabInCount = 300;
    gProject.NVTabVarCount = 200;
    const int32_t length = 40000;
    bin.clear();
    txt.clear();
    WriteConfigTable(bin, txt, length);
    ASSERT_EQ(bin.size(), 47u);
    const int32_t reloc = 0x8EFFF - (length + 47);
    // The tables close the image in the order constants, network variables, logic, compare,
    // variable types. They start at 40000 - 8630 = 31370, and reloc is 0x85390.
    const int32_t tables = length - (40 + 8000 + 290 + 110 + 190);
    // Holidays, at byte 19, is expected unchanged: it is already a device address, so reloc must
    // not be added.
    const struct { size_t at; int32_t address; } pairs[] = {
        {4, reloc}, {7, reloc + 5000}, {10, reloc + 9000}, {13, reloc + 30000}, {16, reloc + 30864},
        {19, 7 * 4096 + 8}, {22, reloc + 31354}, {25, reloc + tables + 40}, {28, 0x8EFFF - 47 - 190},
        {31, reloc + 4000}, {38, reloc + tables}, {41, reloc + tables + 8040}, {44, reloc + tables + 8330},
    };
    for (const auto& p : pairs) EXPECT_EQ(Loc(bin, p.at), p.address) << p.at;
    EXPECT_EQ(Word(bin, 34), 300);
    EXPECT_EQ(Word(bin, 36), 200);
    // One line of 31 numbers, each followed by a comma.
    ASSERT_EQ(txt.substr(txt.size() - 3), ",\r\n");
    EXPECT_EQ(std::count(txt.begin(), txt.end(), ','), 31);
}

}  // namespace
