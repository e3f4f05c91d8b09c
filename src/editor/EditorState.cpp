#include "editor/EditorState.h"

std::shared_ptr<cPages> gPages;
std::shared_ptr<cLines> gPage;
int16_t gPageNr = 1;
int16_t gPageCount = 0;
std::shared_ptr<cPageObject> gAktObj;
bool gMarked = false;
int16_t gMarkCount = 0;
int16_t gTool = 11;
int16_t gNextTextIndex = 1;
int16_t gClockCount = 0;
bool gPageCopy = false;

int16_t gZoom = 2, gEditW = 480, gEditH = 256;
int16_t rbX1 = 0, rbY1 = 0, rbX2 = 0, rbY2 = 0;

int32_t gPageColor = 0xFFFFFF;
bool gAutosave = true;
int16_t gAutosaveCountdown = 30;
std::array<std::string, 6> gRecentFiles;
std::vector<LinkTreeEntry> gLinkTree;
bool gUndoEnabled = false, gRedoEnabled = false;

Picture picTemp(240, 128);
Picture picEdit(480, 256);
Picture picBitmap(32, 32);

std::shared_ptr<cBitmaps> gBitmaps;
int16_t gBitmapMode = 0;
std::string gBitmapImportFile;

bool gPageDlgNew = false;
std::string gPageDlgName;
int16_t gNewX1 = 0, gNewY1 = 0, gNewX2 = 0, gNewY2 = 0, gNewAktZeit = 0;


namespace {
EditorView* gView = nullptr;   // not owned: the window registers and unregisters itself
}

void SetEditorView(EditorView* view) { gView = view; }
EditorView* TheEditorView() { return gView; }

void ResetEditorState() {
    gPages.reset();
    gPage.reset();
    gPageNr = 1;
    gPageCount = 0;
    gAktObj.reset();
    gMarked = false;
    gMarkCount = 0;
    gTool = 11;
    gNextTextIndex = 1;
    gClockCount = 0;
    gPageCopy = false;
    gZoom = 2; gEditW = 480; gEditH = 256;
    rbX1 = rbY1 = rbX2 = rbY2 = 0;
    gPageColor = 0xFFFFFF;
    gAutosave = true;
    gAutosaveCountdown = 30;
    gRecentFiles = {};
    gLinkTree.clear();
    gUndoEnabled = gRedoEnabled = false;
    picTemp = Picture(240, 128);
    picEdit = Picture(480, 256);
    picBitmap = Picture(32, 32);
    gBitmaps.reset();
    gBitmapMode = 0;
    gBitmapImportFile.clear();
    gPageDlgNew = false;
    gPageDlgName.clear();
    gNewX1 = gNewY1 = gNewX2 = gNewY2 = gNewAktZeit = 0;
}
