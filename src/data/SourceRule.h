#pragma once
// What a variable may take as its source and pass on to as its destination, as one
// rule: the lists offered for a variable of a given type and element count (the
// source list, and the destination list, which for an array is its backup list),
// and the judges of a stored text against those same lists.
//
// A source or destination is fit only when it is an entry its variable's list
// would offer for the type and element count the variable stores; an empty text is
// always fit. The lists leave out what the older Neuron C file cannot write as
// meant: a number member array's element (N.x[j]) as a one-element variable's
// source, which no input pass feeds, and N[k].x for an array variable where x is
// a number member array, which would copy an array into one element. A one-element
// variable's destination is an output network variable's entry (never a variable
// of the display); an array's is a backup array: another array of the same type
// and element count. An element alias ("Arr<3>", which has no address defines of
// its own) stands in no list and is given none: it takes no source or destination.
// SNVT_time_passed is a count of time, a number: no date or time variable takes
// it. A network variable whose type number the SNVT list gives another name than
// the variable's own type name (SNVTListRenaming) stands in no list, as one whose
// type the list lacks.
#include <cstdint>
#include <string>
#include <vector>

struct SourceLists {
    std::vector<std::string> source;   // the sources
    std::vector<std::string> backup;   // the destinations (an array's: its backup arrays)
};

// The network-variable and variable entries of both lists: backup starts with one
// empty entry; for a one-element variable it then holds the output network
// variables' entries. The network-variable entries come first, the other
// variables after them. Backup arrays are not in it (BackupArrayEntries).
SourceLists SourceListsOf(int16_t varType, int32_t elements, const std::string& varName);
// The backup arrays an array variable's destination list offers after those
// entries (nothing for a one-element variable).
std::vector<std::string> BackupArrayEntries(int16_t varType, int32_t elements, const std::string& varName);
// Both lists whole.
SourceLists OfferedLists(int16_t varType, int32_t elements, const std::string& varName);

// The entries of one input network variable for an array variable (nvName + "[k]"
// and the member paths), appended to lists.source.
void AppendArrayInputEntries(int16_t typeID, const std::string& nvName, int16_t varType, SourceLists& lists);
// The entries of one network variable for a one-element variable, element by
// element, appended to lists.backup for an output and to lists.source for an input.
void AppendElementEntries(int16_t typeID, const std::string& nvName, int32_t nvArray, int16_t varType, bool isOutput,
                          SourceLists& lists);

// "" when the text is fit as the source (destination) of a variable of this type,
// element count and name; otherwise a short reason that reads after "it"
// ("names no network variable and no variable"). Each parses the text and asks
// the rule's own questions of the one definition it names, without making a list.
std::string SourceUnfitness(int16_t varType, int32_t elements, const std::string& varName, const std::string& text);
std::string DestinationUnfitness(int16_t varType, int32_t elements, const std::string& varName,
                                 const std::string& text);

// The name the SNVT list read gives the type number typeID when it is not typeName
// (a network variable's Type, which its declaration writes): "" when the list
// names the type so, holds no row of the number, or typeName is empty.
std::string SNVTListRenaming(int16_t typeID, const std::string& typeName);

// The filters by the type of the variable whose lists are made.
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
