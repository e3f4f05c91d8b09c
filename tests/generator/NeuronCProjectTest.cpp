// A full project through the Neuron C export: structured types with members,
// member arrays and bit fields, text and time types, variables bound with scaling,
// popup relations, a history array and an event log. The files are checked for
// their sections in order and for the lines that each feature must produce.
#include <gtest/gtest.h>

#include "generator/GenerationRun.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "NeuronCTestSupport.h"

using namespace tabletest;
using namespace nctest;

namespace {

// Defines a variable whose scaling changes nothing, offset 0 and factor 1, so that a test value
// stands out where a caller sets one. Slots lie 0x40 bytes apart, which leaves room for the
// longest array, the 48 bytes of CntHist; slot 9 gets 0x2000 + 0x240 = 0x2240. The returned
// reference lets the caller add what is special.
tVariable& V(int slot, const std::string& name, int16_t typ, const std::string& source = "") {
    tVariable& v = Var(slot, name, typ, 0x2000 + 0x40 * slot);
    v.SNVTVariable = source;
    v.Offset = int16_t{0};
    v.Faktor = int16_t{1};
    v.Bytes = GetTypeSize(typ, 12);
    // Only type 16, text, has a length. Its 12 characters bound the copy loops in the older file,
    // although the network type holds 31.
    v.Laenge = typ == 16 ? 12 : 0;
    return v;
}

void BigProject() {
    // The row for the whole type comes first and its members follow, all with the same type
    // number.
    int r = 0;
    Row(r++, 95, "SNVT_switch", 0, 0, 2, "");
    Row(r++, 95, "SNVT_switch.value", 0, 0, 2, "unsigned short");
    Row(r++, 95, "SNVT_switch.state", 4, 1, 2, "signed short");
    Row(r++, 70, "SNVT_flags", 0, 0, 3, "");
    Row(r++, 70, "SNVT_flags.bit0", 0, 0, 3, "unsigned bitfield offset = 0");
    Row(r++, 70, "SNVT_flags.bit1", 0, 0, 3, "unsigned bitfield offset = 1");
    Row(r++, 70, "SNVT_flags.count", 1, 1, 3, "unsigned long");
    Row(r++, 80, "SNVT_multi", 0, 0, 6, "");
    Row(r, 80, "SNVT_multi.val", 5, 0, 6, "signed long");
    // The index moves on only here, so that Array is set on the row just filled.
    gSNVT[r++].Array = 3;
    Row(r++, 36, "SNVT_str_asc", 16, 0, 31, "array [31] of unsigned char");
    Row(r++, 84, "SNVT_time_stamp", 32, 0, 7, "");
    const char* fields[] = {"year", "month", "day", "hour", "minute", "second"};
    // The year takes two bytes at offset 0 and the others one each from offset 2: month (f = 1)
    // lies at 2 and second (f = 5) at 6, which fills the 7 bytes.
    for (int f = 0; f < 6; ++f)
        Row(r++, 84, std::string("SNVT_time_stamp.") + fields[f], f == 0 ? 1 : 0, static_cast<int16_t>(f == 0 ? 0 : f + 1),
            7, f == 0 ? "unsigned long" : "unsigned short");
    Row(r, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    // In the older file these two appear as the constants cFlM10 and cFl0_5, that is offset -10
    // and factor 0.5, when Cnt is sent to nvoTemp.
    gSNVT[r].ScaleInc = 5;
    gSNVT[r].ScaleOffset = 10;

    gTextSNVTIDs = {36};   // as the SNVT reader marks the types with a character row

    // Inputs are numbered first, in slot order from 1: nviSwitch 1, nviFlags 2, nviText 3, nviTime
    // 4. The outputs follow with nvoMulti 5, nvoTemp 6, nvoText 7 and nvoStamp 8, the numbers seen
    // in the sd_string texts and in the cases of Prop_NVs.
    NV(0, "nviSwitch", "input", 95, "SNVT_switch");
    NV(1, "nviFlags", "input", 70, "SNVT_flags");
    NV(2, "nvoMulti", "output", 80, "SNVT_multi");
    NV(3, "nviText", "input", 36, "SNVT_str_asc");
    NV(4, "nviTime", "input", 84, "SNVT_time_stamp");
    NV(5, "nvoTemp", "output", 105, "SNVT_temp_p");
    NV(6, "nvoText", "output", 36, "SNVT_str_asc");
    NV(7, "nvoStamp", "output", 84, "SNVT_time_stamp");

    tVariable& swVal = V(0, "SwVal", 0, "nviSwitch.value");
    // The factor is a float, so the older file scales with ScaleFloatVars; the integer offset of
    // SwState leads to OffsetIntVars instead.
    swVal.Faktor = 2.0f;
    swVal.PopupRelation = ">";
    swVal.PopupValue = 50;
    V(1, "SwState", 4, "nviSwitch.state").Offset = int16_t{-1};
    V(2, "Flag0", 0, "nviFlags.bit0");
    // Cnt is both a destination and a source: an update of nviFlags.count is stored, logged in
    // CntLog and sent on to nvoTemp.
    V(3, "Cnt", 1, "nviFlags.count").Backup = "nvoTemp";
    tVariable& log = V(4, "CntLog", 1, "Cnt");
    // An event log of 20 entries with 2 bytes each, hence 40 bytes.
    log.SavingCycle = 18;
    log.Array = 20;
    log.Bytes = 40;
    tVariable& hist = V(5, "CntHist", 1, "Cnt");
    // An hourly history of 24 values with 2 bytes each, hence 48 bytes.
    hist.SavingCycle = 10;
    hist.Array = 24;
    hist.Bytes = 48;
    V(6, "Txt", 16, "nviText").Backup = "nvoText";
    V(7, "When", 35, "nviTime").Backup = "nvoStamp";
    // Takes its value from When, not from the network, so an update of nviTime has to write both
    // variables.
    V(8, "Stamp2", 35, "When");
    V(9, "MultiOut", 5).Backup = "nvoMulti.val[1]";   // an element of the member array
    // The second variable on nviSwitch.value; its handling must follow that of SwVal within the
    // same update.
    V(10, "Contrast", 0, "nviSwitch.value");
    // The log finds its time and index variables by names built from its own, "__CntLog_Time" and
    // "__CntLog_In". Without them an error would be logged and RunsCleanly would fail.
    Var(11, "__CntLog_Time", 35, 0x100);
    Var(12, "__CntLog_In", 0, 0x108);
    FillCycleMinutes();
}

// The position of the whole line in text, npos when missing.
size_t FindLine(const std::string& text, const std::string& line, size_t from = 0) {
    // The line ends on both sides keep a line from matching inside a longer one.
    const std::string needle = "\r\n" + line + "\r\n";
    // The first line of the text has no line end before it, so the search below could not find it.
    if (from == 0 && text.compare(0, line.size() + 2, line + "\r\n") == 0) return 0;
    // from is the start of a line, and stepping back 2 includes the line end before it. Without
    // that the line directly at from would be missed. A from other than 0 must therefore be at
    // least 2.
    const size_t p = text.find(needle, from == 0 ? 0 : from - 2);
    // Skips the leading line end to give the start of the line; npos is passed on as it is,
    // because adding 2 would wrap it round to a small position.
    return p == std::string::npos ? p : p + 2;
}

// Every line is present, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        // The search starts behind the line found last, so a line listed twice must occur twice,
        // as "&nvoStamp," does. Other lines may stand in between.
        const size_t p = FindLine(text, line, at);
        // A failed ASSERT returns only from this function: the rest of the list is skipped, while
        // the calling test goes on.
        ASSERT_NE(p, std::string::npos) << "missing or out of order: " << line;
        at = p + line.size() + 2;
    }
}

