#pragma once
// A text in 16 bytes, half of what std::string takes: up to 15 characters are
// kept in place, a longer text on the heap. The page objects keep their texts
// in it; most are a few characters long.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

class ShortText {
public:
    ShortText() noexcept { SetInPlaceSize(0); }
    ShortText(std::string_view text) : ShortText() { Assign(text); }
    ShortText(const ShortText& other) : ShortText() { Assign(other.view()); }
    ShortText(ShortText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.SetInPlaceSize(0);
    }
    ShortText& operator=(const ShortText& other) {
        if (this != &other) Assign(other.view());
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept {
        if (this != &other) {
            Release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.SetInPlaceSize(0);
        }
        return *this;
    }
    ShortText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    ~ShortText() { Release(); }

    size_t size() const { return OnHeap() ? HeapSize() : InPlaceCapacity - static_cast<unsigned char>(bytes_[Last]); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {OnHeap() ? HeapData() : bytes_, size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }

private:
    // In place: the characters, and in the last byte the room left (so a text
    // of 15 ends in a zero). On the heap: the pointer, the length, and the
    // marker in the last byte.
    static constexpr size_t InPlaceCapacity = 15;
    static constexpr size_t Last = 15;
    static constexpr unsigned char HeapMarker = 0xFF;

    bool OnHeap() const { return static_cast<unsigned char>(bytes_[Last]) == HeapMarker; }
    void SetInPlaceSize(size_t n) { bytes_[Last] = static_cast<char>(InPlaceCapacity - n); }
    const char* HeapData() const {
        const char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    size_t HeapSize() const {
        uint32_t n;
        std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
        return n;
    }
    void Release() {
        if (OnHeap()) delete[] HeapData();
        SetInPlaceSize(0);
    }
    // Copies n <= 15 bytes by copies of fixed size (two that overlap in the
    // middle), which need no call.
    static void CopyShort(char* to, const char* from, size_t n) {
        if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    void Assign(std::string_view text) {
        // Built beside the old text first: `text` may be a view of it.
        char fresh[sizeof bytes_] = {};
        if (text.size() <= InPlaceCapacity) {
            CopyShort(fresh, text.data(), text.size());
            fresh[Last] = static_cast<char>(InPlaceCapacity - text.size());
        } else {
            if (text.size() > UINT32_MAX) throw std::length_error("ShortText");
            char* p = new char[text.size()];
            std::memcpy(p, text.data(), text.size());
            const uint32_t n = static_cast<uint32_t>(text.size());
            std::memcpy(fresh, &p, sizeof p);
            std::memcpy(fresh + sizeof p, &n, sizeof n);
            fresh[Last] = static_cast<char>(HeapMarker);
        }
        Release();
        std::memcpy(bytes_, fresh, sizeof bytes_);
    }

    char bytes_[16];
    static_assert(sizeof(char*) + sizeof(uint32_t) < Last, "the heap form fits before the marker");
};
