#pragma once
// The large-picture window frmBitmapLarge: a pasted picture sampled into a grid
// and written as rows of "1," (pure black) and "0," (any other colour) to
// "bild.bib" in the program's folder.
#include <optional>
#include <string>

#include "platform/Picture.h"

// The file's text: scaleHeight rows of scaleWidth items, each row ended by CR LF.
// The grid spans the picture: item (x, y) reads the picture's pixel at
// (x * width / scaleWidth, y * height / scaleHeight). A scale of 0 or less takes
// one item per picture pixel in that direction. No picture gives "".
std::string BildBibText(const std::optional<Picture>& picture, int scaleWidth, int scaleHeight);

// Writes BildBibText to "bild.bib" in the program's folder, replacing an older
// file; returns its path. Failures are thrown as ProgramError.
std::string WriteBildBib(const std::optional<Picture>& picture, int scaleWidth, int scaleHeight);
