#pragma once
// The bitmap image "bitmap.bin": the library bitmaps' 16 x 16 device tiles in
// bitmap-directory order, so that device slot n begins at byte 32 x n, padded
// to a multiple of 128 bytes; and its text companion "bitmap.exp".
#include <string>

#include "model/BitmapDirectory.h"

// An image and its text companion, as they go into their two files.
struct BitmapImageFiles {
    std::string bin;   // bitmap.bin
    std::string exp;   // bitmap.exp
};

// Rebuilds the directory and builds the image of its entries 0 to 199: the
// first library bitmap of each entry's name, once. Library names that occur
// more than once are reported (one message). Leaves gBitmapBuffer holding the
// padded image.
BitmapImageFiles BuildBitmapImage();

// Builds the image and writes the text to gBiblioFile and the bytes beside it
// under the same name with the extension "bin". Failures show their
// description without a title of their own.
void ExportBitmapBibliothek();
