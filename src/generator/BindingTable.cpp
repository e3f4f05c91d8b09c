/*
 * Indexes the variables by the source text they are bound to and answers which slots take their
 * value from a given source. Fill copies the sources out of gVar once, into a map for exact
 * matches and a sorted list for prefix matches, so a source changed afterwards shows only in a
 * newly made table. One pointer names the table in charge: a table made directly claims it when it
 * is free, and a generation's table gets it from MakeGenerationBindings and gives it up when the
 * outermost GenerationBindings ends. ElementFeeds still reads types and lengths from gVar at each
 * call.
 */
#include "generator/BindingTable.h"

#include <algorithm>
#include <memory>

#include "data/Lookups.h"
#include "data/Tables.h"

namespace {

const BindingTable* gInCharge = nullptr;
int gGenerationDepth = 0;
std::unique_ptr<BindingTable> gGenerationTable;

// The prefix search in NextContinuing relies on this order, since sources with a common beginning
// then stand side by side.
bool BySourceThenSlot(const std::string& source, int slot, const std::string& otherSource, int otherSlot) {
    const int order = source.compare(otherSource);
    return order < 0 || (order == 0 && slot < otherSlot);
}

const std::vector<int16_t>& NoSlots() {
    static const std::vector<int16_t> none;
    return none;
}

// Where an input element's value goes besides the variables bound to its path.
struct ElementReach {
    std::string arrayKey;    // "N[k]" + the member part; empty for an element of no array
    int32_t element = -1;
    std::string wholeKey;    // the reference of the whole value the member belongs to; empty when none
    int32_t fieldOffset = -1;
};

// Splits a path into network variable, numeric subscript and member. For a known array variable,
// "nviA[3].hour" gives element 3, arrayKey "nviA[k].hour", wholeKey "nviA[3]" and fieldOffset 4. A
// name that is no network variable gives an empty reach, so only exact bindings count for it.
ElementReach ReachOf(const std::string& key) {
    ElementReach reach;
    const std::string name(ReferenceNamePart(key));
    const int s = FindNetworkVariable(name);
    if (s < 0) return reach;
    const std::string rest = key.substr(name.size());
    std::string member = rest;   // the member part, after any "[e]"
    std::string whole = name;
    if (rest.size() > 2 && rest[0] == '[') {
        const size_t close = rest.find(']');
        // Only a subscript made wholly of digits is an element; "[k]" fails here and leaves
        // element at -1.
        if (close != std::string::npos && close > 1 && rest.find_first_not_of("0123456789", 1) == close) {
            reach.element = std::stoi(rest.substr(1, close - 1));
            reach.arrayKey = name + "[k]" + rest.substr(close + 1);
            member = rest.substr(close + 1);
            whole = name + rest.substr(0, close + 1);
        }
    }
    if (gNV[static_cast<size_t>(s)].TypeID == 84) return reach;   // reached through its whole-value element
    static const char* const fields[] = {".year", ".month", ".day", ".hour", ".minute", ".second"};
    static const int32_t offsets[] = {0, 2, 3, 4, 5, 6};   // places in the 7-byte time value
    for (int f = 0; f < 6; ++f) {
        if (member == fields[f]) {
            reach.wholeKey = whole;
            reach.fieldOffset = offsets[f];
        }
    }
    return reach;
}

bool IsTimeVariable(const tVariable& v) { return v.Typ >= 32 && v.Typ <= 37; }

}  // namespace

BindingTable::BindingTable() : BindingTable(true) {}

BindingTable::BindingTable(bool takeCharge) {
    if (takeCharge && gInCharge) return;   // the table in charge already answers
    Fill();
    if (takeCharge) {
        gInCharge = this;
        active_ = true;
    }
}

BindingTable::~BindingTable() {
    // A table that never took charge leaves the pointer alone when it ends.
    if (active_ && gInCharge == this) gInCharge = nullptr;
}

void BindingTable::Fill() {
    for (int i = 0; i < MaxVars; ++i) {
        const std::string& source = gVar[static_cast<size_t>(i)].SNVTVariable;
        if (source.empty()) continue;
        entries_.push_back(Entry{source, static_cast<int16_t>(i)});
        // Slots are visited in rising order, so each list is already ascending, as the binary
        // search in NextExactly needs.
        exactly_[source].push_back(static_cast<int16_t>(i));
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return BySourceThenSlot(a.source, a.slot, b.source, b.slot); });
}

const BindingTable* TheBindingTable() { return gInCharge; }

