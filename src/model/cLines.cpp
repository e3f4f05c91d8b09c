#include "model/cLines.h"

#include <algorithm>

#include "model/Document.h"
#include "data/ExportBuffer.h"
#include "model/KeyedList.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"
#include "data/ItemFile.h"

void cLines::ID(const std::string& v) { SetOnce(id_, v); }

PageObjectPtr cLines::Add(const PageObjectPtr& object) {
    counter_ = ToInteger(counter_ + 1.0);
    object->ID(FiveDigits(counter_));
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

void cLines::Export() {
    if (aktZeit_ > 255) aktZeit_ = 255;
    x1_ = std::clamp<int16_t>(x1_, 0, gMaxX);
    x2_ = std::clamp<int16_t>(x2_, 0, gMaxX);
    y1_ = std::clamp<int16_t>(y1_, 0, gMaxY);
    y2_ = std::clamp<int16_t>(y2_, 0, gMaxY);
    if (y1_ > y2_) std::swap(y1_, y2_);
    if (x1_ > x2_) std::swap(x1_, x2_);
    std::string rec = "S";
    AppendByte(rec, x1_);
    AppendByte(rec, y1_);
    AppendByte(rec, x2_ - x1_);
    AppendByte(rec, y2_ - y1_);
    AppendByte(rec, aktZeit_);
    AppendByte(rec, pageNum_);
    AppendByte(rec, pageNum_);
    gExportBuffer = rec;
}

void cLines::Save(ItemFileWriter& file) {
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
