#pragma once
// The shared lookups over the definition tables. Names compare exactly.
#include <cstdint>
#include <string>

int16_t FindVarIndex(const std::string& name);          // slot 0..1999, -1 when none
int16_t GetTypeSize(int16_t typeCode, int16_t length);  // bytes of one element
std::string FillString(const std::string& text, int length);
int16_t FindSNVTByName(const std::string& name);        // 0..799, 800 when none
// The slot 0..99 of the first enumeration with this ID; 0 when none has it.
int16_t FindEnumIndexByID(int16_t id);
std::string GetSNVTNameByID(int16_t typeId);            // "" when none
int16_t GetBitmapIndex(const std::string& name);        // device slot, 0 when none
int16_t GetPageNumByName(const std::string& name);      // page number, 0 when none
int32_t InStrRev(const std::string& text, const std::string& searched);

// Named variables with Array 2 or more and a SavingCycle other than 0.
int16_t GetArrayCnt();
// True when a named variable with Array above 1 names this one as its Backup.
bool IsArrayBackupTarget(const std::string& name);
