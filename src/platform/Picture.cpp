/*
 * Draws shapes into one array of 24-bit colours stored row by row, with pixel (x, y) at y * width
 * + x. The shapes work out their pixels and hand them to Plot, which clips each one and either
 * stores the colour or inverts what is there. A shape that could name a pixel twice has to drop
 * the repeats first, because a second inversion undoes the first. Resize, Clear and the copies
 * write the array directly, so the invert mode does not affect them.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <cstdlib>

Picture::Picture(int width, int height, uint32_t background) { Resize(width, height, background); }

void Picture::Resize(int width, int height, uint32_t background) {
    // A negative size counts as 0; cast to size_t it would ask for a huge array.
    width = std::max(0, width);
    height = std::max(0, height);
    // The old and new arrays have different row lengths, so pixels move one by one: going from 4
    // to 6 wide, pixel (1, 2) moves from index 9 to 13. width_ and height_ must keep the old size
    // until the copy is done.
    std::vector<uint32_t> next(static_cast<size_t>(width) * height, background & 0xFFFFFF);
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            next[static_cast<size_t>(y) * width + x] = pixels_[static_cast<size_t>(y) * width_ + x];
    width_ = width;
    height_ = height;
    pixels_ = std::move(next);
}

void Picture::Clear(uint32_t background) { std::fill(pixels_.begin(), pixels_.end(), background & 0xFFFFFF); }

void Picture::SetPixel(int x, int y, uint32_t color) { Plot(x, y, color); }

int32_t Picture::GetPixel(int x, int y) const {
    // Stored colours have an empty top byte, so -1 cannot be mistaken for one.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    return static_cast<int32_t>(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Picture::Plot(int x, int y, uint32_t color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
    // The mask keeps the top byte empty after the inversion too: 0x0000FF becomes 0xFFFF00.
    // Without it GetPixel would return a negative number for a pixel inside the picture.
    p = invert_ ? (~p & 0xFFFFFF) : (color & 0xFFFFFF);
}

std::vector<std::pair<int, int>> Picture::Collect(std::vector<std::pair<int, int>> pts) const {
    // unique drops only equal neighbours, so the points must be sorted first.
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    return pts;
}

void Picture::Line(int x1, int y1, int x2, int y2, uint32_t color) {
    std::vector<std::pair<int, int>> pts;
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int e = dx + dy, x = x1, y = y1;
    // The end is tested before the point is stored, which leaves the end point out. From (0,0) to
    // (3,1) the error starts at 2 and the points are (0,0), (1,0) and (2,1). Each pass moves on,
    // so no point repeats and Collect is not needed.
    while (!(x == x2 && y == y2)) {
        pts.emplace_back(x, y);
        // Both tests must see the same error value, although the first may already change e.
        const int e2 = 2 * e;
        if (e2 >= dy) { e += dy; x += sx; }
        if (e2 <= dx) { e += dx; y += sy; }
    }
    for (auto [px, py] : pts) Plot(px, py, color);
}

void Picture::Box(int x1, int y1, int x2, int y2, uint32_t color, bool filled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Clip to the picture first so huge boxes stay cheap.
    const int cx1 = std::max(x1, 0), cy1 = std::max(y1, 0);
    const int cx2 = std::min(x2, width_ - 1), cy2 = std::min(y2, height_ - 1);
    // The edge test uses the unclipped corners, so a box reaching outside the picture gets no
    // false edge along the border.
    for (int y = cy1; y <= cy2; ++y)
        for (int x = cx1; x <= cx2; ++x)
            if (filled || x == x1 || x == x2 || y == y1 || y == y2) Plot(x, y, color);
}

void Picture::Circle(int cx, int cy, int r, uint32_t color) {
    std::vector<std::pair<int, int>> pts;
    if (r <= 0) {
        pts.emplace_back(cx, cy);
    } else {
        // One eighth of the circle is walked, from (r, 0) until y passes x. For r = 2, err goes
        // from -1 to 2 to 5, and the walk visits (2,0) and (2,1).
        int x = r, y = 0, err = 1 - r;
        while (x >= y) {
            const int o[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
            for (auto& d : o) pts.emplace_back(cx + d[0], cy + d[1]);
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
        }
    }
    // The eight mirrored points coincide on the axes and the diagonals, so the repeats must go
    // before plotting.
    for (auto [px, py] : Collect(std::move(pts))) Plot(px, py, color);
}

void Picture::Text(int x, int y, const std::string& text, uint32_t color, int cellWidth) {
    // Cells narrower than a glyph overlap; in the inverting mode a pixel that two
    // glyphs share must still be inverted only once.
    const bool collect = invert_ && cellWidth < PixelFont::InkColumns();
    std::vector<std::pair<int, int>> pts;
    int cx = x;
    // As unsigned char, codes above 127 select glyphs 128 to 255 instead of a negative index.
    for (unsigned char c : text) {
        const uint8_t* glyph = PixelFont::Glyph(c);
        for (int row = 0; row < PixelFont::GlyphRows; ++row) {
            const uint8_t bits = glyph[row];
            if (bits == 0) continue;
            for (int col = 0; col < PixelFont::GlyphColumns; ++col) {
                if (!((bits >> (7 - col)) & 1)) continue;
                if (collect)
                    pts.emplace_back(cx + col, y + row);
                else
                    Plot(cx + col, y + row, color);
            }
        }
        cx += cellWidth;
    }
    if (collect)
        for (auto [px, py] : Collect(std::move(pts))) Plot(px, py, color);
}

void Picture::CopyScaledTo(Picture& target, int scale) const {
    if (scale < 1) scale = 1;
    // Resizing and filling the target would destroy the pixels still to be read, so a copy serves
    // as the source.
    if (&target == this) {
        const Picture source = *this;
        source.CopyScaledTo(target, scale);
        return;
    }
    const size_t tw = static_cast<size_t>(width_) * scale;
    target.width_ = width_ * scale;
    target.height_ = height_ * scale;
    target.pixels_.resize(tw * target.height_);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* src = pixels_.data() + static_cast<size_t>(y) * width_;
        // Each source row is widened once and then duplicated: at scale 3, row 2 fills target rows
        // 6 to 8.
        uint32_t* first = target.pixels_.data() + static_cast<size_t>(y) * scale * tw;
        uint32_t* out = first;
        for (int x = 0; x < width_; ++x) out = std::fill_n(out, scale, src[x]);
        for (int k = 1; k < scale; ++k) std::copy(first, first + tw, first + k * tw);
    }
}

void Picture::CopyAreaTo(Picture& target, int sx, int sy, int w, int h, int dx, int dy) const {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t p = GetPixel(sx + x, sy + y);
            // Where the source area lies outside this picture, the target keeps its own pixels.
            if (p < 0) continue;
            const int tx = dx + x, ty = dy + y;
            if (tx < 0 || ty < 0 || tx >= target.width_ || ty >= target.height_) continue;
            target.pixels_[static_cast<size_t>(ty) * target.width_ + tx] = static_cast<uint32_t>(p);
        }
}

std::vector<std::string> Picture::Rows() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
        std::string r;
        for (int x = 0; x < width_; ++x) r += pixels_[static_cast<size_t>(y) * width_ + x] == 0 ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}
