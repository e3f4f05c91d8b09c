/*
 * Holds the editor's shared globals with their start values and the pointer through which the main
 * window is told of changes. ResetEditorState repeats the start values by hand, so a changed
 * initial value must be changed in both places.
 */
#include "editor/EditorState.h"

bool gMarked = false;
int16_t gMarkCount = 0;
int16_t gTool = 11;
int16_t gNextTextIndex = 1;

int16_t rbX1 = 0, rbY1 = 0, rbX2 = 0, rbY2 = 0;

bool gAutosave = true;
// 30 ticks of ten seconds make five minutes between autosaves.
int16_t gAutosaveCountdown = 30;
std::array<std::string, 6> gRecentFiles;
std::vector<LinkTreeEntry> gLinkTree;
bool gUndoEnabled = false, gRedoEnabled = false;


bool gPageDlgNew = false;
std::string gPageDlgName;
int16_t gNewX1 = 0, gNewY1 = 0, gNewX2 = 0, gNewY2 = 0, gNewAktZeit = 0;


namespace {
EditorView* gView = nullptr;   // not owned: the window registers and unregisters itself
}

void SetEditorView(EditorView* view) { gView = view; }
EditorView* TheEditorView() { return gView; }

// The registered view is kept, so the window needs no new registration after a reset.
void ResetEditorState() {
    gMarked = false;
    gMarkCount = 0;
    gTool = 11;
    gNextTextIndex = 1;
    rbX1 = rbY1 = rbX2 = rbY2 = 0;
    gAutosave = true;
    gAutosaveCountdown = 30;
    gRecentFiles = {};
    gLinkTree.clear();
    gUndoEnabled = gRedoEnabled = false;
    gPageDlgNew = false;
    gPageDlgName.clear();
    gNewX1 = gNewY1 = gNewX2 = gNewY2 = gNewAktZeit = 0;
}
