/*
 * Points gSNVTFile at a list, lets ReadSNVTList fill the global table gSNVT and the set
 * gTextSNVTIDs, and checks rows, messages and dialogs that TestUi() has recorded. Rows follow the
 * order of the types in the file, so expected values are tied to row numbers of the fixture. The
 * table and the path are global and messages pile up within a test, so a test that reads several
 * lists clears the messages before it counts them again. One test leaves reading aside and checks
 * how the default path is chosen.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

namespace {

const std::string kFixtures = std::string(MORVELAN_FIXTURES) + "/store/";

// A name that is not found gives MaxSNVTs, and EXPECT_LT does not stop the test, so that index is
// still used below. The table has one row beyond its 800 usable ones, which keeps the reference
// valid and lets the following checks fail in the normal way.
const tSNVT& Row(const std::string& name) {
    const int16_t i = FindSNVTByName(name);
    EXPECT_LT(i, MaxSNVTs) << name;
    return gSNVT[static_cast<size_t>(i)];
}

TEST(SNVTList, SpecialRules) {
    gSNVTFile = kFixtures + "snvt_rules.lst";
    ReadSNVTList();
    EXPECT_TRUE(TestUi().messages.empty());

    const tSNVT& plain = gSNVT[0];
    EXPECT_EQ(plain.Name, "SNVT_plain");
    EXPECT_EQ(plain.TypeID, 5);
    EXPECT_EQ(plain.Type, "signed long");
    EXPECT_EQ(plain.IDType, 5);
    EXPECT_EQ(plain.Array, 1);
    EXPECT_EQ(plain.RangeMin, -32768);   // four digits: 16-bit signed
    EXPECT_EQ(plain.RangeMax, 32767);
    EXPECT_EQ(plain.ScaleInc, 1);
    EXPECT_EQ(plain.ScaleFixed, -1);
    EXPECT_EQ(plain.ScaleOffset, 5);
    EXPECT_EQ(plain.Offs, 3);
    EXPECT_EQ(plain.Size, 2);
    EXPECT_EQ(plain.Units, "volts");
    EXPECT_EQ(plain.Cmt, "A plain type");

    // Taken as 16 bits, FFFF would be -1; the limit 65535 shows that the digit count, not the
    // value, decides the sign.
    EXPECT_EQ(gSNVT[1].RangeMax, 65535);   // eight digits, blanks inside: positive

    // The array becomes one value: 4 elements x 1 byte give Size 4, and Array falls back to 1.
    const tSNVT& quad = gSNVT[2];   // four elements of a one-byte type
    EXPECT_EQ(quad.Type, "s32_type");
    EXPECT_EQ(quad.IDType, 6);
    EXPECT_EQ(quad.Size, 4);
    EXPECT_EQ(quad.Array, 1);

    // Also 4 bytes in all, like the row before, but the character element type leads to IDType 16
    // instead of 6.
    const tSNVT& code = gSNVT[3];   // four characters stay a text
    EXPECT_EQ(code.IDType, 16);
    EXPECT_EQ(code.Size, 4);
    EXPECT_EQ(code.Array, 1);
    EXPECT_EQ(gSNVT[4].IDType, 16);   // 31 characters
    // Size stops at 15 for a text of 31 characters; the full count is kept in Chars.
    EXPECT_EQ(gSNVT[4].Size, 15);

    const tSNVT& fl = gSNVT[5];
    EXPECT_EQ(fl.Name, "SNVT_temp_f");
    EXPECT_EQ(fl.Type, "float");
    EXPECT_EQ(fl.IDType, 8);
    EXPECT_EQ(fl.RangeMax, 0);

    EXPECT_EQ(gSNVT[6].Name, "SNVT_hvac_mode");   // the 30 skipped lines made no rows
    EXPECT_EQ(gSNVT[6].Type, "enum");
    EXPECT_EQ(gSNVT[6].Units, "mode");

    // A structured type gets one row per field, named type.field, and the rows share the type's
    // number.
    EXPECT_EQ(gSNVT[7].Name, "SNVT_switch.value");
    EXPECT_EQ(gSNVT[7].TypeID, 95);
    EXPECT_EQ(gSNVT[7].Cmt, "Switch");
    EXPECT_EQ(gSNVT[7].Flds, 2);
    EXPECT_EQ(gSNVT[7].ScaleInc, 5);
    EXPECT_EQ(gSNVT[7].RangeMax, 200);
    EXPECT_EQ(gSNVT[8].Name, "SNVT_switch.state");
    EXPECT_EQ(gSNVT[8].IDType, 4);
    EXPECT_EQ(gSNVT[8].RangeMin, -1);
    EXPECT_EQ(gSNVT[8].Offs, 1);
    // The bare type name finds the first field's row, and the lookup by number gives the name
    // without the field part.
    EXPECT_EQ(FindSNVTByName("SNVT_switch"), 7);
    EXPECT_EQ(GetSNVTNameByID(95), "SNVT_switch");

    EXPECT_EQ(gSNVT[9].Name, "SNVT_nest.head");
    EXPECT_EQ(gSNVT[9].IDType, 16);
    // An array of structures is unrolled member by member: on for slots 0 to 2 first, then level
    // for slots 0 to 2. The offsets are those within the first slot, so the three rows of a member
    // share one offset, 2 or 3, and the index in the name tells them apart.
    const char* nested[] = {"SNVT_nest.slot[0].on",    "SNVT_nest.slot[1].on",    "SNVT_nest.slot[2].on",
                            "SNVT_nest.slot[0].level", "SNVT_nest.slot[1].level", "SNVT_nest.slot[2].level"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(gSNVT[10 + i].Name, nested[i]);
        EXPECT_EQ(gSNVT[10 + i].TypeID, 200);
        EXPECT_EQ(gSNVT[10 + i].IDType, i < 3 ? 0 : 5);
        EXPECT_EQ(gSNVT[10 + i].Offs, i < 3 ? 2 : 3);
    }
    EXPECT_EQ(gSNVT[16].Name, "SNVT_after");
    // An empty name marks the end of the used rows, here after rows 0 to 16.
    EXPECT_EQ(gSNVT[17].Name, "");
    // The set holds type numbers, not rows: one text member such as SNVT_nest.head is enough to
    // put the structured type in.
    EXPECT_EQ(gTextSNVTIDs, (std::set<int16_t>{14, 36, 200}));
}

TEST(SNVTList, ShippedListReadsWithoutMessage) {
    gSNVTFile = std::string(MORVELAN_RESOURCES) + "/SNVT.LST";
    ReadSNVTList();
    // The streamed text is evaluated only when the check fails, so messages[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_EQ(Row("SNVT_temp_p").IDType, 5);
    EXPECT_EQ(Row("SNVT_temp_f").Type, "float");
    EXPECT_EQ(Row("SNVT_switch.state").IDType, 4);
    EXPECT_EQ(Row("SNVT_time_stamp.year").IDType, 1);
    EXPECT_EQ(Row("SNVT_state.bit15").TypeID, 83);
    EXPECT_EQ(Row("SNVT_alarm.location").IDType, 16);
    EXPECT_EQ(Row("SNVT_alarm.value").IDType, 6);
    EXPECT_EQ(Row("SNVT_str_asc").Size, 15);
    // The character count stands beside the element type: n of "array [n] of unsigned char", 1 for one character.
    EXPECT_EQ(Row("SNVT_str_asc").Type, "unsigned char");
    EXPECT_EQ(Row("SNVT_str_asc").Chars, 31);
    EXPECT_EQ(Row("SNVT_alarm.location").Chars, 6);
    EXPECT_EQ(Row("SNVT_char_ascii").Chars, 1);
    EXPECT_EQ(Row("SNVT_alarm.value").Chars, 0);
    EXPECT_EQ(Row("SNVT_temp_p").Chars, 0);
    EXPECT_EQ(Row("SNVT_hvac_mode").Type, "enum");
    EXPECT_EQ(Row("SNVT_angle").RangeMax, 65535);
    EXPECT_TRUE(gTextSNVTIDs.count(36));
    EXPECT_TRUE(gTextSNVTIDs.count(7));
    EXPECT_TRUE(gTextSNVTIDs.count(88));
    // A later read replaces everything.
    gSNVTFile = kFixtures + "snvt_rules.lst";
    ReadSNVTList();
    // Not found is MaxSNVTs here, not -1 as with FindVarIndex. The set is rebuilt along with the
    // rows; otherwise type 7 would still count as a text.
    EXPECT_EQ(FindSNVTByName("SNVT_temp_p"), MaxSNVTs);
    EXPECT_FALSE(gTextSNVTIDs.count(7));
}

TEST(SNVTList, MissingListAsksForItAndStoresTheChoice) {
    const std::string dir = TempDir();
    gSNVTFile = dir + "/SNVT.LST";
    // The answer to the file dialog has to be queued before the read, because the dialog opens
    // inside ReadSNVTList.
    TestUi().files.push_back(kFixtures + "snvt_rules.lst");
    // Paths passed in are tried before gSNVTFile, which is the order the message gives.
    ReadSNVTList({dir + "/project/SNVT.lst"});
    ASSERT_EQ(TestUi().messages.size(), 1u);
    // Every place looked at is named.
    EXPECT_EQ(TestUi().messages[0].text,
              "No SNVT list was found. It was looked for at:\r\n" + dir + "/project/SNVT.lst\r\n" + dir + "/SNVT.LST");
    ASSERT_EQ(TestUi().fileDialogs.size(), 1u);
    EXPECT_EQ(TestUi().fileDialogs[0].title, "SNVT-List open");
    EXPECT_EQ(TestUi().fileDialogs[0].filter, "SNVT-List (*.lst)|*.lst|All Files (*.*)|*.*");
    EXPECT_EQ(gSNVTFile, kFixtures + "snvt_rules.lst");
    // Storing the choice as a setting makes DefaultSNVTFile return it from then on.
    EXPECT_EQ(TheSettings().GetSetting("Variablen", "SNVTPath", ""), gSNVTFile);
    EXPECT_EQ(gSNVT[0].Name, "SNVT_plain");

    // Cancelled: the failure goes to the caller and the table stays as it was.
    gSNVTFile = dir + "/none.lst";
    try {
        ReadSNVTList();
        // FAIL() records the failure and returns; it throws no ProgramError, so the handler below
        // cannot hide a missing exception.
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), SNVTOpenCancelled);
    }
    EXPECT_EQ(gSNVT[0].Name, "SNVT_plain");
}

TEST(SNVTList, ATypeGivenTwiceIsReadOnceOrReportedWithBothLines) {
    const auto type = [](int id, const std::string& name) {
        return "Type ID: " + std::to_string(id) + "\r\nName: " + name +
               "\r\nCmt: c\r\nFmt: %d\r\nLen: 2\r\nFlds: 1\r\nType: signed long\r\nRange: 8000,7FFF\r\n"
               "Scale: 1,0,0\r\nOffset: 0\r\nSize: 2\r\nUnits: u\r\n\r\n";
    };
    // A structured type, so that a repeat would list its members twice.
    const std::string structured =
        "Type ID: 7\r\nName: SNVT_pair\r\nCmt: p\r\nFmt: %d\r\nLen: 2\r\nFlds: 2\r\nType: struct of 2 fields\r\n"
        "  a is signed short\r\nRange: 80,7F\r\nScale: 1,0,0\r\nOffset: 0\r\nSize: 1\r\nUnits: u\r\n"
        "  b is signed short\r\nRange: 80,7F\r\nScale: 1,0,0\r\nOffset: 1\r\nSize: 1\r\nUnits: u\r\n\r\n";
    struct Case {
        std::string list;
        std::string message;   // after "The SNVT list <path> holds a type twice:\r\n"; "" for none
        int rows;
    };
    // An exact repeat is dropped silently: 1 row plus 2 members make 3. When only the number or
    // only the name agrees, both types keep their rows and the clash is reported.
    const Case cases[] = {
        {type(1, "SNVT_a") + structured + type(1, "SNVT_a") + structured, "", 3},
        {type(1, "SNVT_a") + type(105, "SNVT_b") + type(105, "SNVT_c"), "the type number 105 on line 14 and line 27", 3},
        {type(1, "SNVT_a") + type(2, "SNVT_a"), "the type name SNVT_a on line 1 and line 14", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestUi().messages.clear();
        gSNVTFile = TempDir() + "/SNVT.lst";
        WriteFileBytes(gSNVTFile, c.list);
        ReadSNVTList();
        if (c.message.empty()) {
            EXPECT_TRUE(TestUi().messages.empty());
        } else {
            ASSERT_EQ(TestUi().messages.size(), 1u);
            EXPECT_EQ(TestUi().messages[0].text, "The SNVT list " + gSNVTFile + " holds a type twice:\r\n" + c.message);
        }
        int rows = 0;
        while (rows < MaxSNVTs && !gSNVT[static_cast<size_t>(rows)].Name.empty()) ++rows;
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(gSNVT[0].Name, "SNVT_a");
}

TEST(SNVTList, DefaultPath) {
    ThePlatform().info.folder = "/opt/m";
    EXPECT_EQ(DefaultSNVTFile(), "/opt/m/SNVT.LST");
    TheSettings().SaveSetting("Variablen", "SNVTPath", "/x/list.lst");
    EXPECT_EQ(DefaultSNVTFile(), "/x/list.lst");
}

TEST(SNVTList, BadInput) {
    const std::string dir = TempDir();
    const std::string good = ReadFileBytes(kFixtures + "snvt_rules.lst");

    // Truncated inside the value lines of a type.
    WriteFileBytes(dir + "/cut.lst", good.substr(0, good.find("Scale: 5,-1,0")));
    // The cut falls before the scale of SNVT_switch.value, row 7, so row 6 is the last complete
    // one and has to survive the error.
    gSNVTFile = dir + "/cut.lst";
    ReadSNVTList();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The SNVT list " + dir + "/cut.lst cannot be read: Input past end of file");
    EXPECT_EQ(gSNVT[6].Name, "SNVT_hvac_mode");

    // Random bytes without any type.
    TestUi().messages.clear();
    std::mt19937 rng(3);
    std::string bytes(3000, '\0');
    // The characters run from '0' (48) to 'k' (107), which leaves out blanks and line ends, so no
    // "Type ID: " can arise by chance.
    for (char& c : bytes) c = static_cast<char>('0' + rng() % 60);
    WriteFileBytes(dir + "/rnd.lst", bytes);
    gSNVTFile = dir + "/rnd.lst";
    ReadSNVTList();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("No SNVT types found"), std::string::npos);

    // More types than the table has rows: the rest is ignored and reported once.
    TestUi().messages.clear();
    std::string many;
    // 805 types against 800 rows leave 5 over. Type i goes to row i, so T799 is the last one
    // stored and row 800 stays empty.
    for (int i = 0; i < 805; ++i)
        many += "Type ID: " + std::to_string(i + 1) + "\r\nName: T" + std::to_string(i) +
                "\r\nType: unsigned short\r\nRange: 0,1\r\nScale: 1,0,0\r\nOffset: 0\r\nSize: 1\r\nUnits: u\r\n";
    WriteFileBytes(dir + "/many.lst", many);
    gSNVTFile = dir + "/many.lst";
    ReadSNVTList();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "5 SNVT records ignored");
    EXPECT_EQ(gSNVT[799].Name, "T799");
    EXPECT_EQ(gSNVT[800].Name, "");
}

}  // namespace
