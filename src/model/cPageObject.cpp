/*
 * Translates between the Tag codes of page objects and the type words of the project file. Writing
 * knows one word per kind, while reading also takes the German words, so Linie gives kind 3 and
 * kind 3 gives Line.
 */
#include "model/cPageObject.h"

#include <string_view>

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

// The comparison is exact and case-sensitive. Zero can stand for an unknown word because no
// ObjectKind has that value.
int16_t KindOfTypeWord(const std::string& word) {
    struct Entry {
        std::string_view word;
        int16_t kind;
    };
    static constexpr Entry words[] = {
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
