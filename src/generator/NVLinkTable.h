#pragma once
// The network-variable link table table_nv (gRun.NVTab): 16-byte records that say
// where a value comes from, how it is converted and where it goes. Three regions:
// one record per input element (same index as the element), the variable records
// sorted by source address, and the chained records of further destinations.
#include <cstdint>
#include <string>

// Builds the table and appends it to bin (records) and txt (initializer); size =
// bytes written. Sets NVTabInCount, NVTabVarCount and TableNVLoc (size pair).
// A table beyond its limits fails with a TableLimitError.
void WriteTableNV(std::string& bin, std::string& txt, int32_t& size);

// Sorts records first..last (inclusive) by source page and address, equal keys in order.
void SortNVTab(int first, int last);
// The next free record (at the end of the records in use).
int GetFreeNVTabIndex();
// The first variable record at or after start whose source is (page, address); 0 when none.
int FindNVTabAdr(int32_t page, int32_t address, int start);

// The variable named name / the event log (SavingCycle 18) fed by name; -1 when none.
int16_t GetDestVar(const std::string& name);
int16_t GetEventlogVariable(const std::string& name);
// "<" 0, ">" 1, "=" 2, "<>" 3, any other text 2.
int16_t GetRelationCode(const std::string& text);

// Adds the records of variable varIndex at the end of the variable region.
void AddVarToNVTab(int varIndex);
// Chains the next further destination of record r, searching variables from
// startVar; the chained record's index, 0 when there is none.
int ResolveNVTabLinks(int r, int startVar);
// Fills record recIndex (a new record when negative) for the input element
// (elemType, path) and chains the further variables bound to it; the record
// index, 0 when no variable from startVar on takes the element's value.
int AddElementToNVTab(int16_t elemType, const std::string& path, int recIndex, int startVar);
