#pragma once
// What the page-object classes share: the guarded members' failure, the debug
// instance counter, the clipboard field reader and writer, the byte writer of
// the device records.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/ObjectContext.h"
#include "model/ShortText.h"
#include "model/cPageObject.h"
#include "platform/ProgramError.h"

class Picture;

// The description of an object error number; the program carries no texts for
// them, so it is always "Unknown Error !".
std::string GetErrorText(int32_t number);
// Raises error number n above the object error base with the given source.
[[noreturn]] void RaiseObjectError(int32_t number, const std::string& source);

// Runs a guarded member: any failure inside becomes error 0x8004270F with the
// source "cClass:Member Method" (or "Property Let" / "Property Get").
template <class Fn>
auto GuardMember(const char* source, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const std::exception&) {
        RaiseObjectError(9999, source);
    }
}

// In a bound, a number of values or a period (Maximum, Minimum, Zeit and Anzahl
// of a diagram or bargraph, Zeitber of a text field) the exact word "Constant"
// stands for the number kept beside it. It never names a variable, also when a
// variable bears that name.
inline bool IsConstantWord(std::string_view text) { return text == "Constant"; }

// Replaces every TAB, CR and LF of the text by a blank: texts, remarks and
// bitmap names never hold them, as they end the fields and records of the
// clipboard and of the undo snapshots.
void BlankControlChars(std::string& text);
// Whether the text holds any of those.
inline bool HoldsControlChars(std::string_view text) {
    constexpr uint32_t blanked = 1u << '\t' | 1u << '\r' | 1u << '\n';
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= '\r' && (blanked >> code & 1u)) return true;
    }
    return false;
}

// A value that may be set only once (the IDs of lines and bitmaps): an empty
// field takes the value; a filled one keeps its own and InUse is returned.
template <class Field>
IdSet SetOnce(Field& field, const std::string& value) {
    if (!field.empty()) return IdSet::InUse;
    field = value;
    return IdSet::Taken;
}
// The same for an ID that a page gives by number.
template <class Field>
IdSet SetNumberOnce(Field& field, int32_t number) {
    if (!field.empty()) return IdSet::InUse;
    field.SetNumber(number);
    return IdSet::Taken;
}

// A guarded property's plain Get and Let: the field's value, or the value stored
// in the field, with any failure becoming the guarded members' error.
template <class T>
T GuardedGet(const char* source, const T& field) {
    return GuardMember(source, [&] { return field; });
}
inline std::string GuardedGet(const char* source, const ShortText& field) {
    return GuardMember(source, [&] { return field.str(); });
}
template <class T, class V>
void GuardedLet(const char* source, T& field, const V& value) {
    GuardMember(source, [&] { field = value; });
}

// The program-wide debug instance counter of cLine and cBitmap: adds 1 and
// returns the new value (the first object gets 1).
int32_t NextClassDebugID();

// Clipboard records: every field is followed by a TAB, the record by CR LF.
class RecordWriter {
public:
    RecordWriter& Field(std::string_view text);
    RecordWriter& Field(int32_t number);
    RecordWriter& Flag(bool value);   // "True" / "False"
    std::string End() const { return text_ + "\r\n"; }

private:
    std::string text_;
};

// Reads a record field by field, each up to the next TAB. A missing TAB fails
// with error 5, a field that does not convert with error 13 (6 on overflow).
class RecordReader {
public:
    explicit RecordReader(const std::string& record) : record_(record) {}
    std::string Text();
    int16_t Integer();
    int32_t Long();
    bool Flag();

private:
    const std::string& record_;
    size_t pos_ = 0;
};

class cPageObject;

// The head that the records of lines, graphs and text fields start with: Tag,
// X1, X2, Y1, Y2, the corners moved by the paste offset of the far edges.
RecordWriter PlacedRecord(int16_t tag, int x1, int x2, int y1, int y2, bool pageCopy);
// Reads that head into an object through its properties, in the same order.
void PastePlaced(cPageObject& object, RecordReader& r);

// Text to number or flag with the program's conversion rules (type mismatch 13,
// overflow 6).
int16_t TextToInteger(const std::string& text);
int32_t TextToLong(const std::string& text);
bool TextToFlag(const std::string& text);

// Appends one byte of a device record; a value outside 0..255 fails with error 5.
void AppendByte(std::string& record, int32_t value);

// The paste offset of a copied object: 8 pixels on an axis whose far edge lies
// below the limit (232 for x, 120 for y), none in a page copy.
int CopyOffsetX(int farEdge, bool pageCopy);
int CopyOffsetY(int farEdge, bool pageCopy);

// The next value of the painting's preview source, kept within 0 <= r < 1.
double PreviewRandom(const PaintContext& page);

// Start-up values of the model's program-wide state.
void ResetModelState();

// The common area test: a corner of (x1,y1)-(x2,y2) lies in the band, bounds
// included; the band is used as given.
bool CornerInBand(int ox1, int oy1, int ox2, int oy2, int bx1, int by1, int bx2, int by2);
// Four filled 3 x 3 handles drawn inverted on the page picture, `gap` to gap + 2
// pixels beyond each corner, in the order top left, bottom left, top right,
// bottom right.
void DrawCornerHandles(Picture& pic, int x1, int y1, int x2, int y2, int gap);

// A variable reference of the device records: the three address bytes (page,
// offset high, offset low) for device generation (`serial`) 2 or more, else
// the address div 256 and mod 256. Fails when a byte leaves 0..255.
std::string VarReference(int16_t serial, int32_t address);
// A constant in a reference slot: [0][high][low] for generation 2 or more,
// else [high][low]. Fails when a byte leaves 0..255.
std::string ConstReference(int16_t serial, int32_t high, int32_t low);
// The slot of a variable a device record refers to, by the project's lookup
// (RecordContext in ObjectContext.h). An empty or unknown name
// is written to the error log as `message` followed by the name, and slot 0
// stands in.
int VarSlotOrLogged(const RecordContext& project, const std::string& name, const std::string& message);
