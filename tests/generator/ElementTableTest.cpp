// The network-variable element table and the indexes the generated source gives it.
#include <gtest/gtest.h>

#include "generator/ElementTable.h"
#include "TableTestSupport.h"

using namespace tabletest;

namespace {

// Lists the element paths in table order, so one comparison checks both the names and the order of
// expansion.
std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const tNVElement& e : gRun.NVElements) paths.push_back(e.Path);
    return paths;
}

TEST(ElementTable, DeclarationNumbersCountInputsFirst) {
    NV(0, "nvoOut", "output", 1, "T");
    NV(1, "nviIn", "input", 1, "T", 4);
    NV(2, "nvoLast", "output", 1, "T", 2);
    AssignDeclIndexes();
    // Inputs are numbered before outputs whatever their slots. nviIn has four elements and takes 1
    // to 4, nvoOut follows with 5 and nvoLast starts at 6.
    EXPECT_EQ(gNV[1].DeclIndex, 1);
    EXPECT_EQ(gNV[0].DeclIndex, 5);
    EXPECT_EQ(gNV[2].DeclIndex, 6);
}

TEST(ElementTable, ArrayVariablesExpandPerElementThenRow) {
    Row(0, 50, "SNVT_two", 5, 0, 3);
    Row(1, 50, "SNVT_two.b", 0, 2, 3);
    Row(5, 51, "SNVT_text.chars", 16, 0, 4).Array = 1;
    NV(0, "nvoArr", "output", 50, "SNVT_two", 3);
    NV(1, "nviText", "input", 51, "SNVT_text");
    PrepareNVElements();
    // The one input element comes first in the table, so the elements of nvoArr start at index 1;
    // hence the i + 1 below.
    EXPECT_EQ(gRun.NVInputElementCount, 1);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"nviText.chars[0]", "nvoArr[0]", "nvoArr[0].b", "nvoArr[1]",
                                                 "nvoArr[1].b", "nvoArr[2]", "nvoArr[2].b"}));
    // Output array elements are numbered per array element; ByteOffset steps by Len.
    const int16_t decl = gNV[0].DeclIndex;
    const std::vector<int16_t> member = {decl, decl, static_cast<int16_t>(decl + 1), static_cast<int16_t>(decl + 1),
                                         static_cast<int16_t>(decl + 2), static_cast<int16_t>(decl + 2)};
    for (size_t i = 0; i < member.size(); ++i) {
        const tNVElement& e = gRun.NVElements[i + 1];
        EXPECT_EQ(e.MemberIndex, member[i]);
        EXPECT_EQ(e.PropIndex, member[i]);
        // Pointers are counted from 0 over the output elements, one for each row of each array
        // element.
        EXPECT_EQ(e.PtrIndex, static_cast<int16_t>(i));
        EXPECT_EQ(e.NVName, "nvoArr");
    }
    // Element 4 is nvoArr[1].b: one whole element of 3 bytes plus the row's offset of 2 gives byte
    // 5.
    EXPECT_EQ(gRun.NVElements[4].ByteOffset, 3 + 2);
    EXPECT_EQ(FindElementIndex("nvoArr[1].b"), 4);
    EXPECT_EQ(FindElementIndex(""), -1);
}

TEST(ElementTable, BitFieldsShareAPointerPerByte) {
    Row(0, 60, "SNVT_bits", 0, 0, 2);
    Row(1, 60, "SNVT_bits.hi", 0, 0, 2, "unsigned bitfield offset = 3");
    Row(2, 60, "SNVT_bits.lo", 0, 1, 2, "unsigned bitfield Offset = 0");
    Row(3, 60, "SNVT_bits.lo2", 0, 1, 2, "unsigned bitfield offset = 1");
    Row(4, 84, "SNVT_time_stamp", 10, 0, 7);
    NV(0, "nvoBits", "output", 60, "SNVT_bits");
    NV(1, "nvoTime", "output", 84, "SNVT_time_stamp");
    PrepareNVElements();
    const auto& el = gRun.NVElements;
    ASSERT_EQ(el.size(), 6u);
    // 255 marks an element that is no bit field. The others count bits from the start of the
    // variable, byte offset * 8 plus bit offset, so lo2 is 1 * 8 + 1 = 9. "Offset" is recognised
    // in either case.
    EXPECT_EQ(el[0].BitOffset, 255);
    EXPECT_EQ(el[1].BitOffset, 3);
    EXPECT_EQ(el[2].BitOffset, 8);
    EXPECT_EQ(el[3].BitOffset, 9);
    EXPECT_EQ(el[0].PtrIndex, 0);
    // hi lies in byte 0 like the whole variable, yet gets its own pointer, because only bit fields
    // share one.
    EXPECT_EQ(el[1].PtrIndex, 1);
    EXPECT_EQ(el[2].PtrIndex, 2);
    EXPECT_EQ(el[3].PtrIndex, 2);   // same byte as lo
    // A type-84 variable begins with its whole-value element.
    EXPECT_EQ(el[4].Path, "nvoTime");
    EXPECT_EQ(el[4].ElemType, 32);
    EXPECT_EQ(el[5].ElemType, 10);
    // The whole-value element has taken pointer 3.
    EXPECT_EQ(el[5].PtrIndex, 4);
}

TEST(ElementTable, MoreElementsThanTheTableHoldsAreRefused) {
    Row(0, 70, "SNVT_many", 0, 0, 1);
    // Each variable expands to 1000 elements, so two fill the table to exactly 2000, which is
    // still accepted; a third goes beyond it.
    gSNVT[0].Array = 1000;
    NV(0, "nviA", "input", 70, "SNVT_many");
    NV(1, "nviB", "input", 70, "SNVT_many");
    PrepareNVElements();
    EXPECT_EQ(gRun.NVElements.size(), 2000u);
    NV(2, "nviC", "input", 70, "SNVT_many", 1);
    EXPECT_THROW(PrepareNVElements(), TableLimitError);
}

}  // namespace
