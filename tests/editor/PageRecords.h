#pragma once
// The current page's undo snapshot as sorted records, for comparing a page before
// and after a round trip.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/UndoRing.h"

// The page's snapshot with its object records sorted: the project file keeps the
// objects grouped by kind, so their order may change on the way.
inline std::vector<std::string> PageRecords() {
    const std::string snapshot = UndoSnapshot(UndoKind::ObjectsChanged);
    std::vector<std::string> records;
    size_t start = snapshot.find('#', snapshot.find('#') + 1) + 1;
    records.push_back(snapshot.substr(0, start));
    for (size_t end; (end = snapshot.find("\r\n", start)) != std::string::npos; start = end + 2)
        records.push_back(snapshot.substr(start, end - start));
    std::sort(records.begin(), records.end());
    return records;
}
