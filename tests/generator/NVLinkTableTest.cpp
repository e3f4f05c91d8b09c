// The link table table_nv: input elements, variable records, chains, operation slots, limits.
#include <gtest/gtest.h>

#include "generator/LogicTables.h"
#include "generator/NVLinkTable.h"
#include "generator/ScaleConstants.h"
#include "generator/TableExport.h"
#include "TableTestSupport.h"

using namespace tabletest;

namespace {

// The table as the export builds it (operations, constants, then the links).
std::string BuildTable() {
    // Both operation tables come first because the links store the slots that these calls assign;
    // the constants follow because the links store indexes into ConstTab.
    CreateCmpTab();
    CreateLogTab();
    std::string decls, bin, txt;
    WriteScaleConstants(decls);
    int32_t size = 0;
    WriteTableNV(bin, txt, size);
    EXPECT_EQ(static_cast<size_t>(size), bin.size());
    // Each record takes 16 bytes in the binary image, so the vector and the image must agree in
    // length.
    EXPECT_EQ(bin.size(), gRun.NVTab.size() * 16);
    return txt;
}

// Returns the first record with this comment, so a chained record has to be reached through
// NextRec. A missing one fails the test without ending it, and the static record keeps the
// returned reference valid.
const tNVTab& RecordOf(const std::string& comment) {
    for (const tNVTab& r : gRun.NVTab)
        if (r.RecComment == comment) return r;
    ADD_FAILURE() << "no record " << comment;
    static tNVTab none;
    return none;
}

TEST(NVLinkTable, InputElementWithTwoVariablesChainsTheSecond) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2);
    NV(0, "nviTemp", "input", 105, "SNVT_temp_p");
    NV(1, "nviFree", "input", 105, "SNVT_temp_p");
    Var(0, "A", 5, 0x2010).SNVTVariable = "nviTemp";
    Var(1, "B", 5, 0x2020).SNVTVariable = "nviTemp";
    BuildTable();
    // The table starts with one record for each input element, used or not, here 0 and 1. The
    // variable records 2 and 3 follow, so chained records begin at 4.
    ASSERT_EQ(gProject.NVTabInCount, 2);
    ASSERT_EQ(gProject.NVTabVarCount, 2);
    const tNVTab& first = gRun.NVTab[0];
    EXPECT_EQ(first.SrcType, 5);
    // Source and variable share type 5 and no scaling is set, so the record carries 255 for no
    // conversion.
    EXPECT_EQ(first.ConvType, 255);
    EXPECT_EQ(first.OffsetIdx, 0);
    EXPECT_EQ(first.FactorIdx, 0);
    EXPECT_EQ(first.DstPage, 2);
    EXPECT_EQ(first.DstAddr, 0x10);
    ASSERT_GE(first.NextRec, 4);   // a chained record after the variable records
    const tNVTab& second = gRun.NVTab[static_cast<size_t>(first.NextRec)];
    EXPECT_EQ(second.DstAddr, 0x20);
    // 0 ends the chain. It cannot be mistaken for a link, since chained records lie behind the
    // input and variable records.
    EXPECT_EQ(second.NextRec, 0);
    // An element no variable takes.
    const tNVTab& unused = gRun.NVTab[1];
    EXPECT_EQ(unused.ConvType, 255);
    EXPECT_EQ(unused.PopupRel, 255);
    EXPECT_EQ(unused.LinkSlot, 255);
    EXPECT_EQ(unused.SrcType + unused.DstPage + unused.DstAddr + unused.NextRec, 0);
}

TEST(NVLinkTable, VariableRecordsAreSortedByAddress) {
    Var(0, "High", 1, 0x3000).SNVTVariable = "x";
    Var(1, "Low", 1, 0x2000).SNVTVariable = "y";
    Var(2, "Same", 1, 0x2000).SNVTVariable = "z";
    BuildTable();
    ASSERT_EQ(gRun.NVTab.size(), 3u);
    EXPECT_EQ(gRun.NVTab[0].RecComment, "Low");
    // Low and Same share address 0x2000 and keep the order of their definition slots.
    EXPECT_EQ(gRun.NVTab[1].RecComment, "Same");
    EXPECT_EQ(gRun.NVTab[2].RecComment, "High");
    EXPECT_EQ(FindNVTabAdr(2, 0, 1), 1);
    // No record lies on page 9, and the answer is 0, which is also the index of the first record.
    // A caller cannot tell the two apart by the result alone.
    EXPECT_EQ(FindNVTabAdr(9, 0, 0), 0);
}

