#include "editor/UndoRing.h"

#include "editor/EditorState.h"

std::array<std::string, UndoRingSize> UndoRing;
int16_t UndoNewest = 0;
int16_t UndoPos = 0;

void ClearUndoRing() {
    for (auto& entry : UndoRing) entry.clear();
    UndoNewest = 0;
    UndoPos = 0;
}

void StoreUndoSnapshot(const std::string& snapshot) {
    UndoPos = static_cast<int16_t>(UndoPos + 1);
    if (UndoPos > UndoRingSize - 1) UndoPos = 0;
    UndoNewest = UndoPos;
    UndoRing[static_cast<size_t>(UndoPos)] = snapshot;
    gUndoEnabled = true;
    if (EditorView* view = TheEditorView()) view->UndoStateChanged();
}

void ResetUndoRing() { ClearUndoRing(); }
