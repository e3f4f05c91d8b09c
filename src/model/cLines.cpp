#include "model/cLines.h"

#include <algorithm>

#include "data/DisplaySettings.h"
#include "data/ItemFile.h"
#include "model/KeyedList.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"

IdSet cLines::ID(const std::string& v) { return SetOnce(id_, v); }

PageObjectPtr cLines::Add(const PageObjectPtr& object, IdSet* idSet) {
    counter_ = ToInteger(counter_ + 1.0);
    const IdSet set = object->ID(FiveDigits(counter_));
    if (idSet) *idSet = set;
    objects_.Add(object->ID(), object);
    return object;
}

PageObjectPtr cLines::Item(const std::string& key) const { return objects_.WithKey(key); }
PageObjectPtr cLines::Item(long position) const { return objects_.At(position); }
void cLines::Delete(const std::string& key) { objects_.Remove(key); }
void cLines::Delete(long position) { objects_.Remove(position); }

void cLines::Clear() {
    objects_.clear();
    counter_ = 0;
}

std::string cLines::Export() const {
    // The record holds the area on the display, ordered, and the refresh time
    // up to 255; the page keeps its own values.
    const int16_t aktZeit = std::min<int16_t>(aktZeit_, 255);
    int16_t x1 = std::clamp<int16_t>(x1_, 0, gMaxX);
    int16_t x2 = std::clamp<int16_t>(x2_, 0, gMaxX);
    int16_t y1 = std::clamp<int16_t>(y1_, 0, gMaxY);
    int16_t y2 = std::clamp<int16_t>(y2_, 0, gMaxY);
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
