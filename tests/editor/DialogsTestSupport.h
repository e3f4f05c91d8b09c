#pragma once
// Objects and variables for the tests of the object dialogs: the editor's
// start-up page, text fields, graphs and variables put into given slots.
#include <memory>
#include <string>

#include "editor/CanvasTestSupport.h"
#include "model/cGraph.h"
#include "model/cText.h"
#include "data/Tables.h"

inline tVariable& PutVariable(int slot, const std::string& name, int16_t typ, int16_t laenge, int16_t dezimal,
                              int16_t array = 1, const std::string& bereich = "") {
    tVariable& v = gVar[static_cast<size_t>(slot)];
    v.Name = name;
    v.Typ = typ;
    v.Laenge = laenge;
    v.Dezimal = dezimal;
    v.Array = array;
    v.Bereich = bereich;
    return v;
}

// A text field on the current page, made the current object.
inline std::shared_ptr<cText> AddTextField(int16_t x1, int16_t y1, const std::string& text, int16_t opt = 0,
                                           const std::string& variable = "") {
    auto field = std::make_shared<cText>();
    field->Tag(ObjectKind::Text);
    field->X1(x1);
    field->Y1(y1);
    field->Text(text);
    field->Opt(opt);
    field->Variable(variable);
    gPage->Add(field);
    gAktObj = field;
    return field;
}

// A diagram (tag 8) or bargraph (tag 9) on the current page, made the current object.
inline std::shared_ptr<cGraph> AddGraph(int16_t tag, int16_t typ, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto graph = std::make_shared<cGraph>();
    graph->Tag(tag);
    graph->Typ(typ);
    graph->X1(x1);
    graph->Y1(y1);
    graph->X2(x2);
    graph->Y2(y2);
    gPage->Add(graph);
    gAktObj = graph;
    return graph;
}
