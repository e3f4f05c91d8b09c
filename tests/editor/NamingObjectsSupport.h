#pragma once
// Helpers of the tests of what page objects name: variables, value fields,
// placed bitmaps and library entries, and the stored projects the tests hold.
#include <filesystem>
#include <memory>
#include <string>

#include "PagesTestSupport.h"
#include "data/Lookups.h"
#include "definitions/VariableRecords.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "store/SNVTList.h"
#include "support/TestEnvironment.h"

inline int16_t MakeVariable(const std::string& name, int16_t elements = 1) {
    return NewVariable(name, "Float", "", "", elements, 0, 0, 1.0f, "", 0);
}

inline std::shared_ptr<cText> ValueField(const PagePtr& page, const std::string& variable, int16_t x = 8,
                                         int16_t y = 16) {
    auto field = AddField(page, x, y, "", 0, "");
    field->Opt(1);
    field->Variable(variable);
    return field;
}

inline std::shared_ptr<cBitmap> PlacedBitmap(const PagePtr& page, const std::string& name, int16_t x, int16_t y) {
    auto b = std::make_shared<cBitmap>();
    b->Tag(ObjectKind::Bitmap);
    b->Name(name);
    b->XDim(16);
    b->YDim(16);
    b->X1(x);
    b->Y1(y);
    page->Add(b);
    return b;
}

// A library entry of 16 x 16 pixels added to gBitmaps.
inline BitmapPtr LibraryEntry(const std::string& name) {
    auto entry = std::make_shared<cBitmap>();
    entry->Name(name);
    entry->XDim(16);
    entry->YDim(16);
    entry->Initialize();
    return gBitmaps->Add(entry);
}

// The files of a stored project's folder copied into a fresh folder `form` N
// of the test's temporary folder, whose SNVT list (when it has one) is read;
// the folder, with a trailing "/".
inline std::string CopyStoredForm(const std::string& folder, int n) {
    namespace fs = std::filesystem;
    const std::string dir = TempDir() + "/form" + std::to_string(n) + "/";
    fs::create_directory(dir);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir + entry.path().filename().string());
    if (fs::exists(dir + "SNVT.lst")) {
        gSNVTFile = dir + "SNVT.lst";
        ReadSNVTList();
    }
    return dir;
}
