/*
 * Carries out the page commands on the global page list, current page and page number. InsertPage
 * and DeletePage shift the page numbers, while the commands around them run dialogs, refresh the
 * status, repaint and store undo snapshots. Dialogs hand their values over through the exchange
 * globals, where an empty gPageDlgName means cancelled. A command that switches pages sets gPageNr
 * and gPage first, because the status, the repaint and the snapshot that follow work on the
 * current page.
 */
#include "editor/Pages.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "editor/EditorState.h"
#include "editor/ClipboardCommands.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/IdInUse.h"
#include "store/ProjectState.h"

PageStatusTexts gPageStatus;

namespace {

// The links the page dialog's last rename changed, for the snapshot of the step.
std::vector<LinkPlace> gRenamedLinks;

// Without a registered view the texts in gPageStatus are still up to date; only the notice is left
// out.
void NotifyPageStatus() {
    if (EditorView* view = TheEditorView()) view->PageStatusChanged();
}

// The current object loses its selection when another page is shown.
void UnmarkCurrentObject() {
    // Works through gAktObj rather than gPage, so it can be called after gPage already points to
    // another page.
    if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
}


// The page whose number is the nearest one that exists above (step +1) or below
// (step -1) the given number; nullptr when there is none. A project read from a
// file may number its pages with gaps (1, 2, 7): stepping skips them.
PagePtr NeighbourPage(int16_t pageNr, int step) {
    // The whole list is searched, as its order is not that of the numbers. With pages 1, 2 and 7,
    // stepping up from 2 finds 7; stepping down from 7 first takes 1 and then replaces it with the
    // nearer 2.
    PagePtr best;
    if (!gPages) return best;
    for (const PagePtr& p : *gPages) {
        const int16_t n = p->PageNum();
        if (step > 0 ? n <= pageNr : n >= pageNr) continue;
        if (!best || (step > 0 ? n < best->PageNum() : n > best->PageNum())) best = p;
    }
    return best;
}

// Shows the dialog; a dialog that did not close with OK (or is not there at all)
// counts as cancelled.
void RunPageDialog() {
    // The emptied name is what makes AddNewPage and PageCopyCommand stop without inserting a page.
    if (TheUi().RunModal("frmPageName") == 0) gPageDlgName.clear();
}

}  // namespace

// ---------------------------------------------------------------------------
// Page status

void ShowPageStatus(int16_t pageNr, const PagePtr& page) {
    // Without a page only this panel changes; the refresh time and the label keep their former
    // texts.
    gPageStatus.panel1 = PageStatusText(pageNr);
    if (page) {
        gPageStatus.panel4 = "Refreshing time [sec]: " + std::to_string(page->AktZeit());
        gPageStatus.label = page->Name();
    }
    NotifyPageStatus();
}

void ShowPageStatus() { ShowPageStatus(gPageNr, gPage); }

void SetPageNameCaption(const std::string& name) {
    gPageStatus.label = name;
    NotifyPageStatus();
}

// ---------------------------------------------------------------------------
// Lookups

PagePtr FindPageByNameAndNumber(const std::string& name, int16_t pageNum) {
    if (!gPages) return nullptr;
    // Pages of older files may share a name, so the number decides between them first. If no page
    // matches both, the name alone is enough.
    for (const PagePtr& p : *gPages)
        if (p->Name() == name && p->PageNum() == pageNum) return p;
    return FindPageByName(name);
}

// ---------------------------------------------------------------------------
// Inserting and deleting

void InsertPage(std::string& name, int16_t& pageNum) {
    // The pages behind are moved up before the new page is added, so its number is free. With
    // pages 1, 2, 3 and pageNum 1, page 3 becomes 4, page 2 becomes 3 and the new page gets 2.
    // Callers pass gPageNr itself as pageNum, which makes the new page's number the current one as
    // well.
    if (name.empty() || !gPages) return;
    for (const PagePtr& p : *gPages)
        if (p->PageNum() > pageNum) p->PageNum(static_cast<int16_t>(p->PageNum() + 1));
    gPageCount = static_cast<int16_t>(gPageCount + 1);
    pageNum = static_cast<int16_t>(pageNum + 1);
    if (gAktObj) gAktObj->Mark(false, picTemp);
    gPage = gPages->Add(pageNum, name, gNewX1, gNewY1, gNewX2, gNewY2, gNewAktZeit);
    UnmarkCurrentObject();
}

