// The table export as a whole: "init.bin" tails and "init.txt" listings of
// fixture projects, the placement of CONFIG_TABLE, repeat runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "generator/GeneratorTestSupport.h"
#include "generator/InitImage.h"
#include "generator/TableExport.h"
#include "generator/TypeConfigTables.h"
#include "TableTestSupport.h"

using namespace tabletest;

namespace {

std::string Fixture(const std::string& name) { return ReadFileBytes(std::string(MORVELAN_FIXTURES) + "/generator/" + name); }

constexpr int32_t HeadLength = 32;

TEST(TableExport, MinimalProjectPutsTheConfigTableAtTheFixedEnd) {
    const std::string dir = TempDir();
    const std::string file = FakeHead(dir, HeadLength);
    ASSERT_TRUE(ExportTabsAfterHead(file));

    const std::string bin = ReadFileBytes(dir + "/init.bin");
    // Three constants, no link record, no operation, no enumeration, CONFIG_TABLE.
    const std::string tail = Bytes("00000000 00000000 3F800000") +
                             Bytes("0000 00 00 8E0FA4 8E0FA8 8E0FAC 8E0FB0 000000 010002 8E0FB4 8E0FD0 8E0FD0 8E0FAC"
                                   " 0000 0000 8E0FC4 8E0FD0 8E0FD0");
    ASSERT_EQ(bin.size(), static_cast<size_t>(HeadLength) + tail.size());
    EXPECT_EQ(bin.substr(HeadLength), tail);
    EXPECT_EQ(ReadFileBytes(dir + "/init.txt"), Fixture("minimal_init.txt"));

    // Placed so that the file ends at 0x8EFFE, CONFIG_TABLE starts at 0x8EFD0.
    EXPECT_EQ(0x8EFFF - static_cast<int32_t>(bin.size()) + HeadLength + 12, 0x8EFD0);
    EXPECT_EQ(gProject.SchedulerInit.Page, 0);
    EXPECT_EQ(gProject.VarTypeLoc.Page, 0x8E);
    EXPECT_EQ(gProject.VarTypeLoc.Offset, 0xFD0);
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST(TableExport, OneComparisonAndOneLogicOperation) {
    Var(0, "a", 1, 0x2000);
    Var(1, "b", 1, 0x2002);
    Var(2, "r1", 1, 0x2004);
    Var(3, "c", 1, 0x2006);
    Var(4, "r2", 1, 0x2008);
    Op(0, "Cmp1", false, 0, "r1", {"a", "b"});
    Op(1, "Log1", true, 0, "r2", {"c", "a"});
    const std::string dir = TempDir();
    ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir, HeadLength)));

    const std::string nv = Bytes(
        "01 02 0000 FF 00 00 00 0000 FF 00 0005 02 00"
        "01 02 0002 FF 00 00 00 0000 FF 00 0000 02 00"
        "01 02 0004 FF 00 00 00 0000 FF 00 0000 00 FF"
        "01 02 0006 FF 00 00 00 0000 FF 00 0000 00 00"
        "01 02 0008 FF 00 00 00 0000 FF 00 0000 00 FF"
        "01 00 0000 FF 00 00 00 0000 FF 00 0000 00 00");
    const std::string log = Bytes("020006 020000 000000 000000 000000 000000 000000 000000 020008 0A 01");
    const std::string cmp = Bytes("020002 020000 00 020004 01");
    const int32_t length = HeadLength + 12 + 96 + 29 + 11;
    const int32_t reloc = 0x8EFFF - (length + 47);
    const auto loc = [](int32_t a) {
        std::string s;
        s += static_cast<char>(a / 4096);
        s += static_cast<char>((a % 4096) / 256);
        s += static_cast<char>(a % 256);
        return s;
    };
    const std::string config = Bytes("0000 00 00") + loc(reloc) + loc(reloc + 4) + loc(reloc + 8) + loc(reloc + 12) +
                               Bytes("000000 010002") + loc(reloc + 16) + loc(reloc + 44) + loc(0x8EFD0) +
                               loc(reloc + 8) + Bytes("0000 0005") + loc(reloc + 32) + loc(reloc + 140) +
                               loc(reloc + 169);
    const std::string bin = ReadFileBytes(dir + "/init.bin");
    EXPECT_EQ(bin.substr(HeadLength), Bytes("00000000 00000000 3F800000") + nv + log + cmp + config);
    EXPECT_EQ(ReadFileBytes(dir + "/init.txt"), Fixture("operations_init.txt"));
    EXPECT_EQ(gLogic[0].TabSlot, 0);
    EXPECT_EQ(gLogic[1].TabSlot, 0);
    EXPECT_TRUE(TestUi().messages.empty());
}

