#pragma once
// Edit > Undo and Edit > Redo: stepping through the undo ring and rebuilding
// pages from its snapshots.
//
// Entry n of the ring tells by its kind what the step to it did (see UndoKind).
// Standing on an entry means
// the pages are as they were when it was stored. Undo takes back the step to the
// entry the editor stands on and moves to the one before; Redo does the step to
// the next entry again and moves there. A page deletion (its page-deleted entry and
// the one behind it) is one step for both: Undo moves to the entry before the
// page-deleted one, Redo from there deletes the page and moves behind it.
//
// A step is worked out completely before any page changes: a snapshot that
// cannot be read, a page that is not there or a name that another page has
// already stops it with a message, leaves every page as it is and keeps the
// editor on its entry. Restored objects are new objects, numbered from 1 again.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/UndoRing.h"

// A snapshot read back.
struct UndoEntry {
    UndoKind kind = UndoKind::ObjectsChanged;
    std::string name;
    int16_t pageNum = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t aktZeit = 0;
    std::string records;
};
// Nothing when the text is no snapshot.
std::optional<UndoEntry> ParseUndoSnapshot(const std::string& text);

// Takes back the step to the entry the editor stands on. Stops (and disables
// Undo) when the entry before is empty or the newest one.
void UndoStep();
// Does the step to the next entry again. Stops (and disables Redo) when the
// editor stands on the newest entry.
void RedoStep();
