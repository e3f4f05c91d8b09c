#pragma once
// The member set that every page object offers. Pages keep their objects as
// cPageObject; the editor, the project file, the page exporter and the dialogs
// treat objects alike through it and reach the class-specific members after
// checking Tag.
//
// Page objects are document data: they draw into the picture they are given,
// hand their device record back to the caller and never change themselves
// while they do, and show no message. What they need of the display and the
// bitmap library while they paint comes from the caller (PaintContext in
// ObjectContext.h, BitmapEntries); the factory that makes an object of a kind
// is in PageObjectFactory.h.
//
// Properties are overloaded pairs: X1() reads, X1(v) writes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ItemFileWriter;
class ItemFileReader;
class Picture;
class cBitmap;
struct CanvasFrame;
struct PaintContext;
struct RecordContext;

// The values of Tag (also the first field of a clipboard record).
namespace ObjectKind {
constexpr int16_t Line = 3;
constexpr int16_t Rectangle = 4;
constexpr int16_t Clock = 5;
constexpr int16_t Bitmap = 6;
constexpr int16_t Diagram = 8;
constexpr int16_t Bargraph = 9;
constexpr int16_t Text = 10;
constexpr int16_t Remark = 20;
}  // namespace ObjectKind

// The bitmap library as painting sees it: a placed bitmap asks for the entry of
// its name and reports a name the library lacks. The caller answers from the
// library and decides what to show (LibraryEntries in BitmapLookup.h, used by
// PagePainter.h); the object classes never reach the library themselves.
class BitmapEntries {
public:
    virtual ~BitmapEntries() = default;
    // The library's entry of this name; nullptr when it has none.
    virtual const cBitmap* EntryNamed(const std::string& name) const = 0;
    // A placed bitmap of this name found no entry.
    virtual void ReportMissing(const std::string& name) = 0;
};

// What a setter of an ID that is accepted only once reports: the value was
// taken, or the object already had an ID and kept it. The caller tells the user
// IdInUseText (no title); the model shows nothing.
enum class IdSet : uint8_t { Taken, InUse };
inline constexpr const char* IdInUseText = "This ID is already in use";

class cPageObject {
public:
    virtual ~cPageObject() = default;

    virtual int16_t Tag() const = 0;
    virtual void Tag(int16_t value) = 0;
    virtual std::string ID() const = 0;
    virtual IdSet ID(const std::string& value) = 0;
    // The page's own ID for the object, by number: does what ID(FiveDigits(number))
    // does, without the text.
    virtual IdSet TakePageNumber(int32_t number) = 0;
    // The ID as a page knows it: its number when it is five digits, else -1.
    virtual int32_t IDNumber() const = 0;

    virtual int16_t X1() const = 0;
    virtual void X1(int16_t value) = 0;
    virtual int16_t Y1() const = 0;
    virtual void Y1(int16_t value) = 0;
    virtual int16_t X2() const = 0;
    virtual void X2(int16_t value) = 0;
    virtual int16_t Y2() const = 0;
    virtual void Y2(int16_t value) = 0;

    virtual bool IsMarked() const = 0;
    virtual void IsMarked(bool value) = 0;

    // Selects or deselects, drawing or erasing the handles on the page picture pic.
    virtual bool Mark(bool bOn, Picture& pic) = 0;
    // Draws the object on the page picture pic (and its handles when marked), on
    // the display that `page` describes; a placed bitmap takes its pixels from
    // its library.
    virtual void Paint(Picture& pic, const PaintContext& page) const = 0;
    // Moves the rubber outline on the canvas picture by (dx, dy) canvas pixels;
    // the outline stays on the canvas that `frame` describes.
    virtual void Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) = 0;
    // Makes the outline the object's position (in display pixels, by the frame
    // the drag was made in).
    virtual void Drop() = 0;
    virtual bool IsInline(int x, int y) const = 0;
    virtual bool IsInArea(int x1, int y1, int x2, int y2) const = 0;

    // The clipboard record (TAB after every field, TAB CR LF at the end). A
    // record for a page copy (pageCopy) is written without paste offset. Paste
    // fits the record's position to the display that `display` describes.
    virtual std::string Copy(bool pageCopy) const = 0;
    virtual void Paste(const std::string& record, const CanvasFrame& display) = 0;

    // The object's line of the project file, type word first; Read takes the
    // items after the type word (the project reader has read it and set Tag),
    // in the layout of the file's version ("ALT", "1.1" .. "1.4").
    virtual void Save(ItemFileWriter& file) const = 0;
    virtual void Read(ItemFileReader& file, std::string_view fileVersion) = 0;

    // The object's device record, for the project that `project` describes; the
    // object stays as it was. A record that cannot be built fails, and nothing
    // is returned.
    virtual std::string Export(const RecordContext& project) const = 0;
};

using PageObjectPtr = std::shared_ptr<cPageObject>;

// The type word that Save writes for a kind ("" for a code that has none).
std::string TypeWordOf(int16_t tag);
// The kind of a project-file type word, older words included; 0 when unknown.
int16_t KindOfTypeWord(const std::string& word);
