/*
 * Works on a single enumeration record: adding and deleting entries shift the texts in place, and
 * storing copies the page's fields into it. CheckEnumPage stores nothing; StoreEnumPage repeats
 * none of its checks and only limits the numbers.
 */
#include "definitions/EnumerationsPage.h"

#include <algorithm>

#include "platform/Legacy.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {
constexpr int EntrySlots = 257;
int16_t Whole(const std::string& text) {
    const double n = LeadingNumber(text);
    // Clamping first keeps the rounding within 16 bits, so 40000 gives 32767 instead of an
    // overflow.
    return ToInteger(std::clamp(n, -32768.0, 32767.0));
}
}  // namespace

bool AddEnumEntry(tEnum& e, int selected) {
    const int count = std::clamp<int>(e.MaxEntries, 0, EntrySlots);
    if (count >= EntrySlots) return false;
    e.MaxEntries = static_cast<int16_t>(count + 1);
    if (selected >= 0 && selected < count) {
        // Runs from the top down so that no entry is overwritten before it is copied: with 3
        // entries and selected 0, 2 moves to 3, 1 to 2, and place 1 is emptied.
        for (int j = count; j > selected + 1; --j) e.Entry.Set(j, e.Entry[j - 1]);
        e.Entry.Set(selected + 1, "");
    } else {
        e.Entry.Set(count, "");
    }
    return true;
}

bool DeleteEnumEntry(tEnum& e, int k) {
    const int count = std::clamp<int>(e.MaxEntries, 0, EntrySlots);
    if (count <= 0 || k < 0 || k >= count) return false;
    e.MaxEntries = static_cast<int16_t>(count - 1);
    for (int j = k; j < count - 1; ++j) e.Entry.Set(j, e.Entry[j + 1]);
    e.Entry.Set(count - 1, "");
    return true;
}

std::optional<PageFieldProblem> CheckEnumPage(const std::string& name, const std::string& maxLen) {
    if (TrimText(name).empty()) return PageFieldProblem{"txtEnumName", "The ENUM-Name is necessary !"};
    for (const std::string& type : gTypeName)
        if (LowerText(type) == LowerText(name))
            return PageFieldProblem{"txtEnumName", "The ENUM-Name " + name + " is the name of a type"};
    return CheckPageField("txtEnumMaxLen", "Max. Length", maxLen, CheckSpec{"Int", 1, 255}, true);
}

std::string StoreEnumPage(tEnum& e, const std::string& name, const std::string& id, const std::string& maxLen,
                          const std::string& maxEntries, const std::string& comment, int entry,
                          const std::string& entryText) {
    e.Name = name;
    e.ID = Whole(id);
    e.MaxLen = Whole(maxLen);
    // 300 is stored as 257 and -5 as 0.
    e.MaxEntries = static_cast<int16_t>(std::clamp<int>(Whole(maxEntries), 0, EntrySlots));
    e.Cmt = comment;
    if (entry < 0 || entry >= EntrySlots) return "";
    // Needs the MaxLen stored just above; a negative width counts as 0.
    e.Entry.Set(entry, FillString(entryText, std::max<int>(e.MaxLen, 0)));
    return e.Entry[entry];
}
