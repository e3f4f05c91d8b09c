#pragma once
// The editor as the load step leaves it, without a window, and a canvas view
// that records what the canvas asks the window to show.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/Canvas.h"
#include "editor/DisplayVersion.h"
#include "editor/EditorState.h"
#include "editor/UndoRing.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "store/ProjectState.h"

struct RecordingCanvasView : CanvasView {
    RecordingCanvasView() { SetCanvasView(this); }
    ~RecordingCanvasView() override { SetCanvasView(nullptr); }
    void PopupEditMenu(int x, int y) override { popups.push_back({x, y}); }
    void ShowMousePointer(MousePointer p) override { pointer = p; }
    void ShowStatusPanel(int panel, const std::string& text) override { panels[panel] = text; }
    void ShowSelectTool() override { ++selectToolShown; }

    std::vector<std::pair<int, int>> popups;
    MousePointer pointer = MousePointer::Arrow;
    std::map<int, std::string> panels;
    int selectToolShown = 0;
};

// One page over the whole display, an empty library, the given display version,
// the project saved and the undo ring empty.
inline void StartEditor(int16_t version = 0) {
    gAktObj = std::make_shared<cLine>();
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, "noname", 0, 0, 239, 127, 0);
    gBitmaps = std::make_shared<cBitmaps>();
    gVersion = version;
    SetDisplayVersion();
    ClearUndoRing();
    gSaved = true;
    gTool = 11;
}

inline std::shared_ptr<cLine> AddLine(int16_t tag, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto line = std::make_shared<cLine>();
    line->Tag(tag);
    line->SetLine(x1, y1, x2, y2);
    gPage->Add(line);
    return line;
}

inline BitmapPtr AddLibraryBitmap(const std::string& name, int16_t size) {
    auto entry = std::make_shared<cBitmap>();
    entry->Name(name);
    entry->XDim(size);
    entry->YDim(size);
    entry->Initialize();
    return gBitmaps->Add(entry);
}

// The number of undo snapshots stored since the start.
inline int SnapshotCount() {
    int n = 0;
    for (const std::string& s : gUndoRing.Entries())
        if (!s.empty()) ++n;
    return n;
}

// A press, moves through the middle to the end point, and the release there,
// all with the same button and key state.
inline void Gesture(float x1, float y1, float x2, float y2, int16_t shift = 0, int16_t button = 1) {
    picEdit_MouseDown(button, shift, x1, y1);
    picEdit_MouseMove(button, shift, (x1 + x2) / 2, (y1 + y2) / 2);
    picEdit_MouseMove(button, shift, x2, y2);
    picEdit_MouseUp(button, shift, x2, y2);
}

// A click: press and release at one canvas position.
inline void Click(float x, float y, int16_t shift = 0) {
    picEdit_MouseDown(1, shift, x, y);
    picEdit_MouseUp(1, shift, x, y);
}
