#pragma once
// The undo ring: up to 100 snapshots, each of one page, as text.
//
// A snapshot is: kind, "#", page name, ",", page number, ",", X1, ",", Y1, ",",
// X2, ",", Y2, ",", refresh time, "#", then the clipboard records of all objects of
// the page in their order (each ends with TAB CR LF), taken without paste offset.
// The kind is written as its number (see UndoKind).
// A page name that holds "," or "#" could not be split off again: such a name is
// written behind "%" in place of the first "#", with "%", "," and "#" escaped as
// "%25", "%2C" and "%23".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/UndoNames.h"

// What the step to an entry did; the number is the one the snapshot text holds.
enum class UndoKind : int16_t {
    ObjectsChanged = 0,   // objects of the page changed, or the page was shown
    PageCreated = 1,
    PageDeleted = 2,      // the page is about to be deleted (the deletion shows in the next entry)
    PageProperties = 3,   // name, area or refresh time changed
    StandIn = 4,          // the fresh page put in place of the deleted only page
};

// A text field by the number of its page and its position there (1 = first).
struct LinkPlace {
    int16_t page = 0;
    int index = 0;
    bool operator==(const LinkPlace&) const = default;
};

// The entries, the newest one and the one the editor stands on. After entry 99
// comes entry 0; a fresh ring stands on entry 0 and holds nothing.
class UndoRing {
public:
    static constexpr int16_t Size = 100;
    using KnownLinks = std::optional<std::vector<LinkPlace>>;

    // Empties every entry and stands on entry 0, which is the newest.
    void Clear();
    // Stores a snapshot text in the entry after the one stood on, makes it the
    // newest and stands on it. What was known beside that entry goes; `gone` are
    // the names its objects held that had already gone when it was stored
    // (none given: every name was there).
    void Push(const std::string& snapshot, DefinitionNames gone = {});
    // Replaces an entry's text, keeping what is known beside it (a rename that the
    // entry's objects follow).
    void Rewrite(int16_t pos, std::string snapshot) { entries_.at(static_cast<size_t>(pos)) = std::move(snapshot); }
    // Stands on the entry (Undo and Redo move through the ring).
    void StandOn(int16_t pos);

    int16_t Pos() const { return pos_; }
    int16_t Newest() const { return newest_; }
    // "" for an empty entry.
    const std::string& Entry(int16_t pos) const { return entries_.at(static_cast<size_t>(pos)); }
    const std::array<std::string, Size>& Entries() const { return entries_; }

    // Beside a page-properties entry: the text fields whose page link its rename
    // changed (nothing known for any other entry, and for one whose entry was
    // overwritten).
    const KnownLinks& RenamedLinks(int16_t pos) const { return renamedLinks_.at(static_cast<size_t>(pos)); }
    void SetRenamedLinks(std::vector<LinkPlace> links) { renamedLinks_.at(static_cast<size_t>(pos_)) = std::move(links); }

    // The names the entry's objects held that had already gone when it was
    // stored (none known for a text stored without them).
    const DefinitionNames& GoneAtStore(int16_t pos) const { return goneAtStore_.at(static_cast<size_t>(pos)); }
    void SetGoneAtStore(int16_t pos, DefinitionNames gone) { goneAtStore_.at(static_cast<size_t>(pos)) = std::move(gone); }

    static int16_t Next(int16_t pos) { return static_cast<int16_t>(pos >= Size - 1 ? 0 : pos + 1); }
    static int16_t Previous(int16_t pos) { return static_cast<int16_t>(pos <= 0 ? Size - 1 : pos - 1); }

private:
    std::array<std::string, Size> entries_;
    std::array<KnownLinks, Size> renamedLinks_;
    std::array<DefinitionNames, Size> goneAtStore_;
    int16_t newest_ = 0;
    int16_t pos_ = 0;
};

extern UndoRing gUndoRing;

// Empties the ring (menu entries stay as they are).
void ClearUndoRing();

// Stores a snapshot text in the ring and enables Undo; Redo is left as it is.
// gone: the names its objects hold that are gone already (nothing given: none).
void StoreUndoSnapshot(const std::string& snapshot, DefinitionNames gone = {});

// Stores a snapshot of gPage as SaveUndo does, but leaves Undo disabled: the
// state a freshly started editor can go back to.
void StoreStartSnapshot();

// Stores a snapshot of the current page gPage of the given kind.
void SaveUndo(UndoKind kind);

// The snapshot text of gPage of the given kind (records without paste offset).
std::string UndoSnapshot(UndoKind kind);

// The kind's separator and the page name as a snapshot holds them.
std::string SnapshotNameField(const std::string& name);
// The page name back from the text between the kind's separator and the first ","
// (escaped tells whether the separator was "%").
std::string SnapshotName(const std::string& field, bool escaped);

// The clipboard records of all objects of gPage, marked or not, in the page's
// order; those of a page copy (pageCopy) without the paste offset.
void CopyPageObjects(std::string& result, bool pageCopy);

void ResetUndoRing();
