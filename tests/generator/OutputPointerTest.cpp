// The output-pointer function NVoutVarZeiger and its lookups.
#include <gtest/gtest.h>

#include <regex>

#include "generator/OutputPointer.h"
#include "generator/ScaleConstants.h"
#include "data/Lookups.h"
#include "NeuronCTestSupport.h"

using namespace tabletest;
using namespace nctest;

namespace {

// Checks the generated C function that takes a variable's address and new value and passes the
// value on to LEDs, network variables and other variables bound to it. The helpers build the
// expected text from the same pieces the function is made of: the opening, one block for a
// variable, and the LED lines that close it. Tests fill the global tables, run WriteNVoutVarZeiger
// and compare the whole text or search it for a line. Where scaling calls occur, some tests also
// run WriteScaleConstants on the same tables, since the constants named in the function must be
// declared there.
const std::string kOpen =
    "void NVoutVarZeiger(tAdress * VarZeiger, union buffer *ptr)\r\n{ UNS08 i;\r\n  union buffer ScaleBuffer;\r\n";

// The LED lines come last and are numbered from 1 in the order of the list. With no variable block
// before them the prefix is a blank and they are separate ifs; otherwise they continue the else
// chain.
std::string Leds(const std::string& prefix) {
    std::string s;
    const char* leds[] = {"LedRed", "LedYellow", "LedGreen", "LedYellow2", "LedGreen2"};
    for (int k = 0; k < 5; ++k)
        s += prefix + " if ((VarZeiger->page == " + leds[k] + "_pg) && (VarZeiger->addr == " + leds[k] +
             "_adr)) Set_LED( " + std::to_string(k + 1) + ", (ptr->buf_uns08));\r\n";
    return s;
}

// A variable is recognised by page and address together. The first block takes a blank as prefix,
// later ones an else.
std::string Header(const std::string& prefix, const std::string& n) {
    return prefix + " if ((VarZeiger->page == " + n + "_pg) && (VarZeiger->addr == " + n + "_adr)) \r\n   {\r\n";
}

// Slots are 4 bytes apart, so slot 3 lies at 0x200C. Offset 0 and factor 1 mean no scaling, so a
// test sets only what it wants to see in the output.
tVariable& V(int slot, const std::string& name, int16_t typ) {
    tVariable& v = Var(slot, name, typ, 0x2000 + 4 * slot);
    v.Offset = int16_t{0};
    v.Faktor = int16_t{1};
    return v;
}

// The row's ScaleInc and ScaleOffset are the scaling that belongs to the network type, as opposed
// to the Offset and Faktor of a variable.
void TempOutput(int16_t scaleInc, int16_t scaleOffset) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    gSNVT[0].ScaleInc = scaleInc;
    gSNVT[0].ScaleOffset = scaleOffset;
    NV(0, "nvoT", "output", 105, "SNVT_temp_p");
}

// Cuts by length alone and does not compare the opening.
std::string Body(const std::string& out) { return out.substr(kOpen.size()); }

TEST(OutputPointer, NoBlockForLedNamesArraysAndUnboundVariables) {
    TempOutput(1, 0);
    // These names differ from the LED names in case or are only a part of one, yet they get no
    // block even with a valid destination.
    for (const char* n : {"ledgreen", "Red", "Yellow2", "Led"}) V(FindVarIndex(""), n, 5).Backup = "nvoT";
    // An array gets no block either, although its destination exists.
    tVariable& arr = V(10, "Arr", 5);
    arr.Array = 3;
    arr.Backup = "nvoT";
    V(11, "Lonely", 5);
    V(12, "Clock", 32);
    V(13, "CountFromClock", 5).SNVTVariable = "Clock";   // a time variable without destination passes on only time
    std::string out;
    WriteNVoutVarZeiger(out);
    // With no blocks written, the LED lines stand as plain ifs directly after the opening.
    EXPECT_EQ(out, kOpen + Leds(" ") + "}\r\n");
}

