#pragma once
// The logic and compare tables logTab and cmpTab: one record per entered logic or
// calculation operation and per entered comparison of gLogic, the operations'
// slots (TabSlot) and the claim flags through which the link table feeds each
// operand once.
#include <cstdint>
#include <string>

// TabSlot of an operation that is not in its table.
constexpr int16_t NoTabSlot = -1;

// The Adresse of the first variable named name; 0 when none (or name is empty).
int32_t GetOperandAddress(const std::string& name);

// Give every operation its slot: entered operations of one kind take 0, 1, 2, ...
// in gLogic order, skipping 255; an operation left out gets NoTabSlot.
void AssignOperationSlots();

// Build cmpTab / logTab from gLogic and set TabSlot; a missing variable is
// reported in a "Warnung" message box and leaves the operation out.
void CreateCmpTab();
void CreateLogTab();

// Append the table as binary records to bin and as an initializer to txt; size =
// bytes written; sets LogTabLoc / CmpTabLoc to the size pair.
void WriteLogTab(std::string& bin, std::string& txt, int32_t& size);
void WriteCmpTab(std::string& bin, std::string& txt, int32_t& size);

// How name is used by the entered operations: 0 not, 1 logic operand, 2 compared
// variable, 3 logic result, 4 comparison result. testOnly false counts a use only
// while its claim flag is free.
int16_t TestLogCmpName(const std::string& name, bool testOnly);

// Claim the first free use of name and return its operation's slot; 255 when none.
int16_t GetLogTabIndex(const std::string& name);
int16_t GetCmpTabIndex(const std::string& name);

// Claims the first free operand use of name (logic operands 0..7, compared
// variables 0 and 1) in the entered operations; op = its gLogic slot, -1 when none.
int ClaimFirstOperand(const std::string& name);

// The first variable whose SNVTVariable is name; -1 for an empty name or none.
int16_t GetDestVarBySNVT(const std::string& name);

// 1 when the variable named name has links of its own (destination, operation
// uses, dependants, a system variable), else 0.
int16_t IsNVTabCandidate(const std::string& name, bool testOnly);
