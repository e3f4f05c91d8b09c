#pragma once
// Storage for the program-wide tables that holds nothing until the table is
// first used: the program starts without building thousands of empty records,
// and a table no run touches costs neither time nor memory.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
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

// N texts that read as "" until written: indexed like a std::array<std::string, N>
// whose size is always N, but only the texts up to the last one written take room.
// Reading never makes room; Set does, and a text keeps its place when a higher
// slot is written, so a reference to one stays valid while others are set.
template <size_t N>
class TextSlots {
public:
    TextSlots() = default;
    TextSlots(const TextSlots& other) { CopyFrom(other); }
    TextSlots& operator=(const TextSlots& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    TextSlots(TextSlots&&) noexcept = default;
    TextSlots& operator=(TextSlots&&) noexcept = default;

    // The text of slot i ("" when never written, or i >= N).
    const std::string& operator[](size_t i) const {
        return i < texts_.size() && texts_[i] ? *texts_[i] : Empty();
    }
    // Writes slot i (i < N); `text` may be a view of another slot.
    void Set(size_t i, std::string_view text) {
        if (i >= N) throw std::out_of_range("TextSlots::Set");
        if (text.empty() && (i >= texts_.size() || !texts_[i])) return;   // reads as "" already
        if (i >= texts_.size()) texts_.resize(i + 1);
        if (!texts_[i]) {
            texts_[i] = std::make_unique<std::string>(text);
        } else {
            texts_[i]->assign(text);
        }
    }
    // Every slot back to "" (the texts stay where they are, emptied).
    void Clear() {
        for (auto& text : texts_)
            if (text) text->clear();
    }
    static constexpr size_t size() { return N; }
    // How many slots take room: those up to the highest one written.
    size_t Kept() const { return texts_.size(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    void CopyFrom(const TextSlots& other) {
        std::vector<std::unique_ptr<std::string>> texts(other.texts_.size());
        for (size_t i = 0; i < texts.size(); ++i)
            if (other.texts_[i]) texts[i] = std::make_unique<std::string>(*other.texts_[i]);
        texts_ = std::move(texts);
    }
    // Each text on its own, so that growing the table moves no text.
    std::vector<std::unique_ptr<std::string>> texts_;
};
