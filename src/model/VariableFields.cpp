/*
 * Describes which properties of a page object can hold a variable name, so that callers can read
 * and replace them without knowing the class. VariableFieldsOf picks the table by the object's
 * real class, and each entry then casts to that class.
 */
#include "model/VariableFields.h"

#include "model/ObjectSupport.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cText.h"

namespace {

template <class T, std::string (T::*Get)() const, void (T::*Set)(const std::string&)>
constexpr VariableField Field(const char* member, bool takesConstant) {
    // The casts are unchecked: an entry may be used only on an object of its own class T, which
    // VariableFieldsOf ensures for the object it was given.
    return {member, takesConstant, [](const cPageObject& o) { return (static_cast<const T&>(o).*Get)(); },
            [](cPageObject& o, const std::string& v) { (static_cast<T&>(o).*Set)(v); }};
}

constexpr VariableField kTextFields[] = {
    Field<cText, &cText::Variable, &cText::Variable>("Variable", false),
    Field<cText, &cText::Zeitber, &cText::Zeitber>("Zeitber", true),
};

constexpr VariableField kGraphFields[] = {
    Field<cGraph, &cGraph::Variable, &cGraph::Variable>("Variable", false),
    Field<cGraph, &cGraph::Variable2, &cGraph::Variable2>("Variable2", false),
    Field<cGraph, &cGraph::Variable3, &cGraph::Variable3>("Variable3", false),
    Field<cGraph, &cGraph::Maximum, &cGraph::Maximum>("Maximum", true),
    Field<cGraph, &cGraph::Minimum, &cGraph::Minimum>("Minimum", true),
    Field<cGraph, &cGraph::Zeit, &cGraph::Zeit>("Zeit", true),
    Field<cGraph, &cGraph::Anzahl, &cGraph::Anzahl>("Anzahl", true),
};

constexpr VariableField kBitmapFields[] = {
    Field<cBitmap, &cBitmap::Variable, &cBitmap::Variable>("Variable", false),
};

}  // namespace

bool VariableField::Names(const std::string& text) const {
    // "Constant" in Maximum is no variable name, but in Variable it is one, as that field has
    // takesConstant false.
    return !text.empty() && !(takesConstant && IsConstantWord(text));
}

std::span<const VariableField> VariableFieldsOf(const cPageObject& object) {
    if (dynamic_cast<const cText*>(&object)) return kTextFields;
    if (dynamic_cast<const cGraph*>(&object)) return kGraphFields;
    if (dynamic_cast<const cBitmap*>(&object)) return kBitmapFields;
    // Other classes get an empty span, so a loop over the fields does nothing.
    return {};
}
