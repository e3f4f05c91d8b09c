#pragma once
// Storage for the program-wide tables that holds nothing until the table is
// first used: the program starts without building thousands of empty records,
// and a table no run touches costs neither time nor memory.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A table of N slots, used like a std::array<T, N>: every slot exists and starts
// as T{}. The slots are made on the first access; Clear empties them in place
// (and has nothing to do while they were never made).
template <class T, size_t N>
class SlotTable {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    constexpr SlotTable() = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    T& operator[](size_t i) { return Slots()[i]; }
    const T& operator[](size_t i) const { return Slots()[i]; }
    T* begin() { return Slots(); }
    T* end() { return Slots() + N; }
    const T* begin() const { return Slots(); }
    const T* end() const { return Slots() + N; }
    static constexpr size_t size() { return N; }

    void fill(const T& value) { std::fill(begin(), end(), value); }
    // Every slot back to T{}, made anew in its place: far cheaper than copying a
    // default value into each of thousands of slots. References stay valid.
    void Clear() {
        if (!slots_) return;
        for (T* slot = slots_.get(); slot != slots_.get() + N; ++slot) {
            std::destroy_at(slot);
            std::construct_at(slot);
        }
    }

private:
    T* Slots() const {
        if (!slots_) slots_ = std::make_unique<T[]>(N);
        return slots_.get();
    }
    mutable std::unique_ptr<T[]> slots_;
};

// N texts that read as "" until written: used like a std::array<std::string, N>
// whose size is always N, but only the texts up to the last one written to take
// room. Writing through operator[] makes room up to that index.
template <size_t N>
class TextSlots {
public:
    std::string& operator[](size_t i) {
        if (i >= texts_.size()) texts_.resize(i + 1);
        return texts_[i];
    }
    const std::string& operator[](size_t i) const { return i < texts_.size() ? texts_[i] : Empty(); }
    static constexpr size_t size() { return N; }
    // The texts that take room (the rest are ""): enough to change or clear all.
    std::string* begin() { return texts_.data(); }
    std::string* end() { return texts_.data() + texts_.size(); }
    const std::string* begin() const { return texts_.data(); }
    const std::string* end() const { return texts_.data() + texts_.size(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::vector<std::string> texts_;
};
