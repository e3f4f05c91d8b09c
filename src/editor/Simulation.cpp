/*
 * Moves SimuIndex through 1 to 32 until HighlightSimuIndex finds a text field of the current page
 * that carries it, then repaints. That search also records the field's link and ID, which Ok uses
 * to change the page before it searches again from index 1.
 */
#include "editor/Simulation.h"

#include <utility>

#include "editor/EditorState.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "model/cPages.h"

namespace {

SimuPageShown gPageShown;

// One step of the highlight: step is +1 (up) or -1 (down).
void Step(int step) {
    // The start value 0 leads to 1 going up and to 32 going down.
    if (step > 0) SimuIndex = static_cast<int16_t>(SimuIndex >= 32 ? 1 : SimuIndex + 1);
    else SimuIndex = static_cast<int16_t>(SimuIndex < 2 ? 32 : SimuIndex - 1);
    int wraps = 0;
    while (!HighlightSimuIndex(SimuIndex)) {
        SimuIndex = static_cast<int16_t>(SimuIndex + step);
        if (SimuIndex > 32 || SimuIndex < 1) {
            SimuIndex = static_cast<int16_t>(step > 0 ? 1 : 32);
            // One wrap still leaves the indices before the starting point to try; the second ends
            // the search when no field matches.
            if (++wraps == 2) break;
        }
    }
    Update_picTemp();
}

}  // namespace

void SetSimuPageShown(SimuPageShown show) { gPageShown = std::move(show); }

void SimulationStart() {
    gSimuActive = true;
    SimuIndex = 0;
    ClearSimuHighlight();
}

void SimulationEnd() {
    gSimuActive = false;
    ClearSimuHighlight();
    if (gPage) gPageNr = gPage->PageNum();
    SaveUndo(UndoKind::ObjectsChanged);
    Update_picTemp();
}

void SimuUpClick() { Step(+1); }
void SimuDownClick() { Step(-1); }

void SimuOkClick() {
    UnhighlightSimuField(gSimuID);
    if (PagePtr target = FindPageByName(gSimuLink)) {
        gPage = target;
        if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
    }
    if (gPage && gPageShown) gPageShown(gPage->PageNum(), gPage);
    Update_picTemp();
    SimuIndex = 0;
    SimuUpClick();
}

void ResetSimulationState() {
    gSimuActive = false;
    SimuIndex = 0;
    gSimuLink.clear();
    gSimuID.clear();
    ClearSimuHighlight();
}
