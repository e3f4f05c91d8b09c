#pragma once
// Small helpers of the model tests.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/BitmapLookup.h"
#include "model/Document.h"
#include "model/ObjectContext.h"
#include "platform/Picture.h"
#include "platform/ProgramError.h"

// A part of a picture as text rows: '#' black, '.' anything else.
inline std::vector<std::string> Region(const Picture& pic, int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) row += pic.GetPixel(x + c, y + r) == 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The black pixels of a picture.
inline int BlackCount(const Picture& pic) {
    int n = 0;
    for (uint32_t p : pic.Pixels()) n += p == 0;
    return n;
}

// A byte string from numbers.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(static_cast<unsigned char>(v));
    return s;
}

// Characters and numbers mixed: "C" then bytes.
inline std::string Rec(const std::string& head, std::initializer_list<int> values) { return head + Bytes(values); }

// Paints an object on the page picture with the project's bitmap library, as
// the page's repaint does; a diagram's preview curve from previewRandom when
// one is given.
inline void PaintOnPage(const cPageObject& object, std::function<double()> previewRandom = nullptr) {
    LibraryEntries library;
    PaintContext page = ShownPaintContext(library);
    if (previewRandom) page.previewRandom = std::move(previewRandom);
    object.Paint(picTemp, page);
}
