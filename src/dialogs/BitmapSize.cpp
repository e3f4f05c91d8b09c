#include "dialogs/BitmapSize.h"

#include "dialogs/BitmapEditor.h"
#include "model/Document.h"
#include "model/cBitmaps.h"
#include "platform/Platform.h"

namespace {
// The bitmap window keeps this many characters of a new bitmap's name.
constexpr size_t NameLimit = 32;
}  // namespace

bool BitmapSizeOK(const std::string& name, bool size32) {
    // Compared as it will be stored, so a long name cannot end up equal to an
    // existing one.
    const std::string stored = name.substr(0, NameLimit);
    if (gBitmaps)
        for (const BitmapPtr& entry : *gBitmaps)
            if (entry->Name() == stored) {
                MsgBox("Bitmap with this name already exists !\r\nPlease change the name.", MsgButtons::OK,
                       MsgIcon::Exclamation, "Bitmapname exists");
                return false;
            }
    gBitmapForm.XDim = size32 ? 32 : 16;
    gBitmapForm.YDim = gBitmapForm.XDim;
    gBitmapForm.NewName = stored;
    return true;
}

void BitmapSizeCancel() { gBitmapForm.NewName.clear(); }
