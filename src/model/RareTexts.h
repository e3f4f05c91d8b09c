#pragma once
// Texts that an object seldom has, kept outside the object until one of them is
// set: an object without any pays one pointer for all of them.
#include <array>
#include <cstddef>
#include <memory>
#include <string>

template <size_t N>
class RareTexts {
public:
    RareTexts() = default;
    RareTexts(const RareTexts& other) : texts_(other.texts_ ? std::make_unique<Texts>(*other.texts_) : nullptr) {}
    RareTexts& operator=(const RareTexts& other) {
        if (this != &other) texts_ = other.texts_ ? std::make_unique<Texts>(*other.texts_) : nullptr;
        return *this;
    }
    RareTexts(RareTexts&&) noexcept = default;
    RareTexts& operator=(RareTexts&&) noexcept = default;

    // The text (empty when none was set).
    const std::string& operator[](size_t i) const { return texts_ ? (*texts_)[i] : Empty(); }
    void Set(size_t i, std::string value) {
        if (!texts_) {
            if (value.empty()) return;
            texts_ = std::make_unique<Texts>();
        }
        (*texts_)[i] = std::move(value);
    }

private:
    using Texts = std::array<std::string, N>;
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::unique_ptr<Texts> texts_;
};
