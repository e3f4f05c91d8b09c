#pragma once
// The member set that every page object offers. Pages keep their objects as
// cPageObject; the editor, the project file, the page exporter and the dialogs
// treat objects alike through it and reach the class-specific members after
// checking Tag.
//
// Properties are overloaded pairs: X1() reads, X1(v) writes.
#include <cstdint>
#include <memory>
#include <string>

class ItemFileWriter;
class ItemFileReader;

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

class cPageObject {
public:
    virtual ~cPageObject() = default;

    virtual int16_t Tag() = 0;
    virtual void Tag(int16_t value) = 0;
    virtual std::string ID() = 0;
    virtual void ID(const std::string& value) = 0;

    virtual int16_t X1() = 0;
    virtual void X1(int16_t value) = 0;
    virtual int16_t Y1() = 0;
    virtual void Y1(int16_t value) = 0;
    virtual int16_t X2() = 0;
    virtual void X2(int16_t value) = 0;
    virtual int16_t Y2() = 0;
    virtual void Y2(int16_t value) = 0;

    virtual bool IsMarked() = 0;
    virtual void IsMarked(bool value) = 0;

    // Selects or deselects, drawing or erasing the handles on picTemp.
    virtual bool Mark(bool bOn) = 0;
    // Draws the object on picTemp (and its handles when marked).
    virtual void Paint() = 0;
    // Moves the rubber outline on picEdit by (dx, dy) canvas pixels.
    virtual void Drag(int dx, int dy) = 0;
    // Makes the outline the object's position.
    virtual void Drop() = 0;
    virtual bool IsInline(int x, int y) = 0;
    virtual bool IsInArea(int x1, int y1, int x2, int y2) = 0;

    // The clipboard record (TAB after every field, TAB CR LF at the end).
    virtual std::string Copy() = 0;
    virtual void Paste(const std::string& record) = 0;

    // The object's line of the project file, type word first; Read takes the
    // items after the type word (the project reader has read it and set Tag),
    // in the layout named by gFileVersion.
    virtual void Save(ItemFileWriter& file) = 0;
    virtual void Read(ItemFileReader& file) = 0;

    // Leaves the object's device record in gExportBuffer.
    virtual void Export() = 0;
};

using PageObjectPtr = std::shared_ptr<cPageObject>;

// The type word that Save writes for a kind ("" for a code that has none).
std::string TypeWordOf(int16_t tag);
// The kind of a project-file type word, older words included; 0 when unknown.
int16_t KindOfTypeWord(const std::string& word);
// A new, empty object of the class that serves the kind (nullptr when none),
// with Tag set.
PageObjectPtr NewPageObject(int16_t tag);
