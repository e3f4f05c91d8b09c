#pragma once
// The enumeration type table VarType_Tabelle and the 47-byte CONFIG_TABLE, the
// last two blocks of "init.bin": the latter ends at device address 0x8EFFE,
// where the device looks for it, and locates every section and table.
#include <cstdint>
#include <string>

// The device address of the last byte of "init.bin".
constexpr int32_t InitImageEnd = 0x8EFFE;
constexpr int32_t ConfigTableSize = 47;

// position = length of "init.bin" before the type table. Appends one 4-byte record
// per named enumeration to bin and the initializer to txt; size = bytes written.
// Sets ENUM_Anz, Variablen_Anz, Sonderzeichen_Anz and VarTypeLoc (size pair).
void WriteVarTypeTabBin(std::string& bin, std::string& txt, int32_t position, int32_t& size);

// length = L, the length of "init.bin" before CONFIG_TABLE. Turns the offsets and
// sizes of gProject into device locations and appends the 47-byte record to bin
// and its line to txt. The four tables (constants, table_nv, logTab, cmpTab) and
// the type table are taken to end at L, back to back in that order.
void WriteConfigTable(std::string& bin, std::string& txt, int32_t length);
