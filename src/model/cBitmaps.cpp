/*
 * Keeps the bitmap entries in a keyed list and answers lookups by key, position or name. Name
 * lookups go through an index that ByName rebuilds when it is asked for after a change. Add and
 * Delete mark that index stale and forget the missing names already reported, so a name still
 * missing can be reported again.
 */
#include "model/cBitmaps.h"

#include "model/KeyedList.h"
#include "platform/Legacy.h"
#include "platform/ProgramError.h"

BitmapPtr cBitmaps::Add(const BitmapPtr& entry, IdSet* idSet) {
    // The counter moves on even when the entry keeps a key of its own, so that number is skipped.
    counter_ = ToInteger(counter_ + 1.0);
    const IdSet set = entry->BiblioID(FiveDigits(counter_));
    if (idSet) *idSet = set;
    entries_.Add(entry->BiblioID(), entry);
    entry->MarkInLibrary();
    Changed();
    reportedMissing_.clear();
    return entry;
}

cBitmaps::ItemLookup cBitmaps::Item(const std::string& index) const {
    if (index.empty()) return {};
    long position = 0;
    try {
        if (!IsNumberText(index)) RaiseError(err::TypeMismatch);
        position = ToLong(LeadingNumber(TrimText(index)));
    } catch (const ProgramError& e) {
        return {nullptr, e.Description(), ""};
    }
    if (position >= 1 && position <= Count()) return {entries_.At(position), "", ""};
    return {entries_.empty() ? nullptr : entries_.front(), "Bitmap (Index=" + index + ") doesn't exist !",
            BitmapErrorTitle};
}

BitmapPtr cBitmaps::ItemByKey(const std::string& key) const { return entries_.Find(key); }

const std::unordered_map<std::string, long>& cBitmaps::ByName() const {
    // The count of name changes is shared by all libraries, so a rename elsewhere also causes a
    // rebuild here.
    if (!byNameValid_ || byNameChanges_ != cBitmap::LibraryNameChanges()) {
        byName_.clear();
        long position = 0;
        // The position advances for duplicates too: names A, B, A, C give A 1, B 2, C 4.
        for (const auto& e : entries_) byName_.emplace(e->Name(), ++position);   // the first of a name stays
        byNameValid_ = true;
        byNameChanges_ = cBitmap::LibraryNameChanges();
    }
    return byName_;
}

BitmapPtr cBitmaps::FindByName(const std::string& name) const {
    const long position = PositionOfName(name);
    // Positions start at 1, which leaves 0 free to mean not found.
    return position ? entries_.At(position) : nullptr;
}

long cBitmaps::PositionOfName(const std::string& name) const {
    const auto& index = ByName();
    const auto it = index.find(name);
    return it == index.end() ? 0 : it->second;
}

void cBitmaps::Delete(const std::string& key) {
    entries_.Remove(key);
    Changed();
    reportedMissing_.clear();
}

void cBitmaps::Delete(long position) {
    entries_.Remove(position);
    Changed();
    reportedMissing_.clear();
}

bool cBitmaps::FirstReportOfMissing(const std::string& name) { return reportedMissing_.insert(name).second; }
