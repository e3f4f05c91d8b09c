#include "generator/BitmapImage.h"

#include "platform/Legacy.h"

#include <exception>
#include <set>

#include "model/Document.h"
#include "generator/GeneratedFile.h"
#include "data/DisplaySettings.h"
#include "data/ExportBuffer.h"
#include "model/BitmapDirectory.h"
#include "model/cBitmaps.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/ItemFile.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

namespace {
// The directory entries that the image holds.
constexpr int kExportedEntries = 200;

// Runs one step; a failure shows its description and the step counts as not done.
template <class Step>
bool Attempt(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
    }
    return false;
}

BitmapPtr FirstOfName(const std::string& name) { return gBitmaps ? gBitmaps->FindByName(name) : nullptr; }

// The names that more than one library bitmap carries, in library order.
std::string DuplicateNames() {
    std::set<std::string> seen, reported;
    std::string names;
    if (!gBitmaps) return names;
    for (const BitmapPtr& entry : *gBitmaps) {
        const std::string& name = entry->Name();
        if (seen.insert(name).second || !reported.insert(name).second) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}
}  // namespace

BitmapImageFiles BuildBitmapImage() {
    RebuildBitmapDirFromLibrary();
    const std::string duplicates = DuplicateNames();
    if (!duplicates.empty())
        MsgBox("Several library bitmaps share a name; only the first of each is exported: " + duplicates);

    gBitmapBuffer.clear();
    BitmapImageFiles files;
    for (int i = 0; i < kExportedEntries; ++i) {
        const std::string& name = gBitmapDir[i].Name;
        if (name.empty()) continue;
        const BitmapPtr entry = FirstOfName(name);
        if (!entry) continue;
        // A bitmap that cannot be exported keeps its slots, as zeros, so that
        // the bitmaps after it stay in their slots.
        const size_t before = gBitmapBuffer.size();
        ItemFileWriter text;
        if (Attempt([&] { entry->BibliothekExport(gBitmapBuffer, text, gVersion); })) {
            files.exp += text.Buffer();
        } else {
            gBitmapBuffer.resize(before);
            gBitmapBuffer.append(static_cast<size_t>(entry->TileCount()) * 32, '\0');
        }
    }
    AppendBlockPadding(gBitmapBuffer);
    files.bin = gBitmapBuffer;
    return files;
}

void ExportBitmapBibliothek() {
    TheUi().SetWaitCursor(true);
    const BitmapImageFiles files = BuildBitmapImage();
    // The companion is always an ".exp" file: a library name left in gBiblioFile by
    // a caller must never be overwritten with the export text.
    std::string expPath = gBiblioFile;
    const auto dot = expPath.find_last_of('.');
    if (expPath.empty() || dot == std::string::npos || LowerText(expPath.substr(dot)) != ".exp")
        expPath = GetProjectPath() + "bitmap.exp";
    Attempt([&] { WriteGeneratedFile(expPath, files.exp); });
    Attempt([&] { WriteGeneratedFile(ReplaceExtension(expPath, ".bin"), files.bin); });
    TheUi().SetWaitCursor(false);
}
