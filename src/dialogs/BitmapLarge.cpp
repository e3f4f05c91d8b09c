/*
 * Builds the whole grid text in memory and only then hands it to the replacing file writer. A
 * missing or empty picture gives an empty text, which is still written.
 */
#include "dialogs/BitmapLarge.h"

#include <filesystem>

#include "dialogs/BitmapEditor.h"
#include "platform/Platform.h"
#include "store/Backup.h"

std::string BildBibText(const std::optional<Picture>& picture, int scaleWidth, int scaleHeight) {
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return {};
    const long w = picture->Width(), h = picture->Height();
    const long columns = scaleWidth > 0 ? scaleWidth : w;
    const long rows = scaleHeight > 0 ? scaleHeight : h;
    std::string text;
    text.reserve(static_cast<size_t>(rows * (columns * 2 + 2)));
    for (long y = 0; y < rows; ++y) {
        // Integer division rounds down, so with y below rows the result stays below h: 4 rows over
        // a height of 10 read picture rows 0, 2, 5 and 7.
        const int py = static_cast<int>(y * h / rows);
        for (long x = 0; x < columns; ++x) {
            const int px = static_cast<int>(x * w / columns);
            text += IsBlackPixel(picture->GetPixel(px, py)) ? "1," : "0,";
        }
        text += "\r\n";
    }
    return text;
}

std::string WriteBildBib(const std::optional<Picture>& picture, int scaleWidth, int scaleHeight) {
    const std::string path = (std::filesystem::path(TheProgram().folder) / "bild.bib").string();
    WriteFileReplacing(path, BildBibText(picture, scaleWidth, scaleHeight), false);
    return path;
}