// The two type codes in a call are the variable's and the destination's. A whole offset with
// factor 1 needs only the integer call; a fractional factor needs the float one. Constant names
// carry the value with an underscore for the decimal point, so 0.5 is cFl0_5. With a source set,
// the variable's own offset and factor are ignored, and ScaleInc 20 alone gives a factor of 2.
TEST(OutputPointer, DestinationScaling) {
    struct Case {
        int16_t scaleInc;
        Variant offset, faktor;
        std::string source;
        std::string scaling;
    } cases[] = {
        {1, int16_t{5}, int16_t{1}, "", "      OffsetIntVars(ptr, 5, 5, &cS325);\r\n"},
        {1, int16_t{5}, 0.5f, "", "      ScaleFloatVars(ptr, 5, 5, &cFl5, &cFl0_5);\r\n"},
        {10, int16_t{0}, int16_t{1}, "", ""},                            // ScaleInc 10 is a scale of 1
        {10, int16_t{5}, 0.5f, "nviIn", ""},                             // a source: the row's values only
        {20, int16_t{0}, int16_t{1}, "nviIn", "      ScaleFloatVars(ptr, 5, 5, &cFl0, &cFl2);\r\n"},
    };
    for (const Case& c : cases) {
        // The tables are global, so each case starts from empty ones.
        ResetTables();
        TempOutput(c.scaleInc, 0);
        tVariable& v = V(0, "Out", 5);
        v.Backup = "nvoT";
        v.Offset = c.offset;
        v.Faktor = c.faktor;
        v.SNVTVariable = c.source;
        std::string out;
        WriteNVoutVarZeiger(out);
        // The scaling call works on the buffer in place and therefore has to stand before the
        // assignment.
        EXPECT_EQ(Body(out), Header(" ", "Out") + c.scaling + "      nvoT = (ptr->buf_sgn16);\r\n   }\r\n" +
                                 Leds("  else") + "}\r\n")
            << c.scaleInc << " " << c.source;
    }
}

TEST(OutputPointer, TextAndTimeDestinations) {
    Row(0, 60, "SNVT_str_asc", 16, 0, 31, "array [31] of unsigned char");
    Row(1, 61, "SNVT_rec", 0, 0, 4, "");
    Row(2, 61, "SNVT_rec.name", 16, 0, 31, "array [31] of unsigned char");
    Row(3, 61, "SNVT_rec.flag", 0, 1, 4, "unsigned char");
    Row(4, 84, "SNVT_time_stamp", 32, 0, 7, "");
    Row(5, 84, "SNVT_time_stamp.year", 1, 0, 7, "unsigned long");
    Row(6, 84, "SNVT_time_stamp.day", 0, 3, 7, "unsigned short");
    NV(0, "nvoS", "output", 60, "SNVT_str_asc");
    NV(1, "nvoR", "output", 61, "SNVT_rec");
    NV(2, "nvoTime", "output", 84, "SNVT_time_stamp");
    // Text of 16 characters goes into an array of 31, and the loop stops at the shorter length,
    // 16.
    V(0, "Txt", 16).Laenge = 16;
    gVar[0].Backup = "nvoS";
    // The destination is a single byte, so only the first of the 4 characters is passed on.
    V(1, "Flag", 17).Laenge = 4;
    gVar[1].Backup = "nvoR.flag";
    // Time is assigned field by field, using only the fields the type has rows for: year and day
    // here.
    V(2, "When", 35).Backup = "nvoTime";
    // Time variables bound to a time variable take its value whole, on to the end of the chain.
    V(3, "Copy", 35).SNVTVariable = "When";
    V(4, "Count", 5).SNVTVariable = "When";   // a number takes no time value here: nothing for it
    V(5, "CopyOfCopy", 37).SNVTVariable = "Copy";
    std::string out;
    WriteNVoutVarZeiger(out);
    // Copy is stored and then passed on by a recursive call because CopyOfCopy depends on it.
    // CopyOfCopy has nothing after it, so its value is stored without a further call and it gets
    // no block of its own.
    EXPECT_EQ(Body(out), Header(" ", "Txt") + " for (i = 0; i < 16;i++) nvoS[i] = (ptr->buf_UNS[i]);\r\n   }\r\n" +
                             Header("  else", "Flag") + "nvoR.flag = (ptr->buf_UNS[0]);\r\n   }\r\n" +
                             Header("  else", "When") +
                             "nvoTime.year = (ptr->buf_time.year);\r\nnvoTime.day = (ptr->buf_time.day);\r\n"
                             "      write_ext_mem( Copy_pg, Copy_adr, ptr, (UNS08) sizeof(ptr->buf_time));\r\n"
                             "      NVoutVarZeiger( add2_addr( Copy_pg, Copy_adr, 0 ), ptr);\r\n   }\r\n" +
                             Header("  else", "Copy") +
                             "      write_ext_mem( CopyOfCopy_pg, CopyOfCopy_adr, ptr, (UNS08) sizeof(ptr->buf_time));\r\n"
                             "   }\r\n" +
                             Leds("  else") + "}\r\n");
    // A text field gives its array length, a plain field 0.
    EXPECT_EQ(GetNVFieldLen("nvoR.name"), 31);
    EXPECT_EQ(GetNVFieldLen("nvoR.flag"), 0);
    // The field names are joined without a separator, and a path to a single field gives an empty
    // string.
    EXPECT_EQ(GetNVTimeFields("nvoTime"), "yearday");
    EXPECT_EQ(GetNVTimeFields("nvoTime.year"), "");
}