// Network variables with members, arrays and a bit field, linked to variables with
// offsets, factors, popups, a history buffer, an event log and a logic operation.
void LargeProject() {
    // SNVT rows: a structure with a bit-field byte, a scaled scalar type, a plain one.
    Row(0, 100, "SNVT_struct", 0, 0, 4);
    Row(1, 100, "SNVT_struct.value", 5, 0, 4, "signed long");
    Row(2, 100, "SNVT_struct.state", 0, 2, 4, "unsigned char");
    Row(3, 100, "SNVT_struct.flag1", 0, 3, 4, "unsigned bitfield offset = 0");
    Row(4, 100, "SNVT_struct.flag2", 0, 3, 4, "unsigned bitfield offset = 1");
    Row(5, 105, "SNVT_temp_p", 5, 0, 2);
    Row(6, 106, "SNVT_lev_cont", 0, 0, 1).ScaleInc = 5;
    NV(0, "nviStruct", "input", 100, "SNVT_struct");
    NV(1, "nvoTemp", "output", 105, "SNVT_temp_p", 3);
    NV(2, "nviArr", "input", 105, "SNVT_temp_p", 2);
    NV(3, "nvoScaled", "output", 106, "SNVT_lev_cont");

    tVariable& temp = Var(0, "Temp", 8, 0x2000);
    temp.SNVTVariable = "nviStruct.value";
    temp.Offset = std::string("5");
    temp.Faktor = std::string("2");
    temp.PopupRelation = ">";
    temp.PopupValue = 30;
    Var(1, "Temp2", 5, 0x2004).SNVTVariable = "nviStruct.value";
    tVariable& state = Var(2, "State", 0, 0x2006);
    state.SNVTVariable = "nviStruct.state";
    state.Offset = std::string("-3");
    state.Faktor = std::string("1");
    state.PopupRelation = "<>";
    state.PopupValue = 2.5f;
    Var(3, "Flag1", 0, 0x2007).SNVTVariable = "nviStruct.flag1";
    tVariable& outArr = Var(4, "OutArr", 5, 0x2010);
    outArr.Array = 3;
    outArr.Backup = "nvoTemp[k]";
    tVariable& hist = Var(5, "Hist", 8, 0x2100);
    hist.Array = 24;
    hist.SavingCycle = 10;
    hist.SNVTVariable = "Temp";
    tVariable& log = Var(6, "Log", 8, 0x2200);
    log.Array = 10;
    log.SavingCycle = 18;
    log.SNVTVariable = "Temp2";
    log.EventBufIndex = 3;
    Var(7, "Arr0", 5, 0x2020).SNVTVariable = "nviArr[0]";
    tVariable& level = Var(8, "Level", 8, 0x2030);
    level.Backup = "nvoScaled";
    level.NoPropagate = true;
    Op(0, "L1", true, 1, "Flag1", {"State", "Temp2"});
    gVarInitCount = 9;
    gCharCount = 96;
}

struct Record {
    int src, srcPage, srcAddr, conv, offsetIdx, factorIdx, dstPage, dstAddr, popupRel, popupIdx, next, flags, link;
};

Record ReadRecord(const std::string& t, size_t i) {
    const size_t p = i * 16;
    const auto b = [&](size_t k) { return static_cast<int>(static_cast<uint8_t>(t[p + k])); };
    return {b(0), b(1), Word(t, p + 2), b(4), b(5), b(6), b(7), Word(t, p + 8), b(10), b(11), Word(t, p + 12),
            b(14), b(15)};
}

