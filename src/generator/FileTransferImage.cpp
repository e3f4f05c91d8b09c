#include "generator/FileTransferImage.h"

#include <algorithm>

namespace {

// The fill a generated page or bitmap part ends with: the zeros that round it up
// to whole 128-byte blocks, 1 to 128 of them. A part that is no whole number of
// blocks has none.
size_t FillPadding(const std::string& part) {
    if (part.empty() || part.size() % 128 != 0) return 0;
    size_t n = 0;
    while (n < 128 && part[part.size() - 1 - n] == '\0') ++n;
    return n;
}

}  // namespace

std::string JoinFileTransferImage(const std::string& page, const std::string& init, const std::string& bitmap) {
    // Each part counts without its fill: the initial data may cover the page data's,
    // and the bitmap data's is cut at the end of the image.
    const auto p = static_cast<int64_t>(page.size() - FillPadding(page));
    const auto i = static_cast<int64_t>(init.size());
    const auto b = static_cast<int64_t>(bitmap.size() - FillPadding(bitmap));
    if (p + i > InitDataEnd)
        throw FileTransferLayoutError("The page data (" + std::to_string(p) + " bytes) and the initial data (" +
                                      std::to_string(i) + " bytes) need more than the " + std::to_string(InitDataEnd) +
                                      " bytes below 0xEFFF. The file-transfer image was not written.");
    if (b > BitmapSpace)
        throw FileTransferLayoutError("The bitmap data (" + std::to_string(b) + " bytes) need more than the " +
                                      std::to_string(BitmapSpace) +
                                      " bytes from 0xF000 on. The file-transfer image was not written.");
    std::string image(FileTransferSize, '\xFF');
    image.replace(0, std::min<size_t>(page.size(), InitDataEnd), page, 0, InitDataEnd);
    image.replace(static_cast<size_t>(InitDataEnd - i), init.size(), init);
    image[InitDataEnd] = '\0';
    image.replace(BitmapStart, std::min<size_t>(bitmap.size(), BitmapSpace), bitmap, 0, BitmapSpace);
    return image;
}