const std::vector<int16_t>& BindingTable::Exactly(const std::string& source) const {
    const auto found = exactly_.find(source);
    return found == exactly_.end() ? NoSlots() : found->second;
}

int BindingTable::NextExactly(int start, const std::string& source) const {
    const std::vector<int16_t>& slots = Exactly(source);
    const auto next = std::lower_bound(slots.begin(), slots.end(), start);
    return next == slots.end() ? MaxVars : *next;
}

int BindingTable::NextContinuing(int start, const std::string& head) const {
    // The list for a head is built at the first question and kept, even when it is empty. This
    // holds good because entries_ does not change after Fill.
    auto [found, made] = continuing_.try_emplace(head);
    std::vector<int16_t>& slots = found->second;
    if (made) {
        // The sources that begin with the head follow each other from the first
        // that is not below it; of them, those that go on with a new name part
        // are not bound to it.
        auto it = std::lower_bound(entries_.begin(), entries_.end(), head,
                                   [](const Entry& e, const std::string& h) { return e.source < h; });
        for (; it != entries_.end() && it->source.starts_with(head); ++it)
            if (ContinuesReference(it->source, head)) slots.push_back(it->slot);
        // The slots were gathered in source order, so they must be sorted before the search by
        // slot below.
        std::sort(slots.begin(), slots.end());
    }
    const auto next = std::lower_bound(slots.begin(), slots.end(), start);
    return next == slots.end() ? MaxVars : *next;
}

std::vector<Feed> BindingTable::ElementFeeds(const std::string& path, int start) const {
    const std::string& key = path;
    const ElementReach reach = ReachOf(key);
    // For "nviA[3].hour" this is "nviA[k]", the source of an array variable that takes whole time
    // values.
    const std::string wholeArrayKey =
        reach.wholeKey.empty() || reach.element < 0 ? std::string() : std::string(ReferenceNamePart(key)) + "[k]";
    std::vector<Feed> feeds;
    // An offset below 0 means that the variable does not take this element, and no feed is made
    // for it.
    const auto add = [&](const std::string& source, auto&& offsetOf) {
        if (source.empty()) return;
        for (const int16_t d : Exactly(source)) {
            if (d < start) continue;
            const int32_t offset = offsetOf(gVar[static_cast<size_t>(d)]);
            if (offset >= 0) feeds.push_back(Feed{d, offset, source != key});
        }
    };
    add(key, [](const tVariable&) { return 0; });
    if (!reach.arrayKey.empty() && reach.arrayKey != key)
        add(reach.arrayKey, [&](const tVariable& v) {
            // Element 3 of a variable whose values take 4 bytes lies 12 bytes past its address; a
            // variable with too few elements is left out.
            return v.Array > 1 && reach.element < v.Array ? reach.element * GetTypeSize(ToInteger(v.Typ), v.Laenge) : -1;
        });
    add(reach.wholeKey, [&](const tVariable& v) { return IsTimeVariable(v) ? reach.fieldOffset : -1; });
    add(wholeArrayKey, [&](const tVariable& v) {
        // Time values are 7 bytes apart: the hour of element 2 goes to 2 * 7 + 4 = 18.
        return IsTimeVariable(v) && v.Array > 1 && reach.element < v.Array ? reach.element * 7 + reach.fieldOffset : -1;
    });
    // An element of an array variable converts; only a time field goes as it stands.
    for (Feed& f : feeds)
        if (f.asItStands && !IsTimeVariable(gVar[static_cast<size_t>(f.slot)])) f.asItStands = false;
    std::sort(feeds.begin(), feeds.end(), [](const Feed& a, const Feed& b) { return a.slot < b.slot; });
    return feeds;
}

GenerationBindings::GenerationBindings() { ++gGenerationDepth; }

GenerationBindings::~GenerationBindings() {
    // An inner generation only lowers the count. The outermost one clears the pointer before it
    // frees the table, so the pointer does not outlive it.
    if (--gGenerationDepth > 0) return;
    if (gInCharge == gGenerationTable.get()) gInCharge = nullptr;
    gGenerationTable.reset();
}

void MakeGenerationBindings() {
    if (gGenerationDepth == 0) return;
    if (gInCharge == gGenerationTable.get()) gInCharge = nullptr;
    gGenerationTable.reset();
    gGenerationTable.reset(new BindingTable(false));
    gGenerationTable->active_ = true;
    // A table made directly that is already in charge stays there; the generation's own table then
    // exists but is not asked.
    if (!gInCharge) gInCharge = gGenerationTable.get();
}
