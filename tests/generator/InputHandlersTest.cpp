// The input handlers of the older Neuron C file.
#include <gtest/gtest.h>

#include "generator/InputHandlers.h"
#include "generator/BindingTable.h"
#include "generator/CopyWriters.h"
#include "data/Lookups.h"
#include "NeuronCTestSupport.h"

using namespace tabletest;
using namespace nctest;

namespace {

// Binds a variable to its source, which may be a network variable, one of its members or another
// variable. Offset 0 and factor 1 leave the value unchanged, so a test sees conversion code only
// when types differ, a float is involved or it sets another offset. Slots lie four bytes apart
// from 0x2000.
tVariable& V(int slot, const std::string& name, int16_t typ, const std::string& source) {
    tVariable& v = Var(slot, name, typ, 0x2000 + 4 * slot);
    v.SNVTVariable = source;
    v.Offset = int16_t{0};
    v.Faktor = int16_t{1};
    v.Bytes = GetTypeSize(typ, 0);
    return v;
}

std::string Handlers() {
    std::string out;
    WriteNVUpdateHandlers(out);
    return out;
}

// The body as a lone call writes it (looking at every slot) and as the handlers
// write it (with the table of bindings): both must be the same.
std::string Body(int nvArray, int typeId, const std::string& nvName) {
    // The scan must run first, while no BindingTable exists. WriteNVUpdateBody is not handed the
    // table, it takes it up while one is alive, so the inner block limits the table's lifetime to
    // the second call.
    std::string scanned, indexed;
    WriteNVUpdateBody(scanned, nvArray, typeId, nvName);
    {
        const BindingTable index;
        WriteNVUpdateBody(indexed, nvArray, typeId, nvName);
    }
    EXPECT_EQ(indexed, scanned);
    return scanned;
}

TEST(InputHandlers, EachRunFollowsTheBindingsAsTheyStandThen) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    NV(0, "N", "input", 105, "SNVT_temp_p");
    V(0, "T", 5, "N");
    // Log is bound to the variable T, not to N, so its SaveUpdateEvent call appears only as long
    // as T, or later U, is itself written from the network variable.
    tVariable& log = V(1, "Log", 5, "T");
    log.SavingCycle = 18;
    log.Array = 50;
    const std::string first = Handlers();
    EXPECT_NE(first.find("write_ext_mem( T_pg"), std::string::npos) << first;
    EXPECT_NE(first.find("SaveUpdateEvent( Log_pg"), std::string::npos) << first;
    // The editor changes the bindings between two runs.
    gVar[0].SNVTVariable = "";
    V(2, "U", 5, "N");
    gVar[1].SNVTVariable = "U";
    const std::string second = Handlers();
    // Bindings kept from the first run would still write T here. The new source U must show up,
    // and Log must follow it.
    EXPECT_EQ(second.find("T_pg"), std::string::npos) << second;
    EXPECT_NE(second.find("write_ext_mem( U_pg"), std::string::npos) << second;
    EXPECT_NE(second.find("SaveUpdateEvent( Log_pg"), std::string::npos) << second;
}

TEST(InputHandlers, SingleRowTypeWithOneBoundVariable) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    NV(0, "N", "input", 105, "SNVT_temp_p");
    NV(1, "nvoOut", "output", 105, "SNVT_temp_p");   // outputs get no handler
    V(0, "T", 5, "N");
    EXPECT_EQ(Handlers(),
              "when (nv_update_occurs(N))\r\n"
              "{  union buffer rbuffer;\r\n"
              "   union buffer sbuffer;\r\n"
              "   UNS08 l;\r\n"
              "   rbuffer.buf_sgn16 = N;\r\n"
              "   write_ext_mem( T_pg, T_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_sgn16));\r\n"
              "}\r\n"
              "\r\n");
}

TEST(InputHandlers, TypeWithoutRowsAndMembersWithoutVariables) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    // Type 999 has no row, so its handler holds nothing but rbuffer. The first declaration comes
    // from the handler writer; sbuffer and l come from the body writer, which adds them as soon as
    // the type has a row, even with no variable bound.
    NV(0, "nviNone", "input", 999, "SNVT_none");
    NV(1, "nviFree", "input", 105, "SNVT_temp_p");
    EXPECT_EQ(Handlers(),
              "when (nv_update_occurs(nviNone))\r\n{  union buffer rbuffer;\r\n}\r\n\r\n"
              "when (nv_update_occurs(nviFree))\r\n{  union buffer rbuffer;\r\n   union buffer sbuffer;\r\n"
              "   UNS08 l;\r\n}\r\n\r\n");
}

