#include "model/cBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/DeviceAddress.h"
#include "data/DisplaySettings.h"
#include "data/ErrorLog.h"
#include "data/ItemFile.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "data/ValueEncoders.h"
#include "model/ObjectContext.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"
#include "platform/Picture.h"

cBitmap::cBitmap() : debugId_(NextClassDebugID()) {}

IdSet cBitmap::ID(const std::string& value) { return SetOnce(id_, value); }
IdSet cBitmap::TakePageNumber(int32_t number) { return SetNumberOnce(id_, number); }

IdSet cBitmap::BiblioID(const std::string& value) {
    // Accepted once; an empty key needs no library part.
    if (library_.get() && !library_.get()->biblioId.empty()) return IdSet::InUse;
    if (!value.empty()) library_.Make().biblioId = value;
    return IdSet::Taken;
}

namespace {
// X1 or Y1: the far corner follows at the size's distance.
void SetNearCorner(int16_t value, int16_t dim, int16_t& nearCorner, int16_t& farCorner) {
    const int16_t far = ToInteger(static_cast<double>(value) + dim);
    nearCorner = value;
    farCorner = far;
}

// X2 or Y2: the first write sets the size; later writes are ignored.
void SetFarCorner(int16_t value, int16_t nearCorner, int16_t& farCorner, int16_t& dim, bool& written) {
    if (written) return;
    const int16_t d = ToInteger(static_cast<double>(value) - nearCorner);
    farCorner = value;
    dim = d;
    written = true;
}
}  // namespace

void cBitmap::X1(int16_t value) { SetNearCorner(value, xdim_, x1_, x2_); }
void cBitmap::Y1(int16_t value) { SetNearCorner(value, ydim_, y1_, y2_); }
void cBitmap::X2(int16_t value) { SetFarCorner(value, x1_, x2_, xdim_, x2Written_); }
void cBitmap::Y2(int16_t value) { SetFarCorner(value, y1_, y2_, ydim_, y2Written_); }

std::string cBitmap::SizeMessage() const {
    return "Bitmap \"" + name_.str() + "\" has the size " + std::to_string(xdim_) + " x " + std::to_string(ydim_) +
           ". Only bitmaps of 16 x 16 and 32 x 32 pixels can be used.";
}

bool cBitmap::Initialize() {
    if (LibraryPart* part = library_.get()) {
        part->pixels.clear();
        part->storeW = part->storeH = 0;
    }
    if (!IsSupportedSize(xdim_, ydim_)) return false;
    LibraryPart& part = library_.Make();
    part.storeW = xdim_;
    part.storeH = ydim_;
    part.pixels.assign(static_cast<size_t>(part.storeW) * part.storeH, 0);
    return true;
}

int16_t cBitmap::Pixel(int column, int row) const {
    const LibraryPart* part = library_.get();
    if (!part || column < 0 || row < 0 || column >= part->storeW || row >= part->storeH) return 0;
    return part->pixels[static_cast<size_t>(row) * part->storeW + column];
}

void cBitmap::SetPixel(int column, int row, int16_t value) {
    LibraryPart* part = library_.get();
    if (!part || column < 0 || row < 0 || column >= part->storeW || row >= part->storeH) return;
    part->pixels[static_cast<size_t>(row) * part->storeW + column] = value != 0 ? 1 : 0;
}

void cBitmap::DrawHandles(Picture& pic) const { DrawCornerHandles(pic, x1_, y1_, x1_ + xdim_, y1_ + ydim_, 2); }

void cBitmap::BiblioPaint(int x, int y, Picture& pic) const {
    for (int row = 0; row < StoreHeight(); ++row)
        for (int col = 0; col < StoreWidth(); ++col)
            if (Pixel(col, row) == 1) pic.SetPixel(x + col, y + row, 0);
}

void cBitmap::PaintMissing(Picture& pic) const {
    // A dotted frame of the bitmap's size marks a name the library lacks.
    const int w = xdim_ > 0 ? xdim_ : 16, h = ydim_ > 0 ? ydim_ : 16;
    const int right = x1_ + w - 1, bottom = y1_ + h - 1;
    for (int x = x1_; x <= right; ++x) {
        if ((x - x1_) % 2 == 0) pic.SetPixel(x, y1_, 0);
        if ((x - x1_ + h - 1) % 2 == 0) pic.SetPixel(x, bottom, 0);
    }
    for (int y = y1_; y <= bottom; ++y) {
        if ((y - y1_) % 2 == 0) pic.SetPixel(x1_, y, 0);
        if ((y - y1_ + w - 1) % 2 == 0) pic.SetPixel(right, y, 0);
    }
}

