/*
 * Builds small projects in the global tables, generates the init image from them and compares the
 * bytes, the recorded section offsets and the error log with values worked out by hand. The
 * helpers first fill gVar, gEnum, gScheduler and gProject, fix the clock and place a char.cg in a
 * temporary program folder; only then does a test call BuildInitImage or ExportInit. Those calls
 * also write back into the same globals, so the offsets, counts and event indexes are checked
 * after the image has been built. Later tests drive single limits: too many arrays, backup
 * targets, values that do not fit, and files that are absent or cannot be written.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "generator/GeneratorTestSupport.h"
#include "generator/InitImage.h"
#include "data/ErrorLog.h"
#include "store/ProjectState.h"

namespace {

// The error log's lines without quotes.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(ErrorLogPath()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2) lines.push_back(line.substr(1, line.size() - 2));
    }
    return lines;
}

std::string Zeros(size_t n) { return std::string(n, '\0'); }

// The program folder with a char.cg of the given text.
void UseCharGenerator(const std::string& text) {
    // The folder has to exist before the file is written into it. An empty text still creates
    // char.cg, so the generator finds a file with no glyphs and raises no "File not found"
    // message; tests that want that message call UseTempProgramFolder alone.
    const std::string dir = UseTempProgramFolder();
    WriteFileBytes(dir + "/char.cg", text);
}

const char* const kTwoGlyphs =
    "0x00,0x10,0x20,0x30,0x40,0x50,0x60,0x70,0x7F\r\n"
    "0x01,0xFF,0x0E,0x11,0x1F,0x11,0x11,0x00,0x00\r\n";

// A small project: variables of every kind of init value, a history array, an
// event-logged array with its companions, texts, enumerations and one scheduler.
void FillSmallProject() {
    FillCycleMinutes();
    // Day, month, two-digit year and hour reach the stamp at the end of the image as 05032614; the
    // 30 minutes do not appear there.
    SetClockLocal(2026, 3, 5, 14, 30);
    gProject.ProgramID = "AB";
    gProject.MaxArrayBuffers = 2;
    SetVar(0, "Byte1", 0, 0x2000).Init = int16_t{-1};
    // Numeric variables accept their init value as text too: "300" becomes the bytes 01 2C, and
    // "1.5" below becomes the float bytes 3F C0 00 00.
    SetVar(1, "Word1", 1, 0x2001).Init = std::string("300");
    SetVar(2, "Long1", 2, 0x2003).Init = int32_t{-2};
    SetVar(3, "Real1", 8, 0x2007).Init = std::string("1.5");
    SetVar(4, "Month1", 11, 0x200B).Init = int16_t{12};
    tVariable& txt = SetVar(5, "Txt1", 16, 0x200C);
    txt.Laenge = 8;
    txt.Init = std::string("ab");
    tVariable& pwd = SetVar(6, "Pwd1", 17, 0x2014);
    pwd.Laenge = 4;
    // The literal is split because a hex escape takes as many hex digits as follow, and "e" is
    // one. The text has five characters against a length of 4, so the last one is cut from the
    // image.
    pwd.Init = std::string("Gr\xF6\xDF" "e");
    SetVar(7, "Date1", 32, 0x2018).Init = std::string("15.03.2024 13:45");
    SetVar(8, "Enum1", 42, 0x201F).Init = int16_t{2};
    SetVar(9, "Card1", 1, 0x101234).Init = int16_t{0};
    // Hist is an array with a timed cycle, so it gets a buffer descriptor instead of an init
    // record, and its init value 5 travels in the descriptor. Its element size follows from 48
    // bytes / 24 elements = 2.
    tVariable& hist = SetVar(10, "Hist", 1, 0x3000);
    hist.Array = 24;
    hist.Bytes = 48;
    hist.SavingCycle = 16;   // daily
    hist.BlockLen = 2;
    hist.Faktor = int16_t{10};
    hist.Differential = 3;
    hist.Init = int16_t{5};
    hist.SNVTVariable = "Word1";
    // Cycle 18 makes Log an event log: it keeps its init record, takes no buffer descriptor and
    // gets an event-buffer record. Its companions are found by name, "__" + name + "_Time" and
    // "__" + name + "_In", so renaming one of the three breaks the link.
    tVariable& log = SetVar(11, "Log", 0, 0x3100);
    log.Array = 4;
    log.Bytes = 4;
    log.SavingCycle = 18;    // when update occurs
    tVariable& logTime = SetVar(12, "__Log_Time", 36, 0x3104);
    logTime.Array = 4;
    SetVar(13, "__Log_In", 0, 0x3120);
    SetVar(14, "__Time1", 34, 0x0100).Init = std::string("0");
    SetVar(15, "__SchedulerHolidays", 0, 0x0200);
    tVariable& ver = SetVar(16, "__Ver", 16, 0x0300);   // internal text: no text of its own
    ver.Laenge = 6;
    ver.TextOffset = 77;
    ver.Init = std::string("x");
    SetVar(17, "Pct", 3, 0x2020).Init = int16_t{100};
    SetVar(18, "SShort", 4, 0x2021).Init = int16_t{-5};
    SetVar(19, "SLong", 5, 0x2022).Init = int16_t{-300};
    SetVar(20, "S32", 6, 0x2024).Init = int32_t{100000};
    SetVar(21, "Year1", 10, 0x2028).Init = int16_t{2026};
    SetVar(22, "Day1", 12, 0x202A).Init = int16_t{31};
    SetVar(23, "Hour1", 13, 0x202B).Init = int16_t{23};
    SetVar(24, "Minute1", 14, 0x202C).Init = int16_t{59};
    // The date tests cover several spellings: year first with dashes here, day first with dots
    // below, and "**" for an open day, which is stored as day 0.
    SetVar(25, "Date2", 33, 0x202D).Init = std::string("2024-12-24");
    SetVar(26, "DateS", 35, 0x2034).Init = std::string("1.8.2025");
    SetVar(27, "DayMon", 37, 0x203B).Init = std::string("**.05");

    gEnum[0].Name = "Modes";
    gEnum[0].MaxLen = 4;
    gEnum[0].MaxEntries = 3;
    gEnum[0].Entry.Set(0, "Off");
    gEnum[0].Entry.Set(1, "On");
    gEnum[0].Entry.Set(2, "Automatic");
    // Slot 1 is left unused on purpose of the layout check: it adds no text, so the entry of slot
    // 2 follows directly after the last entry of slot 0.
    gEnum[2].Name = "Few";
    gEnum[2].MaxLen = 2;
    gEnum[2].MaxEntries = 1;
    gEnum[2].Entry.Set(0, "\xE4");

    gSchedulerCount = 1;
    gScheduler[0].Name = "Scheduler1";
    // Only the first four names reach the image. An empty name and an unknown one both give size 1
    // and a zero address, but just the unknown one, "Nope", is logged.
    gScheduler[0].Variable = {"Word1", "Txt1", "", "Nope", ""};
}

// The expected image of FillSmallProject, laid out by hand.
std::string ExpectedSmallImage() {
    std::string e;
    // 1. variable init records: address, init value, type, array
    e += Bytes({0x02, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0, 1});
    e += Bytes({0x02, 0x00, 0x01, 0x01, 0x2C, 0x00, 0x00, 1, 1});
    e += Bytes({0x02, 0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xFE, 2, 1});
    e += Bytes({0x02, 0x00, 0x07, 0x3F, 0xC0, 0x00, 0x00, 8, 1});
    e += Bytes({0x02, 0x00, 0x0B, 0x0C, 0x00, 0x00, 0x00, 11, 1});
    e += Bytes({0x02, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x08, 16, 1});   // text offset 0, length 8
    e += Bytes({0x02, 0x00, 0x14, 0x00, 0x08, 0x00, 0x04, 17, 1});   // text offset 8, length 4
    // A date packs into two bytes: year minus 2000, then the low three bits of the month times 32
    // plus the day. The month's fourth bit goes into the top of the year byte, so December (8 + 4)
    // gives 24 + 128 and 4 * 32 + 24 further down.
    e += Bytes({0x02, 0x00, 0x18, 24, 3 * 32 + 15, 13, 45, 32, 1});
    e += Bytes({0x02, 0x00, 0x1F, 0x02, 0x00, 0x00, 0x00, 42, 1});
    e += Bytes({0x00, 0x22, 0x34, 0x00, 0x00, 0x00, 0x00, 1, 1});   // memory card
    e += Bytes({0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 4});    // Log (event log keeps its record)
    e += Bytes({0x03, 0x01, 0x04, 0x00, 0x21, 0x00, 0x00, 36, 4});   // empty date: 1.1.2000
    e += Bytes({0x03, 0x01, 0x20, 0x00, 0x00, 0x00, 0x00, 0, 1});
    e += Bytes({0x00, 0x01, 0x00, 0x00, 0x21, 0x00, 0x00, 34, 1});
    e += Bytes({0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 1});
    e += Bytes({0x00, 0x03, 0x00, 0x00, 77, 0x00, 6, 16, 1});        // keeps its TextOffset
    e += Bytes({0x02, 0x00, 0x20, 100, 0, 0, 0, 3, 1});
    e += Bytes({0x02, 0x00, 0x21, 0xFB, 0, 0, 0, 4, 1});
    e += Bytes({0x02, 0x00, 0x22, 0xFE, 0xD4, 0, 0, 5, 1});
    e += Bytes({0x02, 0x00, 0x24, 0x00, 0x01, 0x86, 0xA0, 6, 1});
    e += Bytes({0x02, 0x00, 0x28, 0x07, 0xEA, 0, 0, 10, 1});
    e += Bytes({0x02, 0x00, 0x2A, 31, 0, 0, 0, 12, 1});
    e += Bytes({0x02, 0x00, 0x2B, 23, 0, 0, 0, 13, 1});
    e += Bytes({0x02, 0x00, 0x2C, 59, 0, 0, 0, 14, 1});
    e += Bytes({0x02, 0x00, 0x2D, 24 + 128, 4 * 32 + 24, 0, 0, 33, 1});
    e += Bytes({0x02, 0x00, 0x34, 25 + 128, 0 * 32 + 1, 0, 0, 35, 1});
    e += Bytes({0x02, 0x00, 0x3B, 0, 5 * 32, 0, 0, 37, 1});
    // Slots 0 to 27 are 28 variables; without Hist 27 records remain, and 27 * 9 = 243. The size
    // checks between sections show which section was laid out wrongly when the totals differ.
    EXPECT_EQ(e.size(), 243u);
    // 2. array-buffer descriptors: Hist, then one empty one
    e += Bytes({0x03, 0x00, 0x00,   // address
                0x00, 0x30,         // bytes
                0x05, 0xA0,         // 1440 minutes
                0x00,               // backup buffer index
                0x01,               // type
                0x00, 0x04,         // block length 2 x element size 2
                2, 1, 0, 0, 60,     // timer bytes of a daily cycle, 24 elements
                0x00, 0x0A,         // factor 10
                0x03,               // differential
                0x02,               // element size
                0x00, 0x05, 0x00, 0x00,   // init value 5
                0x02, 0x00, 0x01});       // source Word1
    e += Zeros(27);
    EXPECT_EQ(e.size(), 297u);
    // 3. texts
    e += "ab      ";
    // The last two bytes stand for F6 and DF: characters above the ASCII range are translated, not
    // copied. The same happens to E4, which becomes 4 in the enumeration text.
    e += Bytes({71, 114, 20, 180});
    // Entries are padded or cut to the enumeration's MaxLen of 4, so "Automatic" shrinks to "Auto"
    // and the three entries take 12 bytes.
    e += "Off On  Auto";
    e += Bytes({4, ' '});
    EXPECT_EQ(e.size(), 323u);
    // 4. event-buffer record of Log
    e += Bytes({0x03, 0x01, 0x00, 0x03, 0x01, 0x04, 0x03, 0x01, 0x20, 4});
    // 5. glyphs
    e += Bytes({0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x7F});
    e += Bytes({0x01, 0xFF, 0x0E, 0x11, 0x1F, 0x11, 0x11, 0x00, 0x00});
    EXPECT_EQ(e.size(), 351u);
    // 6. scheduler blocks: scheduler 1, then nine unused ones
    e += Bytes({0x00, 0x01, 0x00});    // __Time1
    e += Zeros(3 + 3 + 12 + 12);       // __Date1, __Weekday1, __VarScheduler1_k, __Activate1_k missing
    e += Bytes({2, 8, 1, 1});          // sizes of Word1, Txt1, empty, unknown
    e += Bytes({0x02, 0x00, 0x01, 0x02, 0x00, 0x0C, 0, 0, 0, 0, 0, 0});
    // Once a scheduler exists, ten blocks are written. Each has 33 + 4 + 12 = 49 bytes, so the
    // section ends at 351 + 490 = 841. Unused blocks are not all zero: their four size bytes hold
    // 1.
    for (int s = 2; s <= 10; ++s) e += Zeros(33) + Bytes({1, 1, 1, 1}) + Zeros(12);
    EXPECT_EQ(e.size(), 841u);
    // 7. stamp: 5 March 2026, 14 o'clock, "AB"
    e += "05032614AB";
    e += Zeros(6);
    return e;
}

}  // namespace

TEST(InitImage, SmallProjectByteExact) {
    FillSmallProject();
    UseCharGenerator(kTwoGlyphs);
    const std::string dir = TempDir();
    // The name passed in ends in .exp, yet the image is read from init.bin in the same folder.
    ExportInit(dir + "/init.exp");
    const std::string image = ReadFileBytes(dir + "/init.bin");
    const std::string expected = ExpectedSmallImage();
    ASSERT_EQ(image.size(), expected.size());
    // Slices of nine bytes match one init record each, and three of them one descriptor, so a
    // failure names the offset of the damaged record instead of dumping the whole image.
    for (size_t i = 0; i < image.size(); i += 9)
        ASSERT_EQ(HexDump(image.substr(i, 9)), HexDump(expected.substr(i, 9))) << "at offset " << i;
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().waitCursor, 0);

    EXPECT_EQ(gVarInitCount, 27);
    EXPECT_EQ(gCharCount, 2);
    EXPECT_EQ(gVarInitOffset, 0);
    EXPECT_EQ(gBufInitOffset, 243);
    EXPECT_EQ(gTextInitOffset, 297);
    EXPECT_EQ(gCharInitOffset, 333);
    EXPECT_EQ(gSchedulerInitOffset, 351);
    EXPECT_EQ(gBootInitOffset, 841);
    const struct { tLocation loc; int32_t page, offset; } locations[] = {
        {gProject.VarInit, 0, 0},      {gProject.BufInit, 0, 243},       {gProject.TextInit, 0, 297},
        {gProject.EventBuf, 0, 323},   {gProject.CharInit, 0, 333},      {gProject.SchedulerInit, 0, 351},
        {gProject.BootInit, 0, 841},   {gProject.Holidays, 0, 15},
    };
    for (const auto& l : locations) {
        EXPECT_EQ(l.loc.Page, l.page);
        EXPECT_EQ(l.loc.Offset, l.offset);
    }
    // Variable text offsets count from the start of the text section, whereas enumeration offsets
    // count from the start of the image: 297 + 8 + 4 = 309, then 309 + 12 = 321.
    EXPECT_EQ(gVar[5].TextOffset, 0);
    EXPECT_EQ(gVar[6].TextOffset, 8);
    EXPECT_EQ(gVar[16].TextOffset, 77);
    EXPECT_EQ(gEnum[0].TextOffset, 309);
    EXPECT_EQ(gEnum[2].TextOffset, 321);
    EXPECT_EQ(gVar[11].EventBufIndex, 0);
    // Hist is an array with a cycle, but a timed one, so it has no event-buffer index and shows -1
    // like a plain scalar.
    EXPECT_EQ(gVar[10].EventBufIndex, -1);
    EXPECT_EQ(gVar[0].EventBufIndex, -1);
    EXPECT_EQ(gProject.MaxArrayBuffers, 2);

    // Only the names of the one existing scheduler that do not exist are logged.
    const std::vector<std::string> expectedLog = {
        "Invalid or not defined Variable: __Date1",          "Invalid or not defined Variable: __Weekday1",
        "Invalid or not defined Variable: __VarScheduler1_1", "Invalid or not defined Variable: __VarScheduler1_2",
        "Invalid or not defined Variable: __VarScheduler1_3", "Invalid or not defined Variable: __VarScheduler1_4",
        "Invalid or not defined Variable: __Activate1_1",     "Invalid or not defined Variable: __Activate1_2",
        "Invalid or not defined Variable: __Activate1_3",     "Invalid or not defined Variable: __Activate1_4",
        "Invalid or not defined Variable: Nope",
    };
    EXPECT_EQ(LogLines(), expectedLog);
}

TEST(InitImage, ProjectWithoutArraysOrSchedulersOrGlyphs) {
    FillCycleMinutes();
    SetClockLocal(2031, 12, 24, 9, 5);
    UseTempProgramFolder();   // no char.cg
    gProject.ProgramID = "Kelvaris9";
    // Slot 1 stays empty between A and B. The image holds just two records, so unused slots leave
    // no gap.
    SetVar(0, "A", 0, 0x2000).Init = int16_t{7};
    SetVar(2, "B", 3, 0x2001).Init = int16_t{300};   // does not fit one byte
    const std::string image = BuildInitImage();

    std::string e;
    e += Bytes({0x02, 0x00, 0x00, 7, 0, 0, 0, 0, 1});
    // The value 300 does not fit, so the record keeps its place with a zero value and B is logged.
    // The offsets of what follows do not shift.
    e += Bytes({0x02, 0x00, 0x01, 0, 0, 0, 0, 3, 1});
    e += Zeros(27 * 10);                       // MaxArrayBuffers empty descriptors
    e += "24123109Kelvaris";                   // ProgramID cut to 8
    EXPECT_EQ(HexDump(image), HexDump(e));
    EXPECT_EQ(gCharCount, 0);
    EXPECT_EQ(gProject.SchedulerInit.Offset, 18 + 270);
    // With no scheduler the section is left out altogether, not filled with ten empty blocks, so
    // the scheduler, glyph and boot offsets are all 18 + 270 = 288.
    EXPECT_EQ(gProject.BootInit.Offset, 18 + 270);
    EXPECT_EQ(gProject.CharInit.Offset, 18 + 270);

    ASSERT_EQ(TestUi().messages.size(), 1u);   // the missing char.cg, once
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Init");
    EXPECT_NE(TestUi().messages[0].text.find("File not found"), std::string::npos);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Invalid Init in init.bin for Variable: B"});
}

TEST(InitImage, MoreHistoryArraysThanBuffersRaiseTheLimit) {
    FillCycleMinutes();
    UseCharGenerator("");
    gProject.MaxArrayBuffers = 10;
    for (int i = 0; i < 12; ++i) {
        tVariable& v = SetVar(i, "H" + std::to_string(i), 0, 0x2000 + 16 * i);
        v.Array = 10;
        v.Bytes = 10;
        v.SavingCycle = 5;
    }
    SetVar(12, "Scalar5", 0, 0x3000).SavingCycle = 5;   // a scalar with a cycle keeps its init record
    EXPECT_EQ(GetArrayCnt(), 12);
    const std::string image = BuildInitImage();
    EXPECT_EQ(gVarInitCount, 1);
    EXPECT_EQ(gProject.MaxArrayBuffers, 12);
    EXPECT_EQ(gTextInitOffset, 9 + 12 * 27);
    // With no texts, event logs, glyphs or schedulers, only the 16-byte stamp follows the twelve
    // descriptors: 9 + 324 + 16 = 349 bytes.
    EXPECT_EQ(image.size(), size_t(9 + 12 * 27 + 16));
    EXPECT_EQ(HexDump(image.substr(9 + 11 * 27, 3)), "02 00 B0");   // last descriptor: H11
}

TEST(InitImage, BackupTargetsGetADescriptorAndTheirIndex) {
    FillCycleMinutes();
    UseCharGenerator("");
    tVariable& ev = SetVar(0, "Events", 0, 0x2000);   // event log before the target: not counted
    ev.Array = 4;
    ev.SavingCycle = 18;
    SetVar(1, "__Events_Time", 32, 0x2010);
    SetVar(2, "__Events_In", 0, 0x2020);
    tVariable& src = SetVar(3, "Source", 0, 0x2100);
    src.Array = 8;
    src.Bytes = 8;
    src.SavingCycle = 6;
    src.Backup = "Copy";
    tVariable& copy = SetVar(4, "Copy", 0, 0x2200);   // no saving cycle of its own
    copy.Array = 8;
    copy.Bytes = 8;
    tVariable& big = SetVar(5, "Big", 0, 0x2300);       // 256 elements logged on update
    big.Array = 256;
    big.SavingCycle = 18;
    SetVar(6, "__Big_Time", 32, 0x2400);
    SetVar(7, "__Big_In", 0, 0x2500);

    EXPECT_TRUE(IsArrayBackupTarget("Copy"));
    EXPECT_FALSE(IsArrayBackupTarget("Source"));
    EXPECT_FALSE(IsArrayBackupTarget(""));
    EXPECT_EQ(GetArrayBufferIndex("Source"), 0);
    EXPECT_EQ(GetArrayBufferIndex("Copy"), 1);
    // Events has no descriptor of its own, and 0 is returned for it just as for an empty name. The
    // result 0 therefore does not prove that a name owns the first buffer.
    EXPECT_EQ(GetArrayBufferIndex("Events"), 0);
    EXPECT_EQ(GetArrayBufferIndex(""), 0);
    // This count differs from the number of descriptors: it includes the event logs and leaves out
    // Copy, which has no saving cycle of its own but still takes a descriptor.
    EXPECT_EQ(GetArrayCnt(), 3);   // Events, Source, Big

    const std::string image = BuildInitImage();
    // init records: Events, its two companions, Copy (cycle 0), Big and its companions
    EXPECT_EQ(gVarInitCount, 7);
    const std::string bigRecord = image.substr(4 * 9, 9);
    // The last byte is the array count, and 256 keeps only its low byte, 0. Unlike other values
    // that do not fit, this one is not logged, as gErrorsLogged confirms at the end.
    EXPECT_EQ(HexDump(bigRecord), "02 03 00 00 00 00 00 00 00");
    const size_t desc = 7 * 9;
    EXPECT_EQ(HexDump(image.substr(desc, 3)), "02 01 00");
    EXPECT_EQ(static_cast<unsigned char>(image[desc + 7]), 1);   // Source's backup buffer: Copy
    EXPECT_EQ(HexDump(image.substr(desc + 27, 3)), "02 02 00");
    // The timer bytes start 11 bytes into a descriptor, after address (3), bytes (2), minutes (2),
    // backup index (1), type (1) and block length (2).
    EXPECT_EQ(HexDump(image.substr(desc + 27 + 11, 5)), "00 00 00 00 00");   // cycle 0
    const size_t events = gProject.EventBuf.Offset;
    EXPECT_EQ(HexDump(image.substr(events, 20)),
              "02 00 00 02 00 10 02 00 20 04 02 03 00 02 04 00 02 05 00 00");
    EXPECT_EQ(gVar[0].EventBufIndex, 0);
    EXPECT_EQ(gVar[5].EventBufIndex, 1);
    EXPECT_EQ(gVar[3].EventBufIndex, -1);
    EXPECT_FALSE(gErrorsLogged);
}

TEST(InitImage, FieldsThatDoNotFitAreZeroAndLogged) {
    FillCycleMinutes();
    UseCharGenerator("");
    gProject.MaxArrayBuffers = 1;
    tVariable& h = SetVar(0, "Hist", 300, 0x2000);   // type beyond a byte
    h.Array = 10;
    h.Bytes = 20;
    h.SavingCycle = 25;                              // corrected to 18: event log
    tVariable& d = SetVar(1, "Diff", 0, 0x2100);
    d.Array = 10;
    // The negative size spoils three fields: the byte count itself, the element size -20 / 10 =
    // -2, and the block length 1 * -2. Each is written as zero and logged separately.
    d.Bytes = -20;
    d.SavingCycle = 6;
    d.Differential = 300;
    d.BlockLen = 1;
    d.Faktor = std::string("abc");
    d.SNVTVariable = "Far";
    // Far is accepted as the address of its own init record, with no log entry, but not as the
    // source inside Diff's descriptor, where it becomes 00 00 00 and is logged.
    SetVar(2, "Far", 0, 0x100000);                   // beyond the first-range form
    SetVar(3, "Huge", 0, 0x1000000);                 // beyond every address form
    const std::string image = BuildInitImage();

    EXPECT_EQ(gVar[0].SavingCycle, 18);
    // init records: Hist (event log), Far, Huge
    EXPECT_EQ(HexDump(image.substr(0, 9)), "02 00 00 00 00 00 00 00 0A");
    EXPECT_EQ(HexDump(image.substr(18, 9)), "00 00 00 00 00 00 00 00 01");
    const std::string desc = image.substr(27, 27);
    EXPECT_EQ(HexDump(desc),
              "02 01 00 00 00 00 0A 00 00 00 00 00 00 00 06 0A 00 00 00 00 00 00 00 00 00 00 00");
    // event record without companions
    EXPECT_EQ(HexDump(image.substr(gProject.EventBuf.Offset, 10)), "02 00 00 00 00 00 00 00 00 0A");

    const std::vector<std::string> expected = {
        "Invalid Typ in init.bin for Variable: Hist",
        "Invalid Adresse in init.bin for Variable: Huge",
        "Invalid Bytes in init.bin for Variable: Diff",
        "Invalid BlockLen in init.bin for Variable: Diff",
        "Invalid Faktor in init.bin for Variable: Diff",
        "Invalid Differential in init.bin for Variable: Diff",
        "Invalid element size in init.bin for Variable: Diff",
        "Invalid SNVTVariable in init.bin for Variable: Diff",
        "Missing companion variable __Hist_Time of Variable: Hist",
        "Missing companion variable __Hist_In of Variable: Hist",
    };
    // The entries come in the order the image is written: init records, then the descriptor field
    // by field, then the event record. Moving a section or a field in the generator changes this
    // list.
    EXPECT_EQ(LogLines(), expected);
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(InitImage, UnwritableFileIsReported) {
    FillCycleMinutes();
    UseCharGenerator("");
    // The folder "missing" is never created, so the write fails. The empty char.cg keeps the glyph
    // step quiet, which leaves the failed write as the single message, and the wait cursor must be
    // back at 0 even then.
    ExportInit(TempDir() + "/missing/init.exp");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Init");
    EXPECT_EQ(TestUi().waitCursor, 0);
}
