/*
 * Turns the definition tables into flat lists of tree nodes and names, reading the tables and
 * changing none of them. A child is tied to its parent by text alone: its parentKey has to equal
 * the key of a root, which is why GetTreeKey answers with the same names TypeListNames puts out as
 * roots. Child keys start with "#", which keeps them apart from root keys. The slot lookups go the
 * other way, from an ID, a name or a scheduler key back to a table slot.
 */
#include "definitions/DefinitionTrees.h"

#include <algorithm>
#include <set>

#include "store/Tables.h"

namespace {
// The highest enumeration slot a scan up to gEnumCount may read.
int EnumScanEnd() { return std::clamp<int>(gEnumCount, -1, MaxEnums - 1); }
}  // namespace

std::vector<std::string> TypeListNames() {
    std::vector<std::string> names(gTypeName.begin(), gTypeName.end());
    for (int k = 0; k < MaxEnums; ++k)
        if (!gEnum[k].Name.empty()) names.push_back(gEnum[k].Name);
    return names;
}

std::string GetTreeKey(int16_t typ) {
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == typ && typ <= 37) return gTypeName[i];
    // No early exit here: a later slot with the same ID overwrites key. A gEnumCount of -1 makes
    // EnumScanEnd return -1, so no slot is read.
    std::string key;
    for (int k = 0; k <= EnumScanEnd(); ++k)
        if (gEnum[k].ID == typ) key = gEnum[k].Name;
    return key;
}

std::vector<TreeNodeSpec> VariablesTreeNodes() {
    std::vector<TreeNodeSpec> nodes;
    for (const std::string& name : TypeListNames()) nodes.push_back({"", name, name});
    for (int i = 0; i < MaxVars; ++i) {
        if (gVar[i].Name.empty()) continue;
        // An empty parentKey means a root, so a variable without a type key is left out instead of
        // standing among the types.
        const std::string parent = GetTreeKey(gVar[i].Typ);
        if (!parent.empty()) nodes.push_back({parent, "#" + std::to_string(i + 1), gVar[i].Name});
    }
    return nodes;
}

std::vector<std::string> SNVTTypeNames() {
    std::vector<std::string> names;
    // A structured type is listed at its first member row, once, also when its
    // member rows are interrupted by rows of other types.
    std::set<std::string> groups;
    for (const tSNVT& row : gSNVT) {
        if (row.Name.empty()) continue;
        // Rows "T.a", "X", "T.b" give "T", "X": the second insert of "T" fails and adds nothing.
        const auto dot = row.Name.find('.');
        if (dot == std::string::npos) names.push_back(row.Name);
        else if (const std::string group = row.Name.substr(0, dot); groups.insert(group).second) names.push_back(group);
    }
    return names;
}

std::vector<TreeNodeSpec> NVTreeChildren() {
    std::vector<TreeNodeSpec> nodes;
    for (int i = 0; i < MaxNVs; ++i)
        if (!gNV[i].Name.empty() && !gNV[i].Type.empty())
            nodes.push_back({gNV[i].Type, "#" + std::to_string(i + 1), gNV[i].Name});
    return nodes;
}

bool IsOperationRootType(int16_t typ) { return typ == 0 || typ == 3 || typ == 4 || typ == 8 || typ > 37; }

std::vector<TreeNodeSpec> LogicTreeNodes() {
    std::vector<TreeNodeSpec> nodes;
    for (int i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty() && IsOperationRootType(gVar[i].Typ))
            nodes.push_back({"", gVar[i].Name, gVar[i].Name});
    for (int i = 0; i < MaxLogics; ++i)
        if (!gLogic[i].Name.empty() && !gLogic[i].Result.empty())
            nodes.push_back({gLogic[i].Result, "#" + gLogic[i].Name, gLogic[i].Name});
    return nodes;
}

std::string EnumEntryKey(int16_t id, int entry) {
    std::string number = std::to_string(entry + 1);
    while (number.size() < 3) number.insert(number.begin(), '0');
    return "#" + std::to_string(id + 1) + "J" + number;
}

std::vector<TreeNodeSpec> EnumEntryNodes(int slot) {
    std::vector<TreeNodeSpec> nodes;
    const tEnum& e = gEnum[slot];
    // MaxEntries is a stored number, so it is held within the Entry array; a negative one gives no
    // entries.
    const int count = std::clamp<int>(e.MaxEntries, 0, static_cast<int>(e.Entry.size()));
    for (int j = 0; j < count; ++j) nodes.push_back({e.Name, EnumEntryKey(e.ID, j), e.Entry[j]});
    return nodes;
}

std::vector<TreeNodeSpec> EnumTreeNodes() {
    std::vector<TreeNodeSpec> nodes;
    for (int k = 0; k < MaxEnums; ++k) {
        if (gEnum[k].Name.empty()) continue;
        nodes.push_back({"", gEnum[k].Name, gEnum[k].Name});
        for (auto& n : EnumEntryNodes(k)) nodes.push_back(std::move(n));
    }
    return nodes;
}

int EnumSlotByID(int id) {
    // The name test matters because DeleteEnum leaves the ID in the slot; without it a deleted
    // enumeration would still be found.
    for (int k = 0; k < MaxEnums; ++k)
        if (!gEnum[k].Name.empty() && gEnum[k].ID == id) return k;
    return -1;
}

int EnumSlotByName(const std::string& name) {
    // Free slots have an empty Name, so an empty name would otherwise match the first of them.
    for (int k = 0; k < MaxEnums; ++k)
        if (!name.empty() && gEnum[k].Name == name) return k;
    return -1;
}

std::vector<TreeNodeSpec> TimerTreeNodes() {
    std::vector<TreeNodeSpec> nodes;
    for (int n = 1; n <= MaxSchedulers; ++n) {
        const tScheduler& s = gScheduler[n - 1];
        if (s.Name.empty()) continue;
        const std::string root = "Scheduler" + std::to_string(n);
        nodes.push_back({"", root, root});
        // All four targets get a node, also those with an empty text, so every standing scheduler
        // shows the same children.
        for (int j = 0; j < 4; ++j)
            nodes.push_back({root, "#" + root + "_Variable" + std::to_string(j), s.Variable[j]});
    }
    return nodes;
}

int SchedulerSlotFromKey(const std::string& key) {
    // "Scheduler<n>" or "#Scheduler<n>_Variable<j>": the number right after "Scheduler".
    const std::string word = "Scheduler";
    const auto at = key.find(word);
    if (at == std::string::npos) return -1;
    size_t p = at + word.size();
    int n = 0, digits = 0;
    // Two digits at most keep n small: "#Scheduler3_Variable0" stops at "_" and gives slot 2,
    // "Scheduler10" gives slot 9, "Scheduler0" gives -1.
    while (p < key.size() && digits < 2 && key[p] >= '0' && key[p] <= '9') {
        n = n * 10 + (key[p] - '0');
        ++p;
        ++digits;
    }
    if (digits == 0 || n < 1 || n > MaxSchedulers) return -1;
    return n - 1;
}