void cBitmap::Paint(Picture& pic, const PaintContext& page) const {
    BitmapEntries& library = page.library;
    try {
        if (const cBitmap* entry = library.EntryNamed(name_.str())) {
            entry->BiblioPaint(x1_, y1_, pic);
        } else {
            library.ReportMissing(name_.str());
            PaintMissing(pic);
        }
    } catch (const std::exception&) {
        // A failing step is passed over.
    }
    try {
        RestoreMark(pic);
    } catch (const std::exception&) {
    }
}

void cBitmap::EditPaint(int16_t mode, const cBitmap* entry, Picture& pic) const {
    if (mode == 1 || mode == 4 || mode == 5) {
        BiblioPaint(0, 0, pic);
        return;
    }
    pic.Clear(0xFFFFFF);
    if (entry) entry->BiblioPaint(0, 0, pic);
}

void cBitmap::EditSave(bool, const Picture& pic) {
    for (int row = 0; row < ydim_; ++row)
        for (int col = 0; col < xdim_; ++col) SetPixel(col, row, pic.GetPixel(col, row) == 0 ? 1 : 0);
}

std::string cBitmap::TileBytes(int tile, int16_t version) const {
    const int ox = (tile % 2) * 16, oy = (tile / 2) * 16;
    std::string bytes;
    for (int i = 0; i < 16; ++i) {
        unsigned word = 0;
        for (int j = 0; j < 16; ++j) {
            if (version == 0) {
                // One word per row; bit 15 is the leftmost pixel.
                if (Pixel(ox + j, oy + i) == 1) word |= 1u << (15 - j);
            } else {
                // One word per column; bit 0 is the top pixel.
                if (Pixel(ox + i, oy + j) == 1) word |= 1u << j;
            }
        }
        bytes += static_cast<char>(word >> 8);
        bytes += static_cast<char>(word & 0xFF);
    }
    return bytes;
}

void cBitmap::DrawOutline(const DragOutline& outline, Picture& canvas) const {
    const int zoom = outline.frame.zoom;
    canvas.Box(outline.left, outline.top, outline.left + xdim_ * zoom, outline.top + ydim_ * zoom, 0);
}

void cBitmap::Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) {
    Outline().Drag(canvas, frame, dx, dy, x1_, y1_, x2_, y2_, WithinCanvas(frame, 2),
                   [this, &canvas](const DragOutline& o) { DrawOutline(o, canvas); });
}

void cBitmap::Drop() { EndDrag().Drop(x1_, x2_, y1_, y2_); }

bool cBitmap::IsInline(int x, int y) const { return x1_ < x && x < x1_ + xdim_ && y1_ < y && y < y1_ + ydim_; }

bool cBitmap::IsInArea(int x1, int y1, int x2, int y2) const {
    return GuardMember("cBitmap:IsInArea Method",
                       [&] { return CornerInBand(x1_, y1_, x2_, y2_, x1, y1, x2, y2); });
}

std::string cBitmap::Copy(bool pageCopy) const {
    const int ox = CopyOffsetX(x2_, pageCopy), oy = CopyOffsetY(y2_, pageCopy);
    return RecordWriter()
        .Field(Tag())
        .Field(name_)
        .Field(x1_ + ox)
        .Field(y1_ + oy)
        .Field(x2_ + ox)
        .Field(y2_ + oy)
        .Field(xdim_)
        .Field(ydim_)
        .Field(index_)
        .Field(variable_)
        .Field(value_)
        .End();
}

void cBitmap::Paste(const std::string& record, const CanvasFrame&) {
    RecordReader r(record);
    Tag(r.Integer());
    Name(r.Text());
    X1(r.Integer());
    Y1(r.Integer());
    X2(r.Integer());
    Y2(r.Integer());
    XDim(r.Integer());
    YDim(r.Integer());
    Index(r.Text());
    Variable(r.Text());
    Value(r.Integer());
}

void cBitmap::Save(ItemFileWriter& file) const {
    file.Write(std::string_view("Bitmap"));
    file.Write(name_.view());
    file.Write(x1_);
    file.Write(y1_);
    file.Write(variable_.view());
    file.Write(value_);
    file.EndRecord();
}

namespace {
uint64_t libraryNameChanges = 0;
}

uint64_t cBitmap::LibraryNameChanges() { return libraryNameChanges; }