TEST(TableExport, LinkedNetworkVariablesGiveAConsistentStructure) {
    LargeProject();
    const std::string dir = TempDir();
    const int32_t head = 100;
    ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir, head)));
    EXPECT_TRUE(TestUi().messages.empty());

    const std::string bin = ReadFileBytes(dir + "/init.bin");
    const std::string config = bin.substr(bin.size() - 47);
    const int32_t reloc = 0x8EFFF - static_cast<int32_t>(bin.size());
    const auto fileOffset = [&](size_t p) { return static_cast<size_t>(Loc(config, p) - reloc); };

    // Counts: 7 input elements (5 of the structure, 2 of the array), the variable records.
    EXPECT_EQ(Word(config, 0), 9);
    EXPECT_EQ(static_cast<uint8_t>(config[3]), 96);
    EXPECT_EQ(Word(config, 34), 7);
    const int varRecords = Word(config, 36);
    EXPECT_EQ(gProject.NVTabVarCount, varRecords);

    // The blocks lie back to back after the stamp: constants, table_nv, logTab, cmpTab, types.
    const size_t constAt = fileOffset(38), nvAt = fileOffset(25), logAt = fileOffset(41), cmpAt = fileOffset(44),
                 typeAt = fileOffset(28);
    EXPECT_EQ(fileOffset(22), static_cast<size_t>(head - 16));
    EXPECT_EQ(constAt, static_cast<size_t>(head));
    EXPECT_EQ((nvAt - constAt) % 4, 0u);
    EXPECT_EQ((logAt - nvAt) % 16, 0u);
    EXPECT_EQ(cmpAt - logAt, 29u);       // one logic operation
    EXPECT_EQ(typeAt, cmpAt);            // no comparison, no enumeration
    EXPECT_EQ(typeAt, bin.size() - 47);

    const std::string nv = bin.substr(nvAt, logAt - nvAt);
    const size_t records = nv.size() / 16;
    ASSERT_GT(records, static_cast<size_t>(7 + varRecords));   // chained records follow

    // The structure's own row: no variable takes it.
    const Record none = ReadRecord(nv, 0);
    EXPECT_EQ(none.conv, 255);
    EXPECT_EQ(none.popupRel, 255);
    EXPECT_EQ(none.link, 255);
    EXPECT_EQ(none.dstPage + none.dstAddr + none.next, 0);

    // nviStruct.value goes to Temp (converted with offset 5 and factor 2, popup "> 30")
    // and, chained, to Temp2.
    const Record value = ReadRecord(nv, 1);
    EXPECT_EQ(value.src, 5);
    EXPECT_EQ(value.conv, 8);
    EXPECT_EQ(value.dstPage, 2);
    EXPECT_EQ(value.dstAddr, 0);
    EXPECT_EQ(value.popupRel, 1);
    EXPECT_EQ(value.flags, 1);   // Temp feeds the history buffer
    const auto& consts = gRun.ConstTab;
    EXPECT_EQ(std::get<float>(consts[static_cast<size_t>(value.offsetIdx)].ConstValue), 5.0f);
    EXPECT_EQ(std::get<float>(consts[static_cast<size_t>(value.factorIdx)].ConstValue), 2.0f);
    EXPECT_EQ(std::get<float>(consts[static_cast<size_t>(value.popupIdx)].ConstValue), 30.0f);
    ASSERT_GE(value.next, 7 + varRecords);
    const Record temp2 = ReadRecord(nv, static_cast<size_t>(value.next));
    EXPECT_EQ(temp2.dstAddr, 4);
    EXPECT_EQ(temp2.conv, 255);
    EXPECT_EQ(temp2.next, 0);

    // The bit field flag1 (bit 0 of byte 3) goes to Flag1; flag2 to nothing.
    EXPECT_EQ(ReadRecord(nv, 3).dstAddr, 7);
    EXPECT_EQ(ReadRecord(nv, 4).conv, 255);
    // nviArr[0] goes to Arr0.
    EXPECT_EQ(ReadRecord(nv, 5).dstAddr, 0x20);

    // Variable records, sorted by source address.
    std::vector<Record> vars;
    for (int i = 0; i < varRecords; ++i) vars.push_back(ReadRecord(nv, static_cast<size_t>(7 + i)));
    for (size_t i = 1; i < vars.size(); ++i)
        EXPECT_LE(vars[i - 1].srcPage * 4096 + vars[i - 1].srcAddr, vars[i].srcPage * 4096 + vars[i].srcAddr);
    const auto bySource = [&](int addr) {
        for (const Record& r : vars)
            if (r.srcPage * 4096 + r.srcAddr == addr) return r;
        ADD_FAILURE() << "no record for " << addr;
        return Record{};
    };
    // Temp2 feeds the event log (buffer 3) and, chained, operand 1 of logTab slot 0.
    const Record t2 = bySource(0x2004);
    EXPECT_EQ(t2.flags, 4);
    EXPECT_EQ(t2.link, 3);
    const Record operand = ReadRecord(nv, static_cast<size_t>(t2.next));
    EXPECT_EQ(operand.link, 0);
    EXPECT_EQ(operand.flags, 0);
    EXPECT_EQ(operand.conv, 255);
    // State is operand 0 of the logic operation, with an integral offset -3.
    EXPECT_EQ(bySource(0x2006).link, 0);
    EXPECT_EQ(bySource(0x2006).flags, 0);
    // OutArr's elements go to the three elements of nvoTemp (PropIndex 4..6, PtrIndex 0..2).
    EXPECT_EQ(bySource(0x2010).dstPage, 255);
    EXPECT_EQ(bySource(0x2010).dstAddr, 0x400);
    EXPECT_EQ(bySource(0x2012).dstAddr, 0x501);
    EXPECT_EQ(bySource(0x2014).dstAddr, 0x602);
    // Level goes, unscaled by itself, to nvoScaled without propagation.
    const Record lvl = bySource(0x2030);
    EXPECT_EQ(lvl.dstPage, 255);
    EXPECT_EQ(lvl.dstAddr, 7 * 256 + 3);
    EXPECT_EQ(lvl.flags, 128);
    EXPECT_EQ(lvl.conv, 0);

    // The constants of the listing, with valid names.
    const std::string txt = ReadFileBytes(dir + "/init.txt");
    for (const char* decl : {"const s32_type  cS32M3 = ", "const float_type  cFl5 = ", "const float_type  cFl2 = ",
                             "const float_type  cFl30 = ", "const s32_type  cS322 = ", "const float_type  cFl0_5 = "})
        EXPECT_NE(txt.find(decl), std::string::npos) << decl;
    EXPECT_NE(txt.find("// Temp2\r\n"), std::string::npos);
    // One listing line per record.
    const size_t first = txt.find("far tTab table_nv[] = {\r\n");
    const size_t last = txt.find("};\r\n", first);
    size_t lines = 0;
    for (size_t p = first; p < last; p = txt.find("\r\n", p) + 2) ++lines;
    EXPECT_EQ(lines - 1, records);
}

