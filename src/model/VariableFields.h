#pragma once
// The fields of a page object that can name a variable, one list per class. The
// check of who uses a variable and the renaming of a variable in the pages walk
// the same list, so whatever one of them counts the other reaches.
#include <span>
#include <string>

#include "model/cPageObject.h"

// One field that can hold a variable's name.
struct VariableField {
    const char* member;    // the member's name ("Variable", "Zeitber", ...)
    bool takesConstant;    // the word "Constant" here is a number, not a name
    std::string (*get)(const cPageObject& object);
    void (*set)(cPageObject& object, const std::string& value);

    // True when text, held in this field, names a variable: it is not empty and
    // not the word "Constant" in a field that takes the word (IsConstantWord).
    bool Names(const std::string& text) const;
};

// The fields of the object's class that can hold a variable's name: a text or
// value field's Variable and Zeitber (never Adresse, the page a link leads to);
// a diagram's or bargraph's Variable, Variable2, Variable3, Maximum, Minimum,
// Zeit and Anzahl; a bitmap's Variable. Other objects hold none.
std::span<const VariableField> VariableFieldsOf(const cPageObject& object);
