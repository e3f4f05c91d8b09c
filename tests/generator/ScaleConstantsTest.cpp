// The scaling constants: names, the table, the variables' working fields, limits.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Document.h"
#include "generator/ScaleConstants.h"
#include "generator/TableExport.h"
#include "TableTestSupport.h"

using namespace tabletest;

namespace {

// Gives the names in table order, so a position in this list is the index that FindConstIndex
// returns.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const tConst& c : gRun.ConstTab) names.push_back(c.ConstName);
    return names;
}

// A number's text becomes part of a C identifier: minus turns into M, plus into P and the decimal
// point into an underscore. ConstName puts cFl or cS32 in front, so -2.5E+08 ends as cFlM2_5EP08.
TEST(ScaleConstants, IdentifiersStayValid) {
    const struct { const char* text; const char* id; } cases[] = {
        {"20", "20"},           {"-1.5", "M1_5"},         {"0.5", "0_5"},           {"-0.25", "M0_25"},
        {"1E-05", "1EM05"},     {"-2E-07", "M2EM07"},     {"1.234568E+08", "1_234568EP08"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConstIdentifier(c.text), c.id) << c.text;
    EXPECT_EQ(ConstName(false, -2.5e8f), "cFlM2_5EP08");
    EXPECT_EQ(ConstName(true, int32_t{-3}), "cS32M3");
}

TEST(ScaleConstants, AProjectWithoutVariablesHasTheThreeFixedConstants) {
    gRow0Invers = false;
    gJump2Page0 = false;
    std::string out;
    WriteScaleConstants(out);
    // The float fields split the IEEE 754 bits: 1.0 is 0x3F800000, with sign 0, upper exponent
    // bits 0x3F and lowest exponent bit 1, as 0x3F x 2 + 1 = 127.
    EXPECT_EQ(out,
              "const s32_type  cS320 = { 0x0 , 0x0 , 0x0 , 0x0 };\r\n"
              "const float_type  cFl0 = { 0 , 0x0 , 0 ,  0x0 , 0x0000 };\r\n"
              "const float_type  cFl1 = { 0 , 0x3F , 1 , 0x0 , 0x0000 };\r\n\r\n");
    std::string bin, txt;
    int32_t size = 0;
    WriteConstTabBin(bin, txt, size);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(bin, Bytes("00000000 00000000 3F800000"));
    EXPECT_EQ(txt.substr(0, 3), "0 /");
    gSchedulerCount = 1;
    out.clear();
    WriteScaleConstants(out);
    EXPECT_EQ(out.substr(out.size() - 29), "\r\n#define SCHEDULER_ENABLED\r\n");
}

// In these cases an offset becomes an s32 constant, marked by -1, when it is a whole number other
// than 0, the factor is 1 or empty and the type is not 8. Otherwise floats are used: "5" and "2"
// give cFl5 and cFl2. Offset 0 and factor 1 add nothing, as cFl0 and cFl1 are already there.
TEST(ScaleConstants, OffsetsAndFactorsOfTheVariables) {
    const struct {
        int16_t typ;
        Variant offset, factor;
        int16_t offsetIsInt;
        std::vector<std::string> added;   // beyond the three fixed constants
    } cases[] = {
        {1, std::string("5"), std::string("1"), -1, {"cS325"}},
        {1, std::string("5"), std::string("2"), 0, {"cFl5", "cFl2"}},
        {1, std::string("0"), std::string("1"), 0, {}},
        {4, std::string("-3"), Variant{}, -1, {"cS32M3"}},
        {8, std::string("7"), std::string("1"), 0, {"cFl7"}},
        {1, std::string("2.5"), std::string("1"), 0, {"cFl2_5"}},
        {8, 1e-5f, std::string("1"), 0, {"cFl1EM05"}},
        {1, std::string("abc"), std::string("x"), 0, {}},
    };
    // The checks after the loop read what the last case left in gVar[0], so the row with "abc" and
    // "x" has to stay last.
    for (const auto& c : cases) {
        ResetTables();
        tVariable& v = Var(0, "A", c.typ, 0x2000);
        v.Offset = c.offset;
        v.Faktor = c.factor;
        std::string out;
        WriteScaleConstants(out);
        std::vector<std::string> expected = {"cS320", "cFl0", "cFl1"};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Names(), expected) << VariantToText(c.offset);
        EXPECT_EQ(gVar[0].OffsetIsInt, c.offsetIsInt) << VariantToText(c.offset);
        EXPECT_NE(FindConstIndex(ConstKind::Offset, 0), -1);
        EXPECT_NE(FindConstIndex(ConstKind::Factor, 0), -1);
    }
    // Values that are not numbers are stored back as 0 and 1.
    EXPECT_EQ(VariantToDouble(gVar[0].Offset), 0.0);
    EXPECT_EQ(VariantToDouble(gVar[0].Faktor), 1.0);
    ResetTables();
    Var(0, "A", 1, 0x2000).Offset = std::string("0");
    gVar[0].Faktor = std::string("1");
    std::string out;
    WriteScaleConstants(out);
    EXPECT_EQ(FindConstIndex(ConstKind::Offset, 0), 1);
    EXPECT_EQ(FindConstIndex(ConstKind::Factor, 0), 2);
}