// Src feeds several receivers, and what follows each write depends on the receiver: a further call
// if it has bound variables or a destination, a comparison and popup check if it has a relation,
// otherwise nothing.
TEST(OutputPointer, BoundVariablesAndTheirPropagation) {
    V(0, "Src", 5);
    tVariable& a = V(1, "A", 5);   // has bound variables of its own
    a.SNVTVariable = "Src";
    a.Offset = int16_t{2};
    tVariable& b = V(2, "B", 1);   // only a destination
    b.SNVTVariable = "Src";
    b.Faktor = 2.0f;
    b.Backup = "nvoB";   // names no network variable: no SNVT scaling
    b.PopupRelation = ">";
    b.PopupValue = 7;
    V(3, "C", 5).SNVTVariable = "Src";   // neither
    V(4, "AA", 5).SNVTVariable = "A";
    V(5, "Wide", 5).SNVTVariable = "Src";
    gVar[5].Array = 2;                    // arrays are not copied
    tVariable& t = V(6, "T1", 16);
    // The text source is shorter than its receiver, so the remaining 10 characters must be filled.
    t.Laenge = 10;
    tVariable& u = V(7, "T2", 16);
    u.Laenge = 20;
    u.SNVTVariable = "T1";
    std::string out;
    WriteNVoutVarZeiger(out);
    // Each receiver's part begins by loading ScaleBuffer from ptr again, because scaling changes
    // the buffer. Without this, B would start from A's value with 2 already added.
    const std::string src =
        Header(" ", "Src") +
        "      ScaleBuffer.buf_sgn16 = (ptr->buf_sgn16);\r\n"
        "      OffsetIntVars(&ScaleBuffer, 5, 5, &cS322);\r\n"
        "      write_ext_mem( A_pg, A_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer.buf_sgn16));\r\n"
        "      NVoutVarZeiger( add2_addr( A_pg, A_adr, 0 ), &ScaleBuffer);\r\n"
        "      ScaleBuffer.buf_sgn16 = (ptr->buf_sgn16);\r\n"
        "      ScaleFloatVars(&ScaleBuffer, 5, 1, &cFl0, &cFl2);\r\n"
        "   read_ext_mem( B_pg, B_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
        "   if ( ScaleBuffer.buf_uns16 != sbuffer.buf_uns16) { \r\n"
        "      write_ext_mem( B_pg, B_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer.buf_uns16));\r\n"
        "   CheckPopup( &ScaleBuffer, cUNS16, cLarger, &cS327);\r\n"
        "      NVoutVarZeiger( add2_addr( B_pg, B_adr, 0 ), &ScaleBuffer);\r\n"
        "   }\r\n"
        "      ScaleBuffer.buf_sgn16 = (ptr->buf_sgn16);\r\n"
        "      write_ext_mem( C_pg, C_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer.buf_sgn16));\r\n"
        "   }\r\n";
    // A's block is reached through the call made in Src's block, so a change to Src arrives at AA
    // with A's offset included.
    const std::string aBlock = Header("  else", "A") +
                               "      ScaleBuffer.buf_sgn16 = (ptr->buf_sgn16);\r\n"
                               "      write_ext_mem( AA_pg, AA_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer.buf_sgn16));\r\n"
                               "   }\r\n";
    // With no network variable behind the name, the assignment falls back to buf_uns08, although B
    // is stored as buf_uns16.
    const std::string bBlock = Header("  else", "B") + "      nvoB = (ptr->buf_uns08);\r\n   }\r\n";
    const std::string tBlock = Header("  else", "T1") +
                               // T2's own length: T1's characters, then blanks
                               "      for (i = 0; i < 10; i++) ScaleBuffer.name[i] = ptr->name[i];\r\n"
                               "      for (i = 10; i < 20; i++) ScaleBuffer.name[i] = ' ';\r\n"
                               "      write_ext_mem( T2_pg, T2_adr, &ScaleBuffer, 20);\r\n"
                               "   }\r\n";
    // B's popup reads its stored value back into the function's own buffer.
    EXPECT_EQ(Body(out), "  union buffer sbuffer;\r\n" + src + aBlock + bBlock + tBlock + Leds("  else") + "}\r\n");
    // The generation's index of the definitions gives the same function.
    const DefinitionIndex index;
    std::string indexed;
    WriteNVoutVarZeiger(indexed);
    EXPECT_EQ(indexed, out);
}

