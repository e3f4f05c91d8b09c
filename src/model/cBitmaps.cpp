#include "model/cBitmaps.h"

#include "model/KeyedList.h"
#include "platform/Legacy.h"
#include "platform/ProgramError.h"

BitmapPtr cBitmaps::Add(const BitmapPtr& entry, IdSet* idSet) {
    counter_ = ToInteger(counter_ + 1.0);
    const IdSet set = entry->BiblioID(FiveDigits(counter_));
    if (idSet) *idSet = set;
    entries_.Add(entry->BiblioID(), entry);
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

BitmapPtr cBitmaps::FindByName(const std::string& name) const {
    for (const auto& e : entries_)
        if (e->Name() == name) return e;
    return nullptr;
}

long cBitmaps::PositionOfName(const std::string& name) const {
    long position = 0;
    for (const auto& e : entries_) {
        ++position;
        if (e->Name() == name) return position;
    }
    return 0;
}

void cBitmaps::Delete(const std::string& key) {
    entries_.Remove(key);
    reportedMissing_.clear();
}

void cBitmaps::Delete(long position) {
    entries_.Remove(position);
    reportedMissing_.clear();
}

bool cBitmaps::FirstReportOfMissing(const std::string& name) { return reportedMissing_.insert(name).second; }