void cBitmap::Name(std::string v) {
    BlankControlChars(v);
    TakeName(v);
}

void cBitmap::TakeName(std::string_view v) {
    if (HoldsControlChars(v)) {
        Name(std::string(v));
        return;
    }
    name_ = v;
    if (inLibrary_) ++libraryNameChanges;
}

void cBitmap::Read(ItemFileReader& file, std::string_view fileVersion) {
    // A failing step is passed over; reading never fails.
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception&) {
        }
    };
    // The texts are taken from views into the reader's data.
    step([&] { TakeName(file.ReadTextView()); });
    step([&] { x1_ = file.ReadInt(); });
    step([&] { y1_ = file.ReadInt(); });
    const std::string_view version = fileVersion;
    if (version != "1.1" && version != "1.2") {
        step([&] { variable_ = file.ReadTextView(); });
        step([&] { value_ = file.ReadInt(); });
    }
    tag_ = ObjectKind::Bitmap;
}

void cBitmap::FollowLibrary(const cBitmap* entry) {
    // A failing step is passed over, as in Read.
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception&) {
        }
    };
    xdim_ = ydim_ = 0;
    index_ = std::string_view();
    x2_ = y2_ = 0;
    if (entry) {
        xdim_ = entry->XDim();
        ydim_ = entry->YDim();
        const LibraryPart* part = entry->library_.get();
        index_ = part ? std::string_view(part->biblioId) : std::string_view();
    }
    step([&] { x2_ = ToInteger(static_cast<double>(x1_) + xdim_); });
    step([&] { y2_ = ToInteger(static_cast<double>(y1_) + ydim_); });
}

namespace {
// One pixel item of a library row. The plain shape the writer gives (one digit up to
// a comma, a line end or the end of the data) is taken straight from the bytes; any
// other item is read by the reader's rules. Returns the pixel (1 for the value 1,
// else 0) and passes the item.
uint8_t ReadPixelItem(ItemFileReader& file, std::string_view data, size_t& pos) {
    const size_t size = data.size();
    if (pos < size) {
        const unsigned digit = static_cast<unsigned char>(data[pos]) - unsigned{'0'};
        const size_t at = pos + 1;
        if (digit <= 9) {
            if (at == size) {
                pos = at;
                return digit == 1;
            }
            const char c = data[at];
            if (c == ',' || c == '\n' || c == '\r') {
                pos = at + 1;
                if (c == '\r' && pos < size && data[pos] == '\n') ++pos;
                return digit == 1;
            }
        }
    }
    file.Seek(pos);
    const double v = std::floor(file.ReadDouble());
    pos = file.Position();
    return v == 1.0 ? 1 : 0;
}

// A whole row in the shape the writer gives it ("0" or "1" per pixel, separated by
// commas, ended by CR LF) taken at once. Any other row is left to ReadPixelItem
// (the pixels may have been written in part; that road writes them again).
bool TakePlainRow(std::string_view data, size_t& pos, int width, uint8_t* pixels) {
    const size_t w = static_cast<size_t>(width);
    if (w == 0 || data.size() - pos < 2 * w + 1) return false;
    const char* const p = data.data() + pos;
    if ((p[2 * w - 2] & ~1) != '0' || p[2 * w - 1] != '\r' || p[2 * w] != '\n') return false;
    // The pixels before the last: a digit and a comma each, looked at four at a time.
    uint64_t mask = 0, want = 0;
    std::memcpy(&mask, "\xFE\xFF\xFE\xFF\xFE\xFF\xFE\xFF", 8);
    std::memcpy(&want, "0,0,0,0,", 8);
    size_t col = 0;
    for (; col + 4 < w; col += 4) {
        uint64_t items = 0;
        std::memcpy(&items, p + 2 * col, 8);
        if ((items & mask) != want) return false;
    }
    for (; col + 1 < w; ++col)
        if ((p[2 * col] & ~1) != '0' || p[2 * col + 1] != ',') return false;
    for (col = 0; col < w; ++col) pixels[col] = static_cast<uint8_t>(p[2 * col] & 1);
    pos += 2 * w + 1;
    return true;
}
}  // namespace