TEST(NVLinkTable, VariableToVariableFollowsTheSavingCycle) {
    Var(0, "Src", 1, 0x2000);
    Var(1, "Dst", 8, 0x2004).SNVTVariable = "Src";
    gVar[1].Offset = std::string("1.5");
    BuildTable();
    const tNVTab& src = RecordOf("Src");
    EXPECT_EQ(src.DstAddr, 4);
    // Without the offset the differing types would not show which side sets the conversion; 8 is
    // the type of Dst, the receiving variable.
    EXPECT_EQ(src.ConvType, 8);   // converted with the destination's offset
    // OffsetIdx is an index into ConstTab, not the offset itself. std::get throws if the constant
    // was not stored as a float.
    EXPECT_EQ(std::get<float>(gRun.ConstTab[static_cast<size_t>(src.OffsetIdx)].ConstValue), 1.5f);

    // An hourly saving source adds no record.
    ResetTables();
    Var(0, "Src", 1, 0x2000).SavingCycle = 10;
    Var(1, "Dst", 1, 0x2004).SNVTVariable = "Src";
    BuildTable();
    for (const tNVTab& r : gRun.NVTab) EXPECT_NE(r.RecComment, "Src");
}

TEST(NVLinkTable, OutputElementsAndArrayPlaceholders) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2);
    Row(1, 110, "SNVT_x", 0, 0, 4);
    Row(2, 110, "SNVT_x.value", 5, 0, 4);
    NV(0, "nvoArr", "output", 110, "SNVT_x", 4);
    NV(1, "nvoX", "output", 105, "SNVT_temp_p");
    tVariable& arr = Var(0, "Arr", 5, 0x2000);
    // The variable has three elements and the network variable four; k in the binding below stands
    // for the element number of each pass.
    arr.Array = 3;
    arr.Backup = "nvoArr[k].value";
    tVariable& x = Var(1, "X", 5, 0x2100);
    x.Backup = "nvoX";
    x.NoPropagate = true;
    BuildTable();
    // Passes 0..2 use the elements, the fourth under the plain name element 3.
    const int16_t decl = gNV[0].DeclIndex;
    for (int k = 0; k < 3; ++k) {
        const tNVTab& r = RecordOf("Arr[" + std::to_string(k) + "]");
        EXPECT_EQ(r.DstPage, 255);
        // The high byte is the declaration index of the array element, the low byte its number
        // among the output elements. Each array element brings two, the whole structure and its
        // value member, so k = 2 gives 2 * 2 + 1 = 5.
        EXPECT_EQ(r.DstAddr, (decl + k) * 256 + 2 * k + 1);
        EXPECT_EQ(r.SrcAddr, 2 * k);
    }
    const tNVTab& plain = RecordOf("Arr");
    // Elements of type 5 lie two bytes apart, so pass 3 reads offset 6, just behind Arr[2] at
    // offset 4.
    EXPECT_EQ(plain.SrcAddr, 6);
    EXPECT_EQ(plain.DstAddr, (decl + 3) * 256 + 7);
    const tNVTab& rx = RecordOf("X");
    EXPECT_EQ(rx.RecFlags, 128);
    // The four elements of nvoArr use numbers 0 to 7, which leaves 8 for nvoX.
    EXPECT_EQ(rx.DstAddr, gNV[1].DeclIndex * 256 + 8);
    EXPECT_EQ(rx.ConvType, 255);
}

TEST(NVLinkTable, OperationSlotsAboveTwoFiftyFive) {
    Var(0, "X", 1, 0x2000);
    Var(1, "Y", 1, 0x2002);
    Var(2, "R", 1, 0x2004);
    for (int j = 0; j < 300; ++j) Op(j, "L" + std::to_string(j), true, 0, "R", {"Y"});
    // Slot 255 is left empty by the table, so the operation with index 299 lands in slot 300.
    gLogic[299].InVars[0] = "X";   // slot 300
    gLogic[5].InVars[1] = "X";     // slot 5, a second use
    BuildTable();
    ASSERT_EQ(gLogic[299].TabSlot, 300);
    const tNVTab& x = RecordOf("X");
    EXPECT_EQ(x.LinkSlot, 5);
    EXPECT_EQ(x.RecFlags, 0);
    ASSERT_GT(x.NextRec, 0);
    const tNVTab& chained = gRun.NVTab[static_cast<size_t>(x.NextRec)];
    // LinkSlot is one byte: slot 300 is stored as 300 - 256 = 44, and flag 64 says that 256 has to
    // be added. Without the flag the link would point to slot 44.
    EXPECT_EQ(chained.LinkSlot, 44);
    EXPECT_EQ(chained.RecFlags, 64);
}

