#pragma once
// The new-bitmap dialog frmBitmapSize: the name and size of a new library bitmap,
// handed to the bitmap window through gBitmapForm (BitmapEditor.h).
#include <string>

// OK: refuses a name that a library entry already has (hidden entries included,
// compared exactly on the characters the bitmap window keeps) with a message and
// returns false; otherwise sets XDim and YDim to 32 or 16 and NewName, and
// returns true (the dialog closes).
bool BitmapSizeOK(const std::string& name, bool size32);
// Cancel: NewName becomes "" (XDim and YDim are left).
void BitmapSizeCancel();
