// The binding rule and the copy writers shared by the input handlers and the
// output-pointer function.
#include <gtest/gtest.h>

#include <optional>

#include "generator/BindingTable.h"
#include "generator/CopyWriters.h"
#include "NeuronCTestSupport.h"

using namespace tabletest;
using namespace nctest;

namespace {

// Fills a slot with a variable that takes its value from source, at an address two bytes further
// per slot: slot 3 gets 0x2006. Offset 0 and Faktor 1 leave the value unchanged, so a copy between
// equal types needs no conversion line until a test changes them through the returned reference.
tVariable& Bound(int slot, const std::string& name, int16_t typ, const std::string& source) {
    tVariable& v = Var(slot, name, typ, 0x2000 + 2 * slot);
    v.SNVTVariable = source;
    v.Offset = int16_t{0};
    v.Faktor = int16_t{1};
    return v;
}

TEST(CopyWriters, BindingRule) {
    // The slots are out of the order of their sources, so that an index by source
    // must still answer in slot order.
    Bound(0, "A", 1, "Temp2");
    Bound(1, "B", 1, "nviX.value");
    Bound(2, "C", 1, "nviTemp");
    Bound(3, "D", 1, "Temp");
    Bound(4, "E", 1, "nviX.value2");
    Bound(5, "F", 1, "Temp1");
    Bound(6, "G", 1, "nviX.value");
    Bound(7, "H", 1, "nviX[3].value");
    Bound(9, "I", 1, "nviArr[10]");
    Bound(10, "J", 1, "nviArr[1].value");
    Bound(11, "K", 1, "nviArr[11]");
    Bound(12, "L", 1, "nviArr[1]");
    Bound(13, "M", 1, "Temp[2]");
    Bound(14, "N", 1, "nviTemp2");
    Bound(1999, "Z", 1, "Temp");
    // Each case gives the slot where the search starts, the name looked for and the first matching
    // slot at or after the start. 2000 means no match, one past the highest slot used here, and a
    // negative start searches from slot 0. From slot 4, "Temp" passes over "Temp1" in slot 5 and
    // stops at "Temp[2]" in slot 13.
    struct Case {
        int start;
        std::string ref;
        int slot;
    } cases[] = {
        // No ".": the source is the reference or goes on from it with "." or "[",
        // never with more of the same name.
        {0, "Temp", 3},
        {4, "Temp", 13},
        {14, "Temp", 1999},
        {1999, "Temp", 1999},
        {-5, "Temp", 3},
        {0, "Temp1", 5},
        {0, "Temp2", 0},
        {0, "Temp3", 2000},
        {0, "Tem", 2000},
        {0, "nviTemp", 2},
        {3, "nviTemp", 2000},
        {0, "nviTemp2", 14},
        {0, "nvi", 2000},
        {0, "nviX", 1},
        {2, "nviX", 4},
        {5, "nviX", 6},
        {7, "nviX", 7},
        {0, "nviX[3]", 7},
        {0, "nviArr[1]", 10},      // its member, then itself: never nviArr[10] or [11]
        {11, "nviArr[1]", 12},
        {13, "nviArr[1]", 2000},
        {0, "nviArr[10]", 9},
        {10, "nviArr[10]", 2000},
        {0, "nviArr", 9},
        // With ".": the source equals it.
        {0, "nviX.value", 1},
        {2, "nviX.value", 6},
        {7, "nviX.value", 2000},
        {0, "nviX.value2", 4},
        {0, "nviX.val", 2000},
        {0, "nviArr[1].value", 10},
        {0, "", 2000},         // an empty name binds nothing
        {2000, "Temp", 2000},
    };
    // The same cases run twice, first as a plain search of the variables and then through an
    // index, because both must give the same answers.
    for (const bool indexed : {false, true}) {
        std::optional<BindingTable> index;
        // The index may be made only after the variables are bound, as it keeps the bindings it
        // finds when it is made. The optional ends it with the loop pass.
        if (indexed) index.emplace();
        for (const Case& c : cases)
            EXPECT_EQ(FindNextBoundVar(c.start, c.ref), c.slot) << c.ref << " from " << c.start << (indexed ? " indexed" : "");
    }
}

TEST(CopyWriters, IndexAnswersAsTheVariablesStoodWhenMadeAndGivesWayToAnOuterOne) {
    Bound(3, "D", 1, "Temp");
    {
        const BindingTable outer;
        // A plain search would now answer 2. The index was made before this binding, so it goes on
        // answering 3.
        Bound(2, "C", 1, "Temp");
        EXPECT_EQ(FindNextBoundVar(0, "Temp"), 3);
        const BindingTable inner;   // the outer one stays in charge
        EXPECT_EQ(TheBindingTable(), &outer);
        EXPECT_EQ(FindNextBoundVar(0, "Temp"), 3);
    }
    // Both tables have ended with the block and no table is left in charge, so the next search
    // sees the variables as they stand now.
    EXPECT_EQ(TheBindingTable(), nullptr);
    EXPECT_EQ(FindNextBoundVar(0, "Temp"), 2);   // the next one is made afresh
    const BindingTable again;
    EXPECT_EQ(FindNextBoundVar(0, "Temp"), 2);
}

// One generation makes its table once, when the project has been read back: an
// image set opens the generation, its Neuron C run makes the table, and the link
// table written after that run reads the same table; a writer's own table then
// takes no charge.
TEST(CopyWriters, TheGenerationsTableServesEveryWriterUntilTheGenerationEnds) {
    Bound(3, "D", 1, "Temp");
    {
        // Opens the generation but makes no table yet, which is why slot 4, bound on the next
        // line, still gets into it.
        const GenerationBindings imageSet;
        Bound(4, "E", 1, "Temp");   // read back before the table is made
        {
            // This inner scope joins the open generation instead of starting its own. The table
            // made inside it therefore outlives it and ends only with imageSet.
            const GenerationBindings neuronC;
            MakeGenerationBindings();
        }
        const BindingTable* generation = TheBindingTable();
        ASSERT_NE(generation, nullptr);
        // Bound too late for the generation's table: the searches below still begin at slot 3, and
        // slot 2 shows up only after the generation has ended.
        Bound(2, "C", 1, "Temp");
        const BindingTable writers;
        EXPECT_EQ(TheBindingTable(), generation);
        EXPECT_EQ(FindNextBoundVar(0, "Temp"), 3);
        EXPECT_EQ(FindNextBoundVar(4, "Temp"), 4);
        EXPECT_EQ(FindNextBoundVarExactly(0, "Temp"), 3);
        // Exactly lists the slots whose source is the whole name, in slot order and without the
        // late slot 2.
        EXPECT_EQ(generation->Exactly("Temp"), (std::vector<int16_t>{3, 4}));
    }
    EXPECT_EQ(TheBindingTable(), nullptr);
    EXPECT_EQ(FindNextBoundVar(0, "Temp"), 2);
    MakeGenerationBindings();   // no generation is open: nothing is made
    EXPECT_EQ(TheBindingTable(), nullptr);
}

TEST(CopyWriters, PopupCheck) {
    // An empty relation or "<=" writes no line. For the others the member's suffix picks the type
    // constant, and the limit 3 becomes cS323 for the integer members but cFl3 for the float one.
    struct Case {
        std::string member, relation, line;
    } cases[] = {
        {"buf_sgn16", "", ""},
        {"buf_sgn16", "<=", ""},
        {"buf_sgn16", "<>", "   CheckPopup( &sbuffer, cSGN16, cNonEqual, &cS323);\r\n"},
        {"buf_uns08", "<", "   CheckPopup( &sbuffer, cUNS08, cShorter, &cS323);\r\n"},
        {"buf_float", ">", "   CheckPopup( &sbuffer, cFloat, cLarger, &cFl3);\r\n"},
        {"buf_sgn32", "=", "   CheckPopup( &sbuffer, cSGN32, cEqual, &cS323);\r\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        WriteCheckPopup(out, "&sbuffer", c.member, c.relation, 3.0f);
        EXPECT_EQ(out, c.line) << c.member << c.relation;
    }
}

TEST(CopyWriters, EventLogEntriesComparePlainly) {
    Var(0, "X", 5, 0x2000);
    tVariable& e1 = Bound(1, "Log1", 5, "X");
    // A SavingCycle of 18 is what makes an entry an event log here; the same binding with 5 writes
    // no line.
    e1.SavingCycle = 18;
    e1.Array = 20;
    tVariable& e2 = Bound(2, "Log2", 5, "X");
    e2.SavingCycle = 18;
    e2.Array = 10;
    Bound(3, "Log3", 5, "X2").SavingCycle = 18;   // prefix only
    Bound(4, "Hist", 5, "X").SavingCycle = 5;     // not an event log
    std::string out;
    // One line comes out per event log bound to slot 0, in slot order. The last argument is the
    // entry's own Array, 20 for Log1 and 10 for Log2.
    WriteSaveUpdateEvent(0, "&rbuffer", "buf_sgn16", out);
    EXPECT_EQ(out,
              "   SaveUpdateEvent( Log1_pg, Log1_adr, __Log1_Time_pg, __Log1_Time_adr, __Log1_In_pg, __Log1_In_adr, "
              "&rbuffer, 2, 20);\r\n"
              "   SaveUpdateEvent( Log2_pg, Log2_adr, __Log2_Time_pg, __Log2_Time_adr, __Log2_In_pg, __Log2_In_adr, "
              "&rbuffer, 2, 10);\r\n");
}

TEST(CopyWriters, BoundVarCopiesTakeTheSourcesValueInItsTypeIntoTheirOwn) {
    Var(0, "Src", 5, 0x2000);
    Bound(1, "Plain", 5, "Src").PopupRelation = "<";   // agrees: the lines as they stand
    tVariable& off = Bound(2, "Off", 1, "Src");
    // The negative offset shows in the constant's name, as -3 becomes cS32M3. The conversion runs
    // in sbuffer, so rbuffer keeps the source's value for the copies that follow.
    off.Offset = int16_t{-3};
    tVariable& scaled = Bound(3, "Contrast", 8, "Src");
    // The backup adds the NVoutVarZeiger line after the write. Type 8 is float, so this copy is
    // converted with ScaleFloatVars even though its offset is 0 and its factor 1.
    scaled.Backup = "nvoC";
    tVariable& hist = Bound(4, "Hist", 5, "Src");
    // An array with a saving cycle gets no plain copy of a number, and so nothing is written for
    // AfterHist, which depends on it.
    hist.Array = 10;
    hist.SavingCycle = 5;
    Bound(5, "AfterHist", 5, "Hist");   // follows only a written variable
    Bound(6, "Chained", 1, "Off");      // Off's value with its offset, read back
    Bound(7, "Early", 10, "Late");      // before Late in the list: reached all the same
    Bound(8, "Late", 1, "Src");         // another type: converted
    Bound(9, "Txt", 16, "Src");         // a text variable takes no number

    std::string out;
    // True means that rbuffer already holds the source's value. Each copy is followed at once by
    // the copies that depend on it, before the next slot is taken: Chained comes straight after
    // Off, and Early after Late. Since a conversion changes sbuffer, each converted copy of Src
    // loads it again from rbuffer, and a dependent copy reads its source back from external
    // memory.
    WriteBoundVarCopies(out, 0, true);
    EXPECT_EQ(out,
              "   write_ext_mem( Plain_pg, Plain_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_sgn16));\r\n"
              "   CheckPopup( &rbuffer, cSGN16, cShorter, &cS320);\r\n"
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   OffsetIntVars(&sbuffer, cSGN16, cUNS16, &cS32M3);\r\n"
              "   write_ext_mem( Off_pg, Off_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   read_ext_mem( Off_pg, Off_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   write_ext_mem( Chained_pg, Chained_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   ScaleFloatVars(&sbuffer, cSGN16, cFloat, &cFl0, &cFl1);\r\n"
              "   write_ext_mem( Contrast_pg, Contrast_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_float));\r\n"
              "   kontrast_stellen(sbuffer.buf_uns08);\r\n"
              "   NVoutVarZeiger( add2_addr( Contrast_pg, Contrast_adr, 0), &sbuffer);\r\n"
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   OffsetIntVars(&sbuffer, cSGN16, cUNS16, &cS320);\r\n"
              "   write_ext_mem( Late_pg, Late_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   read_ext_mem( Late_pg, Late_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   write_ext_mem( Early_pg, Early_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n");

    // A float source, in its memory only, is read back for each copy and converted with the float constants.
    Var(0, "Src", 8, 0x2000);
    std::string fromFloat;
    // With false no buffer holds the value, so it has to be read from Src's own memory before the
    // first copy.
    WriteBoundVarCopies(fromFloat, 0, false);
    // Position 0 demands that the read opens the output, with no line before it.
    EXPECT_EQ(fromFloat.find("   read_ext_mem( Src_pg, Src_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_float));\r\n"
                             "   ScaleFloatVars(&sbuffer, cFloat, cSGN16, &cFl0, &cFl1);\r\n"
                             "   write_ext_mem( Plain_pg"),
              0u);
    EXPECT_NE(fromFloat.find("   ScaleFloatVars(&sbuffer, cFloat, cUNS16, &cFl0, &cFl1);\r\n"
                             "   write_ext_mem( Late_pg, Late_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));"),
              std::string::npos)
        << fromFloat;
}

TEST(CopyWriters, CyclesOfBindingsEnd) {
    // P takes Q's value and Q takes P's, and so do R and R2, and T and T2.
    Bound(0, "P", 1, "Q");
    Bound(1, "Q", 1, "P").Backup = "nvoQ";
    Bound(2, "R", 32, "R2");
    Bound(3, "R2", 32, "R");
    Bound(4, "T", 16, "T2").Laenge = 2;
    tVariable& t2 = Bound(5, "T2", 16, "T");
    t2.Laenge = 2;
    t2.Backup = "nvoT";

    std::string ext;
    // The walk starts at T, writes T2 and stops when T2's dependent turns out to be T again.
    // Without that stop the two would call for each other without end. Both are 2 long, so rbuffer
    // serves as it is and no blanks are filled in.
    WriteTextCopies(ext, "   ", 4, true);
    EXPECT_EQ(ext,
              "   write_ext_mem( T2_pg, T2_adr, &rbuffer, (UNS08) 2);\r\n"
              "   NVoutVarZeiger( add2_addr( T2_pg, T2_adr, 0), &rbuffer);\r\n");

    std::string time;
    // The same stop for times: only R2 is written, never the starting R.
    WriteTimeCopies(time, 2, 0);
    EXPECT_EQ(time, "   write_ext_mem( R2_pg, R2_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));\r\n");

    std::string bound;
    // P and Q share a type, offset 0 and factor 1, so Q is written straight from rbuffer. Its
    // backup still adds the NVoutVarZeiger line.
    WriteBoundVarCopies(bound, 0, true);
    EXPECT_EQ(bound, "   write_ext_mem( Q_pg, Q_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_uns16));\r\n"
                     "   NVoutVarZeiger( add2_addr( Q_pg, Q_adr, 0), &rbuffer);\r\n");
}

TEST(CopyWriters, EveryCopyWriterFollowsOnlyTheSourcesThatNameItsVariableWhole) {
    // One type for each writer: 5 is a number, 16 a text and 32 a time.
    for (const int16_t typ : {5, 16, 32}) {
        Var(0, "Src", typ, 0x2000).Laenge = 4;
        Bound(1, "Longer", typ, "Src2").Laenge = 4;   // another variable's name that begins with Src
        Bound(2, "Exact", typ, "Src").Laenge = 4;
        // Src2 exists as a variable of its own, so Longer has a real source. A search by the
        // beginning of the name would copy Src into Longer as well.
        Bound(3, "Src2", typ, "").Laenge = 4;
        std::string out;
        if (typ == 5) WriteBoundVarCopies(out, 0, true);
        if (typ == 16) WriteTextCopies(out, "   ", 0, true);
        if (typ == 32) WriteTimeCopies(out, 0, 0);
        EXPECT_NE(out.find("write_ext_mem( Exact_pg"), std::string::npos) << out;
        EXPECT_EQ(out.find("Longer"), std::string::npos) << out;
    }
}

TEST(CopyWriters, TextCopiesReceiveTheirOwnLengthAndArraysWithASavingCycleAreCopied) {
    Var(0, "Src", 16, 0x2000).Laenge = 8;
    tVariable& h = Bound(1, "Hist", 16, "Src");
    // Unlike the number copies, a text array with a saving cycle is written too.
    h.Array = 4;
    h.SavingCycle = 3;
    h.Laenge = 8;
    Bound(2, "Short", 17, "Src").Laenge = 1;
    // Longer than its source: the 8 characters are read into sbuffer, positions 8 to 15 are filled
    // with blanks, and all 16 are written. Short, with length 1, needs no filling and comes
    // straight from rbuffer.
    Bound(3, "Long", 16, "Src").Laenge = 16;
    // Takes its text from Long, so all 16 characters are read back and the first 12 are written.
    Bound(4, "LongCopy", 16, "Long").Laenge = 12;
    Bound(5, "Number", 1, "Src");   // takes no text
    std::string ext;
    WriteTextCopies(ext, "   ", 0, true);
    EXPECT_EQ(ext,
              "   write_ext_mem( Hist_pg, Hist_adr, &rbuffer, (UNS08) 8);\r\n"
              "   write_ext_mem( Short_pg, Short_adr, &rbuffer, (UNS08) 1);\r\n"
              "   read_ext_mem( Src_pg, Src_adr, &sbuffer, 8);\r\n"
              "   for (l = 8; l < 16; l++) sbuffer.name[l] = ' ';\r\n"
              "   write_ext_mem( Long_pg, Long_adr, &sbuffer, (UNS08) 16);\r\n"
              "   read_ext_mem( Long_pg, Long_adr, &sbuffer, 16);\r\n"
              "   write_ext_mem( LongCopy_pg, LongCopy_adr, &sbuffer, (UNS08) 12);\r\n");

    Var(0, "Src", 32, 0x2000);
    Var(1, "Hist", 32, 0x2000).SNVTVariable = "Src";
    std::string time;
    // The texts and the number still bound to Src take no time, so Hist is the only copy.
    WriteTimeCopies(time, 0, 0);
    EXPECT_EQ(time, "   write_ext_mem( Hist_pg, Hist_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));\r\n");
}

TEST(CopyWriters, CharacterMember) {
    Row(0, 50, "SNVT_str", 16, 0, 31, "array [31] of unsigned char");
    Row(1, 51, "SNVT_x", 0, 0, 2, "");
    Row(2, 51, "SNVT_x.c", 0, 1, 2, "unsigned char");
    // The source's index is the running k, so this array takes every element: element k goes to
    // byte k * 12, and element 1 starts at byte 12.
    tVariable& t = Bound(0, "Txt", 16, "nviS[k]");
    t.Laenge = 12;
    t.Array = 2;
    // Bound to the fixed element 1, so its write stands under "if (k == 1)". The 8 characters it
    // needs are already among the 12 loaded for Txt.
    tVariable& u = Bound(1, "Txt1", 17, "nviS[1]");
    u.Laenge = 8;
    // Depends on Txt1, so its lines stay inside the same condition. It is longer than Txt1, and
    // positions 8 to 15 become blanks.
    tVariable& copy = Bound(2, "Copy", 16, "Txt1");
    copy.Backup = "nvoT";
    copy.Laenge = 16;
    Bound(3, "Num", 1, "nviS[1]");   // not a text variable

    std::string out;
    // The last argument is the row of the member to copy: row 0 is the character array, row 2
    // further down the single character.
    WriteCharArrayUpdate(out, 2, "nviS", 0);
    EXPECT_EQ(out,
              "   for (l = 0; l < 12; l++) \r\n"
              "   { rbuffer.name[l] = nviS[k][l]; }\r\n"
              "   Schreibe_Ext_RAM( add2_addr( Txt_pg, Txt_adr, (k * 12)) , &rbuffer, 12);\r\n"
              "   if (k == 1)\r\n"
              "   {\r\n"
              "     write_ext_mem( Txt1_pg, Txt1_adr, &rbuffer, 8);\r\n"
              "   read_ext_mem( Txt1_pg, Txt1_adr, &sbuffer, 8);\r\n"
              "   for (l = 8; l < 16; l++) sbuffer.name[l] = ' ';\r\n"
              "   write_ext_mem( Copy_pg, Copy_adr, &sbuffer, (UNS08) 16);\r\n"
              "   NVoutVarZeiger( add2_addr( Copy_pg, Copy_adr, 0), &sbuffer);\r\n"
              "   }\r\n");

    std::string none;   // no text variable takes nviX.c
    // With no text variable bound to the member, not even the line that loads rbuffer is written.
    WriteCharArrayUpdate(none, 1, "nviX", 2);
    EXPECT_EQ(none, "");

    // A single character fills position 0 only, and blanks fill 1 to 7 up to the variable's length
    // of 8.
    Bound(4, "Char8", 16, "nviX.c").Laenge = 8;
    std::string single;
    WriteCharArrayUpdate(single, 1, "nviX", 2);
    EXPECT_EQ(single,
              "   rbuffer.name[0] = nviX.c;\r\n"
              "   for (l = 1; l < 8; l++) rbuffer.name[l] = ' ';\r\n"
              "   write_ext_mem( Char8_pg, Char8_adr, &rbuffer, 8);\r\n");

    // The reader's count stands beside the element type.
    Row(0, 50, "SNVT_str", 16, 0, 31, "unsigned char").Chars = 31;
    std::string counted;
    // Row 0 now reads "unsigned char" like a single character, and only Chars = 31 marks it as an
    // array. The loop still stops at 12, the length of Txt, not at 31.
    WriteCharArrayUpdate(counted, 2, "nviS", 0);
    EXPECT_EQ(counted.substr(0, counted.find("\r\n")), "   for (l = 0; l < 12; l++) ");
}

}  // namespace

namespace {

TEST(CopyWriters, OffsetFormFollowsTheDeclaredConstant) {
    // The integer form needs all three to hold: a variable that is not float, an offset that is
    // whole and fits 32 bits, and a factor that asks for no scaling. 3e9 is whole but lies above
    // 2147483647.
    struct Case {
        int16_t typ;
        Variant offset, faktor;
        bool integer;
    } cases[] = {
        {1, int16_t{5}, int16_t{1}, true},
        {1, int16_t{0}, int16_t{1}, true},
        {8, int16_t{5}, int16_t{1}, false},   // a float variable
        {1, 2.5f, int16_t{1}, false},
        {1, int16_t{5}, 2.0f, false},
        {1, 3e9, int16_t{1}, false},          // beyond a 32-bit constant
    };
    for (const Case& c : cases) {
        // Slot 0 is filled anew for each case, so no offset or factor carries over.
        tVariable& v = Var(0, "X", c.typ, 0x2000);
        v.Offset = c.offset;
        v.Faktor = c.faktor;
        EXPECT_EQ(UsesIntegerOffset(0), c.integer) << VariantToText(c.offset);
    }
}

}  // namespace
