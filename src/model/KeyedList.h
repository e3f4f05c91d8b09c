#pragma once
// The keyed collections (pages, page list, bitmap library): their items in the
// order of adding, each under the key it was added with; positions count from 1.
// An index by key stands beside the ordered list, so adding and finding by key
// take the same time however many items there are.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// A key or position that does not exist (error 5).
[[noreturn]] void RaiseMissingItem();
// A key that is already present (error 457).
[[noreturn]] void RaiseDuplicateKey();
// The counter written as five digits with leading zeros ("00001").
std::string FiveDigits(int value);
// The number that a text of exactly five digits stands for; -1 for any other text.
int32_t FiveDigitNumber(const std::string& text);

template <class Ptr>
class KeyedList {
public:
    // Adds the item at the end under the key; a key already present fails (457).
    void Add(const std::string& key, const Ptr& item) {
        if (index_.count(key)) RaiseDuplicateKey();
        index_.emplace(key, item);
        items_.push_back(item);
        keys_.push_back(key);
    }
    // The item with the key; nothing when none.
    Ptr Find(const std::string& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    // The item with the key; a missing one fails.
    Ptr WithKey(const std::string& key) const {
        if (Ptr item = Find(key)) return item;
        RaiseMissingItem();
    }
    // The item at a position; a missing one fails.
    Ptr At(long position) const {
        if (position < 1 || position > Count()) RaiseMissingItem();
        return items_[static_cast<size_t>(position - 1)];
    }
    // Removes the item with the key; a missing one fails.
    void Remove(const std::string& key) {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) {
                Erase(i);
                return;
            }
        RaiseMissingItem();
    }
    // Removes the item at a position; a missing one fails.
    void Remove(long position) {
        if (position < 1 || position > Count()) RaiseMissingItem();
        Erase(static_cast<size_t>(position - 1));
    }
    // Removes every item, and every key with it.
    void clear() {
        items_.clear();
        keys_.clear();
        index_.clear();
    }
    long Count() const { return static_cast<long>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const Ptr& front() const { return items_.front(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    void Erase(size_t i) {
        index_.erase(keys_[i]);
        items_.erase(items_.begin() + static_cast<long>(i));
        keys_.erase(keys_.begin() + static_cast<long>(i));
    }

    std::vector<Ptr> items_;
    std::vector<std::string> keys_;   // the key of each item, in the same order
    std::unordered_map<std::string, Ptr> index_;
};
