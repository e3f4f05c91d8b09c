// Declarations, polling, the element pointer table, the propagation and update
// switches and the older file's defines and clock function.
#include <gtest/gtest.h>

#include "generator/ElementDispatch.h"
#include "generator/ElementTable.h"
#include "generator/NVDeclarations.h"
#include "generator/OlderFileSections.h"
#include "NeuronCTestSupport.h"

using namespace tabletest;
using namespace nctest;

namespace {

// Checks the text the generator writes for parts of a Neuron C program against exact strings, CR
// LF line ends included. The tests fill global tables, mostly through the Row, NV and Var helpers,
// run one or more writers into a string and compare it. Some writers also store numbers back into
// the tables, and those are read too. Order matters where one step feeds the next: the
// declarations number the network variables before the element table is built, and the count
// returned with the enumeration defines goes on to the type table.
std::string Declarations() {
    std::string out;
    WriteNVDeclarations(out);
    return out.substr(0, out.find("#ifdef"));
}

// The output sits in slot 0 yet is written last, because inputs come first. The variable whose
// direction is neither input nor output gets no declaration and uses up no number.
TEST(NVDeclarations, NumberingAndPieces) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    NV(0, "nvoOut", "output", 105, "SNVT_temp_p");
    // The start value abc of this array does not appear in its declaration, while b's -1.5 is
    // written.
    NV(1, "a", "input", 105, "SNVT_temp_p", 4).Init = "abc";
    tNV& s = NV(2, "b", "input", 105, "SNVT_temp_p");
    // A given SDString is used as it stands. Without one the string is built from the declaration
    // number and the name, as in @1|1.a.
    s.SDString = "@0|7";
    s.Init = "-1.5";
    NV(3, "odd", "in", 105, "SNVT_temp_p");   // neither direction
    EXPECT_EQ(Declarations(),
              "far network  input sd_string(\"@1|1.a\")  SNVT_temp_p  a[4] ;\r\n"
              "far network  input sd_string(\"@0|7\")  SNVT_temp_p  b =-1.5;\r\n"
              "far network  output sd_string(\"@1|6.nvoOut\")  SNVT_temp_p  nvoOut ;\r\n");
    // Numbers start at 1 in the order of writing, and an array uses one for each element: a[4]
    // takes 1 to 4, so b gets 5 and nvoOut 6.
    EXPECT_EQ(gNV[1].DeclIndex, 1);
    EXPECT_EQ(gNV[2].DeclIndex, 5);
    EXPECT_EQ(gNV[0].DeclIndex, 6);
}

// The counter Cntodd is declared because Polling is set, but with neither direction matching, both
// functions hold nothing except the watchdog call.
TEST(NVDeclarations, PollingOfAnOddDirection) {
    NV(0, "odd", "inout", 1, "X").Polling = 5;
    std::string out;
    WritePollNVs(out);
    EXPECT_EQ(out,
              "UNS16 Cntodd;\r\nvoid PollNVs(void)\r\n{\r\n   watchdog_update();\r\n}\r\n\r\n"
              "void PollReset(void)\r\n{\r\n   watchdog_update();\r\n\r\n}\r\n");
}

// A scalar output with eight bit fields in one byte and one in the next, and an
// array output of two of the same type.
void BitFieldOutputs() {
    // The row of the whole value comes before those of its fields. The fifth argument is the byte
    // offset: 0 for the eight bits, 1 for high and 2 for count, in a value of 3 bytes.
    Row(0, 70, "SNVT_bits", 0, 0, 3, "");
    for (int b = 0; b < 8; ++b)
        Row(1 + b, 70, "SNVT_bits.bit" + std::to_string(b), 0, 0, 3, "unsigned bitfield offset = " + std::to_string(b));
    Row(9, 70, "SNVT_bits.high", 0, 1, 3, "unsigned bitfield offset = 0");
    Row(10, 70, "SNVT_bits.count", 0, 2, 3, "unsigned short");
    NV(0, "nvoB", "output", 70, "SNVT_bits");
    NV(1, "nvoA", "output", 70, "SNVT_bits", 2);
    NV(2, "nviB", "input", 70, "SNVT_bits");
    std::string decl;
    // This run is needed for the numbers it gives the variables, not for its text, so it stays
    // ahead of the table's construction.
    WriteNVDeclarations(decl);
    BuildNVElementTable();
}

