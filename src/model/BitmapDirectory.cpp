/*
 * Fills the global bitmap directory from the library in one pass, passing over unnamed bitmaps and
 * repeated names.
 */
#include "model/BitmapDirectory.h"

#include <set>
#include <string>

#include "data/Tables.h"
#include "model/Document.h"
#include "model/cBitmaps.h"

void RebuildBitmapDirFromLibrary() {
    gBitmapDir.fill(tBitmapDirEntry{});
    if (!gBitmaps) return;
    std::set<std::string> named;
    int position = 0;
    int slot = 0;
    for (const BitmapPtr& entry : *gBitmaps) {
        if (position >= MaxBitmapDir) break;
        if (entry->Name().empty() || !named.insert(entry->Name()).second) continue;
        gBitmapDir[position] = tBitmapDirEntry{entry->Name(), static_cast<int16_t>(slot)};
        // Widths 32, 16, 32 get slots 0, 4, 5; a bitmap passed over uses no slot.
        slot += entry->XDim() == 32 ? 4 : 1;
        ++position;
    }
}