// Type 1 takes an s32 constant and type 8 a float, so the value 3 appears twice, at index 3 and
// index 4. C and D meet at 2 and share index 5.
TEST(ScaleConstants, PopupValuesAndDuplicates) {
    tVariable& a = Var(0, "A", 1, 0x2000);
    a.PopupRelation = "<";
    a.PopupValue = 3;
    tVariable& b = Var(1, "B", 8, 0x2004);
    b.PopupRelation = ">";
    b.PopupValue = 3;
    tVariable& c = Var(2, "C", 1, 0x2008);
    c.PopupRelation = "=";
    c.PopupValue = 2.5f;   // rounds to 2, which is its name as well
    tVariable& d = Var(3, "D", 1, 0x200C);
    d.PopupRelation = "=";
    d.PopupValue = 2;      // the same integral value: one constant
    std::string out;
    WriteScaleConstants(out);
    EXPECT_EQ(Names(), (std::vector<std::string>{"cS320", "cFl0", "cFl1", "cS323", "cFl3", "cS322"}));
    EXPECT_EQ(FindConstIndex(ConstKind::Popup, 2), FindConstIndex(ConstKind::Popup, 3));
    EXPECT_EQ(FindConstIndex(ConstKind::Popup, 1), 4);
}

// Neighbouring floats can print as the same text and would both be called cFl0_1, so the second
// gets the suffix _2. ConstName then returns that name for y, which makes its answer depend on the
// table of the last run.
TEST(ScaleConstants, FloatsWithTheSameTextKeepDistinctNames) {
    const float x = 0.1f;
    const float y = std::nextafter(x, 1.0f);
    ASSERT_EQ(NumberToText(x), NumberToText(y));
    Var(0, "A", 8, 0x2000).Offset = x;
    Var(1, "B", 8, 0x2004).Offset = y;
    std::string out;
    WriteScaleConstants(out);
    EXPECT_EQ(Names(), (std::vector<std::string>{"cS320", "cFl0", "cFl1", "cFl0_1", "cFl0_1_2"}));
    EXPECT_EQ(FindConstIndex(ConstKind::Offset, 1), 4);
    EXPECT_EQ(ConstName(false, y), "cFl0_1_2");
}

// ScaleInc 5 gives A the factor 0.5, and ScaleOffset 2740 gives B the integral offset -2740.
TEST(ScaleConstants, SNVTScalingOfTheDestination) {
    Row(0, 106, "SNVT_lev_cont", 0, 0, 1).ScaleInc = 5;
    Row(1, 107, "SNVT_temp", 5, 0, 2).ScaleOffset = 2740;
    NV(0, "nvoLevel", "output", 106, "SNVT_lev_cont");
    NV(1, "nvoTemp", "output", 107, "SNVT_temp");
    Var(0, "A", 8, 0x2000).Backup = "nvoLevel";
    Var(1, "B", 1, 0x2004).Backup = "nvoTemp";
    Var(2, "C", 1, 0x2008).Backup = "B";   // a variable, not a network variable
    std::string out;
    WriteScaleConstants(out);
    EXPECT_EQ(Names(), (std::vector<std::string>{"cS320", "cFl0", "cFl1", "cFl0_5", "cS32M2740"}));
    EXPECT_EQ(std::get<float>(gVar[0].SNVTFactorConst), 0.5f);
    EXPECT_EQ(gVar[0].SNVTOffsetIsInt, 0);
    EXPECT_EQ(std::get<int32_t>(gVar[1].SNVTOffsetConst), -2740);
    EXPECT_EQ(gVar[1].SNVTOffsetIsInt, -1);
    EXPECT_TRUE(IsEmpty(gVar[2].SNVTOffsetConst));

    // The working fields start afresh in every run.
    gVar[0].Backup.clear();
    out.clear();
    WriteScaleConstants(out);
    // A value kept from the first run would still be 0.5 here. With no destination the factor
    // index is 2, that of cFl1.
    EXPECT_TRUE(IsEmpty(gVar[0].SNVTFactorConst));
    EXPECT_EQ(FindConstIndex(ConstKind::NVFactor, 0), 2);
    EXPECT_EQ(FindConstIndex(ConstKind::NVOffset, 0), 2);
}

// Equal values would share a constant, so the offsets run from 1 to 250; with the three fixed ones
// that makes 253, over the limit of 200. WriteScaleConstants throws, while ExportTabsAfterHead
// answers the same failure with a message and false.
TEST(ScaleConstants, TooManyConstantsStopTheTableExport) {
    for (int i = 0; i < 250; ++i) Var(i, "V" + std::to_string(i), 1, 0x2000 + 2 * i).Offset = std::string(std::to_string(i + 1));
    std::string out;
    EXPECT_THROW(WriteScaleConstants(out), TableLimitError);

    const std::string dir = TempDir();
    const std::string file = FakeHead(dir, 32);
    EXPECT_FALSE(ExportTabsAfterHead(file));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Tabs");
    EXPECT_NE(TestUi().messages[0].text.find("200 scaling constants"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir + "/init.bin").size(), 32u);   // no table appended
}

}  // namespace
