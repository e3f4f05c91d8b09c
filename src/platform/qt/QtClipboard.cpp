/*
 * Moves text and pictures between the program and Qt's clipboard. Text passes through the
 * Win1252.h conversions, pictures through a pixel-by-pixel copy that reorders the colour bytes.
 * The clipboard is asked afresh on each call, so no state is kept here.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/Win1252.h"

QImage ImageFromPicture(const Picture& p) {
    QImage img(p.Width(), p.Height(), QImage::Format_RGB32);
    for (int y = 0; y < p.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < p.Width(); ++x) {
            // A Picture pixel has red in its lowest byte, a QRgb has blue there: 0x0000FF comes
            // out as 0xFFFF0000.
            const uint32_t c = static_cast<uint32_t>(p.GetPixel(x, y));
            line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    return img;
}

Picture PictureFromImage(const QImage& image) {
    // The rows below can be read as QRgb only in a 32-bit format, whatever format the source has.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    Picture p(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            p.SetPixel(x, y, static_cast<uint32_t>(qRed(line[x]) | (qGreen(line[x]) << 8) | (qBlue(line[x]) << 16)));
    }
    return p;
}

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }
std::string QtClipboard::GetText() { return FromQString(QGuiApplication::clipboard()->text()); }
void QtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }
bool QtClipboard::HasPicture() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasImage();
}
std::optional<Picture> QtClipboard::GetPicture() {
    const QImage img = QGuiApplication::clipboard()->image();
    // Qt gives a null image when the clipboard holds none.
    if (img.isNull()) return std::nullopt;
    return PictureFromImage(img);
}
void QtClipboard::SetPicture(const Picture& picture) { QGuiApplication::clipboard()->setImage(ImageFromPicture(picture)); }
