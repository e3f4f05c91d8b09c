#pragma once
// Parts that an object seldom has, kept outside the object until first needed:
// an object without one pays one pointer for it. Copies copy the part.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

template <class T>
class OnDemand {
public:
    OnDemand() = default;
    OnDemand(const OnDemand& other) : part_(other.part_ ? std::make_unique<T>(*other.part_) : nullptr) {}
    OnDemand& operator=(const OnDemand& other) {
        if (this != &other) part_ = other.part_ ? std::make_unique<T>(*other.part_) : nullptr;
        return *this;
    }
    OnDemand(OnDemand&&) noexcept = default;
    OnDemand& operator=(OnDemand&&) noexcept = default;

    // The part; nullptr while none was made.
    const T* get() const { return part_.get(); }
    T* get() { return part_.get(); }
    // The part, made on the first call.
    T& Make() {
        if (!part_) part_ = std::make_unique<T>();
        return *part_;
    }

private:
    std::unique_ptr<T> part_;
};

// Texts that an object seldom has: none are kept until one is set to a text
// that is not empty.
template <size_t N>
class RareTexts {
public:
    // The text (empty when none was set).
    const std::string& operator[](size_t i) const { return texts_.get() ? (*texts_.get())[i] : Empty(); }
    bool empty(size_t i) const { return !texts_.get() || (*texts_.get())[i].empty(); }
    void Set(size_t i, std::string_view value) {
        if (!texts_.get() && value.empty()) return;
        texts_.Make()[i].assign(value);
    }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    OnDemand<std::array<std::string, N>> texts_;
};
