/*
 * Defines the clipboard interface and an implementation that keeps its content in memory. The
 * memory version holds either text or a picture, as each setter clears both before it stores its
 * own.
 */
#pragma once
// The clipboard: plain text (page-object records, Windows-1252 bytes) and pictures.
#include <optional>
#include <string>

#include "platform/Picture.h"

class Clipboard {
public:
    // Virtual so that an implementation can be deleted through a Clipboard pointer.
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool HasPicture() = 0;
    virtual std::optional<Picture> GetPicture() = 0;
    virtual void SetPicture(const Picture& picture) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    void Clear() override { text_.clear(); picture_.reset(); }
    // Gives an empty string while a picture is held.
    std::string GetText() override { return text_; }
    void SetText(const std::string& text) override { Clear(); text_ = text; }
    bool HasPicture() override { return picture_.has_value(); }
    // Returns a copy, or an empty optional when no picture is held.
    std::optional<Picture> GetPicture() override { return picture_; }
    void SetPicture(const Picture& picture) override { Clear(); picture_ = picture; }

private:
    std::string text_;
    std::optional<Picture> picture_;
};
