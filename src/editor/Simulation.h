#pragma once
// The simulation of page links: while it runs, an up/down control moves a
// highlight over the current page's text fields by their selection index (1 to
// 32) and "Ok" follows the highlighted field's page link. Its state, the
// highlight and the painting that shows it are in SimulationHighlight.h, below
// the repaint. The page status it shows after a followed link comes through a
// hook (SetSimuPageShown) that the editor's hooks set, so it needs no header of
// the page commands.
#include <cstdint>
#include <functional>

#include "editor/SimulationHighlight.h"
#include "model/cLines.h"

// Shows the page the simulation moved to (its number and the page) in the page
// status. Without one set nothing is shown.
using SimuPageShown = std::function<void(int16_t pageNr, const PagePtr& page)>;
void SetSimuPageShown(SimuPageShown show);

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

void ResetSimulationState();
