#pragma once
// The bitmap library file (".bib"): the entries of gBitmaps in library order, each
// a line with the name, width and height followed by one line of pixel values per
// row (1 black, 0 white). Every change of the library here rebuilds the bitmap
// directory gBitmapDir (RebuildBitmapDirFromLibrary).
#include <memory>
#include <string>

class cBitmaps;

// The most bitmaps a library may hold: the bitmap image export walks the first 200
// entries of the directory.
constexpr int MaxLibraryBitmaps = 200;

// Reads a library file. Replace (append false): the library becomes the file's
// bitmaps. Append: the file's bitmaps whose names the library lacks are added.
// Nothing changes when the file cannot be opened (reported: "File: <path> not
// found !") or is no library (an entry without a size); a failure inside the file
// ends the reading with a message, keeping the whole entries read before it. Messages are not shown during a batch build.
// Returns true when the whole file was read without a failure.
bool ReadBitmapBibliothek(const std::string& path, bool append);

// A library file read aside: the library it makes, or nothing when the file
// cannot be opened or is no library (reported as ReadBitmapBibliothek reports
// it); whole tells whether the whole file was read without a failure. The
// project's library stays as it was.
struct LibraryFileReading {
    std::shared_ptr<cBitmaps> library;
    bool whole = false;
};
LibraryFileReading ReadBitmapLibraryAside(const std::string& path);

// The project's library becomes `library`, and the bitmap directory follows it.
void TakeBitmapLibrary(std::shared_ptr<cBitmaps> library);

// The library becomes the bitmaps of "Init.bib" in the program's folder; when
// that file is missing it stays empty (reported).
bool InitBitmapBibliothek();

// Writes the whole library to the file by the opening rule of the project's files
// (".Bak" of the old file; under gTempSave the "$" copy of gBiblioFile instead).
// The old file survives a failed write. Returns false after a failure, which has
// been shown.
bool SaveBitmapBibliothek(const std::string& path);

// gBitmaps becomes a new, empty library.
void ClearAllBitmapBibliothek();

// The path of the default library: "Init.bib" in the program's folder.
std::string DefaultBibliothekPath();

class cBitmap;
// Sizes a library entry's pixel store (cBitmap::Initialize); a size the library
// cannot use is shown to the user (cBitmap::SizeMessage). Returns Initialize's
// result.
bool InitializeOrShowSize(cBitmap& entry);
