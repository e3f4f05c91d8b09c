#pragma once
// The editor's own program-wide state: the selection, the tool, the rubber band,
// the autosave, the recent files, the link tree, the undo menu state and the page
// dialog's exchange values. The document it edits is in model/Document.h.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DisplaySettings.h"
#include "data/RunState.h"
#include "device/LinkState.h"
#include "model/Document.h"
#include "platform/Picture.h"

extern bool gMarked;                        // a selection exists
extern int16_t gMarkCount;
extern int16_t gTool;                       // EditorTool code, 11 = select
extern int16_t gNextTextIndex;

// The rubber band of the drawing tools, in canvas pixels: the corner of the press
// and the moving corner.
extern int16_t rbX1, rbY1, rbX2, rbY2;

// Options.
extern bool gAutosave;                      // the tick of Extras > Options > Autosave
extern int16_t gAutosaveCountdown;          // ten-second ticks until the next autosave

// The recent project files, entries 0 to 5; an empty path is an entry not shown.
extern std::array<std::string, 6> gRecentFiles;

// One entry of the link tree beside the canvas: a text field that links to a page
// or shows a variable (parent ""), or the link under it (parent = the field's key).
struct LinkTreeEntry {
    std::string key;
    std::string parentKey;
    std::string text;
    bool operator==(const LinkTreeEntry&) const = default;
};
// The link tree of the page last repainted.
extern std::vector<LinkTreeEntry> gLinkTree;

// The enabled state of Edit > Undo and Edit > Redo.
extern bool gUndoEnabled, gRedoEnabled;


// Page dialog exchange values.
extern bool gPageDlgNew;
extern std::string gPageDlgName;
extern int16_t gNewX1, gNewY1, gNewX2, gNewY2, gNewAktZeit;


// The main window as the core sees it: told when what it shows has changed. The
// window registers itself while it exists; without one nothing is told.
class EditorView {
public:
    virtual ~EditorView() = default;
    virtual void DisplayVersionChanged() {}   // gVersion and the geometry are new
    virtual void PageRepainted() {}           // picEdit and gLinkTree are new
    virtual void UndoStateChanged() {}        // gUndoEnabled / gRedoEnabled changed
    virtual void PageStatusChanged() {}       // gPageStatus (Pages.h) is new
};
void SetEditorView(EditorView* view);
EditorView* TheEditorView();

void ResetEditorState();