TEST(InputHandlers, ScalarForms) {
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    NV(0, "N", "input", 105, "SNVT_temp_p");
    V(0, "F", 8, "N");                          // first bound is a float: memcpy; always scaled
    // Half has the same type as the received value and would be copied directly; the offset 2.5
    // alone forces ScaleFloatVars, with the constant cFl2_5.
    tVariable& h = V(1, "Half", 5, "N");        // a fraction takes the scaled form
    h.Offset = 2.5f;
    tVariable& c = V(2, "Contrast", 0, "N");    // integer offset, with popup
    c.PopupRelation = "=";
    // Integer constants are named by 320 plus the value: this 4 appears as cS324, Off's offset 7
    // as cS327, and a zero offset as cS320.
    c.PopupValue = 4;
    c.Backup = "nvoC";
    tVariable& o = V(3, "Off", 1, "N");
    o.Offset = int16_t{7};
    // Next follows Off, so it receives the value with the 7 already added. Both are type 1, so it
    // is written without a further conversion.
    V(4, "Next", 1, "Off");                     // bound to a written variable
    tVariable& log = V(5, "Log", 1, "Off");
    log.SavingCycle = 18;
    log.Array = 50;
    const std::string out = Body(1, 105, "N");
    // Each variable bound directly to N starts again from rbuffer, because scaling changes sbuffer
    // in place; without the fresh copy, Half would be computed from F's result. The 2 and 50
    // handed to SaveUpdateEvent are Log's element size and array length.
    EXPECT_EQ(out,
              "   union buffer sbuffer;\r\n"
              "   UNS08 l;\r\n"
              "   memcpy(&rbuffer,&N,sizeof(rbuffer.buf_float));\r\n"
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   ScaleFloatVars(&sbuffer, cSGN16, cFloat, &cFl0, &cFl1);\r\n"
              "   write_ext_mem( F_pg, F_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_float));\r\n"
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   ScaleFloatVars(&sbuffer, cSGN16, cSGN16, &cFl2_5, &cFl1);\r\n"
              "   write_ext_mem( Half_pg, Half_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_sgn16));\r\n"
              // another type, no offset: converted, the receiver's size
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   OffsetIntVars(&sbuffer, cSGN16, cUNS08, &cS320);\r\n"
              "   write_ext_mem( Contrast_pg, Contrast_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns08));\r\n"
              "   CheckPopup( &sbuffer, cUNS08, cEqual, &cS324);\r\n"
              "   kontrast_stellen(sbuffer.buf_uns08);\r\n"
              "   NVoutVarZeiger( add2_addr( Contrast_pg, Contrast_adr, 0), &sbuffer);\r\n"
              "   sbuffer.buf_sgn16 = rbuffer.buf_sgn16;\r\n"
              "   OffsetIntVars(&sbuffer, cSGN16, cUNS16, &cS327);\r\n"
              "   write_ext_mem( Off_pg, Off_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   SaveUpdateEvent( Log_pg, Log_adr, __Log_Time_pg, __Log_Time_adr, __Log_In_pg, __Log_In_adr, "
              "&sbuffer, 2, 50);\r\n"
              // the event log (an array with a saving cycle) is not copied into
              // Off's value with its offset, read back in Off's type
              "   read_ext_mem( Off_pg, Off_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   write_ext_mem( Next_pg, Next_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n");
}

