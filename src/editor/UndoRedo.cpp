#include "editor/UndoRedo.h"

#include <charconv>
#include <exception>
#include <vector>

#include "editor/ClipboardCommands.h"
#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/Repaint.h"
#include "editor/UndoNames.h"
#include "editor/UndoRing.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/VariableRecords.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/IdInUse.h"
#include "store/ProjectState.h"

namespace {

// Why a step cannot be done; nothing has changed when it is thrown.
struct Refusal {
    std::string reason;
};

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

int16_t Next(int16_t pos) { return UndoRing::Next(pos); }
int16_t Previous(int16_t pos) { return UndoRing::Previous(pos); }

const std::string& Entry(int16_t pos) { return gUndoRing.Entry(pos); }

UndoEntry Read(int16_t pos) {
    std::optional<UndoEntry> e = ParseUndoSnapshot(Entry(pos));
    if (!e) throw Refusal{"the recorded state cannot be read"};
    e->goneAtStore = gUndoRing.GoneAtStore(pos);
    return std::move(*e);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The page the snapshot was taken of: its name and its number.
PagePtr PageOf(const UndoEntry& e) {
    if (gPages)
        for (const PagePtr& p : *gPages)
            if (p->Name() == e.name && p->PageNum() == e.pageNum) return p;
    return nullptr;
}

PagePtr RequirePage(const UndoEntry& e) {
    PagePtr page = PageOf(e);
    if (!page) throw Refusal{PageInMessage(e.name, e.pageNum) + " is not there"};
    return page;
}

bool SamePage(const UndoEntry& a, const UndoEntry& b) { return a.name == b.name && a.pageNum == b.pageNum; }

// The snapshot's objects, all of them read before any page changes.
std::vector<PageObjectPtr> Objects(const UndoEntry& e) {
    try {
        return BuildObjects(e.records);
    } catch (const ProgramError& x) {
        throw Refusal{"the recorded objects of page " + Quoted(e.name) + " cannot be read (" + x.Description() + ")"};
    } catch (const std::exception& x) {
        throw Refusal{"the recorded objects of page " + Quoted(e.name) + " cannot be read (" + x.what() + ")"};
    }
}

std::vector<const cLines*> AllPages() {
    std::vector<const cLines*> pages;
    if (gPages)
        for (const PagePtr& p : *gPages) pages.push_back(p.get());
    return pages;
}

// Refuses to put the snapshot's objects onto its page when one of them names a
// variable or library bitmap that was there when the snapshot was stored, is
// gone now and is named by none of the pages `now` either.
void CheckNames(const UndoEntry& e, const std::vector<PageObjectPtr>& objects, const std::vector<const cLines*>& now) {
    std::vector<GoneName> gone = GoneNames(objects);
    std::erase_if(gone, [&](const GoneName& g) { return e.goneAtStore.count(g.name) > 0; });
    if (gone.empty()) return;
    const DefinitionNames held = NamesHeld(now);
    std::erase_if(gone, [&](const GoneName& g) { return held.count(g.name) > 0; });
    if (gone.empty()) return;
    throw Refusal{PageInMessage(e.name, e.pageNum) + " would get back objects naming what exists no longer:" +
                  GoneNameLines(gone)};
}

// Makes the page current; the current object loses its selection.
void ShowPage(const PagePtr& page) {
    if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
    gMarked = false;
    gPage = page;
    gPageNr = page->PageNum();
}

// Shows the snapshot's page when it is there (a step that only showed a page).
void ShowPageOf(const UndoEntry& e) {
    if (PagePtr page = PageOf(e)) ShowPage(page);
}

void RestoreObjects(const PagePtr& page, const UndoEntry& from) {
    std::vector<PageObjectPtr> objects = Objects(from);
    CheckNames(from, objects, {page.get()});
    ShowPage(page);
    page->Clear();
    for (const PageObjectPtr& o : objects) AddShowingIdInUse(*page, o);
}

void RemovePage(const PagePtr& page) {
    ShowPage(page);
    DeletePage(false);
}

// Refuses to insert the snapshot's page when another page than `except` has its
// name or its number cannot be taken; `removed` pages leave before the insertion.
void CheckReinsert(const UndoEntry& e, const cLines* except, int removed) {
    if (PageNameTaken(e.name, except)) throw Refusal{"another page is named " + Quoted(e.name)};
    if (!gPages || e.pageNum < 1 || e.pageNum > gPageCount - removed + 1)
        throw Refusal{"page " + Quoted(e.name) + " cannot take its number " + std::to_string(e.pageNum) + " again"};
}

// Inserts the snapshot's page at its number, with its area, refresh time and
// the given objects.
void InsertSnapshotPage(const UndoEntry& e, const std::vector<PageObjectPtr>& objects) {
    if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
    gMarked = false;
    std::string name = e.name;
    int16_t after = static_cast<int16_t>(e.pageNum - 1);
    InsertPage(name, after);
    gPageNr = gPage->PageNum();
    gPage->AktZeit(e.aktZeit);
    gPage->X1(e.x1);
    gPage->Y1(e.y1);
    gPage->X2(e.x2);
    gPage->Y2(e.y2);
    for (const PageObjectPtr& o : objects) AddShowingIdInUse(*gPage, o);
}

// Inserts the snapshot's page again at its number, with its area, refresh time
// and objects; refused when another page has its name.
void ReinsertPage(const UndoEntry& e) {
    CheckReinsert(e, nullptr, 0);
    const std::vector<PageObjectPtr> objects = Objects(e);
    CheckNames(e, objects, AllPages());
    InsertSnapshotPage(e, objects);
}

// Takes the empty page that stood in for the deleted only page out and puts the
// deleted page back in its place.
void ReplaceStandIn(const UndoEntry& standIn, const UndoEntry& deleted) {
    const PagePtr page = RequirePage(standIn);
    CheckReinsert(deleted, page.get(), 1);
    std::vector<PageObjectPtr> objects = Objects(deleted);
    CheckNames(deleted, objects, AllPages());
    if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
    gMarked = false;
    const std::vector<PagePtr> pages(gPages->begin(), gPages->end());
    for (const PagePtr& p : pages)
        if (p->PageNum() > page->PageNum()) p->PageNum(static_cast<int16_t>(p->PageNum() - 1));
    gPages->Remove(page->ID());
    gPageCount = static_cast<int16_t>(gPageCount - 1);
    InsertSnapshotPage(deleted, objects);
}

using KnownLinks = UndoRing::KnownLinks;

// The text fields at the places, each linking to `name`; false when one is not.
bool LinkFields(const std::vector<LinkPlace>& places, const std::string& name,
                std::vector<std::shared_ptr<cText>>& fields) {
    for (const LinkPlace& place : places) {
        const PagePtr page = FindPageByNumber(place.page);
        if (!page || place.index < 1 || place.index > page->Count()) return false;
        auto field = std::dynamic_pointer_cast<cText>(page->Item(static_cast<long>(place.index)));
        if (!field || field->Adresse() != name) return false;
        fields.push_back(field);
    }
    return true;
}

// Gives the page the snapshot's name, area and refresh time. The links to it
// follow its name: those the step changed when they are known and still in
// place, else all that name it, as in the page dialog.
void SetProperties(const PagePtr& page, const UndoEntry& from, const KnownLinks& links) {
    const std::string oldName = page->Name();
    if (from.name != oldName && PageNameTaken(from.name, page.get()))
        throw Refusal{"another page is named " + Quoted(from.name)};
    std::vector<std::shared_ptr<cText>> fields;
    const bool exact = links && LinkFields(*links, oldName, fields);
    ShowPage(page);
    page->Name(from.name);
    page->AktZeit(from.aktZeit);
    page->X1(from.x1);
    page->Y1(from.y1);
    page->X2(from.x2);
    page->Y2(from.y2);
    if (from.name == oldName) return;
    if (!exact) {
        RenamePageLinks(oldName, from.name);
        return;
    }
    for (const auto& field : fields) field->Adresse(from.name);
}

// True when `after` is the entry a page deletion stores behind the deleted
// page's own (`before`): the page then shown, or the one put in place of the
// deleted only page.
bool IsDeletion(const UndoEntry& after, const UndoEntry& before) {
    return before.kind == UndoKind::PageDeleted &&
           (after.kind == UndoKind::ObjectsChanged || after.kind == UndoKind::StandIn);
}

// Takes back the step that led from `before` to `after` (links: the links the
// step renamed, when known).
void Revert(const UndoEntry& after, const UndoEntry& before, const KnownLinks& links) {
    if (after.kind == UndoKind::PageCreated) {
        const PagePtr created = RequirePage(after);
        RemovePage(created);
        ShowPageOf(before);
    } else if (IsDeletion(after, before)) {
        if (after.kind == UndoKind::StandIn) ReplaceStandIn(after, before);
        else ReinsertPage(before);
    } else if (after.kind == UndoKind::PageProperties) {
        const PagePtr page = RequirePage(after);
        if (before.pageNum == after.pageNum && before.kind != UndoKind::PageDeleted) SetProperties(page, before, links);
        else ShowPage(page);
    } else if (after.kind == UndoKind::ObjectsChanged && SamePage(after, before)) {
        RestoreObjects(RequirePage(after), before);
    } else {
        ShowPageOf(before);
    }
}

// Does the step that led from `before` to `after` again.
void Repeat(const UndoEntry& after, const UndoEntry& before, const KnownLinks& links) {
    if (after.kind == UndoKind::PageCreated) {
        ReinsertPage(after);
    } else if (IsDeletion(after, before)) {
        RemovePage(RequirePage(before));
        // The fresh page that stands in again takes the area it had.
        const bool standIn = gPages && gPages->Count() == 1 && gPage && gPage->Count() == 0;
        if (after.kind == UndoKind::StandIn && standIn && gPage->Name() == after.name) {
            gPage->AktZeit(after.aktZeit);
            gPage->X1(after.x1);
            gPage->Y1(after.y1);
            gPage->X2(after.x2);
            gPage->Y2(after.y2);
        }
        ShowPageOf(after);
    } else if (after.kind == UndoKind::PageProperties) {
        if (before.pageNum == after.pageNum && before.kind != UndoKind::PageDeleted) SetProperties(RequirePage(before), after, links);
        else ShowPageOf(after);
    } else if (after.kind == UndoKind::ObjectsChanged && SamePage(after, before)) {
        RestoreObjects(RequirePage(after), after);
    } else {
        ShowPageOf(after);
    }
}

// Runs a step; a refused or failed one shows why and changes nothing.
template <class Fn>
bool Attempt(const char* command, Fn&& step) {
    std::string reason;
    try {
        step();
        return true;
    } catch (const Refusal& r) {
        reason = r.reason;
    } catch (const ProgramError& e) {
        reason = e.Description();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    MsgBox(std::string(command) + " is not possible: " + reason + ".\nThe pages were left as they are.",
           MsgButtons::OK, MsgIcon::Exclamation, command);
    return false;
}

void Finish() {
    ShowPageStatus();
    Update_picTemp();
    gSaved = false;
}

}  // namespace

std::optional<UndoEntry> ParseUndoSnapshot(const std::string& text) {
    // Only the kinds the ring stores are read back.
    if (text.size() < 2 || text[0] < '0' || text[0] > '4') return std::nullopt;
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
    e.kind = static_cast<UndoKind>(text[0] - '0');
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

void RenameVarInUndoRing(const std::string& oldName, const std::string& newName) {
    if (oldName.empty() || newName.empty()) return;
    static const std::string recordEnd = "\t\r\n";
    for (int16_t pos = 0; pos < UndoRing::Size; ++pos) {
        const std::string& text = gUndoRing.Entry(pos);
        if (text.find(oldName) == std::string::npos) continue;
        const std::optional<UndoEntry> e = ParseUndoSnapshot(text);
        if (!e) continue;
        std::string rewritten = text.substr(0, text.size() - e->records.size());
        bool changed = false;
        for (size_t start = 0; start < e->records.size();) {
            const size_t end = e->records.find(recordEnd, start);
            const size_t next = end == std::string::npos ? e->records.size() : end + recordEnd.size();
            const std::string record = e->records.substr(start, next - start);
            start = next;
            if (record.find(oldName) != std::string::npos) {
                try {
                    const std::vector<PageObjectPtr> objects = BuildObjects(record);
                    if (objects.size() == 1 && RenameVarInObject(*objects[0], oldName, newName) > 0) {
                        rewritten += objects[0]->Copy(true);
                        changed = true;
                        continue;
                    }
                } catch (const std::exception&) {
                    // A record that cannot be read stays as it is; going back to it
                    // is refused as it always was.
                }
            }
            rewritten += record;
        }
        if (!changed) continue;
        gUndoRing.Rewrite(pos, std::move(rewritten));
        // A reference that had gone when the entry was stored stays so under its
        // new name.
        DefinitionNames gone;
        for (DefinitionName n : gUndoRing.GoneAtStore(pos)) {
            if (n.kind != DefinitionName::Bitmap && ReferenceBelongsTo(n.name, oldName))
                n.name = newName + n.name.substr(oldName.size());
            gone.insert(std::move(n));
        }
        gUndoRing.SetGoneAtStore(pos, std::move(gone));
    }
}

// An entry Undo may stand on: held and not the newest one.
bool Reachable(int16_t pos) { return !Entry(pos).empty() && pos != gUndoRing.Newest(); }

void UndoStep() {
    const int16_t before = Previous(gUndoRing.Pos());
    if (Entry(before).empty() || before == gUndoRing.Newest() || Entry(gUndoRing.Pos()).empty()) {
        gUndoEnabled = false;
        NotifyUndoState();
        return;
    }
    // A page deletion is one step: taking it back moves past the deleted
    // page's own entry to the one before the deletion.
    int16_t target = before;
    if (!Attempt("Undo", [&] {
            const UndoEntry a = Read(gUndoRing.Pos()), b = Read(before);
            Revert(a, b, gUndoRing.RenamedLinks(gUndoRing.Pos()));
            if (IsDeletion(a, b) && Reachable(Previous(before))) target = Previous(before);
        }))
        return;
    gUndoRing.StandOn(target);
    gRedoEnabled = true;
    NotifyUndoState();
    Finish();
}

void RedoStep() {
    int16_t after = Next(gUndoRing.Pos());
    if (gUndoRing.Pos() == gUndoRing.Newest() || Entry(gUndoRing.Pos()).empty() || Entry(after).empty()) {
        gRedoEnabled = false;
        NotifyUndoState();
        return;
    }
    if (!Attempt("Redo", [&] {
            UndoEntry a = Read(after);
            UndoEntry b = Read(gUndoRing.Pos());
            // Standing before a page deletion: Redo deletes the page at once.
            if (a.kind == UndoKind::PageDeleted && after != gUndoRing.Newest() && !Entry(Next(after)).empty()) {
                const UndoEntry shown = Read(Next(after));
                if (IsDeletion(shown, a)) {
                    Repeat(shown, a, std::nullopt);
                    after = Next(after);
                    return;
                }
            }
            Repeat(a, b, gUndoRing.RenamedLinks(after));
        }))
        return;
    gUndoRing.StandOn(after);
    gUndoEnabled = true;
    if (gUndoRing.Pos() == gUndoRing.Newest()) gRedoEnabled = false;
    NotifyUndoState();
    Finish();
}
