#include "model/cPageObject.h"

#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cREM.h"
#include "model/cText.h"

std::string TypeWordOf(int16_t tag) {
    switch (tag) {
    case ObjectKind::Line: return "Line";
    case ObjectKind::Rectangle: return "Square";
    case ObjectKind::Clock: return "Filledsquare";
    case ObjectKind::Bitmap: return "Bitmap";
    case ObjectKind::Diagram: return "Diagram";
    case ObjectKind::Bargraph: return "Bargraph";
    case ObjectKind::Text: return "Text";
    case ObjectKind::Remark: return "REM";
    default: return "";
    }
}

int16_t KindOfTypeWord(const std::string& word) {
    struct Entry {
        const char* word;
        int16_t kind;
    };
    static const Entry words[] = {
        {"Line", ObjectKind::Line},         {"Linie", ObjectKind::Line},
        {"Square", ObjectKind::Rectangle},  {"Rechteck", ObjectKind::Rectangle},
        {"Filledsquare", ObjectKind::Clock}, {"Analoguhr", ObjectKind::Clock},
        {"Bitmap", ObjectKind::Bitmap},     {"Diagram", ObjectKind::Diagram},
        {"Diagramm", ObjectKind::Diagram},  {"Bargraph", ObjectKind::Bargraph},
        {"Balkenanzeige", ObjectKind::Bargraph}, {"Text", ObjectKind::Text},
        {"REM", ObjectKind::Remark},
    };
    for (const auto& e : words)
        if (word == e.word) return e.kind;
    return 0;
}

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