TEST(TableExport, TwoRunsGiveIdenticalFiles) {
    LargeProject();
    const std::string dir1 = TempDir();
    const std::string dir2 = TempDir();
    const tProject before = gProject;
    ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir1, 64)));
    gProject = before;
    ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir2, 64)));
    EXPECT_EQ(ReadFileBytes(dir1 + "/init.bin"), ReadFileBytes(dir2 + "/init.bin"));
    EXPECT_EQ(ReadFileBytes(dir1 + "/init.txt"), ReadFileBytes(dir2 + "/init.txt"));
}

TEST(TableExport, FolderWithAFullStopKeepsTheFilesInIt) {
    const std::string dir = TempDir() + "/Plant.2";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir, HeadLength)));
    EXPECT_EQ(ReadFileBytes(dir + "/init.bin").size(), static_cast<size_t>(HeadLength + 12 + 47));
    EXPECT_FALSE(ReadFileBytes(dir + "/init.txt").empty());
}

TEST(TableExport, FailuresWriteNoTable) {
    // Initial data that leave no room for the tables in the 60 KB image.
    const std::string dir = TempDir();
    const int32_t head = 0xEFFF - 47 - 11;
    EXPECT_FALSE(ExportTabsAfterHead(FakeHead(dir, head)));
    EXPECT_EQ(ReadFileBytes(dir + "/init.bin").size(), static_cast<size_t>(head));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Tabs");
    EXPECT_NE(TestUi().messages[0].text.find("61439 bytes"), std::string::npos);
    // One byte less fits exactly.
    TestUi().messages.clear();
    ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir, head - 1)));
    EXPECT_EQ(ReadFileBytes(dir + "/init.bin").size(), 0xEFFFu);

    // A folder that does not exist.
    TestUi().messages.clear();
    EXPECT_FALSE(ExportTabsAfterHead(dir + "/missing/init.exp"));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Tabs");
    EXPECT_EQ(TestUi().waitCursor, 0);
}

