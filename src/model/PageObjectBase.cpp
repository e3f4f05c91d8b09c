#include "model/PageObjectBase.h"

bool PageObjectBase::Mark(bool bOn) {
    if (bOn == marked_) return marked_;
    DrawHandles();
    marked_ = !marked_;
    return marked_;
}

void PageObjectBase::RestoreMark() {
    if (!marked_) return;
    marked_ = false;
    Mark(true);
}
