#pragma once
// The object factory: a new page object of the class that serves a kind. It
// stands apart from the object classes so that they need not know each other.
#include "model/cPageObject.h"

// A new, empty object of the class that serves the kind (nullptr when none),
// with Tag set.
PageObjectPtr NewPageObject(int16_t tag);

// Lays a text field or a remark out on the character cell of the display
// (charW pixels wide) from now on; other kinds have no cell.
void SetCellWidth(cPageObject& object, int16_t charW);
