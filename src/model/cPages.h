#pragma once
// The page list: the project's pages in the order of adding, each under its ID
// ("Page00001", ...) as key.
#include <string>

#include "model/KeyedList.h"
#include "model/cLines.h"

class cPages {
public:
    PagePtr Add(int16_t PageNum, const std::string& Name, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                int16_t AktZeit);
    // By key or by position from 1; a missing one fails (error 5).
    PagePtr Item(const std::string& key) const;
    PagePtr Item(long position) const;
    long Count() const { return pages_.Count(); }
    void Remove(const std::string& key);
    void Remove(long position);

    auto begin() const { return pages_.begin(); }
    auto end() const { return pages_.end(); }

private:
    KeyedList<PagePtr> pages_;
    int16_t counter_ = 0;
};
