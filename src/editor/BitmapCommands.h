#pragma once
// The commands that open the bitmap window (Bitmap menu, Edit > Edit Bitmaps and
// its button): each sets gBitmapMode, shows frmBitmap and, once it has closed,
// repaints the page and records an undo snapshot.
#include <cstdint>

// Shows frmBitmap in the mode, then repaints and records the snapshot (flag 0).
void RunBitmapEditor(int16_t mode);

void mnuBitmapNeu_Click();                    // 1 new library bitmap
void mnuBitmapEinfuegen_Click();              // 2 insert a library bitmap into the page
void mnuBitmapImportierenClipboard_Click();   // 4 a new bitmap from the clipboard's picture
void mnuEditBitmap_Click();                   // 3 edit the library
