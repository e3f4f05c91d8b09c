#pragma once
// The undo ring: up to 100 snapshots, each of one page, as text.
//
// A snapshot is: flag, "#", page name, ",", page number, ",", X1, ",", Y1, ",",
// X2, ",", Y2, ",", refresh time, "#", then the clipboard records of all objects of
// the page in their order (each ends with TAB CR LF), taken without paste offset.
// Flags: 0 objects changed or page shown, 1 page created, 2 page about to be
// deleted, 3 page properties changed, 4 page put in place of the deleted only
// page (stored right behind that page's flag 2).
// A page name that holds "," or "#" could not be split off again: such a name is
// written behind "%" in place of the first "#", with "%", "," and "#" escaped as
// "%25", "%2C" and "%23".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int UndoRingSize = 100;

extern std::array<std::string, UndoRingSize> UndoRing;   // "" = empty entry

// A text field by the number of its page and its position there (1 = first).
struct LinkPlace {
    int16_t page = 0;
    int index = 0;
    bool operator==(const LinkPlace&) const = default;
};
// Beside a flag-3 entry: the text fields whose page link its rename changed
// (nothing known for any other entry, and for one whose entry was overwritten).
extern std::array<std::optional<std::vector<LinkPlace>>, UndoRingSize> UndoRenamedLinks;
extern int16_t UndoNewest;   // index of the newest snapshot
extern int16_t UndoPos;      // index of the entry the editor stands on

// Empties every entry and sets both indices to 0 (menu entries stay as they are).
void ClearUndoRing();

// Stores a snapshot text in the next entry (after 99 comes 0), makes it the newest
// and enables Undo; Redo is left as it is. What was known beside the entry goes.
void StoreUndoSnapshot(const std::string& snapshot);

// Stores a flag-0 snapshot of gPage as SaveUndo does, but leaves Undo disabled:
// the state a freshly started editor can go back to.
void StoreStartSnapshot();

// Stores a snapshot of the current page gPage with the given flag.
void SaveUndo(int16_t& flag);

// The snapshot text of gPage with the given flag (records without paste offset).
std::string UndoSnapshot(int16_t flag);

// The flag's separator and the page name as a snapshot holds them.
std::string SnapshotNameField(const std::string& name);
// The page name back from the text between the flag's separator and the first ","
// (escaped tells whether the separator was "%").
std::string SnapshotName(const std::string& field, bool escaped);

// The clipboard records of all objects of gPage, marked or not, in the page's
// order, written with gPageCopy as it stands.
void CopyPageObjects(std::string& result);

void ResetUndoRing();
