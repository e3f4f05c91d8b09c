#include "editor/UndoRedo.h"

#include <charconv>
#include <vector>

#include "editor/EditorState.h"
#include "editor/ClipboardCommands.h"
#include "editor/Pages.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "model/cPages.h"
#include "store/ProjectState.h"

namespace {

std::optional<int16_t> ParseNumber(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

void NotifyUndoState() {
    if (EditorView* view = TheEditorView()) view->UndoStateChanged();
}

int16_t Next(int16_t pos) { return static_cast<int16_t>(pos >= UndoRingSize - 1 ? 0 : pos + 1); }
int16_t Previous(int16_t pos) { return static_cast<int16_t>(pos <= 0 ? UndoRingSize - 1 : pos - 1); }

// Makes the page current; the current object loses its selection.
void ShowPage(const PagePtr& page) {
    gPage = page;
    gPageNr = page->PageNum();
    if (gMarked && gAktObj) gMarked = gAktObj->Mark(false);
}

void RestoreObjects(const UndoEntry& e) {
    PagePtr page = FindPageByNameAndNumber(e.name, e.pageNum);
    if (!page) return;
    ShowPage(page);
    std::vector<std::string> ids;
    for (const PageObjectPtr& o : *page) ids.push_back(o->ID());
    for (const std::string& id : ids) page->Delete(id);
    std::string records = e.records;
    PasteObjects(records);
}

// Deletes the page of the snapshot; byName: the page is found by its name (a
// created page undone), else by its number, and only when it still bears the name.
void RemovePage(const UndoEntry& e, bool byName) {
    PagePtr page = byName ? FindPageByNameAndNumber(e.name, e.pageNum) : FindPageByNumber(e.pageNum);
    if (!page || page->Name() != e.name) return;
    ShowPage(page);
    DeletePage(false);
}

void ReinsertPage(const UndoEntry& e) {
    PagePtr page = FindPageByNumber(e.pageNum);
    if (page) {
        gPage = page;
        if (page->Name() == e.name) {
            gPageNr = page->PageNum();
            return;   // the page is there already
        }
    } else if (e.pageNum != gPageCount + 1 || e.pageNum < 1) {
        return;
    }
    // The page had the highest number when no page has its number now: it goes
    // behind the last one.
    std::string name = e.name;
    int16_t after = static_cast<int16_t>(e.pageNum - 1);
    const PagePtr before = gPage;
    InsertPage(name, after);
    if (gPage == before) return;
    gPageNr = gPage->PageNum();
    gPage->AktZeit(e.aktZeit);
    gPage->X1(e.x1);
    gPage->Y1(e.y1);
    gPage->X2(e.x2);
    gPage->Y2(e.y2);
    std::string records = e.records;
    PasteObjects(records);
}

void SetProperties(const UndoEntry& e) {
    PagePtr page = FindPageByNumber(e.pageNum);
    if (!page) return;
    ShowPage(page);
    page->Name(e.name);
    page->AktZeit(e.aktZeit);
    page->X1(e.x1);
    page->Y1(e.y1);
    page->X2(e.x2);
    page->Y2(e.y2);
}

void Apply(const std::string& text, bool undo) {
    const std::optional<UndoEntry> entry = ParseUndoSnapshot(text);
    if (!entry) return;
    switch (entry->flag) {
    case 0: RestoreObjects(*entry); break;
    case 1:
        if (undo) RemovePage(*entry, true);
        else ReinsertPage(*entry);
        break;
    case 2:
        if (undo) ReinsertPage(*entry);
        else RemovePage(*entry, false);
        break;
    case 3: SetProperties(*entry); break;
    default: break;
    }
}

void Finish() {
    ShowPageStatus();
    Update_picTemp();
    gSaved = false;
}

}  // namespace

std::optional<UndoEntry> ParseUndoSnapshot(const std::string& text) {
    if (text.size() < 2 || text[0] < '0' || text[0] > '9') return std::nullopt;
    const bool escaped = text[1] == '%';
    if (text[1] != '#' && !escaped) return std::nullopt;
    const size_t headerEnd = text.find('#', 2);
    if (headerEnd == std::string::npos) return std::nullopt;
    const std::string header = text.substr(2, headerEnd - 2);
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma = header.find(','); comma != std::string::npos; comma = header.find(',', start)) {
        fields.push_back(header.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(header.substr(start));
    if (fields.size() != 7) return std::nullopt;
    UndoEntry e;
    e.flag = static_cast<int16_t>(text[0] - '0');
    e.name = SnapshotName(fields[0], escaped);
    int16_t* numbers[] = {&e.pageNum, &e.x1, &e.y1, &e.x2, &e.y2, &e.aktZeit};
    for (size_t i = 0; i < 6; ++i) {
        const std::optional<int16_t> n = ParseNumber(fields[i + 1]);
        if (!n) return std::nullopt;
        *numbers[i] = *n;
    }
    e.records = text.substr(headerEnd + 1);
    return e;
}

void UndoStep() {
    UndoPos = Previous(UndoPos);
    if (UndoRing[static_cast<size_t>(UndoPos)].empty() || UndoPos == UndoNewest) {
        UndoPos = Next(UndoPos);
        gUndoEnabled = false;
        NotifyUndoState();
        return;
    }
    gRedoEnabled = true;
    NotifyUndoState();
    Apply(UndoRing[static_cast<size_t>(UndoPos)], true);
    Finish();
}

void RedoStep() {
    if (UndoRing[static_cast<size_t>(UndoPos)].empty() || UndoPos == UndoNewest) {
        gRedoEnabled = false;
        NotifyUndoState();
        return;
    }
    const std::string entry = UndoRing[static_cast<size_t>(UndoPos)];
    UndoPos = Next(UndoPos);
    if (UndoPos == UndoNewest) {
        gRedoEnabled = false;
        NotifyUndoState();
    }
    Apply(entry, false);
    Finish();
}
