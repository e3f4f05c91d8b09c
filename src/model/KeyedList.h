#pragma once
// The keyed collections (pages, page list, bitmap library): their items in the
// order of adding, each under a key that `keyOf` gives; positions count from 1.
#include <string>
#include <vector>

// A key or position that does not exist (error 5).
[[noreturn]] void RaiseMissingItem();
// A key that is already present (error 457).
[[noreturn]] void RaiseDuplicateKey();
// The counter written as five digits with leading zeros ("00001").
std::string FiveDigits(int value);

// The first item with the key; nothing when none.
template <class Ptr, class KeyOf>
Ptr FindKey(const std::vector<Ptr>& items, const std::string& key, KeyOf keyOf) {
    for (const auto& item : items)
        if (keyOf(item) == key) return item;
    return nullptr;
}

// The first item with the key; a missing one fails.
template <class Ptr, class KeyOf>
Ptr ItemWithKey(const std::vector<Ptr>& items, const std::string& key, KeyOf keyOf) {
    if (Ptr item = FindKey(items, key, keyOf)) return item;
    RaiseMissingItem();
}

// The item at a position; a missing one fails.
template <class Ptr>
Ptr ItemAtPosition(const std::vector<Ptr>& items, long position) {
    if (position < 1 || position > static_cast<long>(items.size())) RaiseMissingItem();
    return items[static_cast<size_t>(position - 1)];
}

// Removes the first item with the key; a missing one fails.
template <class Ptr, class KeyOf>
void RemoveKey(std::vector<Ptr>& items, const std::string& key, KeyOf keyOf) {
    for (auto it = items.begin(); it != items.end(); ++it)
        if (keyOf(*it) == key) {
            items.erase(it);
            return;
        }
    RaiseMissingItem();
}

// Removes the item at a position; a missing one fails.
template <class Ptr>
void RemovePosition(std::vector<Ptr>& items, long position) {
    if (position < 1 || position > static_cast<long>(items.size())) RaiseMissingItem();
    items.erase(items.begin() + (position - 1));
}