// C cannot take the address of a bit field, so the bits of one byte share a single entry that
// points at the variable itself.
TEST(ElementDispatch, PointerTableWithBitFields) {
    BitFieldOutputs();
    std::string out;
    WritePtrNVElements(out);
    std::string expected =
        "#pragma warnings_off\r\nfar void * ptr_nv_elements[] =\r\n{\r\n"
        "   &nvoB,\r\n"
        "   &nvoB,\r\n"          // the eight bits of byte 0
        "   &nvoB,\r\n"          // the bit of byte 1
        "   &nvoB.count,\r\n";
    // Array elements are reached by a byte distance from nvoA, with 3 bytes to a value. For k = 1
    // the entries are 3, 3, 3 and 5: the value, its first bit byte, high, and count at 3 + 2.
    for (int k = 0; k < 2; ++k) {
        const std::string base = "   (unsigned *) (nvoA) + ";
        const std::string e = "nvoA[" + std::to_string(k) + "]";
        expected += base + std::to_string(3 * k) + ", // " + e + "\r\n";
        expected += base + std::to_string(3 * k) + ", // " + e + ".bit0\r\n";
        expected += base + std::to_string(3 * k) + ", // " + e + ".high\r\n";   // rounded down to the value
        expected += base + std::to_string(3 * k + 2) + ", // " + e + ".count\r\n";
    }
    // The entries before it end in a comma, so beep closes the initializer.
    expected += "   &beep };\r\n#pragma warnings_on\r\n\r\n";
    EXPECT_EQ(out, expected);

    const auto& el = gRun.NVElements;
    // The elements of outputs follow those of inputs, so nvoB's whole value is found at the input
    // count.
    const int first = gRun.NVInputElementCount;
    // Eleven elements of nvoB map to four pointer entries: the value to 0, its eight bits to 1,
    // high to 2 and count to 3.
    const int16_t ptr[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(el[first + i].PtrIndex, ptr[i]) << i;
}

// Writing the switch also fills in PropIndex. There is one case for a whole value, not for its
// fields, and one for each array element. The input nviB takes number 1 and has no case, so nvoB
// is 2 and nvoA is 3 and 4.
TEST(ElementDispatch, PropagationSwitchSetsPropIndex) {
    BitFieldOutputs();
    std::string out;
    WritePropNVs(out);
    EXPECT_EQ(out,
              "void Prop_NVs ( UNS08 index )\r\n{\r\n   switch (index)\r\n   {\r\n"
              "    case 2:\r\n      propagate(nvoB);\r\n      break;\r\n"
              "    case 3:\r\n      propagate(nvoA[0]);\r\n      break;\r\n"
              "    case 4:\r\n      propagate(nvoA[1]);\r\n      break;\r\n"
              "   }\r\n}\r\n\r\n");
    for (const tNVElement& e : gRun.NVElements) {
        if (e.IsInput) EXPECT_EQ(e.PropIndex, 0) << e.Path;
        else EXPECT_EQ(e.PropIndex, e.MemberIndex) << e.Path;
    }
}

// The first argument is the element number, the last is 8 for a byte of bit fields and 0
// otherwise. Bits 1 to 8 are handled by one call that names the first of them, so the next call
// starts at 9.
TEST(ElementDispatch, UpdateSwitchWithBitFieldsInTwoBytes) {
    BitFieldOutputs();
    std::string out;
    WriteNVUpdateSwitch(out);
    EXPECT_EQ(out,
              "when (nv_update_occurs)\r\n{    switch(nv_in_index)\r\n     {\r\n"
              "       case nv_table_index(nviB):\r\n"
              "          nv_up_switch(0, &nviB, 0);\r\n"
              "          nv_up_switch(1, (unsigned *) (&nviB) + 0, 8);\r\n"
              // a bit field not named "bit...": the pointer still starts at the variable
              "          nv_up_switch(9, (unsigned *) (&nviB) + 1, 8);\r\n"
              "          nv_up_switch(10, &nviB.count, 0);\r\n"
              "       break;\r\n"
              "#ifdef FileTransfer\r\n       case nv_table_index(nv_file_request):\r\n"
              "            NVUP_nv_file_request();\r\n       break;\r\n#endif\r\n     }\r\n}\r\n\r\n");
}

// Up to 0x2FFF an address splits at 12 bits: 0x2FFF is page 2, offset 0xFFF. From 0x100000 on, the
// expected pages are 0xF000 bytes long with offsets from 0x1000, so 0x10F000 becomes page 1,
// offset 0x1000. The quoted string holds the same page and offset as octal bytes.
TEST(OlderFileSections, AddressDefines) {
    Var(0, "A", 1, 0x2FFF);
    Var(1, "Card", 1, 0x100000);
    Var(2, "Bank1", 1, 0x10F000);
    // 4094 gets no defines, while 4095 in the next slot does, which fixes the lower limit.
    Var(3, "Internal", 1, 4094);
    Var(4, "Edge", 1, 4095);
    std::string out;
    WriteVarAddressDefines(out);
    EXPECT_EQ(out,
              "#define  A   \"\\2\\17\\377\"\r\n#define  A_pg  0x2\r\n#define  A_adr 0x0FFF\r\n"
              "#define  Card   \"\\0\\20\\0\"\r\n#define  Card_pg  0x0\r\n#define  Card_adr 0x1000\r\n"
              "#define  Bank1   \"\\1\\20\\0\"\r\n#define  Bank1_pg  0x1\r\n#define  Bank1_adr 0x1000\r\n"
              "#define  Edge   \"\\0\\17\\377\"\r\n#define  Edge_pg  0x0\r\n#define  Edge_adr 0x0FFF\r\n");
}

TEST(OlderFileSections, BufferedArraysAndEnumerationTable) {
    Var(0, "H1", 1, 0x2000).Array = 5;
    gVar[0].SavingCycle = 3;
    tVariable& src = Var(1, "Src", 1, 0x2010);
    src.Array = 4;
    src.Backup = "H2";
    Var(2, "H2", 1, 0x2020).Array = 4;   // backup target of an array
    // An array with neither a SavingCycle nor a Backup link, so four arrays still give a MaxBuffer
    // of 2.
    Var(3, "Plain", 1, 0x2030).Array = 4;
    std::string flash;
    WriteFlashDefines(flash);
    EXPECT_NE(flash.find("#define  MaxBuffer      2\r\n"), std::string::npos);

    // The used slots have gaps, but the table must come out dense with three rows. MaxEntries 2
    // appears there as 1, and slot 4 gives ID 44 and text offset 400.
    for (int s : {1, 4, 9}) {
        gEnum[s].Name = "e" + std::to_string(s);
        gEnum[s].ID = static_cast<int16_t>(40 + s);
        gEnum[s].MaxEntries = 2;
        gEnum[s].MaxLen = 5;
        gEnum[s].TextOffset = static_cast<int16_t>(100 * s);
    }
    std::string defs, table;
    // The count sizes the table, so the defines are written first.
    const int count = WriteEnumDefines(defs);
    WriteVarTypeTabelle(table, count);
    EXPECT_EQ(defs, "#define e1 41\r\n#define e4 44\r\n#define e9 49\r\n");
    EXPECT_EQ(table,
              "const struct tVar_Type_Tabelle VarType_Tabelle[3] = {\r\n"
              "{ 1 , 5 , (100 + Flash_Init_Offset) },\r\n"
              "{ 1 , 5 , (400 + Flash_Init_Offset) },\r\n"
              "{ 1 , 5 , (900 + Flash_Init_Offset) }\r\n"
              "};\r\n");
}

// Variables fed by InternalTime are written in slot order after the clock itself. Now is also
// passed on through NVoutVarZeiger because it has a Backup; Shown is only stored.
TEST(OlderFileSections, ClockFunctionWritesTheClockFedVariables) {
    Var(0, "Now", 35, 0x2000).SNVTVariable = "InternalTime";
    gVar[0].Backup = "nvoNow";
    Var(1, "Shown", 35, 0x2010).SNVTVariable = "InternalTime";
    // A source name that merely begins with InternalTime must not match, so the expected ending
    // has no write for this variable.
    Var(2, "Other", 35, 0x2020).SNVTVariable = "InternalTime2";
    std::string out;
    WriteSetClock(out);
    const std::string tail =
        "    write_ext_mem( InternalTime_pg, InternalTime_adr, &bakbuffer, (UNS08) sizeof(bakbuffer.buf_time));\r\n"
        "    write_ext_mem( Now_pg, Now_adr, &bakbuffer, (UNS08) sizeof(bakbuffer.buf_time));\r\n"
        "    NVoutVarZeiger( &Now, &bakbuffer);\r\n"
        "    write_ext_mem( Shown_pg, Shown_adr, &bakbuffer, (UNS08) sizeof(bakbuffer.buf_time));\r\n"
        "    if ( Uhr_Anzeigen != 0) Zeiger_Object_Methode( cAktualisieren );\r\n}\r\n";
    // Keeps the subtraction below from wrapping round when the text is too short.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace
