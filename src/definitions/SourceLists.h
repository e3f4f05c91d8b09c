#pragma once
// The entries of the Variables page's source list (cboSNVT) and destination list
// (cboBackup) for a variable of a given type and element count, and the reference
// texts they are made of.
#include <cstdint>
#include <string>
#include <vector>

struct SourceLists {
    std::vector<std::string> source;   // cboSNVT
    std::vector<std::string> backup;   // cboBackup
};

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

// The filters by the type of the variable whose lists are built.
bool NVTypeOffered(int16_t varType, int16_t typeID);   // a network variable's TypeID
bool VarTypeOffered(int16_t varType, int16_t typ);     // another variable's Typ

// Reference texts.
// A network variable or its element e (when array is above 1): N or N[e].
std::string NVElementReference(const std::string& nvName, int32_t nvArray, int32_t e);
// The member part of an SNVT row's Name: from its first "." on ("" for the type's own row).
std::string MemberPath(const std::string& snvtRowName);
// An element of an array: name + "[" + index + "]".
std::string ElementReference(const std::string& name, int32_t index);
// The element placeholder for array variables ("[k]", recognised by the generator).
inline constexpr const char* ArrayElementPlaceholder = "[k]";
// True for an SNVT row whose Type contains "unsigned char" (any letter case).
bool IsCharacterRow(int16_t snvtRow);
