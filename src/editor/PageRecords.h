#pragma once
// Rebuilding objects from a text of clipboard records, for the page copy and for
// undo and redo.
#include <string>

// Creates an object for every record of the text (each ends with TAB CR LF) and
// adds it to gPage, where it gets the page's next ID; none is marked. A record of
// a kind that no class serves shows "Error: Invalid data in clipboard" and is
// skipped; text after the last TAB CR LF is ignored. A record that its class
// cannot read fails, leaving the objects added before it on the page.
void PastePageRecords(const std::string& text);
