#pragma once
// The Enumerations page of the definition window without its widgets: the entry
// commands on one record and how the page's texts are stored.
#include <string>

#include "definitions/FieldChecks.h"
#include "data/Tables.h"

// Adds an empty entry after entry selected (-1: at the end). False when the record
// has no room for another entry (nothing changes then).
bool AddEnumEntry(tEnum& e, int selected);
// Removes entry k and empties the vacated last place; false when there is none.
bool DeleteEnumEntry(tEnum& e, int k);

// The check of the page before anything is stored: a name that is not empty and
// not the name of a built-in type (in any letter case), a maximal text length of
// 1 to 255.
std::optional<PageFieldProblem> CheckEnumPage(const std::string& name, const std::string& maxLen);

// Stores the page into e: name, ID, width, entry count (leading numbers rounded),
// comment, and with an entry selected its text padded or cut to the width.
// Returns the stored entry text (or "" without a selected entry).
std::string StoreEnumPage(tEnum& e, const std::string& name, const std::string& id, const std::string& maxLen,
                          const std::string& maxEntries, const std::string& comment, int entry,
                          const std::string& entryText);
