/*
 * Loads, extends, replaces and saves the bitmap library held in gBitmaps. ReadEntries first parses
 * a file into a separate list; its entries then go into a new library or, when appending, into the
 * current one. Replacing or extending the library is followed by RebuildBitmapDirFromLibrary, and
 * a new way of changing it needs the same call. Read failures are reported to the user and come
 * back as false, which can still mean that part of the file was taken.
 */
#include "store/BitmapLibrary.h"

#include <memory>
#include <vector>

#include "model/Document.h"
#include "model/BitmapDirectory.h"
#include "model/cBitmaps.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/Backup.h"
#include "data/ItemFile.h"
#include "data/TextEncoding.h"
#include "store/IdInUse.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "data/Tables.h"

namespace {

void ShowSizeRefused(const cBitmap& entry) {
    MsgBox(entry.SizeMessage(), MsgButtons::OK, MsgIcon::Exclamation, BitmapErrorTitle);
}

// Reads the entries of a library file into `into` (in file order). With a
// `known` library, entries whose names it (or an entry read before) holds are
// read over. Returns false after a failure, which has been reported; `opened`
// tells whether the file could be opened at all.
bool ReadEntries(const std::string& path, const cBitmaps* known, std::vector<BitmapPtr>& into, bool& opened) {
    // Cleared first, so that each early return below tells the caller there is nothing to take.
    opened = false;
    const std::string file = FindFileNoCase(path);
    if (file.empty()) {
        ReaderMessage("File: " + path + " not found !", MsgIcon::Information, "File not found");
        return false;
    }
    std::unique_ptr<ItemFileReader> reader;
    try {
        reader = std::make_unique<ItemFileReader>(ItemFileReader::FromFile(file, TextFileKind::BitmapLibrary));
    } catch (const ProgramError& e) {
        ReaderMessage("The bitmap library " + path + " cannot be read: " + e.Description());
        return false;
    } catch (const std::exception& e) {
        ReaderMessage(FailureDescription(e) + " (" + path + ")");
        return false;
    }
    opened = true;
    ItemFileReader& r = *reader;
    bool tooMany = false;
    bool refused = false;   // entries of other sizes, reported by the entry
    size_t entryStart = 0;  // where the entry being read begins (its line is counted for a message only)
    try {
        while (!r.AtEnd()) {
            entryStart = r.Position();
            const std::string name = r.ReadText();
            // An empty name ends the list, even if more text follows it.
            if (name.empty()) break;
            bool skip = false;
            if (known) {
                // Only marks the entry: its data must still be read, or the reader would not stand
                // at the next name.
                skip = known->FindByName(name) != nullptr;
                for (const auto& b : into) skip = skip || b->Name() == name;
            }
            auto entry = std::make_shared<cBitmap>();
            entry->Name(name);
            // Reads the pixels over when refused.
            const bool sized = entry->BibliothekRead(r, ShowSizeRefused);
            if (!sized) {
                refused = true;
                if (entry->XDim() <= 0 || entry->YDim() <= 0) {
                    // No size at all: this is no library file.
                    ReaderMessage(path + " is no bitmap library.");
                    // Entries gathered before this one are dropped too, because the callers stop
                    // when `opened` is false.
                    opened = false;   // treated as a file that cannot be read: nothing changes
                    return false;
                }
                continue;
            }
            if (skip) continue;
            const long held = known ? known->Count() : 0;
            // Counts the current library and the new entries together: with one place left, the
            // first new bitmap is taken and the second sets tooMany. Names read over do not count,
            // as they are skipped before this test.
            if (held + static_cast<long>(into.size()) >= MaxLibraryBitmaps) {
                tooMany = true;
                continue;
            }
            into.push_back(entry);
        }
    } catch (const std::exception& e) {
        // `opened` stays true here, so the callers still take the entries completed before the
        // failure.
        ReaderMessage(FailureDescription(e) + " (" + path + ", the bitmap from line " +
                      std::to_string(r.LineAt(entryStart)) + " on)");
        return false;
    }
    if (tooMany) {
        ReaderMessage("The bitmap library holds at most " + std::to_string(MaxLibraryBitmaps) +
                      " bitmaps; the further bitmaps of " + path + " were not read.");
        return false;
    }
    return !refused;
}

}  // namespace

std::string DefaultBibliothekPath() { return TheProgram().folder + "/Init.bib"; }

void ClearAllBitmapBibliothek() {
    gBitmaps = std::make_shared<cBitmaps>();
    RebuildBitmapDirFromLibrary();
}

LibraryFileReading ReadBitmapLibraryAside(const std::string& path) {
    WaitCursor wait;
    std::vector<BitmapPtr> entries;
    bool opened = false;
    const bool ok = ReadEntries(path, nullptr, entries, opened);
    // The empty result has a null library, which ReadBitmapBibliothek takes as the sign to leave
    // gBitmaps alone.
    if (!opened) return {};
    auto library = std::make_shared<cBitmaps>();
    for (const auto& e : entries) AddShowingIdInUse(*library, e);
    return {library, ok};
}

// A null library is replaced by an empty one, so gBitmaps is never left null here.
void TakeBitmapLibrary(std::shared_ptr<cBitmaps> library) {
    gBitmaps = library ? std::move(library) : std::make_shared<cBitmaps>();
    RebuildBitmapDirFromLibrary();
}

// Without `append`, the file is read aside and replaces the library only if it could be opened.
// With it, new names are added and names already held keep their present bitmap. A false result
// does not mean that nothing changed: a file that breaks off after three good entries still
// delivers those three.
bool ReadBitmapBibliothek(const std::string& path, bool append) {
    if (!gBitmaps) gBitmaps = std::make_shared<cBitmaps>();
    if (!append) {
        LibraryFileReading reading = ReadBitmapLibraryAside(path);
        if (!reading.library) return false;
        TakeBitmapLibrary(std::move(reading.library));
        return reading.whole;
    }
    WaitCursor wait;
    std::vector<BitmapPtr> entries;
    bool opened = false;
    const bool ok = ReadEntries(path, gBitmaps.get(), entries, opened);
    if (!opened) return false;
    for (const auto& e : entries) AddShowingIdInUse(*gBitmaps, e);
    RebuildBitmapDirFromLibrary();
    return ok;
}

// Clearing comes first because a default file that cannot be opened leaves the library as it finds
// it, which is then empty.
bool InitBitmapBibliothek() {
    ClearAllBitmapBibliothek();
    return ReadBitmapBibliothek(DefaultBibliothekPath(), false);
}

bool SaveBitmapBibliothek(const std::string& path) {
    WaitCursor wait;
    try {
        ItemFileWriter w;
        if (gBitmaps)
            for (const auto& b : *gBitmaps) b->BibliothekSave(w);
        // Reached only when all entries are in `w`, so an exception from BibliothekSave leaves the
        // files untouched. While gTempSave is set, the bytes go to the temporary name of
        // gBiblioFile and `path` is not written.
        WriteProjectFile(path, gBiblioFile, w.Buffer());
        return true;
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
        return false;
    }
}

bool InitializeOrShowSize(cBitmap& entry) {
    const bool sized = entry.Initialize();
    if (!sized) ShowSizeRefused(entry);
    return sized;
}
