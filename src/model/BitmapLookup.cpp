/*
 * Answers name lookups from the project's library and keeps one pending message about a missing
 * bitmap until the caller takes it.
 */
#include "model/BitmapLookup.h"

#include "model/Document.h"

BitmapPtr LibraryEntryNamed(const std::string& name) { return gBitmaps ? gBitmaps->FindByName(name) : nullptr; }

const cBitmap* LibraryEntries::EntryNamed(const std::string& name) const { return LibraryEntryNamed(name).get(); }

void LibraryEntries::ReportMissing(const std::string& name) {
    // A later report replaces a message not yet taken.
    if (gBitmaps && gBitmaps->FirstReportOfMissing(name))
        message_ = "Bitmap (Index=" + std::to_string(gBitmaps->Count() + 1) + ") doesn't exist !";
}

std::string LibraryEntries::TakeMessage() {
    std::string message;
    message.swap(message_);
    return message;
}
