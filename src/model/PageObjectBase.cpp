#include "model/PageObjectBase.h"

#include "model/KeyedList.h"

ObjectID& ObjectID::operator=(const std::string& value) {
    int32_t number = value.size() == 5 ? 0 : -1;
    for (size_t i = 0; number >= 0 && i < value.size(); ++i)
        number = value[i] >= '0' && value[i] <= '9' ? number * 10 + (value[i] - '0') : -1;
    number_ = number;
    other_.Set(0, number >= 0 ? std::string() : value);
    return *this;
}

std::string ObjectID::Text() const { return number_ >= 0 ? FiveDigits(number_) : other_[0]; }

bool PageObjectBase::Mark(bool bOn, Picture& pic) {
    if (bOn == marked_) return marked_;
    DrawHandles(pic);
    marked_ = !marked_;
    return marked_;
}

void PageObjectBase::RestoreMark(Picture& pic) const {
    // The object stays marked; its handles reappear on the fresh picture.
    if (marked_) DrawHandles(pic);
}
