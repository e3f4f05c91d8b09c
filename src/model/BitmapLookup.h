#pragma once
// The bitmap library's lookups for the placed bitmaps, outside the bitmap
// class: the entry a placed bitmap shows, and the library as painting sees it
// (the entries, and the report of a name the library lacks).
#include <string>

#include "model/cBitmaps.h"
#include "model/cPageObject.h"

// The first entry of this name in the project's library gBitmaps; nullptr when
// the library has none (or there is no library).
BitmapPtr LibraryEntryNamed(const std::string& name);

// The project's library gBitmaps for painting. A placed bitmap whose name the
// library lacks is reported once until the library changes; the report is kept
// as the message for the caller to show: "Bitmap (Index=N) doesn't exist !",
// N being one more than the library's count, titled BitmapErrorTitle.
class LibraryEntries : public BitmapEntries {
public:
    const cBitmap* EntryNamed(const std::string& name) const override;
    void ReportMissing(const std::string& name) override;

    // The message of the last report not yet taken ("" when none); taking it
    // clears it.
    std::string TakeMessage();

private:
    std::string message_;
};
