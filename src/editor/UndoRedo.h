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
// editor on its entry. So does a step that would put onto a page an object naming
// a variable or library bitmap that was there when the snapshot was stored and is
// gone now, unless the page already names it (for a page put back whole: unless
// some page does): the message names the page and each such name with an object
// that names it, one name a line. Restored objects are new objects, numbered from
// 1 again.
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
    // The names the objects held that had already gone when it was stored.
    DefinitionNames goneAtStore;
};
// Nothing when the text is no snapshot.
std::optional<UndoEntry> ParseUndoSnapshot(const std::string& text);

// A variable renamed in the pages is renamed in every snapshot of the ring as
// well, by the same rule (RenameVarInObject), so that Undo and Redo give back the
// new name. Records that do not name it stay as they are; the names an entry
// held that had gone when it was stored follow the rename too.
void RenameVarInUndoRing(const std::string& oldName, const std::string& newName);

// Takes back the step to the entry the editor stands on. Stops (and disables
// Undo) when the entry before is empty or the newest one.
void UndoStep();
// Does the step to the next entry again. Stops (and disables Redo) when the
// editor stands on the newest entry.
void RedoStep();
