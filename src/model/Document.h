#pragma once
// The document state: the project's page list, the current page and its number,
// the current object, the bitmap library and the pictures the pages paint into.
#include <cstdint>
#include <memory>
#include <string>

#include "data/DisplaySettings.h"
#include "model/ObjectContext.h"
#include "platform/Picture.h"

class cPages;
class cLines;
class cPageObject;
class cBitmaps;

extern std::shared_ptr<cPages> gPages;      // the project's page list
extern std::shared_ptr<cLines> gPage;       // the current page
extern int16_t gPageNr;                     // number of the current page
extern int16_t gPageCount;
extern std::shared_ptr<cPageObject> gAktObj;  // the current object (the page shares it)
extern int16_t gClockCount;                 // analog clocks painted on the current page
extern int32_t gPageColor;                  // page background, red in the low byte
// The canvas zoom and size and the page-copy flag: ObjectContext.h.

// The page picture (display pixels) and the zoomed canvas picture.
extern Picture picTemp;
extern Picture picEdit;
// The bitmap editor's work picture (frmBitmap.picTemp), whole pixels from (0, 0).
extern Picture picBitmap;

// The bitmap library and the bitmap editor's mode.
extern std::shared_ptr<cBitmaps> gBitmaps;
extern int16_t gBitmapMode;

// The status bar text of a page number: "Page: 1(default)", "Page: 2(popup)", "Page: 5".
std::string PageStatusText(int16_t pageNr);

// The first page with this number / name; nothing when none.
std::shared_ptr<cLines> FindPageByNumber(int16_t pageNum);
std::shared_ptr<cLines> FindPageByName(const std::string& name);

// The editor as the parts below it see it when they add a page of their own (the
// scheduler pages): told that a page was added and shown. The editor registers
// its view; without one nothing is told.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    // A page with these values was added and is now gPage (the page dialog's values).
    virtual void PageAdded(const std::string& /*name*/, int16_t /*x1*/, int16_t /*y1*/, int16_t /*x2*/,
                           int16_t /*y2*/, int16_t /*refreshTime*/) {}
    virtual void DropSelection() {}      // the current object is no longer selected
    virtual void ShowPageStatus() {}     // the status bar shows gPageNr and gPage
    virtual void Repaint() {}            // Update_picTemp
    virtual void RecordUndo() {}         // an undo snapshot of the page now shown
    // The pages' fields that named the variable oldName were renamed to newName:
    // the earlier states of the pages kept for going back follow the name.
    virtual void VariableRenamedInPages(const std::string& /*oldName*/, const std::string& /*newName*/) {}
};
void SetDocumentView(DocumentView* view);
DocumentView& TheDocumentView();

void ResetDocument();
