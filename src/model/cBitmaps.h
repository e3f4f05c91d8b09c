#pragma once
// The bitmap library: the project's library entries in the order of adding,
// each under its BiblioID as key.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/KeyedList.h"
#include "model/cBitmap.h"

class cBitmaps {
public:
    // An entry looked up by position, and what the caller is to tell the user
    // about the lookup (message "" when nothing).
    struct ItemLookup {
        BitmapPtr entry;
        std::string message;
        std::string title;
    };

    // Gives the entry the next key ("00001", ...) and adds it at the end. An
    // entry that already has a key keeps it and is added under it; *idSet (when
    // given) says which, for the caller to tell the user.
    BitmapPtr Add(const BitmapPtr& entry, IdSet* idSet = nullptr);
    // By position, counted from 1. "" gives nothing; a position that does not
    // exist gives the first entry (nothing when the library is empty) and the
    // message "Bitmap (Index=...) doesn't exist !" titled BitmapErrorTitle; a
    // text that is no number gives nothing and the conversion's message.
    ItemLookup Item(const std::string& index) const;
    ItemLookup Item(long position) const { return Item(std::to_string(position)); }
    // By key (BiblioID); nothing when absent. No message.
    BitmapPtr ItemByKey(const std::string& key) const;
    // The first entry with this name; nothing when none.
    BitmapPtr FindByName(const std::string& name) const;
    // 1-based position of the first entry with this name, 0 when none.
    long PositionOfName(const std::string& name) const;
    // By key or by position; a missing one fails with error 5.
    void Delete(const std::string& key);
    void Delete(long position);
    long Count() const { return entries_.Count(); }

    std::string Name() const { return name_; }
    void Name(const std::string& v) { name_ = v; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // A placed bitmap reports a missing name once until the library changes:
    // true the first time for a name.
    bool FirstReportOfMissing(const std::string& name);

private:
    KeyedList<BitmapPtr> entries_;
    int16_t counter_ = 0;
    std::string name_;
    std::set<std::string> reportedMissing_;

    // The position (from 1) of the first entry of each name, made on the first
    // lookup after a change: an entry added or deleted, or the name of an
    // entry changed (cBitmap::LibraryNameChanges moved on).
    const std::unordered_map<std::string, long>& ByName() const;
    void Changed() { byNameValid_ = false; }
    mutable std::unordered_map<std::string, long> byName_;
    mutable bool byNameValid_ = false;
    mutable uint64_t byNameChanges_ = 0;
};