TEST(NVLinkTable, OperationInSlot255OfTheOperationListIsLinked) {
    Var(0, "X", 1, 0x2000);
    Var(1, "R", 1, 0x2004);
    Op(0, "A", true, 0, "R", {"X"});
    // 255 is only the position in the definition list here. Table slots count the entered
    // operations, so B gets slot 1 and must not be taken for the "no slot" value 255.
    Op(255, "B", true, 0, "R", {"X"});
    BuildTable();
    const tNVTab& x = RecordOf("X");
    EXPECT_EQ(x.LinkSlot, 0);
    ASSERT_GT(x.NextRec, 0);
    EXPECT_EQ(gRun.NVTab[static_cast<size_t>(x.NextRec)].LinkSlot, 1);
}

TEST(NVLinkTable, NothingLinksToALeftOutOperation) {
    Var(0, "X", 1, 0x2000).SNVTVariable = "x";
    Var(1, "R", 1, 0x2004);
    Op(0, "Missing", true, 0, "R", {"X", "Ghost"});
    BuildTable();
    // R is unbound and gets no record; X has one through its source name alone. Ghost does not
    // exist, so the operation has no slot and X keeps 255 as its link.
    ASSERT_EQ(gRun.NVTab.size(), 1u);
    const tNVTab& x = RecordOf("X");
    EXPECT_EQ(x.LinkSlot, 255);
    EXPECT_EQ(x.RecFlags, 0);
    EXPECT_EQ(x.NextRec, 0);
}

TEST(NVLinkTable, HistoryBufferAndEventLog) {
    Var(0, "T", 8, 0x2000);
    tVariable& hist = Var(1, "Hist", 8, 0x2100);
    hist.Array = 24;
    hist.SavingCycle = 10;
    hist.SNVTVariable = "T";
    Var(2, "U", 8, 0x2004);
    tVariable& log = Var(3, "Log", 8, 0x2200);
    log.Array = 10;
    log.SavingCycle = 18;
    log.SNVTVariable = "U";
    log.EventBufIndex = 2;
    BuildTable();
    const tNVTab& t = RecordOf("T");
    EXPECT_EQ(t.ElemIndex, 0);
    // Hist lies at 0x2100, yet the destination fields stay 0: a history array is not linked like a
    // plain variable.
    EXPECT_EQ(t.DstPage + t.DstAddr, 0);
    const tNVTab& u = RecordOf("U");
    // With flag 4 LinkSlot holds the EventBufIndex of the log, not an operation slot. A reader
    // must test the flag before using the slot.
    EXPECT_EQ(u.RecFlags, 4);
    EXPECT_EQ(u.LinkSlot, 2);
}

TEST(NVLinkTable, ListingLines) {
    Var(0, "A", 1, 0x2FFF).SNVTVariable = "x";
    const std::string txt = BuildTable();
    // 0x2FFF is written as page 0x2 and offset 0xFFF. The only record is also the last one, so no
    // comma follows its brace.
    EXPECT_EQ(txt,
              "far tTab table_nv[] = {\r\n"
              " { 0x1,  { 0x2, 0xFFF },  { 0xFF, 0x0, 0x0 },  { 0x0, 0x0 },  { 0xFF, 0x0 },  0x0, 0x0, 0xFF }  // A\r\n"
              "};\r\n");
    EXPECT_EQ(GetRelationCode("<"), 0);
    EXPECT_EQ(GetRelationCode(">"), 1);
    EXPECT_EQ(GetRelationCode("="), 2);
    EXPECT_EQ(GetRelationCode("<>"), 3);
    // An unknown relation gets the same code as "=".
    EXPECT_EQ(GetRelationCode("?"), 2);
}

TEST(NVLinkTable, TooManyRecordsStopTheTableExport) {
    for (int i = 0; i < 1999; ++i) Var(i, "V" + std::to_string(i), 0, 0x2000 + i).SNVTVariable = "x";
    Var(1999, "Dest", 0, 0x9000).SNVTVariable = "V5";
    Var(2000, "Spare", 0, 0x9001);
    const std::string dir = TempDir();
    EXPECT_TRUE(ExportTabsAfterHead(FakeHead(dir, 32)));   // 2000 records fit
    gVar[1998].Array = 2;                         // 2001 do not
    // Clears what the first export stored in the project, such as table locations and counts, so
    // that the second starts afresh.
    gProject = tProject{};
    const std::string file = FakeHead(dir, 32);
    EXPECT_FALSE(ExportTabsAfterHead(file));
    // Only the 32 bytes of the head are there: the export stopped before any table was appended.
    EXPECT_EQ(ReadFileBytes(dir + "/init.bin").size(), 32u);
    ASSERT_FALSE(TestUi().messages.empty());
    EXPECT_NE(TestUi().messages.back().text.find("link table"), std::string::npos);
}

}  // namespace
