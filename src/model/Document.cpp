/*
 * Holds the program-wide document state, returns it to its starting values, searches the page list
 * from front to back and hands out the editor's view.
 */
#include "model/Document.h"

#include "model/cLines.h"
#include "model/cPages.h"

std::shared_ptr<cPages> gPages;
std::shared_ptr<cLines> gPage;
int16_t gPageNr = 1;
int16_t gPageCount = 0;
std::shared_ptr<cPageObject> gAktObj;
int16_t gClockCount = 0;
int32_t gPageColor = 0xFFFFFF;

// Made at the start of the run (SetDisplayVersion) in the display's size.
Picture picTemp;
Picture picEdit;
Picture picBitmap(32, 32);

std::shared_ptr<cBitmaps> gBitmaps;
int16_t gBitmapMode = 0;

// The registered view stays in place here; ResetModelLayer clears it in a step of its own.
void ResetDocument() {
    gPages.reset();
    gPage.reset();
    gPageNr = 1;
    gPageCount = 0;
    gAktObj.reset();
    gClockCount = 0;
    gPageColor = 0xFFFFFF;
    ResetObjectContext();
    picTemp = Picture(240, 128);
    picEdit = Picture(480, 256);
    picBitmap = Picture(32, 32);
    gBitmaps.reset();
    gBitmapMode = 0;
}

std::string PageStatusText(int16_t pageNr) {
    std::string text = "Page: " + std::to_string(pageNr);
    if (pageNr == 1) text += "(default)";
    else if (pageNr == 2) text += "(popup)";
    return text;
}

PagePtr FindPageByNumber(int16_t pageNum) {
    // After ResetDocument there is no page list at all, which counts as no match.
    if (!gPages) return nullptr;
    for (const PagePtr& p : *gPages)
        if (p->PageNum() == pageNum) return p;
    return nullptr;
}

PagePtr FindPageByName(const std::string& name) {
    if (!gPages) return nullptr;
    for (const PagePtr& p : *gPages)
        if (p->Name() == name) return p;
    return nullptr;
}

namespace {
DocumentView gQuietView;
DocumentView* gView = nullptr;   // not owned: the editor registers its view
}  // namespace

// Only the pointer is kept, so the view must stay alive while registered; nullptr goes back to
// gQuietView.
void SetDocumentView(DocumentView* view) { gView = view; }
// gQuietView has the empty base methods, so callers can use the reference without checking for a
// view.
DocumentView& TheDocumentView() { return gView ? *gView : gQuietView; }
