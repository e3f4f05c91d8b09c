#pragma once
// The network-variable element table: one record per member value of every input,
// then every output network variable (gRun.NVElements), with the numbers that the
// generated Neuron C source gives them (declaration, pointer and propagation
// indexes), which the link table carries into the device.
#include <cstdint>
#include <string>

// The first gSNVT row start..799 whose TypeID is id (row 800 only when start is
// 800); -1 when none or when start is above 800.
int16_t FindSNVTIndexByID(int16_t id, int16_t start);

// Whether the SNVT list read lacks a network variable's type: no row bears its
// type number (type 84, taken whole, needs none). The generation cannot make the
// bindings of such a variable.
bool SNVTListLacksType(int16_t typeID);

// Numbers the network variables' elements in declaration order (inputs first,
// from 1; an array takes Array numbers) into gNV DeclIndex.
void AssignDeclIndexes();

// Fills gRun.NVElements and gRun.NVInputElementCount from gNV and gSNVT.
// Keeps PropIndex and PtrIndex of existing records. More than MaxNVElements
// elements fail with a TableLimitError.
void BuildNVElementTable();

// The pointer-table index of every output element (one entry per byte of bit
// fields) into PtrIndex, as the element pointer table numbers them.
void AssignPtrIndexes();
// PropIndex := MemberIndex for every element of the output variable in gNV slot.
void SetPropIndex(int16_t slot);
// SetPropIndex for every output network variable, as the propagation switch does.
void AssignPropIndexes();

// The whole element table of a run from scratch: DeclIndex, elements, PtrIndex, PropIndex.
void PrepareNVElements();

// The first element whose Path equals path; -1 when none or path is empty.
int16_t FindElementIndex(const std::string& path);
