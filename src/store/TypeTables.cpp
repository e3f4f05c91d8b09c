/*
 * Copies constant rows of variable types and cycle minutes into the shared tables, taking the
 * display length by language.
 */
#include "store/TypeTables.h"

#include "data/Tables.h"

namespace {
struct TypeRow {
    const char* name;
    int16_t code;
    int16_t lenEnglish;
    int16_t lenGerman;
};

// A row's index is not its code: "Float" is row 0 with code 8. Another row needs the 21 raised
// here, in the loop and in the three target arrays.
constexpr TypeRow kTypes[21] = {
    {"Float", 8, 6, 6},
    {"s_32_type", 6, 8, 8},
    {"signed long", 5, 5, 5},
    {"signed short", 4, 3, 3},
    {"u_32_type", 2, 8, 8},
    {"unsigned long", 1, 5, 5},
    {"unsigned short", 0, 3, 3},
    {"unsigned 0..100", 3, 3, 3},
    {"Text", 16, 8, 8},
    {"Time", 32, 16, 15},
    {"Date", 33, 8, 8},
    {"Time Short", 34, 6, 5},
    {"Date short", 35, 8, 8},
    {"Month/Year", 36, 5, 5},
    {"Day/Month", 37, 5, 6},
    {"Year", 10, 4, 4},
    {"Month", 11, 2, 2},
    {"Day", 12, 2, 2},
    {"Hour", 13, 2, 2},
    {"Minute", 14, 2, 2},
    {"Password", 17, 8, 8},
};

constexpr int16_t kCycleMinutes[19] = {0, 1, 2, 3, 4, 5, 10, 15, 20, 30, 60, 120, 240, 360, 480, 720, 1440, 10080, 10080};
}  // namespace

void FillTypeTables(bool german) {
    for (size_t i = 0; i < 21; ++i) {
        gTypeName[i] = kTypes[i].name;
        gTypeCode[i] = kTypes[i].code;
        gTypeLen[i] = german ? kTypes[i].lenGerman : kTypes[i].lenEnglish;
    }
    // Index 19 of gCycleMin is not written and keeps its value, 0 after ResetTables.
    for (size_t i = 0; i < 19; ++i) gCycleMin[i] = kCycleMinutes[i];
}