class NeuronCProject : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture fills the tables and exports anew for each test, so no test depends on
        // another having run.
        BigProject();
        out_ = Export();
    }
    Output out_;
};

TEST_F(NeuronCProject, RunsCleanly) {
    // The text after << is evaluated only when the check fails, so messages[0] is not read from an
    // empty list.
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_FALSE(gErrorsLogged);
    for (const std::string* text : {&out_.nc, &out_.old}) {
        ASSERT_GE(text->size(), 2u);
        EXPECT_EQ(text->substr(text->size() - 2), "\r\n");
        // The first line feed must be the one of the first CR LF pair, and a text without any line
        // end fails too.
        EXPECT_EQ(text->find('\n'), text->find("\r\n") + 1);
    }
}

TEST_F(NeuronCProject, TableDrivenFileSections) {
    // The first argument of nv_up_switch is the number of the input element. nviSwitch with value
    // and state takes 0 to 2, nviFlags with its three members 3 to 6, nviText 7. A time stamp
    // gives two entries for the whole and one for each field: nviTime has 8 and 9, year 10 and
    // second 15.
    ExpectInOrder(out_.nc, {
        "#pragma set_id_string \"Kelvaris\"",
        "far network  input sd_string(\"@1|1.nviSwitch\")  SNVT_switch  nviSwitch ;",
        "far network  input sd_string(\"@1|4.nviTime\")  SNVT_time_stamp  nviTime ;",
        "far network  output sd_string(\"@1|5.nvoMulti\")  SNVT_multi  nvoMulti ;",
        "far network  output sd_string(\"@1|8.nvoStamp\")  SNVT_time_stamp  nvoStamp ;",
        "#ifdef FileTransfer",
        "void PollNVs(void)",
        "void PollReset(void)",
        "far void * ptr_nv_elements[] =",
        // the member array of 3, each value its own element
        "   &nvoMulti,",
        "   &nvoMulti.val[0],",
        "   &nvoMulti.val[1],",
        "   &nvoMulti.val[2],",
        "   &nvoTemp,",
        "   &nvoText[0],",
        "   &nvoStamp,",
        "   &nvoStamp,",
        "   &nvoStamp.year,",
        "   &nvoStamp.second,",
        "   &beep };",
        "void Prop_NVs ( UNS08 index )",
        "    case 5:",
        "      propagate(nvoMulti);",
        "    case 8:",
        "      propagate(nvoStamp);",
        "when (nv_update_occurs)",
        "       case nv_table_index(nviSwitch):",
        "          nv_up_switch(1, &nviSwitch.value, 0);",
        "       case nv_table_index(nviFlags):",
        "          nv_up_switch(3, &nviFlags, 0);",
        // two bits in one byte: one call
        "          nv_up_switch(4, (unsigned *) (&nviFlags) + 0, 8);",
        "          nv_up_switch(6, &nviFlags.count, 0);",
        // a whole character array still reaches its element
        "       case nv_table_index(nviText):",
        "          nv_up_switch(7, &nviText[0], 0);",
        "       case nv_table_index(nviTime):",
        "          nv_up_switch(8, &nviTime, 0);",
        "          nv_up_switch(9, &nviTime, 0);",
        "          nv_up_switch(15, &nviTime.second, 0);",
        "#ifdef FileTransfer",
    });
    // Element 5 is bit1, which shares its byte with bit0. The call for element 4 already covers
    // that byte, so a second one would handle the same update twice.
    EXPECT_EQ(FindLine(out_.nc, "          nv_up_switch(5, (unsigned *) (&nviFlags) + 0, 8);"), std::string::npos);
}

