#pragma once
// Adding page objects to a page and entries to the bitmap library on behalf of
// the commands and readers, with the message the model leaves to its caller:
// an object or entry that kept the ID it already had shows "This ID is already
// in use" (no title, OK), once for each such add.
#include "model/cBitmaps.h"
#include "model/cLines.h"

// Shows the message when the setter reported that the ID was kept.
void ShowIdSet(IdSet set);

// page.Add / library.Add, then the message when the ID was kept. Returns the
// object or entry given.
const PageObjectPtr& AddShowingIdInUse(cLines& page, const PageObjectPtr& object);
// The same for an object handed over by move, which the page then holds.
void AddShowingIdInUse(cLines& page, PageObjectPtr&& object);
const BitmapPtr& AddShowingIdInUse(cBitmaps& library, const BitmapPtr& entry);
