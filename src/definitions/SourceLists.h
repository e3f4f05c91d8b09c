#pragma once
// The Variables page's source list (cboSNVT) and destination list (cboBackup) as
// the page fills them, each step catching its own failure. The entries come from
// the one rule that also judges the stored texts (data/SourceRule.h).
#include <cstdint>
#include <string>

#include "data/SourceRule.h"

// FillCboSource: both lists from scratch: cboBackup starts with one empty entry;
// the network-variable entries come first, the other variables after them.
SourceLists FillCboSource(int16_t varType, int32_t elements, const std::string& varName);
// Appends the entries of one input network variable for an array variable
// (nvName + "[k]" and the member paths) to lists.source.
void FillCboSNVT(int16_t typeID, const std::string& nvName, int16_t varType, SourceLists& lists);
// Appends the entries of one network variable for a single variable, element by
// element, to lists.backup for an output and to lists.source for an input.
void FillCboSNVTEntry(int16_t typeID, const std::string& nvName, int32_t nvArray, int16_t varType, bool isOutput,
                      SourceLists& lists);
