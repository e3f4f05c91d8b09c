/*
 * Keeps the objects of one page in two parallel vectors, the pointers and their numeric keys, and
 * writes the page's own header for export and for the project file. Adding goes through Append,
 * which numbers the object, rejects a duplicate key and tracks whether the keys still ascend.
 * Lookups by key use that flag to choose between a binary and a linear search, so both vectors and
 * the flag must change together.
 */
#include "model/cLines.h"

#include <algorithm>
#include <utility>

#include "data/ItemFile.h"
#include "model/KeyedList.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"

IdSet cLines::ID(const std::string& v) { return SetOnce(id_, v); }

long cLines::PositionOf(const std::string& key) const { return PositionOf(FiveDigitNumber(key), key); }

long cLines::PositionOf(int32_t n, const std::string& key) const {
    if (n >= 0 && ascending_) {
        // With keys 1, 3, 7, looking for 3 gives position 1; looking for 4 stops at 7, which
        // differs, so the result is -1.
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), n);
        return it != keys_.end() && *it == n ? static_cast<long>(it - keys_.begin()) : -1;
    }
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == n && (n >= 0 || objects_[i]->ID() == key)) return static_cast<long>(i);
    return -1;
}

template <class Ptr>
const PageObjectPtr& cLines::Append(Ptr&& object, IdSet* idSet) {
    // Checked before the increment, which would otherwise leave the 16-bit range after 32767.
    // Deleting objects does not lower the counter, and an add that fails as a duplicate still uses
    // up a number.
    if (counter_ == INT16_MAX) RaiseError(err::Overflow);
    ++counter_;
    const IdSet set = object->TakePageNumber(counter_);
    if (idSet) *idSet = set;
    // An object that already had an ID keeps it, and is kept under it; only an
    // ID that is not a number is compared as text.
    const int32_t n = object->IDNumber();
    // A key above the last one cannot be a duplicate, so the search is skipped. After keys 1, 2, 5
    // a new 6 follows; a 3 is searched for, appended, and turns ascending_ off until Clear.
    const bool follows = n >= 0 && ascending_ && (keys_.empty() || n > keys_.back());
    if (!follows && PositionOf(n, n >= 0 ? std::string() : object->ID()) >= 0) RaiseDuplicateKey();
    // The pointer may be moved from here, so the key was read earlier and the checks that can fail
    // come first.
    objects_.push_back(std::forward<Ptr>(object));
    keys_.push_back(n);
    ascending_ = follows;
    return objects_.back();
}

const PageObjectPtr& cLines::Add(const PageObjectPtr& object, IdSet* idSet) { return Append(object, idSet); }

const PageObjectPtr& cLines::Add(PageObjectPtr&& object, IdSet* idSet) { return Append(std::move(object), idSet); }

void cLines::Reserve(size_t count) {
    objects_.reserve(count);
    keys_.reserve(count);
}

PageObjectPtr cLines::Item(const std::string& key) const {
    const long i = PositionOf(key);
    if (i < 0) RaiseMissingItem();
    return objects_[static_cast<size_t>(i)];
}

PageObjectPtr cLines::Item(long position) const {
    if (position < 1 || position > Count()) RaiseMissingItem();
    return objects_[static_cast<size_t>(position - 1)];
}

// Removes the same index from both vectors to keep them in step. ascending_ can stay, since taking
// a key out of a rising sequence leaves it rising.
void cLines::Erase(size_t i) {
    objects_.erase(objects_.begin() + static_cast<long>(i));
    keys_.erase(keys_.begin() + static_cast<long>(i));
}

void cLines::Delete(const std::string& key) {
    const long i = PositionOf(key);
    if (i < 0) RaiseMissingItem();
    Erase(static_cast<size_t>(i));
}

void cLines::Delete(long position) {
    if (position < 1 || position > Count()) RaiseMissingItem();
    Erase(static_cast<size_t>(position - 1));
}

void cLines::Clear() {
    objects_.clear();
    keys_.clear();
    ascending_ = true;
    counter_ = 0;
}

std::string cLines::Export(int16_t maxX, int16_t maxY) const {
    // The record holds the area on the display, ordered, and the refresh time
    // up to 255; the page keeps its own values.
    const int16_t aktZeit = std::min<int16_t>(aktZeit_, 255);
    // Clamping needs maxX and maxY of at least 0. With maxX 127, x1_ = 200 and x2_ = 10 become 127
    // and 10, are swapped, and give a left edge of 10 and a width of 117.
    int16_t x1 = std::clamp<int16_t>(x1_, 0, maxX);
    int16_t x2 = std::clamp<int16_t>(x2_, 0, maxX);
    int16_t y1 = std::clamp<int16_t>(y1_, 0, maxY);
    int16_t y2 = std::clamp<int16_t>(y2_, 0, maxY);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 > x2) std::swap(x1, x2);
    std::string rec = "S";
    AppendByte(rec, x1);
    AppendByte(rec, y1);
    AppendByte(rec, x2 - x1);
    AppendByte(rec, y2 - y1);
    AppendByte(rec, aktZeit);
    AppendByte(rec, pageNum_);
    AppendByte(rec, pageNum_);
    return rec;
}

// Writes the stored values, without the clamping and ordering Export applies, so an area beyond
// the display is kept in the project file.
void cLines::Save(ItemFileWriter& file) const {
    file.Write(std::string("#Page"));
    file.Write(pageNum_);
    file.Write(name_);
    file.Write(x1_);
    file.Write(y1_);
    file.Write(x2_);
    file.Write(y2_);
    file.Write(aktZeit_);
    file.EndRecord();
}