// A popup on a variable that takes the member as it stands: the received value is
// compared with the stored one, a 32-bit value by its bytes (C compares no structures).
TEST(InputHandlers, APopupComparesTheReceivedValueWithTheStoredOne) {
    Row(0, 120, "SNVT_pair", 0, 0, 6, "");
    Row(1, 120, "SNVT_pair.count", 0, 0, 6, "s32_type");
    Row(2, 120, "SNVT_pair.level", 0, 4, 6, "unsigned long");
    NV(0, "N", "input", 120, "SNVT_pair");
    // A relation is enough to bring in the comparison; no popup value is set. Both variables match
    // the type of their member, so the value is compared and written straight from rbuffer without
    // a conversion.
    V(0, "Count", 6, "N.count").PopupRelation = ">";
    V(1, "Level", 1, "N.level").PopupRelation = "<";
    const std::string out = Body(1, 120, "N");
    // Only fragments are searched for, which fixes the order within them: the stored value has to
    // be read before the new one is written, otherwise the comparison would find both equal.
    EXPECT_NE(out.find("   read_ext_mem( Count_pg, Count_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_sgn32));\r\n"
                       "   if ( memcmp( &rbuffer, &sbuffer, sizeof(sbuffer.buf_sgn32)) != 0) { \r\n"
                       "   write_ext_mem( Count_pg, Count_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_sgn32));\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("   read_ext_mem( Level_pg, Level_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
                       "   if ( rbuffer.buf_uns16 != sbuffer.buf_uns16) { \r\n"),
              std::string::npos)
        << out;
}

TEST(InputHandlers, ArrayNetworkVariableAndElementPass) {
    Row(0, 95, "SNVT_x", 0, 0, 2, "");
    Row(1, 95, "SNVT_x.value", 1, 0, 2, "unsigned long");
    NV(0, "nviX", "input", 95, "SNVT_x", 4);
    // The subscript k binds the whole array, so element k of the network variable goes to byte k *
    // 2 of Arr, the 2 being 20 bytes / 10 elements. A fixed subscript such as [3] yields a block
    // guarded by k == 3 instead.
    tVariable& arr = V(0, "Arr", 1, "nviX[k].value");
    arr.Array = 10;
    arr.Bytes = 20;
    tVariable& one = V(1, "Contrast", 1, "nviX[3].value");   // no contrast line in the element pass
    one.Backup = "nvoY";                                      // nor propagation
    V(2, "Txt", 16, "nviX[3].value");                         // texts are passed over
    const std::string out = Body(4, 95, "nviX");
    // Arr and Contrast are written twice, first from the type's own row, whose empty C type is
    // read here as one byte, then from the member row as buf_uns16. The row order matters: the
    // later write leaves the full member value in memory.
    EXPECT_EQ(out,
              "   union buffer sbuffer;\r\n"
              "   UNS08 l;\r\n"
              "   UNS08 k;\r\n"
              "\r\n"
              "   k = nv_array_index;\r\n"
              // the type's own row binds every member's variables: their sources go on from it with "."
              "   rbuffer.buf_uns08 = nviX[k];\r\n"
              "   sbuffer.buf_uns08 = rbuffer.buf_uns08;\r\n"
              "   OffsetIntVars(&sbuffer, cUNS08, cUNS16, &cS320);\r\n"
              "   Schreibe_Ext_RAM( add2_addr( Arr_pg, Arr_adr, (k * 2)) , &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   if (k == 3)\r\n"
              "   {\r\n"
              "   sbuffer.buf_uns08 = rbuffer.buf_uns08;\r\n"
              "   OffsetIntVars(&sbuffer, cUNS08, cUNS16, &cS320);\r\n"
              "   write_ext_mem( Contrast_pg, Contrast_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   }\r\n"
              "   rbuffer.buf_uns16 = nviX[k].value;\r\n"
              "   Schreibe_Ext_RAM( add2_addr( Arr_pg, Arr_adr, (k * 2)) , &rbuffer, (UNS08) sizeof(rbuffer.buf_uns16));\r\n"
              "   if (k == 3)\r\n"
              "   {\r\n"
              "   write_ext_mem( Contrast_pg, Contrast_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_uns16));\r\n"
              "   }\r\n");
}

TEST(InputHandlers, TimeTypeWritesTheTimePartOnce) {
    Row(0, 84, "SNVT_time_stamp", 32, 0, 7, "");
    Row(1, 84, "SNVT_time_stamp.year", 1, 0, 7, "unsigned long");
    Row(2, 84, "SNVT_time_stamp.month", 0, 2, 7, "unsigned short");
    NV(0, "nviTime", "input", 84, "SNVT_time_stamp");
    // The name InternalTime brings in the clock lines: the fields are copied to sUhrzeit before
    // RTC_schreiben and Calc_Weekday are called. Copy, another time variable bound to
    // InternalTime, gets the plain write alone.
    tVariable& clock = V(0, "InternalTime", 35, "nviTime");
    clock.Backup = "nvoTime";
    V(1, "Copy", 32, "InternalTime");
    V(2, "Year", 1, "nviTime.year");
    const std::string out = Body(1, 84, "nviTime");
    // The rows define only year and month, so just those two are taken from nviTime, while the
    // clock part still copies all six fields. Year is a number, not a time, so it is served by the
    // whole-value row and again by its own member row.
    EXPECT_EQ(out,
              "   union buffer sbuffer;\r\n"
              "   UNS08 l;\r\n"
              "   rbuffer.buf_time.year = nviTime.year;\r\n"
              "   rbuffer.buf_time.month = nviTime.month;\r\n"
              "   write_ext_mem( InternalTime_pg, InternalTime_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));\r\n"
              "   sUhrzeit.year = rbuffer.buf_time.year;\r\n"
              "   sUhrzeit.month = rbuffer.buf_time.month;\r\n"
              "   sUhrzeit.day = rbuffer.buf_time.day;\r\n"
              "   sUhrzeit.hour = rbuffer.buf_time.hour;\r\n"
              "   sUhrzeit.minute = rbuffer.buf_time.minute;\r\n"
              "   sUhrzeit.second = rbuffer.buf_time.second;\r\n"
              "   RTC_schreiben();\r\n"
              "   Calc_Weekday();\r\n"
              "   NVoutVarZeiger( add2_addr( InternalTime_pg, InternalTime_adr, 0), &rbuffer);\r\n"
              "   write_ext_mem( Copy_pg, Copy_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));\r\n"
              // the whole-value row: InternalTime is bound to nviTime too
              "   rbuffer.buf_uns08 = nviTime;\r\n"
              // (the time variables take no number)
              "   sbuffer.buf_uns08 = rbuffer.buf_uns08;\r\n"
              "   OffsetIntVars(&sbuffer, cUNS08, cUNS16, &cS320);\r\n"
              "   write_ext_mem( Year_pg, Year_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns16));\r\n"
              "   rbuffer.buf_uns16 = nviTime.year;\r\n"
              "   write_ext_mem( Year_pg, Year_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_uns16));\r\n");
}

TEST(InputHandlers, DateType37HasNoElementSubscriptsAndNoElementPass) {
    Row(0, 37, "SNVT_date_cal", 0, 0, 4, "");
    Row(1, 37, "SNVT_date_cal.year", 1, 0, 4, "unsigned long");
    NV(0, "nviDate", "input", 37, "SNVT_date_cal", 3);
    V(0, "Y", 1, "nviDate.year");
    V(1, "Y0", 1, "nviDate[0].year");   // would need element references that do not exist
    std::string out;
    // Calls the writer for row 1 alone, so the expected text has no declarations, although the
    // generated line uses k.
    WriteMemberUpdate(out, 3, 37, "nviDate", 1);
    // Y is bound without a subscript and still gets the address step k * 2 because the network
    // variable has three elements. Y0 with its [0] produces no line at all.
    EXPECT_EQ(out,
              "   rbuffer.buf_uns16 = nviDate.year;\r\n"
              "   Schreibe_Ext_RAM( add2_addr( Y_pg, Y_adr, (k * 2)) , &rbuffer, (UNS08) sizeof(rbuffer.buf_uns16));\r\n");
}

TEST(InputHandlers, CharacterRowsGoToTheCharacterWriter) {
    Row(0, 36, "SNVT_str_asc", 16, 0, 31, "array [31] of unsigned char");
    NV(0, "nviS", "input", 36, "SNVT_str_asc");
    tVariable& t = V(0, "Txt", 16, "nviS");
    // The row offers 31 characters and Txt holds 20, but the copy loop ends at 12. The second loop
    // fills positions 12 to 19 with blanks, so the 20 bytes written to Txt hold no leftovers from
    // rbuffer.
    t.Laenge = 20;
    const std::string out = Body(1, 36, "nviS");
    EXPECT_EQ(out,
              "   union buffer sbuffer;\r\n"
              "   UNS08 l;\r\n"
              "   for (l = 0; l < 12; l++) \r\n"
              "   { rbuffer.name[l] = nviS[l]; }\r\n"
              "   for (l = 12; l < 20; l++) rbuffer.name[l] = ' ';\r\n"
              "   write_ext_mem( Txt_pg, Txt_adr, &rbuffer, 20);\r\n");
}

}  // namespace
