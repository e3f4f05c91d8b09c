#pragma once
// What the trees and type lists of the definition window hold, built from the
// definition tables: one node description per node, roots first where a node's
// parent must exist before it.
#include <cstdint>
#include <string>
#include <vector>

struct TreeNodeSpec {
    std::string parentKey;   // "" for a root
    std::string key;
    std::string text;
};

// The Variables page's type list: the 21 built-in type names, then the name of
// every named enumeration in slot order.
std::vector<std::string> TypeListNames();

// Key of the Variables tree root under which a variable of type typ stands; ""
// when there is none. Enumerations are looked up in slots 0 to gEnumCount (the
// last match wins).
std::string GetTreeKey(int16_t typ);

// The Variables tree: 21 type roots, one root per named enumeration, then one
// child "#<slot + 1>" per named variable whose type has a key.
std::vector<TreeNodeSpec> VariablesTreeNodes();

// The SNVT type names in the order of the type list (a structured type's member
// rows give one entry per run of rows of the same group).
std::vector<std::string> SNVTTypeNames();

// One child "#<slot + 1>" per network variable 0..61 with a Name and a Type,
// under the root keyed by its Type.
std::vector<TreeNodeSpec> NVTreeChildren();

// A variable that can be the result of an operation: types 0, 3, 4, 8 and above 37.
bool IsOperationRootType(int16_t typ);
// The Calculations tree: a root per such variable, a child "#<name>" per operation
// with a Name and a Result.
std::vector<TreeNodeSpec> LogicTreeNodes();

// The key of entry j (0-based) of an enumeration with the given ID: "#43J001".
std::string EnumEntryKey(int16_t id, int entry);
// The entry nodes of the enumeration in slot.
std::vector<TreeNodeSpec> EnumEntryNodes(int slot);
// The Enums tree: a root per named enumeration (key and text its Name) and its entries.
std::vector<TreeNodeSpec> EnumTreeNodes();
// The slot of the named enumeration whose ID is id, -1 when none.
int EnumSlotByID(int id);
// The slot of the enumeration named name, -1 when none.
int EnumSlotByName(const std::string& name);

// The Schedulers tree: "Scheduler<n>" roots and "#Scheduler<n>_Variable<j>" targets.
std::vector<TreeNodeSpec> TimerTreeNodes();
// The scheduler slot a Schedulers tree key stands for (-1 for a key of no scheduler).
int SchedulerSlotFromKey(const std::string& key);
