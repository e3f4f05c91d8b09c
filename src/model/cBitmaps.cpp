#include "model/cBitmaps.h"

#include "model/KeyedList.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

namespace {
std::string EntryKey(const BitmapPtr& entry) { return entry->BiblioID(); }
}  // namespace

BitmapPtr cBitmaps::Add(const BitmapPtr& entry) {
    counter_ = ToInteger(counter_ + 1.0);
    entry->BiblioID(FiveDigits(counter_));
    const std::string key = entry->BiblioID();
    if (ItemByKey(key)) RaiseDuplicateKey();
    entries_.push_back(entry);
    reportedMissing_.clear();
    return entry;
}

BitmapPtr cBitmaps::Item(const std::string& index) {
    if (index.empty()) return nullptr;
    long position = 0;
    try {
        if (!IsNumberText(index)) RaiseError(err::TypeMismatch);
        position = ToLong(LeadingNumber(TrimText(index)));
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
        return nullptr;
    }
    if (position >= 1 && position <= Count()) return entries_[static_cast<size_t>(position - 1)];
    MsgBox("Bitmap (Index=" + index + ") doesn't exist !", MsgButtons::OK, MsgIcon::None, "Bitmap Error");
    return entries_.empty() ? nullptr : entries_.front();
}

BitmapPtr cBitmaps::ItemByKey(const std::string& key) const { return FindKey(entries_, key, EntryKey); }

BitmapPtr cBitmaps::FindByName(const std::string& name) const {
    for (const auto& e : entries_)
        if (e->Name() == name) return e;
    return nullptr;
}

long cBitmaps::PositionOfName(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->Name() == name) return static_cast<long>(i + 1);
    return 0;
}

void cBitmaps::Delete(const std::string& key) {
    RemoveKey(entries_, key, EntryKey);
    reportedMissing_.clear();
}

void cBitmaps::Delete(long position) {
    RemovePosition(entries_, position);
    reportedMissing_.clear();
}

bool cBitmaps::FirstReportOfMissing(const std::string& name) { return reportedMissing_.insert(name).second; }
