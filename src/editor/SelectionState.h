#pragma once
// The selection as the units around the select tool read it: the marked objects
// of the current page and whether the selection still belongs to that page. An
// object's selection state is its own IsMarked; gAktObj, gMarked and gMarkCount
// (EditorState.h) describe the last selection. The select tool itself, which
// changes the selection, is in Selection.h.
#include <vector>

#include "model/cPageObject.h"

// True when a selection exists and its current object is on the current page.
bool SelectionOnPage();
// Drops a selection that no longer belongs to the current page (its current
// object was removed or the page was replaced): gMarked false.
void DropStaleSelection();

// The marked objects of the current page, in the page's order.
std::vector<PageObjectPtr> MarkedObjects();
