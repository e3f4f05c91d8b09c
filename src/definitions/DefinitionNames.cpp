// Judging a name about to be stored by the generated files' judge.
#include "definitions/DefinitionNames.h"

#include <utility>
#include <vector>

#include "data/Tables.h"
#include "generator/NeuronCExport.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"

namespace {

using Kind = NameSource::Kind;

// An address that both iVars.h (below 0x2FFF) and the .nc.old (from 4095 on)
// declare, for a variable whose address is not placed yet.
constexpr int32_t kEveryFileAddress = 4095;

// Puts values in place for one judgement and takes them back, also when the
// judgement fails.
class InPlace {
public:
    InPlace() = default;
    // A copy would hold the same pointers and put the old values back a second time.
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;
    ~InPlace() {
        // Restores in reverse order, so that a place changed twice ends with the value saved
        // first, its original one.
        for (auto it = texts_.rbegin(); it != texts_.rend(); ++it) *it->first = std::move(it->second);
        for (auto it = numbers_.rbegin(); it != numbers_.rend(); ++it) *it->first = it->second;
    }
    void Put(std::string& at, const std::string& value) {
        // The old value is saved before it is overwritten. Only the address of the place is kept,
        // so the string must stay where it is until the destructor has run.
        texts_.emplace_back(&at, at);
        at = value;
    }
    void Put(int32_t& at, int32_t value) {
        numbers_.emplace_back(&at, at);
        at = value;
    }

private:
    std::vector<std::pair<std::string*, std::string>> texts_;
    std::vector<std::pair<int32_t*, int32_t>> numbers_;
};

bool IsSlot(const NameSource& s, Kind kind, int16_t slot) { return s.kind == kind && s.slot == slot; }

std::string Caption(Kind kind, const std::string& name) {
    switch (kind) {
    case Kind::Variable: return "The Variable-Name " + name;
    case Kind::Enumeration: return "The ENUM-Name " + name;
    case Kind::NetworkVariable: return "The SNVT-Name " + name;
    default: break;
    }
    return name;
}

// The bare file name for the messages: everything up to the last slash or backslash is cut off,
// and a project without a file goes by "noname".
std::string NeuronCTitle() {
    const std::string file = NeuronCFileName(gProjectFile.empty() ? std::string("noname") : gProjectFile);
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

// Writes the name into the table for a moment, has FindNameFaults judge the definitions as they
// would then stand, and keeps the faults that concern this slot.
std::string DefinitionNameRefusal(Kind kind, int16_t slot, const std::string& name, bool isNew,
                                  const std::string& direction) {
    std::string* stored = nullptr;
    switch (kind) {
    case Kind::Variable:
        if (slot >= 0 && slot < MaxVars) stored = &gVar[static_cast<size_t>(slot)].Name;
        break;
    case Kind::Enumeration:
        if (slot >= 0 && slot < MaxEnums) stored = &gEnum[static_cast<size_t>(slot)].Name;
        break;
    case Kind::NetworkVariable:
        if (slot >= 0 && slot < MaxNVs) stored = &gNV[static_cast<size_t>(slot)].Name;
        break;
    default: break;
    }
    // stored is still null for a slot outside its table or another kind; there is nothing to judge
    // then.
    if (!stored || (!isNew && *stored == name)) return {};
    if (kind == Kind::Variable && IsElementAlias(name)) return {};
    NameFindings found;
    {
        // The block limits the trial: at its closing brace the destructor puts the tables back,
        // before the findings are sorted and worded.
        InPlace judged;
        judged.Put(*stored, name);
        for (int i = 0; i < MaxVars; ++i) {
            tVariable& v = gVar[static_cast<size_t>(i)];
            if (v.Name.empty()) continue;
            if (v.Adresse == 0) judged.Put(v.Adresse, kEveryFileAddress);
        }
        if (kind == Kind::NetworkVariable) {
            std::string& io = gNV[static_cast<size_t>(slot)].IO;
            // A usable direction from the caller goes before the stored one. An empty IO with
            // direction "output" is judged as "output", with no direction as "input"; a stored
            // "output" with no direction given stays untouched.
            const std::string wanted = direction == "input" || direction == "output" ? direction : io;
            if (wanted != "input" && wanted != "output") judged.Put(io, "input");
            else if (wanted != io) judged.Put(io, wanted);
        }
        found = FindNameFaults(kEveryGeneratedFile, {}, DefinitionPlace);
    }
    // The search covers all definitions, so faults of other slots are dropped here; otherwise an
    // old fault elsewhere would block this name.
    std::vector<UnfitName> unfit;
    for (UnfitName& u : found.unfit)
        if (IsSlot(u.source, kind, slot)) unfit.push_back(std::move(u));
    std::vector<NameClash> clashes;
    // The judged definition may be either side of a clash, so both are compared.
    for (NameClash& c : found.clashes)
        if (IsSlot(c.first, kind, slot) || IsSlot(c.second, kind, slot)) clashes.push_back(std::move(c));
    if (unfit.empty() && clashes.empty()) return {};
    std::string text = Caption(kind, name) + " cannot be stored, the generated files would not take it:";
    if (!unfit.empty()) text += "\r\n" + DescribeUnfitNames(unfit, NeuronCTitle());
    if (!clashes.empty()) text += "\r\n" + DescribeNameClashes(clashes, NeuronCTitle());
    return text;
}
