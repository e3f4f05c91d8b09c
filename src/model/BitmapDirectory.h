#pragma once
// The bitmap directory of the device image, built from the bitmap library.

// Brings gBitmapDir in step with gBitmaps: one entry per bitmap name, in library
// order, for the first library bitmap of that name; the slot starts at 0 and
// grows by 4 after a bitmap 32 pixels wide, by 1 after any other. Entries after
// the last one filled are cleared; a library of more than 201 names fills 201.
void RebuildBitmapDirFromLibrary();
