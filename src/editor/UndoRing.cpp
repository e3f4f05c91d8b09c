#include "editor/UndoRing.h"

#include "editor/EditorState.h"
#include "model/cLines.h"

std::array<std::string, UndoRingSize> UndoRing;
std::array<std::optional<std::vector<LinkPlace>>, UndoRingSize> UndoRenamedLinks;
int16_t UndoNewest = 0;
int16_t UndoPos = 0;

void ClearUndoRing() {
    for (auto& entry : UndoRing) entry.clear();
    for (auto& links : UndoRenamedLinks) links.reset();
    UndoNewest = 0;
    UndoPos = 0;
}

void StoreUndoSnapshot(const std::string& snapshot) {
    UndoPos = static_cast<int16_t>(UndoPos + 1);
    if (UndoPos > UndoRingSize - 1) UndoPos = 0;
    UndoNewest = UndoPos;
    UndoRing[static_cast<size_t>(UndoPos)] = snapshot;
    UndoRenamedLinks[static_cast<size_t>(UndoPos)].reset();
    gUndoEnabled = true;
    if (EditorView* view = TheEditorView()) view->UndoStateChanged();
}

void ResetUndoRing() { ClearUndoRing(); }

void CopyPageObjects(std::string& result) {
    result.clear();
    if (!gPage) return;
    for (const PageObjectPtr& object : *gPage) result += object->Copy();
}

std::string UndoSnapshot(int16_t flag) {
    if (!gPage) return std::string();
    std::string text = std::to_string(flag) + SnapshotNameField(gPage->Name()) + "," + std::to_string(gPage->PageNum()) + "," +
                       std::to_string(gPage->X1()) + "," + std::to_string(gPage->Y1()) + "," +
                       std::to_string(gPage->X2()) + "," + std::to_string(gPage->Y2()) + "," +
                       std::to_string(gPage->AktZeit()) + "#";
    std::string records;
    CopyPageObjects(records);
    return text + records;
}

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

void SaveUndo(int16_t& flag) {
    // Without a current page there is nothing to record.
    if (!gPage) return;
    gPageCopy = true;
    std::string snapshot;
    try {
        snapshot = UndoSnapshot(flag);
    } catch (...) {
        gPageCopy = false;
        throw;
    }
    gPageCopy = false;
    StoreUndoSnapshot(snapshot);
}

void StoreStartSnapshot() {
    if (!gPage) return;
    const bool undoEnabled = gUndoEnabled;
    int16_t flag = 0;
    SaveUndo(flag);
    gUndoEnabled = undoEnabled;
    if (EditorView* view = TheEditorView()) view->UndoStateChanged();
}
