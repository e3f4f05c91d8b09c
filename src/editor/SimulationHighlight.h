#pragma once
// The state of the simulation of page links and its highlight, and the painting
// of a page object that honours the highlight. The repaint paints through it, so
// it stands below the repaint; the simulation's commands, which repaint, are in
// Simulation.h above it. The highlight is a mark of the simulation only: it
// paints the field like an inverted field and never touches the field's own
// inverse attribute.
#include <cstdint>
#include <string>

#include "model/cPageObject.h"

extern bool gSimuActive;         // the simulation runs
extern int16_t SimuIndex;        // the selection index shown; 0 after a start or a followed link
extern std::string gSimuLink;    // page link of the field highlighted last
extern std::string gSimuID;      // ID of the field highlighted last

// No field is highlighted on any page.
void ClearSimuHighlight();
// Highlights the text fields of the current page with the index (gSimuLink and
// gSimuID follow the last one); false when none carries it (then no field of the
// page is highlighted).
bool HighlightSimuIndex(int16_t index);
// The fields of the current page with that ID lose the highlight (when the
// highlight was last moved on the current page).
void UnhighlightSimuField(const std::string& id);

// True when the field is highlighted on the page being repainted.
bool IsSimuHighlighted(const cPageObject* object);
// Paints an object of the current page; during the simulation a text field of the
// page the highlight was last moved on shows inverted exactly when highlighted.
// A placed bitmap the library lacks is reported once until the library changes,
// with a line naming the bitmap, the page and the project file.
void PaintPageObject(const PageObjectPtr& object);
