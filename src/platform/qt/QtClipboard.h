/*
 * Puts text and pictures on the system clipboard and reads them back; two free functions convert
 * pixels between Picture and QImage.
 */
#pragma once
#include "platform/Clipboard.h"

class QImage;
QImage ImageFromPicture(const Picture& picture);
Picture PictureFromImage(const QImage& image);

class QtClipboard : public Clipboard {
public:
    void Clear() override;
    std::string GetText() override;
    void SetText(const std::string& text) override;
    bool HasPicture() override;
    std::optional<Picture> GetPicture() override;
    void SetPicture(const Picture& picture) override;
};
