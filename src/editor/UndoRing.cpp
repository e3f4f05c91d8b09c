/*
 * Turns the current page into snapshot text and keeps the latest states in a circular array, where
 * a full ring overwrites its oldest entry. SaveUndo builds the text, pairs it with the names
 * already gone from the page and passes both to StoreUndoSnapshot, which pushes them, enables Undo
 * and tells the view. Text, renamed links and gone names lie in three arrays under one index, so
 * reusing an entry must refresh all three.
 */
#include "editor/UndoRing.h"

#include <stdexcept>

#include "editor/EditorState.h"
#include "model/cLines.h"

UndoRing gUndoRing;

void UndoRing::Clear() {
    for (auto& entry : entries_) entry.clear();
    for (auto& links : renamedLinks_) links.reset();
    for (auto& gone : goneAtStore_) gone.clear();
    newest_ = 0;
    pos_ = 0;
}

// Storing after an Undo cuts off the redo branch: standing on 40 with newest 45, the text goes to
// 41 and 41 becomes the newest, while 42 to 45 keep their old text beyond it.
void UndoRing::Push(const std::string& snapshot, DefinitionNames gone) {
    pos_ = Next(pos_);
    newest_ = pos_;
    entries_[static_cast<size_t>(pos_)] = snapshot;
    renamedLinks_[static_cast<size_t>(pos_)].reset();
    goneAtStore_[static_cast<size_t>(pos_)] = std::move(gone);
}

void UndoRing::StandOn(int16_t pos) {
    if (pos < 0 || pos >= Size) throw std::out_of_range("undo ring entry " + std::to_string(pos));
    pos_ = pos;
}

void ClearUndoRing() { gUndoRing.Clear(); }

void StoreUndoSnapshot(const std::string& snapshot, DefinitionNames gone) {
    gUndoRing.Push(snapshot, std::move(gone));
    gUndoEnabled = true;
    if (EditorView* view = TheEditorView()) view->UndoStateChanged();
}

void ResetUndoRing() { ClearUndoRing(); }

void CopyPageObjects(std::string& result, bool pageCopy) {
    result.clear();
    if (!gPage) return;
    for (const PageObjectPtr& object : *gPage) result += object->Copy(pageCopy);
}

std::string UndoSnapshot(UndoKind kind) {
    if (!gPage) return std::string();
    std::string text = std::to_string(static_cast<int16_t>(kind)) + SnapshotNameField(gPage->Name()) + "," + std::to_string(gPage->PageNum()) + "," +
                       std::to_string(gPage->X1()) + "," + std::to_string(gPage->Y1()) + "," +
                       std::to_string(gPage->X2()) + "," + std::to_string(gPage->Y2()) + "," +
                       std::to_string(gPage->AktZeit()) + "#";
    std::string records;
    CopyPageObjects(records, true);
    return text + records;
}

// The name A,5% becomes %A%2C5%25, while 5% alone needs no escaping and becomes #5%.
std::string SnapshotNameField(const std::string& name) {
    if (name.find_first_of(",#") == std::string::npos) return "#" + name;
    std::string field = "%";
    for (const char c : name) {
        if (c == '%') field += "%25";
        else if (c == ',') field += "%2C";
        else if (c == '#') field += "%23";
        else field += c;
    }
    return field;
}

std::string SnapshotName(const std::string& field, bool escaped) {
    if (!escaped) return field;
    std::string name;
    // Decoding is a single pass, so %252C gives %2C and not a comma.
    for (size_t i = 0; i < field.size(); ++i) {
        const std::string code = field.substr(i, 3);
        if (code == "%25") name += '%';
        else if (code == "%2C") name += ',';
        else if (code == "%23") name += '#';
        else {
            name += field[i];
            continue;
        }
        i += 2;
    }
    return name;
}

void SaveUndo(UndoKind kind) {
    // Without a current page there is nothing to record.
    if (!gPage) return;
    // The names already gone never hold back going back to this state.
    StoreUndoSnapshot(UndoSnapshot(kind), GoneNamesOnPage(*gPage));
}

void StoreStartSnapshot() {
    if (!gPage) return;
    const bool undoEnabled = gUndoEnabled;
    SaveUndo(UndoKind::ObjectsChanged);
    // SaveUndo has just enabled Undo and told the view, so the old flag is put back and the view
    // told again.
    gUndoEnabled = undoEnabled;
    if (EditorView* view = TheEditorView()) view->UndoStateChanged();
}
