/*
 * Fills the first slots of gVar from a fixed table and copies project settings into the Init of a
 * few of them. The fill goes by position, so a row's place in the table is its slot; the settings
 * look their variables up by name. Filling again after the settings were applied puts the table's
 * initial values back, so the settings have to be applied last.
 */
#include "store/InternalVariables.h"

#include "data/DisplaySettings.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {
struct InternalRow {
    const char* name;
    int16_t typ;
    int16_t bytes;
    int16_t laenge;
    int32_t adresse;
    int16_t init;   // the clock's initial value is a text, below
};

// Each address lies past the bytes of the row before: Counter_1 at 0x100E takes 4, so
// Counter_1_ORG stands at 0x1012. Widening a row therefore means moving the rows behind it. A row
// too few still compiles and leaves a null name for the fill to assign.
constexpr InternalRow kRows[InternalVariableCount] = {
    {"Contrast", 0, 1, 3, 0x1000, 100},
    {"InternalTime", 32, 7, 16, 0x1001, 0},
    {"LedRed", 0, 1, 1, 0x100A, 0},
    {"LedYellow", 0, 1, 1, 0x100B, 0},
    {"LedGreen", 0, 1, 1, 0x100C, 100},
    {"Backlight", 0, 1, 3, 0x100D, 180},
    {"Counter_1", 6, 4, 8, 0x100E, 0},
    {"Counter_1_ORG", 6, 4, 8, 0x1012, 0},
    {"Counter_2", 6, 4, 8, 0x1016, 0},
    {"Counter_2_ORG", 6, 4, 8, 0x101A, 0},
    {"Counter_3", 6, 4, 8, 0x101E, 0},
    {"Counter_3_ORG", 6, 4, 8, 0x1022, 0},
    {"Counter_4", 6, 4, 8, 0x1026, 0},
    {"Counter_4_ORG", 6, 4, 8, 0x102A, 0},
    {"Diagram_Sum", 6, 4, 5, 0x102E, 0},
    {"Diagram_Max", 1, 2, 5, 0x1032, 0},
    {"Diagram_Min", 1, 2, 5, 0x1034, 0},
    {"Diagram_MaxScale", 1, 2, 5, 0x1036, 0},
    {"Diagram_MinScale", 1, 2, 5, 0x1038, 0},
    {"PopUpCond", 0, 1, 1, 0x103A, 0},
    {"Beep", 0, 1, 1, 0x103B, 0},
    {"InternalWeekday", 0, 1, 1, 0x103C, 0},
    {"__LogStack", 0, 1, 1, 0x103D, 0},
    {"__CmpStack", 0, 1, 1, 0x103E, 0},
    {"__NVOutStack", 0, 1, 1, 0x103F, 0},
    {"__Turn", 0, 1, 1, 0x1040, 0},
    {"__J2P0", 0, 1, 1, 0x1041, 0},
    {"__R0Inv", 0, 1, 1, 0x1042, 0},
    {"__InitNV", 0, 1, 1, 0x1043, 0},
    {"__Error", 0, 1, 1, 0x1044, 0},
    {"__DispVer", 0, 1, 1, 0x1045, 0},
    {"__DecChar", 0, 1, 1, 0x1046, 0},
    {"__NvUpdateFails", 0, 1, 1, 0x1047, 0},
    {"__EnableInvalid", 0, 1, 1, 0x1048, 0},
    {"__Timer1Enable", 0, 1, 1, 0x1049, 1},
    {"__Timer2Enable", 0, 1, 1, 0x104A, 1},
    {"__Timer3Enable", 0, 1, 1, 0x104B, 1},
    {"__Timer4Enable", 0, 1, 1, 0x104C, 1},
    {"__Timer5Enable", 0, 1, 1, 0x104D, 1},
    {"__Timer6Enable", 0, 1, 1, 0x104E, 1},
    {"__Timer7Enable", 0, 1, 1, 0x104F, 1},
    {"__Timer8Enable", 0, 1, 1, 0x1050, 1},
    {"__Timer9Enable", 0, 1, 1, 0x1051, 1},
    {"__Timer10Enable", 0, 1, 1, 0x1052, 1},
    {"InternalHour", 0, 1, 1, 0x1053, 1},
    {"InternalMinute", 0, 1, 1, 0x1054, 1},
    {"InternalMonth", 0, 1, 1, 0x1055, 1},
    {"InternalYear", 1, 2, 4, 0x1056, 2001},
    {"InternalDay", 0, 1, 1, 0x1058, 1},
};
}  // namespace

int16_t InitInternalVariables() {
    for (size_t i = 0; i < static_cast<size_t>(InternalVariableCount); ++i) {
        const InternalRow& row = kRows[i];
        tVariable& v = gVar[i];
        v.Name = row.name;
        v.Typ = row.typ;
        v.Bytes = row.bytes;
        v.Laenge = row.laenge;
        v.Dezimal = 0;
        v.Array = 1;
        v.Adresse = row.adresse;
        v.Offset = int16_t{0};
        // Slot 1 is InternalTime, whose init of 0 in the table is not used; a row inserted before
        // it would hand the text to another variable.
        v.Init = i == 1 ? Variant{std::string("01.01.2000 00:00")} : Variant{row.init};
        v.Comment = "Internal Variable";
    }
    return InternalVariableCount;
}

void ApplySettingsToInternalVariables() {
    const auto setInit = [](const char* name, int16_t value) {
        const int16_t slot = FindVarIndex(name);
        if (slot >= 0 && slot < MaxVars) gVar[static_cast<size_t>(slot)].Init = value;
    };
    setInit("__DecChar", gProject.DecChar != 0 ? 46 : 44);
    const int16_t j2p0 = FindVarIndex("__J2P0");
    // The slot is tested first, so gVar is not indexed with a negative one; setInit then finds no
    // slot either and writes nothing. A held 3 stays whatever Jump0 says.
    if (j2p0 < 0 || VariantToDouble(gVar[static_cast<size_t>(j2p0)].Init) != 3.0)
        setInit("__J2P0", gProject.Jump0 ? 1 : 0);
    // Both options share one value: English with row 0 inverse gives 2 | 1 = 3, English alone 2.
    setInit("__R0Inv", static_cast<int16_t>((gEnglish ? 2 : 0) | (gProject.Invert0 ? 1 : 0)));
    setInit("__Turn", gProject.Turn ? 1 : 0);
    setInit("__InitNV", gProject.InitNV ? 1 : 0);
}
