#pragma once
// A black-and-white bitmap in two roles: a library entry (16 x 16 or 32 x 32
// pixels, in gBitmaps) and a placed bitmap on a page (Tag 6), which shows the
// library entry of the same Name. The class never looks into the library: the
// caller hands it the entry it needs (BitmapLookup.h finds it).
#include <functional>
#include <string_view>
#include <vector>

#include "model/DragOutline.h"
#include "model/PageObjectBase.h"
#include "model/RareTexts.h"
#include "model/ShortText.h"

class cBitmap final : public PageObjectBase {
public:
    cBitmap();

    using PageObjectBase::ID;
    using PageObjectBase::Tag;
    // Always 6, whatever was written.
    int16_t Tag() const override { return ObjectKind::Bitmap; }
    IdSet ID(const std::string& value) override;   // accepted once
    IdSet TakePageNumber(int32_t number) override;

    // X1 / Y1 also set X2 = X1 + XDim / Y2 = Y1 + YDim. The first write of X2
    // (Y2) sets XDim = X2 - X1 (YDim = Y2 - Y1); later writes are ignored.
    int16_t X1() const override { return x1_; }
    void X1(int16_t value) override;
    int16_t Y1() const override { return y1_; }
    void Y1(int16_t value) override;
    int16_t X2() const override { return x2_; }
    void X2(int16_t value) override;
    int16_t Y2() const override { return y2_; }
    void Y2(int16_t value) override;

    // Draws the library entry of Name at (X1, Y1); a name the library lacks is
    // reported to `library` and marked by a dotted frame of the bitmap's size.
    void Paint(Picture& pic, const PaintContext& page) const override;
    void Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) override;
    void Drop() override;
    bool IsInline(int x, int y) const override;
    bool IsInArea(int x1, int y1, int x2, int y2) const override;
    std::string Copy(bool pageCopy) const override;
    void Paste(const std::string& record, const CanvasFrame& display) override;
    void Save(ItemFileWriter& file) const override;
    // The items of the project file's line; the reader then calls FollowLibrary
    // with the library's entry of the name read.
    void Read(ItemFileReader& file, std::string_view fileVersion) override;
    // The size and library key of `entry`, the library's entry of the object's
    // name (none: 0 and ""), and the page area from them, as a read takes them.
    void FollowLibrary(const cBitmap* entry);
    std::string Export(const RecordContext& project) const override;

    std::string Name() const { return name_.str(); }
    void Name(std::string v);   // TAB, CR and LF become blanks
    // A library holds the entry: a change of its name is then counted, so that
    // the library's index by name knows it is out of date.
    void MarkInLibrary() { inLibrary_ = true; }
    // How often the name of an entry held by a library has changed in this run.
    static uint64_t LibraryNameChanges();
    int16_t XDim() const { return xdim_; }
    void XDim(int16_t v) { xdim_ = v; }
    int16_t YDim() const { return ydim_; }
    void YDim(int16_t v) { ydim_ = v; }
    std::string BiblioID() const { return library_.get() ? library_.get()->biblioId : std::string(); }
    IdSet BiblioID(const std::string& v);   // accepted once
    std::string Index() const { return index_.str(); }
    void Index(const std::string& v) { index_ = v; }
    std::string Variable() const { return variable_.str(); }
    void Variable(const std::string& v) { variable_ = v; }
    int16_t Value() const { return value_; }
    void Value(int16_t v) { value_ = v; }
    bool IsFilled() const { return isFilled_; }
    void IsFilled(bool v) { isFilled_ = v; }
    int32_t ClassDebugID() const { return debugId_; }

    // Library entry: sizes the pixel store for XDim x YDim, all white. Only
    // 16 x 16 and 32 x 32 are accepted; any other size leaves the store empty
    // and returns false, and the caller shows SizeMessage.
    bool Initialize();
    // What the user is told of a size that is refused (title BitmapErrorTitle,
    // exclamation icon).
    std::string SizeMessage() const;
    // The number of 16 x 16 device tiles of the entry: 4 for 32 x 32, else 1.
    int TileCount() const { return xdim_ == 32 ? 4 : 1; }
    // A pixel of the store (1 black, 0 white); outside the store 0 / ignored.
    int16_t Pixel(int column, int row) const;
    void SetPixel(int column, int row, int16_t value);
    int StoreWidth() const { return library_.get() ? library_.get()->storeW : 0; }
    int StoreHeight() const { return library_.get() ? library_.get()->storeH : 0; }

    // Draws the entry's black pixels at (x + column, y + row) on pic (the bitmap
    // editor's picture or the page picture).
    void BiblioPaint(int x, int y, Picture& pic) const;
    // Shows the bitmap on the bitmap editor's picture pic: in the editor's modes
    // 1, 4 and 5 (a new or imported bitmap) the object's own pixels over the
    // picture as it is; in the others the picture cleared and `entry`'s pixels
    // (the library's entry of the object's name; none: nothing drawn).
    void EditPaint(int16_t mode, const cBitmap* entry, Picture& pic) const;
    // Takes the pixels back from the bitmap editor's picture (colour 0 = black).
    void EditSave(bool save, const Picture& pic);

    // The entry's part of the library file: a line with Name, XDim and YDim
    // (written here, the name read by the library reader), then YDim lines of
    // XDim pixel values. Read refuses sizes other than 16 x 16 and 32 x 32: it
    // tells `refused` (where the caller shows SizeMessage) as soon as the size is
    // read, passes over the pixel lines and returns false.
    void BibliothekSave(ItemFileWriter& file) const;
    bool BibliothekRead(ItemFileReader& file, const std::function<void(const cBitmap&)>& refused);
    // Appends the entry's device tiles to `tiles` and their text lines to the
    // companion file, in the layout of display version `version`.
    void BibliothekExport(std::string& tiles, ItemFileWriter& companion, int16_t version) const;

    // The 32 bytes of one 16 x 16 device tile (0 top left, 1 top right,
    // 2 bottom left, 3 bottom right) in the layout of display version `version`.
    std::string TileBytes(int tile, int16_t version) const;

    static bool IsSupportedSize(int w, int h) { return (w == 16 && h == 16) || (w == 32 && h == 32); }

private:
    void DrawHandles(Picture& pic) const override;
    void DrawOutline(const DragOutline& outline, Picture& canvas) const;
    void PaintMissing(Picture& pic) const;
    // The name as Name(v) takes it, without a copy when it holds no TAB, CR or LF.
    void TakeName(std::string_view v);

    // In the order that leaves no gaps: a flag fits into the room the base
    // leaves at its end.
    bool x2Written_ = false;
    bool y2Written_ = false, inLibrary_ = false, isFilled_ = false;
    int16_t xdim_ = 0, ydim_ = 0;
    int16_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int16_t value_ = 0;
    int32_t debugId_ = 0;
    ShortText name_;
    ShortText index_, variable_;
    // What only a library entry has: its key and its pixel store.
    struct LibraryPart {
        std::string biblioId;
        int storeW = 0, storeH = 0;
        std::vector<uint8_t> pixels;
    };
    OnDemand<LibraryPart> library_;
};

using BitmapPtr = std::shared_ptr<cBitmap>;

// The title of the messages about bitmaps that cannot be shown or used.
inline constexpr const char* BitmapErrorTitle = "Bitmap Error";
