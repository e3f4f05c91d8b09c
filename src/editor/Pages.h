#pragma once
// The project's pages as the editor handles them: numbering, the current page,
// the commands that create, copy, delete, edit and switch pages, the page status
// shown beside the canvas, the link tree's page links and the background colour.
//
// The editor numbers pages 1 to gPageCount without gaps (a project file may bring
// gaps: page back and forward step to the nearest number that exists); page 1 is
// the default page and page 2 the popup page, whatever page carries those numbers. The page list keeps
// the order of creation, not the order of the numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/UndoRing.h"
#include "model/cLines.h"

// The page part of the main window: panel 1 ("Page: 3"), panel 4 ("Refreshing
// time [sec]: 0") and the page-name label. The window shows these texts whenever
// it is told that they changed.
struct PageStatusTexts {
    std::string panel1 = "Page: 1(default)";
    std::string panel4 = "Refreshing time [sec]: 0";
    std::string label = "Pagename";
};
extern PageStatusTexts gPageStatus;

// Writes all three texts: panel 1 from the number, panel 4 and the label from the page.
void ShowPageStatus(int16_t pageNr, const PagePtr& page);
// The usual refresh: gPageNr and gPage.
void ShowPageStatus();
// Only the page-name label (the page dialog sets it on OK).
void SetPageNameCaption(const std::string& name);

// Lookups in page-list order; nullptr when none.
// The page of that name, preferring one that also carries the number.
PagePtr FindPageByNameAndNumber(const std::string& name, int16_t pageNum);

// Inserts a page called name after page number pageNum, with the area and refresh
// time of the page-dialog exchange (gNewX1 ...). The pages behind move up by one,
// pageNum comes back increased by one and the new page becomes gPage. An empty
// name inserts nothing.
void InsertPage(std::string& name, int16_t& pageNum);
// Inserts the page the page dialog defined (gPageDlgName; "" = cancelled, nothing
// happens) after the current page and shows it, with a page-created snapshot.
void AddNewPage();
// Removes page gPageNr, renumbers the pages behind it and shows its neighbour (a
// fresh "noname" page when it was the only one). With recordUndo it stores a
// page-deleted snapshot of the removed page and one of the page then shown
// (of kind StandIn for the fresh "noname" page); without (undo and redo) it stores none.
void DeletePage(bool recordUndo);

// The Page menu, the page spinner and the button bar's page buttons.
void PageNewCommand();
void PageCopyCommand();
void PageDeleteCommand();
void PagePropertiesCommand();
void GotoPageCommand();
void PageBackCommand();
void PageForwardCommand();
void PageBackgroundCommand();

// A click on an entry of the link tree: entries whose key begins with "+#" are
// page links; text is the target page's name.
void LinkTreeClick(const std::string& key, const std::string& text);

// --- The page dialog's work (frmPageName) ---

// The entered values; coordinates in display pixels, the refresh time in seconds.
struct PageDialogValues {
    std::string name;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t aktZeit = 0;
};
// A coordinate field after typing: below 0 becomes 0, above gMaxX (index 0 and 2)
// or gMaxY (index 1 and 3) becomes that limit.
int ClampPageCoordinate(int index, int value);
// True when a page other than except carries the name (exact comparison).
bool PageNameTaken(const std::string& name, const cLines* except);
// Every text field on every page whose page link names oldName gets newName;
// the fields changed, in page-list order.
std::vector<LinkPlace> RenamePageLinks(const std::string& oldName, const std::string& newName);
// OK of the page dialog: orders the corners, refuses an empty name and a name
// another page has (message "The pagename already exists!"; returns false and
// changes nothing),
// then writes the current page and renames its links (gPageDlgNew false) or fills
// the exchange values (gPageDlgNew true), and sets the page-name label.
bool PageDialogOK(PageDialogValues values, const std::string& oldName);
// Cancel of the page dialog.
void PageDialogCancel();
// OK of the go-to dialog: gPageNr becomes the number of the page of that name
// (the last one in page-list order); unchanged when no page has it.
void GotoPageDialogOK(const std::string& name);

void ResetPagesState();
