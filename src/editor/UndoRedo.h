#pragma once
// Edit > Undo and Edit > Redo: stepping through the undo ring and rebuilding a page
// from a snapshot. Objects changed (flag 0) are restored, a created page (1) is
// deleted or inserted again, a deleted page (2) inserted again or deleted, page
// properties (3) are set back.
#include <cstdint>
#include <optional>
#include <string>

// A snapshot read back.
struct UndoEntry {
    int16_t flag = 0;
    std::string name;
    int16_t pageNum = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t aktZeit = 0;
    std::string records;
};
// Nothing when the text is no snapshot.
std::optional<UndoEntry> ParseUndoSnapshot(const std::string& text);

// Steps back: applies the entry before the one the editor stands on and moves
// there. Stops (and disables Undo) at an empty entry or the newest one.
void UndoStep();
// Steps forward: applies the entry the editor stands on and moves one on.
// Stops (and disables Redo) at an empty entry or the newest one.
void RedoStep();