TEST_F(NeuronCProject, OlderFileSections) {
    // SwVal at 0x2000 becomes the string of page 2, offset 0, and MultiOut at 0x2240 gets offset
    // 0x0240. In each update function the value is read into rbuffer first, then scaled or
    // checked, stored, logged and passed on to the outputs. The order counts, since the later
    // steps use what the earlier ones left in the buffers.
    ExpectInOrder(out_.old, {
        "const s32_type  cS320 = { 0x0 , 0x0 , 0x0 , 0x0 };",
        "#define ROW0INV",
        "#define  Variablen_Anz  " + std::to_string(gVarInitCount),
        "#define  MaxBuffer      2",
        "const struct tVar_Type_Tabelle VarType_Tabelle[1] = {",
        "#define  SwVal   \"\\2\\0\\0\"",
        "#define  MultiOut_adr 0x0240",
        "far network  input sd_string(\"@1|1.nviSwitch\")  SNVT_switch  nviSwitch ;",
        "void PollNVs(void)",
        "void NVoutVarZeiger(tAdress * VarZeiger, union buffer *ptr)",
        "  if ((VarZeiger->page == Cnt_pg) && (VarZeiger->addr == Cnt_adr)) ",
        // a bound source: the destination row's scaling
        "      ScaleFloatVars(ptr, 1, 5, &cFlM10, &cFl0_5);",
        "      nvoTemp = (ptr->buf_sgn16);",
        "  else if ((VarZeiger->page == Txt_pg) && (VarZeiger->addr == Txt_adr)) ",
        " for (i = 0; i < 12;i++) nvoText[i] = (ptr->buf_UNS[i]);",
        "  else if ((VarZeiger->page == When_pg) && (VarZeiger->addr == When_adr)) ",
        "nvoStamp.year = (ptr->buf_time.year);",
        "nvoStamp.second = (ptr->buf_time.second);",
        "  else if ((VarZeiger->page == MultiOut_pg) && (VarZeiger->addr == MultiOut_adr)) ",
        "      nvoMulti.val[1] = (ptr->buf_sgn16);",
        "  else if ((VarZeiger->page == LedRed_pg) && (VarZeiger->addr == LedRed_adr)) Set_LED( 1, (ptr->buf_uns08));",
        "void Set_Clock (void)",
        "when (nv_update_occurs(nviSwitch))",
        "   rbuffer.buf_uns08 = nviSwitch.value;",
        "   ScaleFloatVars(&sbuffer, cUNS08, cUNS08, &cFl0, &cFl2);",
        "   CheckPopup( &sbuffer, cUNS08, cLarger, &cS3250);",
        "   kontrast_stellen(rbuffer.buf_uns08);",
        "   rbuffer.buf_sgn08 = nviSwitch.state;",
        "   OffsetIntVars(&sbuffer, cSGN08, cSGN08, &cS32M1);",
        "when (nv_update_occurs(nviFlags))",
        "   rbuffer.buf_uns08 = nviFlags.bit0;",
        "   rbuffer.buf_uns16 = nviFlags.count;",
        "   write_ext_mem( Cnt_pg, Cnt_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_uns16));",
        "   SaveUpdateEvent( CntLog_pg, CntLog_adr, __CntLog_Time_pg, __CntLog_Time_adr, __CntLog_In_pg, "
        "__CntLog_In_adr, &rbuffer, 2, 20);",
        "   NVoutVarZeiger( add2_addr( Cnt_pg, Cnt_adr, 0), &rbuffer);",
        "when (nv_update_occurs(nviText))",
        "   for (l = 0; l < 12; l++) ",
        "   { rbuffer.name[l] = nviText[l]; }",
        "   write_ext_mem( Txt_pg, Txt_adr, &rbuffer, 12);",
        "   NVoutVarZeiger( add2_addr( Txt_pg, Txt_adr, 0), &rbuffer);",
        "when (nv_update_occurs(nviTime))",
        "   rbuffer.buf_time.year = nviTime.year;",
        "   rbuffer.buf_time.second = nviTime.second;",
        "   write_ext_mem( When_pg, When_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));",
        "   NVoutVarZeiger( add2_addr( When_pg, When_adr, 0), &rbuffer);",
        "   write_ext_mem( Stamp2_pg, Stamp2_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));",
    });
    // The history array and the event log are not copied into from Cnt.
    EXPECT_EQ(out_.old.find("write_ext_mem( CntHist_pg"), std::string::npos);
    // CntLog gets its value through SaveUpdateEvent; a plain write as well would overwrite the
    // start of the log.
    EXPECT_EQ(out_.old.find("write_ext_mem( CntLog_pg"), std::string::npos);
    // The declarations and poll functions are the same in both files.
    const auto block = [](const std::string& t) {
        // Cuts out the text from the first declaration up to PollReset, because what stands before
        // and after differs between the two files.
        const size_t a = t.find("far network");
        return t.substr(a, t.find("void PollReset") - a);
    };
    EXPECT_EQ(block(out_.old), block(out_.nc));
    // Every constant referred to is declared.
    for (const char* name : {"cFlM10", "cFl0_5", "cFl2", "cS3250", "cS32M1"})
        EXPECT_NE(out_.old.find(std::string("  ") + name + " = "), std::string::npos) << name;
}

}  // namespace