void cBitmap::BibliothekSave(ItemFileWriter& file) const {
    file.Write(name_.view());
    file.Write(xdim_);
    file.Write(ydim_);
    file.EndRecord();
    if (ydim_ <= 0) return;
    // The pixel lines go out in one piece: "0" or "1" per pixel, separated by
    // commas, the lines joined by CR LF (WriteLine ends the last one).
    const LibraryPart* part = library_.get();
    const size_t width = static_cast<size_t>(std::max<int>(xdim_, 0));
    const size_t stride = width > 0 ? 2 * width + 1 : 2;   // a line and its CR LF
    std::string rows(static_cast<size_t>(ydim_) * stride - 2, ',');
    for (int row = 0; row < ydim_; ++row) {
        char* const line = rows.data() + static_cast<size_t>(row) * stride;
        // The store holds 0 or 1 a pixel; outside it a pixel is white.
        const bool stored = part && row < part->storeH;
        const uint8_t* pixels = stored ? part->pixels.data() + static_cast<size_t>(row) * part->storeW : nullptr;
        const size_t storedWidth = stored ? std::min(width, static_cast<size_t>(part->storeW)) : 0;
        for (size_t col = 0; col < storedWidth; ++col) line[2 * col] = static_cast<char>('0' + pixels[col]);
        for (size_t col = storedWidth; col < width; ++col) line[2 * col] = '0';
        if (row + 1 < ydim_) {
            line[stride - 2] = '\r';
            line[stride - 1] = '\n';
        }
    }
    file.WriteLine(rows);
}

bool cBitmap::BibliothekRead(ItemFileReader& file, const std::function<void(const cBitmap&)>& refused) {
    xdim_ = file.ReadInt();
    ydim_ = file.ReadInt();
    const bool sized = Initialize();
    if (!sized && refused) refused(*this);
    // A sized store is exactly XDim x YDim: the pixels of a row go straight into it;
    // the rows of a refused size are read into a scrap row.
    const int width = std::max<int>(xdim_, 0);
    std::vector<uint8_t> scrap(sized ? 0 : static_cast<size_t>(width));
    const std::string_view data = file.Data();
    size_t pos = file.Position();
    for (int row = 0; row < ydim_; ++row) {
        uint8_t* pixels = sized ? library_.get()->pixels.data() + static_cast<size_t>(row) * width : scrap.data();
        if (TakePlainRow(data, pos, width, pixels)) continue;
        for (int col = 0; col < width; ++col) pixels[col] = ReadPixelItem(file, data, pos);
    }
    file.Seek(pos);
    return sized;
}

void cBitmap::BibliothekExport(std::string& tiles, ItemFileWriter& companion, int16_t version) const {
    for (int tile = 0; tile < TileCount(); ++tile) {
        const std::string bytes = TileBytes(tile, version);
        tiles += bytes;
        for (size_t i = 0; i < bytes.size(); i += 2)
            companion.WriteLine(ByteToHex(static_cast<unsigned char>(bytes[i])) + "," +
                                ByteToHex(static_cast<unsigned char>(bytes[i + 1])) + ",");
        companion.WriteLine("");
    }
}

std::string cBitmap::Export(const RecordContext& project) const {
    // A bitmap bound to no variable is no error: its reference is 00 00 00, never the
    // data of whatever free slot the empty name would find (a deleted variable keeps its
    // old address there).
    int slot = -1;
    if (!variable_.empty()) {
        slot = project.findVar(variable_.str());
        if (slot < 0) {
            WriteErrorLog("Variable not found for Bitmap: " + variable_.str());
            slot = 0;
        }
    }
    // A bitmap the library lacks shows the first tile on the device: the log says so.
    if (!BitmapDirHolds(name_.str())) WriteErrorLog("Bitmap not found in the library: " + name_.str());
    const int s = GetBitmapIndex(name_.str());
    std::string rec;
    auto record = [&](int x, int y, int tile) {
        rec += 'M';
        AppendByte(rec, 1);
        AppendByte(rec, x);
        AppendByte(rec, y);
        AppendByte(rec, tile);
        if (project.serial >= 2) {
            rec += EncodeStorageAddress(slot < 0 ? 0 : project.var(slot).Adresse);
            AppendByte(rec, value_);
        } else {
            AppendByte(rec, 0);
            AppendByte(rec, 0);
        }
    };
    if (project.serial < 2) {
        record(x1_, y2_, s);
    } else if (xdim_ != 32) {
        record(x1_, project.version == 0 ? y2_ : y2_ - 16, s);
    } else {
        const int top = project.version == 0 ? y2_ - 16 : y2_ - 32;   // row of the upper tiles
        record(x1_, top, s);
        record(x1_ + 16, top, s + 1);
        record(x1_, top + 16, s + 2);
        record(x1_ + 16, top + 16, s + 3);
    }
    return rec;
}