void AddNewPage() {
    if (gPageDlgName.empty()) return;
    std::string name = gPageDlgName;
    InsertPage(name, gPageNr);
    ShowPageStatus();
    Update_picTemp();
    SaveUndo(UndoKind::PageCreated);
    gSaved = false;
}

void DeletePage(bool recordUndo) {
    if (!gPages) return;
    gPage.reset();
    // Walk a copy: the page found is removed from the list on the way.
    const std::vector<PagePtr> pages(gPages->begin(), gPages->end());
    // Each page is visited once, so a page 3 that has just become 2 is not taken for the page 2
    // being deleted, wherever the two stand in the list.
    for (const PagePtr& p : pages) {
        if (p->PageNum() > gPageNr) {
            p->PageNum(static_cast<int16_t>(p->PageNum() - 1));
        } else if (p->PageNum() == gPageNr) {
            // The order matters: the page becomes the current one, is recorded, and only then
            // leaves the list.
            gPage = p;
            if (recordUndo) SaveUndo(UndoKind::PageDeleted);
            gPages->Remove(p->ID());
        }
    }
    if (gPageNr > 1) gPageNr = static_cast<int16_t>(gPageNr - 1);
    if (gPageCount > 1) gPageCount = static_cast<int16_t>(gPageCount - 1);
    const bool standIn = gPages->Count() == 0;
    if (!standIn) {
        gPage = FindPageByNumber(gPageNr);
        if (!gPage) {
            // Numbers with a gap (never made by the editor): show the first page.
            gPage = gPages->Item(1L);
            gPageNr = gPage->PageNum();
        }
    } else {
        gPage = gPages->Add(gPageNr, "noname", 0, 0, gMaxX, gMaxY, 0);
    }
    // The selection went with the page.
    UnmarkCurrentObject();
    if (recordUndo) SaveUndo(standIn ? UndoKind::StandIn : UndoKind::ObjectsChanged);
}

// ---------------------------------------------------------------------------
// Commands

void PageNewCommand() {
    // Has to be set before the dialog opens: PageDialogOK reads it to choose between filling the
    // exchange values and writing into the current page.
    gPageDlgNew = true;
    gPageDlgName = "new";
    RunPageDialog();
    AddNewPage();
}

void PageCopyCommand() {
    // Declared outside the try block because the objects are built before the dialog and added to
    // the page after it.
    std::vector<PageObjectPtr> objects;
    try {
        if (gMarked && gPage)
            for (const PageObjectPtr& o : *gPage)
                if (o->IsMarked()) o->Mark(false, picTemp);
        TheClipboard().Clear();
        std::string text;
        CopyPageObjects(text, true);
        TheClipboard().SetText(text);
        // The copies are read back before the page is made: a failure leaves no
        // page behind.
        objects = BuildObjects(text);
    } catch (const std::exception&) {
        MsgBox("Error: Invalid data in clipboard");
        return;
    }
    // Cancelling from here on drops the built objects and leaves the page list alone, but the
    // clipboard keeps the copied text.
    gPageDlgName = "new";
    gPageDlgNew = true;
    RunPageDialog();
    if (gPageDlgName.empty()) return;
    std::string name = gPageDlgName;
    // Makes the new page gPage, so the objects added next land on it and not on the page they were
    // copied from.
    InsertPage(name, gPageNr);
    for (const PageObjectPtr& o : objects) AddShowingIdInUse(*gPage, o);
    ShowPageStatus();
    Update_picTemp();
    SaveUndo(UndoKind::PageCreated);
    gSaved = false;
}