// The tables follow the initial data exactly where the image writer left them.
TEST(TableExport, TablesFollowTheInitialDataImage) {
    WriteFileBytes(UseTempProgramFolder() + "/char.cg", "0x00,0x10,0x20,0x30,0x40,0x50,0x60,0x70,0x7F\r\n");
    FillCycleMinutes();
    Var(0, "A", 1, 0x2000).SNVTVariable = "x";
    Var(1, "Mode", 42, 0x2002);
    gEnum[0].Name = "Modes";
    gEnum[0].ID = 42;
    gEnum[0].MaxLen = 4;
    gEnum[0].MaxEntries = 2;
    gEnum[0].Entry.Set(0, "Off");
    gEnum[0].Entry.Set(1, "On");
    const std::string dir = TempDir();
    ExportInit(dir + "/init.exp");
    const int32_t head = static_cast<int32_t>(ReadFileBytes(dir + "/init.bin").size());
    ASSERT_EQ(LocationAddress(gProject.BootInit) + 16, head);
    const int32_t textOffset = gEnum[0].TextOffset;
    ASSERT_TRUE(ExportTabsAfterHead(dir + "/init.exp"));

    const std::string bin = ReadFileBytes(dir + "/init.bin");
    const int32_t reloc = 0x8EFFF - static_cast<int32_t>(bin.size());
    const std::string config = bin.substr(bin.size() - 47);
    EXPECT_EQ(Word(config, 0), gVarInitCount);
    EXPECT_EQ(static_cast<uint8_t>(config[3]), 1);   // one glyph
    EXPECT_EQ(Loc(config, 22), reloc + head - 16);    // the stamp
    EXPECT_EQ(Loc(config, 38), reloc + head);         // the constants right after it
    // The type record points at the enumeration's texts in the image.
    const size_t typeAt = bin.size() - 47 - 4;
    EXPECT_EQ(Word(bin, typeAt + 2) + 0x80000, reloc + textOffset);
    EXPECT_EQ(bin.substr(static_cast<size_t>(textOffset), 1), "O");
}

// For projects of varied sizes CONFIG_TABLE always ends at 0x8EFFE, image offset
// 0xEFFE, and every pair it holds points into the file as it lies in the image.
TEST(TableExport, ConfigTableAlwaysEndsJustBeforeTheImageEnd) {
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        ResetTables();
        gProject = tProject{};
        const int vars = static_cast<int>(random() % 300);
        for (int i = 0; i < vars; ++i) {
            tVariable& v = Var(i, "V" + std::to_string(i), static_cast<int16_t>(random() % 3), 0x2000 + 4 * i);
            if (i > 0 && random() % 3 == 0) v.SNVTVariable = "V" + std::to_string(random() % i);
            if (random() % 4 == 0) v.Offset = std::string(std::to_string(random() % 50));
        }
        const int ops = vars > 4 ? static_cast<int>(random() % 40) : 0;
        for (int j = 0; j < ops; ++j) {
            const auto name = [&] { return "V" + std::to_string(random() % vars); };
            Op(j, "Op" + std::to_string(j), random() % 2 == 0, static_cast<int16_t>(random() % 4), name(),
               {name(), name()});
        }
        const int enums = static_cast<int>(random() % 20);
        for (int e = 0; e < enums; ++e) {
            gEnum[static_cast<size_t>(e)].Name = "E" + std::to_string(e);
            gEnum[static_cast<size_t>(e)].MaxEntries = static_cast<int16_t>(1 + random() % 10);
            gEnum[static_cast<size_t>(e)].MaxLen = 8;
            gEnum[static_cast<size_t>(e)].TextOffset = static_cast<int16_t>(16 + 80 * e);
        }
        const int32_t head = 32 + static_cast<int32_t>(random() % 40000);
        const std::string dir = TempDir();
        ASSERT_TRUE(ExportTabsAfterHead(FakeHead(dir, head))) << round;

        const std::string bin = ReadFileBytes(dir + "/init.bin");
        ASSERT_LE(bin.size(), 0xEFFFu);
        const int32_t imageStart = 0xEFFF - static_cast<int32_t>(bin.size());   // file offset 0 in the image
        const auto device = [&](int32_t fileOffset) { return 0x80000 + imageStart + fileOffset; };
        const std::string config = bin.substr(bin.size() - 47);
        EXPECT_EQ(device(static_cast<int32_t>(bin.size()) - 1), 0x8EFFE);
        EXPECT_EQ(Loc(config, 4), device(0));                 // VarInit
        EXPECT_EQ(Loc(config, 22), device(head - 16));        // BootInit
        EXPECT_EQ(Loc(config, 38), device(head));             // ConstTabLoc
        EXPECT_EQ(Loc(config, 28) + 4 * enums, 0x8EFD0);      // VarTypeLoc ends at CONFIG_TABLE
        EXPECT_EQ(static_cast<uint8_t>(config[2]), enums);
        // Each enumeration record points at its texts.
        for (int e = 0; e < enums; ++e) {
            const size_t p = static_cast<size_t>(Loc(config, 28) - 0x80000 - imageStart) + 4u * static_cast<size_t>(e);
            EXPECT_EQ(Word(bin, p + 2), imageStart + gEnum[static_cast<size_t>(e)].TextOffset);
        }
    }
}

}  // namespace
