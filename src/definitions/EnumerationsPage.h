#pragma once
// The Enumerations page of the definition window without its widgets: the entry
// commands on one record and how the page's texts are stored.
#include <string>

#include "store/Tables.h"

// Adds an empty entry after entry selected (-1: at the end). False when the record
// has no room for another entry (nothing changes then).
bool AddEnumEntry(tEnum& e, int selected);
// Removes entry k and empties the vacated last place; false when there is none.
bool DeleteEnumEntry(tEnum& e, int k);

// Stores the page into e: name, ID, width, entry count (leading numbers rounded),
// comment, and with an entry selected its text padded or cut to the width.
// Returns the stored entry text (or "" without a selected entry).
std::string StoreEnumPage(tEnum& e, const std::string& name, const std::string& id, const std::string& maxLen,
                          const std::string& maxEntries, const std::string& comment, int entry,
                          const std::string& entryText);
