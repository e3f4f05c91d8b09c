/*
 * Maps a kind to its class and creates the object with its Tag set, since several kinds share one
 * class and the tag tells them apart. SetCellWidth is a separate step for the two classes that
 * have a character cell.
 */
#include "model/PageObjectFactory.h"

#include "model/BlockPool.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cREM.h"
#include "model/cText.h"

namespace {
// allocate_shared puts the object and its reference count into one block from the allocator.
template <class T>
PageObjectPtr Make() {
    // Made and dropped by the ten thousand when a project is read: from the pool.
    return std::allocate_shared<T>(PagePoolAllocator<T>{});
}
}  // namespace

PageObjectPtr NewPageObject(int16_t tag) {
    PageObjectPtr o;
    switch (tag) {
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::Clock: o = Make<cLine>(); break;
    case ObjectKind::Bitmap: o = Make<cBitmap>(); break;
    case ObjectKind::Diagram:
    case ObjectKind::Bargraph: o = Make<cGraph>(); break;
    case ObjectKind::Text: o = Make<cText>(); break;
    case ObjectKind::Remark: o = Make<cREM>(); break;
    // Returns before the tag is set, as there is no object to take it.
    default: return nullptr;
    }
    o->Tag(tag);
    return o;
}

void SetCellWidth(cPageObject& object, int16_t charW) {
    if (auto* text = dynamic_cast<cText*>(&object))
        text->CellWidth(charW);
    else if (auto* remark = dynamic_cast<cREM*>(&object))
        remark->CellWidth(charW);
}
