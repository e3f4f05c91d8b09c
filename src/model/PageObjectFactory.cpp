#include "model/PageObjectFactory.h"

#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cREM.h"
#include "model/cText.h"

PageObjectPtr NewPageObject(int16_t tag) {
    PageObjectPtr o;
    switch (tag) {
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::Clock: o = std::make_shared<cLine>(); break;
    case ObjectKind::Bitmap: o = std::make_shared<cBitmap>(); break;
    case ObjectKind::Diagram:
    case ObjectKind::Bargraph: o = std::make_shared<cGraph>(); break;
    case ObjectKind::Text: o = std::make_shared<cText>(); break;
    case ObjectKind::Remark: o = std::make_shared<cREM>(); break;
    default: return nullptr;
    }
    o->Tag(tag);
    return o;
}