// A bound variable with a popup: the value about to be written is compared with
// the one it holds, read into the buffer the function declares; a structured
// member (float, 32 bits) is compared by its bytes.
TEST(OutputPointer, APopupComparesTheNewValueWithTheStoredOne) {
    const struct {
        int16_t typ;
        std::string member, compare;
    } cases[] = {
        {4, "buf_sgn08", "   if ( ScaleBuffer.buf_sgn08 != sbuffer.buf_sgn08) { \r\n"},
        {5, "buf_sgn16", "   if ( ScaleBuffer.buf_sgn16 != sbuffer.buf_sgn16) { \r\n"},
        {8, "buf_float", "   if ( memcmp( &ScaleBuffer, &sbuffer, sizeof(sbuffer.buf_float)) != 0) { \r\n"},
        {6, "buf_sgn32", "   if ( memcmp( &ScaleBuffer, &sbuffer, sizeof(sbuffer.buf_sgn32)) != 0) { \r\n"},
    };
    // C has no != for structures, hence memcmp for types 8 and 6, while types 4 and 5 are compared
    // directly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        ResetTables();
        V(0, "Src", 5);
        tVariable& w = V(1, "W", c.typ);
        w.SNVTVariable = "Src";
        w.PopupRelation = "<";
        w.PopupValue = 3;
        std::string out;
        WriteNVoutVarZeiger(out);
        const std::string read = "   read_ext_mem( W_pg, W_adr, &sbuffer, (UNS08) sizeof(sbuffer." + c.member + "));\r\n";
        // The comparison is looked for exactly where the read ends, so nothing may stand between
        // them. The assertion comes first because that position is used in the arithmetic that
        // follows.
        const size_t at = out.find(read);
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.substr(at + read.size(), c.compare.size()), c.compare);
        // The buffer's declaration must directly follow the opening, ahead of the first statement,
        // as C of this kind requires.
        EXPECT_TRUE(out.starts_with(kOpen + "  union buffer sbuffer;\r\n" + Header(" ", "Src"))) << out;
        // Only the write and what follows it stand inside the comparison.
        EXPECT_NE(out.find(c.compare + "      write_ext_mem( W_pg, W_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer." +
                           c.member + "));\r\n   CheckPopup("),
                  std::string::npos)
            << out;
    }
}

