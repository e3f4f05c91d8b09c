#pragma once
// The simulation of page links: while it runs, an up/down control moves a
// highlight over the current page's text fields by their selection index (1 to
// 32) and "Ok" follows the highlighted field's page link. The highlight is a mark
// of the simulation only: it paints the field like an inverted field and never
// touches the field's own inverse attribute.
#include <cstdint>
#include <string>

#include "model/cPageObject.h"

extern bool gSimuActive;         // the simulation runs
extern int16_t SimuIndex;        // the selection index shown; 0 after a start or a followed link
extern std::string gSimuLink;    // page link of the field highlighted last
extern std::string gSimuID;      // ID of the field highlighted last

// Switching on: no field is highlighted yet.
void SimulationStart();
// Switching off: the highlight goes, the editor continues on the page shown
// (gPageNr follows gPage), a snapshot of flag 0 is stored and the page repainted.
void SimulationEnd();
// The up and down arrows: the next higher (lower) selection index that a text
// field of the page carries, wrapping from 32 to 1 (1 to 32); then a repaint.
void SimuUpClick();
void SimuDownClick();
// "Ok": follows the link of the field highlighted last (the current page stays
// when no page has that name) and highlights the lowest index of the page shown.
void SimuOkClick();

// True when the field is highlighted on the page being repainted.
bool IsSimuHighlighted(const cPageObject* object);
// Paints an object of the current page; during the simulation a text field of the
// page the highlight was last moved on shows inverted exactly when highlighted.
void PaintPageObject(const PageObjectPtr& object);

void ResetSimulationState();
