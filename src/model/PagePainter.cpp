/*
 * Paints one object with a bitmap library view made for this call, and takes its message only
 * after painting is done.
 */
#include "model/PagePainter.h"

#include "model/BitmapLookup.h"
#include "model/Document.h"
#include "model/ObjectContext.h"
#include "model/cLine.h"

std::string PaintObject(const cPageObject& object, Picture& pic) {
    LibraryEntries library;
    object.Paint(pic, ShownPaintContext(library));
    if (object.Tag() == ObjectKind::Clock && dynamic_cast<const cLine*>(&object)) gClockCount = 1;
    return library.TakeMessage();
}