// A bound variable's offset and factor are written with the constants declared
// for that variable: a float receiver and a fractional offset have float ones.
TEST(OutputPointer, BoundScalingUsesTheConstantsDeclaredForTheReceiver) {
    // The first type code is the source's, 6, and the second the receiver's. An offset of 3 stays
    // an integer for type 5 but becomes cFl3 for type 8, and then the factor is passed as well,
    // even when it is 1.
    const struct {
        int16_t typ;
        Variant offset, faktor;
        std::string line;
    } cases[] = {
        {5, int16_t{3}, int16_t{1}, "      OffsetIntVars(&ScaleBuffer, 6, 5, &cS323);\r\n"},
        {8, int16_t{3}, int16_t{1}, "      ScaleFloatVars(&ScaleBuffer, 6, 8, &cFl3, &cFl1);\r\n"},
        {5, 2.5, int16_t{1}, "      ScaleFloatVars(&ScaleBuffer, 6, 5, &cFl2_5, &cFl1);\r\n"},
        {1, 2.5, 2.0f, "      ScaleFloatVars(&ScaleBuffer, 6, 1, &cFl2_5, &cFl2);\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ResetTables();
        V(0, "Src", 6);
        tVariable& w = V(1, "W", c.typ);
        w.SNVTVariable = "Src";
        w.Offset = c.offset;
        w.Faktor = c.faktor;
        std::string out;
        WriteNVoutVarZeiger(out);
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        std::string declared;
        // Reads the same tables as the function, so it has to run before the next case resets
        // them.
        WriteScaleConstants(declared);
        // Picks out the constants passed by address, and the group leaves out the ampersand so
        // that the bare name can be searched for.
        static const std::regex constant(R"(&(c(?:S32|Fl)\w+))");
        // The blank before the name and the equals sign after it make the match exact: cFl2 is not
        // found in a declaration of cFl2_5.
        for (std::sregex_iterator it(c.line.begin(), c.line.end(), constant), end; it != end; ++it)
            EXPECT_NE(declared.find(" " + (*it)[1].str() + " = "), std::string::npos) << (*it)[1] << "\n" << declared;
    }
}

// A variable without a source passes its own offset and factor to its
// destination with the constants declared for it: float ones for a float
// variable or a fractional offset.
TEST(OutputPointer, DestinationOwnScalingUsesTheConstantsDeclaredForTheVariable) {
    // Offset and factor are doubles here, and it is the value that counts: 3.0 with 1.0 still
    // gives the integer call for type 5, while 2.5 does not. For type 8 the float call is used
    // even with whole numbers.
    const struct {
        int16_t typ;
        Variant offset, faktor;
        std::string line;
    } cases[] = {
        {5, 3.0, 1.0, "      OffsetIntVars(ptr, 5, 5, &cS323);\r\n"},
        {5, 2.5, 1.0, "      ScaleFloatVars(ptr, 5, 5, &cFl2_5, &cFl1);\r\n"},
        {5, 2.5, 0.5, "      ScaleFloatVars(ptr, 5, 5, &cFl2_5, &cFl0_5);\r\n"},
        {8, 3.0, 1.0, "      ScaleFloatVars(ptr, 8, 5, &cFl3, &cFl1);\r\n"},
        {8, 0.0, 0.5, "      ScaleFloatVars(ptr, 8, 5, &cFl0, &cFl0_5);\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ResetTables();
        // ScaleInc 1 and ScaleOffset 0 add nothing to these calls, so the constants come from the
        // variable alone.
        TempOutput(1, 0);
        tVariable& v = V(0, "Out", c.typ);
        v.Backup = "nvoT";
        v.Offset = c.offset;
        v.Faktor = c.faktor;
        std::string out, declared;
        WriteNVoutVarZeiger(out);
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        WriteScaleConstants(declared);
        static const std::regex constant(R"(&(c(?:S32|Fl)\w+))");
        // Goes through the whole function and not just the expected line, so any further constant
        // it names must be declared too.
        for (std::sregex_iterator it(out.begin(), out.end(), constant), end; it != end; ++it)
            EXPECT_NE(declared.find(" " + (*it)[1].str() + " = "), std::string::npos) << (*it)[1] << "\n" << declared;
    }
}

// Type 999 has no row in the table, and nvoMissing is not a network variable at all. Both lookups
// must end with 0 or an empty string, so callers cannot tell these cases from a plain field.
TEST(OutputPointer, UnknownTypesAndFieldsStopAtTheTableEnd) {
    NV(0, "nvoX", "output", 999, "SNVT_none");
    EXPECT_EQ(GetNVFieldLen("nvoX"), 0);
    EXPECT_EQ(GetNVFieldLen("nvoX.field"), 0);
    EXPECT_EQ(GetNVFieldLen("nvoMissing"), 0);
    EXPECT_EQ(GetNVTimeFields("nvoX"), "");
}

}  // namespace
