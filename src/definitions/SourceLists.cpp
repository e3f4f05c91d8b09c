/*
 * Wraps the list rules of data/SourceRule.h for the page, so that a failure inside them stays
 * within its guarded step.
 */
#include "definitions/SourceLists.h"

#include "definitions/DefinitionSupport.h"

void FillCboSNVT(int16_t typeID, const std::string& nvName, int16_t varType, SourceLists& lists) {
    GuardedStep("FillCboSNVTErr", [&] { AppendArrayInputEntries(typeID, nvName, varType, lists); });
}

void FillCboSNVTEntry(int16_t typeID, const std::string& nvName, int32_t nvArray, int16_t varType, bool isOutput,
                      SourceLists& lists) {
    GuardedStep("FillCboSNVTEntryErr",
                [&] { AppendElementEntries(typeID, nvName, nvArray, varType, isOutput, lists); });
}

SourceLists FillCboSource(int16_t varType, int32_t elements, const std::string& varName) {
    SourceLists lists;
    // Added outside the step and replaced only when SourceListsOf succeeds, so after a failure the
    // destination list still holds its empty entry.
    lists.backup.emplace_back();
    GuardedStep("FillCboSourceErr", [&] { lists = SourceListsOf(varType, elements, varName); });
    return lists;
}
