#pragma once
// Painting a page's objects into a picture as the page's repaint does, with the
// project's bitmap library for the placed bitmaps. The objects draw themselves;
// what the library lacks comes back as a message for the caller to show.
#include <string>

#include "model/BitmapLookup.h"
#include "model/cPageObject.h"

class Picture;

// Paints the object into pic; an analog clock sets gClockCount to 1. Returns the
// message of a placed bitmap whose name the library lacks, the first time since
// the library last changed ("" otherwise); its title is BitmapErrorTitle
// (cBitmap.h).
std::string PaintObject(const cPageObject& object, Picture& pic);
