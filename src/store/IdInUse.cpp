/*
 * Hands the model's Add a variable for its ID result and shows the message from it once Add has
 * returned.
 */
#include "store/IdInUse.h"

#include "platform/Platform.h"

void ShowIdSet(IdSet set) {
    if (set == IdSet::InUse) MsgBox(IdInUseText);
}

const PageObjectPtr& AddShowingIdInUse(cLines& page, const PageObjectPtr& object) {
    // Starts as Taken, so the message appears only when Add itself reports InUse.
    IdSet set = IdSet::Taken;
    page.Add(object, &set);
    ShowIdSet(set);
    return object;
}

void AddShowingIdInUse(cLines& page, PageObjectPtr&& object) {
    IdSet set = IdSet::Taken;
    page.Add(std::move(object), &set);
    ShowIdSet(set);
}

const BitmapPtr& AddShowingIdInUse(cBitmaps& library, const BitmapPtr& entry) {
    IdSet set = IdSet::Taken;
    library.Add(entry, &set);
    ShowIdSet(set);
    return entry;
}
