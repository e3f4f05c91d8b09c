#include "model/PageObjectBase.h"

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
