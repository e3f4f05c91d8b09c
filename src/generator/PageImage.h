#pragma once
// The page image "Page.bin": every page's "S" header followed by its objects'
// device records, page by page, with the page links turned into byte offsets,
// padded to a multiple of 128 bytes; and its text dump "Page.exp".
#include <cstdint>
#include <string>

#include "generator/GeneratedFile.h"

extern std::string gPageExp;     // path of "Page.exp"; the .bin file lies beside it
extern std::string gPageImage;   // the image of the last export, padding included

void ResetPageImageState();

// An image and its text companion, as they go into their two files.
struct PageImageFiles {
    std::string bin;   // Page.bin
    std::string exp;   // Page.exp
};

// Builds the image of gPages: rebuilds gPageDir (and gBitmapDir from the
// library), exports every page and every object except remarks, patches the
// links and pads. Leaves gPageDir with every page's offset and gPageImage
// filled. A page or object whose record cannot be built is
// reported ("Error in Export-File") and left out whole; a link to a page that
// is not in the image is written to the error log and carries offset 0.
PageImageFiles BuildPageImage();

// Builds the image and writes gPageExp and, beside it, the same name with the
// extension "bin". A file that cannot be written is reported the same way.
void ExportFile();

// SetPageOffset and GetPageOffset: the program's own access to the page
// directory, with no caller at present; kept with the directory, and tested.
// The offset of the first directory entry with this name; nothing when none.
void SetPageOffset(const std::string& name, int32_t offset);
// The offset of the first directory entry with this page number; 0 when none.
int32_t GetPageOffset(int16_t pageNum);

// The text dump of an image: 16 bytes a line, each as ByteToHex and ",", the
// last line filled up with 0x00; a length that is a multiple of 16 (0 too)
// ends with a line of sixteen 0x00. CR LF line ends.
std::string ImageDumpText(const std::string& bytes);

// Appends 1 to 128 zero bytes so that the length becomes the next multiple of
// 128 (a full 128 when it already is one).

