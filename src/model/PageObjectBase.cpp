/*
 * Keeps an object's ID in one of two forms and toggles its handles by inverted drawing. Drawing
 * them twice restores the picture, so marked_ must match what the picture shows.
 */
#include "model/PageObjectBase.h"

#include "model/KeyedList.h"

ObjectID& ObjectID::operator=(const std::string& value) {
    number_ = FiveDigitNumber(value);
    other_.Set(0, number_ >= 0 ? std::string_view() : std::string_view(value));
    return *this;
}

void ObjectID::SetNumber(int32_t number) {
    // Numbers outside five digits go through the text assignment, which decides the form to keep.
    if (number < 0 || number > 99999) {
        *this = FiveDigits(number);
        return;
    }
    number_ = number;
    other_.Set(0, std::string_view());
}

std::string ObjectID::Text() const { return number_ >= 0 ? FiveDigits(number_) : other_[0]; }

PageObjectBase::~PageObjectBase() { ForgetOutline(this); }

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