void PageDeleteCommand() {
    if (MsgBox("Do you really want to delete this page?", MsgButtons::YesNo, MsgIcon::Question, "Page delete") !=
        MsgResult::Yes)
        return;
    // Stores its own snapshots, so this command adds none.
    DeletePage(true);
    ShowPageStatus();
    Update_picTemp();
    gSaved = false;
}

void PagePropertiesCommand() {
    gPageDlgName = "old";
    gPageDlgNew = false;
    // Emptied first, so that links from an earlier rename cannot be attached to this step.
    gRenamedLinks.clear();
    const bool ok = TheUi().RunModal("frmPageName") != 0;
    if (!ok) gPageDlgName.clear();
    ShowPageStatus();
    if (ok) {
        // The area and the renamed links show at once.
        Update_picTemp();
        gSaved = false;
    }
    SaveUndo(UndoKind::PageProperties);
    // Undo and Redo change back exactly the links this rename changed.
    if (ok && gPage) gUndoRing.SetRenamedLinks(gRenamedLinks);
}

void GotoPageCommand() {
    try {
        TheUi().RunModal("frmGotoPage");
        if (gPageNr < 1 || gPageNr > gPageCount) return;
        // GotoPageDialogOK has only changed the number; the page itself is looked up here.
        if (PagePtr page = FindPageByNumber(gPageNr)) gPage = page;
        UnmarkCurrentObject();
        ShowPageStatus();
        Update_picTemp();
        SaveUndo(UndoKind::ObjectsChanged);
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
}

void PageBackCommand() {
    // On page 1 there is nothing to step back to, yet the status, repaint and snapshot below still
    // run.
    if (gPageNr >= 2) {
        if (PagePtr page = NeighbourPage(gPageNr, -1)) {
            gPageNr = page->PageNum();
            gPage = page;
            UnmarkCurrentObject();
        }
    }
    ShowPageStatus();
    Update_picTemp();
    SaveUndo(UndoKind::ObjectsChanged);
}

void PageForwardCommand() {
    // The page with the highest number is the last one.
    if (PagePtr page = NeighbourPage(gPageNr, +1)) {
        gPageNr = page->PageNum();
        gPage = page;
        UnmarkCurrentObject();
    } else if (MsgBox("Do you want to add a new page?", MsgButtons::YesNo, MsgIcon::Question, "New Page") ==
               MsgResult::Yes) {
        // The new-page command refreshes and records by itself, so returning avoids a second
        // snapshot. Answering No falls through to the refresh of the page already shown.
        PageNewCommand();
        return;
    }
    ShowPageStatus();
    Update_picTemp();
    SaveUndo(UndoKind::ObjectsChanged);
}

void PageBackgroundCommand() {
    try {
        const std::optional<int32_t> color = TheUi().ChooseColor(gPageColor);
        // No colour means the choice was cancelled; nothing has been changed up to here.
        if (!color) return;
        gPageColor = *color;
        Update_picTemp();
        TheSettings().SaveSetting("Page", "Color", std::to_string(*color));
        gSaved = false;
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
}

void LinkTreeClick(const std::string& key, const std::string& text) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "+#4" passes, "a+#4" does not.
    if (key.rfind("+#", 0) != 0) return;
    PagePtr target = FindPageByName(text);
    if (!target) {
        if (MsgBox("Do you want to add the new page " + text + " ?", MsgButtons::YesNo, MsgIcon::Question,
                   "New Page") == MsgResult::Yes) {
            // The exchange name starts as the link's text. OK replaces it with the name entered,
            // and cancelling empties it, so that AddNewPage does nothing.
            gPageDlgName = text;
            gPageDlgNew = true;
            RunPageDialog();
            AddNewPage();
        }
        return;
    }
    gPageNr = target->PageNum();
    gPage = FindPageByNumber(gPageNr);
    UnmarkCurrentObject();
    ShowPageStatus();
    Update_picTemp();
    SaveUndo(UndoKind::ObjectsChanged);
}

// ---------------------------------------------------------------------------
// The page dialogs' work

int ClampPageCoordinate(int index, int value) {
    // On the large display 500 becomes 239 for index 2 but 127 for index 1; -5 becomes 0 for both.
    if (value < 0) return 0;
    const int limit = (index == 0 || index == 2) ? gMaxX : gMaxY;
    return std::min(value, limit);
}

// The exception is compared by address, not by name, so a second page with the same name still
// counts. A null pointer excepts no page.
bool PageNameTaken(const std::string& name, const cLines* except) {
    if (!gPages) return false;
    for (const PagePtr& p : *gPages)
        if (p.get() != except && p->Name() == name) return true;
    return false;
}

std::vector<LinkPlace> RenamePageLinks(const std::string& oldName, const std::string& newName) {
    std::vector<LinkPlace> changed;
    if (!gPages) return changed;
    for (const PagePtr& page : *gPages) {
        int index = 0;
        for (const PageObjectPtr& o : *page) {
            // Counts every object from 1, before the filters below, so the index is the place on
            // the page and not among its text fields. A changed link in the third object of page 2
            // is noted as {2, 3}.
            ++index;
            if (o->Tag() != ObjectKind::Text) continue;
            auto field = std::dynamic_pointer_cast<cText>(o);
            if (!field || field->Adresse() != oldName) continue;
            field->Adresse(newName);
            changed.push_back({page->PageNum(), index});
        }
    }
    return changed;
}

// The values are a copy, so ordering and limiting them does not touch the caller's. Both refusals
// come before the first write to a page or an exchange value, which lets the dialog stay open with
// nothing half changed.
bool PageDialogOK(PageDialogValues v, const std::string& oldName) {
    if (v.x1 > v.x2) std::swap(v.x1, v.x2);
    if (v.y1 > v.y2) std::swap(v.y1, v.y2);
    // A refresh time of 300 becomes 255 and a negative one 0.
    v.aktZeit = std::clamp<int16_t>(v.aktZeit, 0, 255);
    // A name may be used by one page only; for the current page only a changed
    // name is checked, so pages of older files that share a name stay editable.
    if (v.name.empty()) {
        MsgBox("The pagename must not be empty!\n\rPlease define a name.", MsgButtons::OKCancel, MsgIcon::Critical,
               "Pagename");
        return false;
    }
    const bool checkName = gPageDlgNew || v.name != oldName;
    if (checkName && PageNameTaken(v.name, gPageDlgNew ? nullptr : gPage.get())) {
        MsgBox("The pagename already exists!\n\rPlease define a different name.", MsgButtons::OKCancel,
               MsgIcon::Critical, "Pagename");
        return false;
    }
    if (!gPageDlgNew) {
        if (gPage) {
            gPage->Name(v.name);
            gPage->X1(v.x1);
            gPage->Y1(v.y1);
            gPage->X2(v.x2);
            gPage->Y2(v.y2);
            gPage->AktZeit(v.aktZeit);
        }
        gNewAktZeit = v.aktZeit;
        // Kept for PagePropertiesCommand, which passes the list to the undo ring once the dialog
        // has closed.
        gRenamedLinks = RenamePageLinks(oldName, v.name);
    } else {
        // No page is made yet; InsertPage reads these values after the dialog has returned.
        gPageDlgName = v.name;
        gNewX1 = v.x1;
        gNewY1 = v.y1;
        gNewX2 = v.x2;
        gNewY2 = v.y2;
        gNewAktZeit = v.aktZeit;
    }
    SetPageNameCaption(v.name);
    return true;
}

void PageDialogCancel() { gPageDlgName.clear(); }

// Changes only the number, not gPage; GotoPageCommand switches the page afterwards.
void GotoPageDialogOK(const std::string& name) {
    if (!gPages) return;
    for (const PagePtr& p : *gPages)
        if (p->Name() == name) gPageNr = p->PageNum();
}

void ResetPagesState() { gPageStatus = PageStatusTexts{}; }
