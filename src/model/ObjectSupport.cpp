/*
 * Gathers the helpers that page objects use for errors, clipboard records, device bytes and corner
 * geometry. PlacedRecord writes a record head and PastePlaced reads it back, so the field order of
 * the two must change together. The device references go through AppendByte, which raises an error
 * instead of truncating a value. The debug counter is shared state and starts again with
 * ResetModelState, which also drops the drag outlines.
 */
#include "model/ObjectSupport.h"

#include <algorithm>

#include "data/DeviceAddress.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "model/DragOutline.h"
#include "model/cPageObject.h"
#include "platform/Legacy.h"
#include "platform/Picture.h"

std::string GetErrorText(int32_t) { return "Unknown Error !"; }

void RaiseObjectError(int32_t number, const std::string& source) {
    throw ProgramError(err::ObjectErrorBase + number, source, GetErrorText(number));
}

namespace {
int32_t gClassDebugCounter = 0;
}  // namespace

void BlankControlChars(std::string& text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
}


int32_t NextClassDebugID() {
    // Tested before the increment, because overflowing a signed integer is undefined; the counter
    // stays at its maximum when the error is raised.
    if (gClassDebugCounter == INT32_MAX) RaiseError(err::Overflow);
    return ++gClassDebugCounter;
}

RecordWriter& RecordWriter::Field(std::string_view text) {
    text_ += text;
    text_ += '\t';
    return *this;
}

RecordWriter& RecordWriter::Field(int32_t number) { return Field(std::to_string(number)); }

RecordWriter& RecordWriter::Flag(bool value) { return Field(std::string(value ? "True" : "False")); }

std::string RecordReader::Text() {
    // The search starts at pos_, which moves only after a TAB was found: in "5\tTrue\t" the first
    // call returns "5" and leaves pos_ at 2. An empty field between two TABs is valid.
    const size_t tab = record_.find('\t', pos_);
    if (tab == std::string::npos) RaiseError(err::InvalidProcedureCall);
    std::string field = record_.substr(pos_, tab - pos_);
    pos_ = tab + 1;
    return field;
}

int16_t RecordReader::Integer() { return TextToInteger(Text()); }
int32_t RecordReader::Long() { return TextToLong(Text()); }
bool RecordReader::Flag() { return TextToFlag(Text()); }

RecordWriter PlacedRecord(int16_t tag, int x1, int x2, int y1, int y2, bool pageCopy) {
    // Both corners move by the offset taken from the far edge, so the size is kept: x 200 to 231
    // becomes 208 to 239, while x 200 to 232 stays where it is.
    const int ox = CopyOffsetX(x2, pageCopy), oy = CopyOffsetY(y2, pageCopy);
    RecordWriter w;
    w.Field(tag).Field(x1 + ox).Field(x2 + ox).Field(y1 + oy).Field(y2 + oy);
    return w;
}

void PastePlaced(cPageObject& object, RecordReader& r) {
    object.Tag(r.Integer());
    object.X1(r.Integer());
    object.X2(r.Integer());
    object.Y1(r.Integer());
    object.Y2(r.Integer());
}

int16_t TextToInteger(const std::string& text) {
    if (!IsNumberText(text)) RaiseError(err::TypeMismatch);
    return ToInteger(LeadingNumber(TrimText(text)));
}

int32_t TextToLong(const std::string& text) {
    if (!IsNumberText(text)) RaiseError(err::TypeMismatch);
    return ToLong(LeadingNumber(TrimText(text)));
}

bool TextToFlag(const std::string& text) {
    const std::string t = LowerText(TrimText(text));
    if (t == "true") return true;
    if (t == "false") return false;
    // Numbers count as flags too: "0" is false and any other value, such as "-1" or "0.5", is
    // true.
    if (IsNumberText(text)) return LeadingNumber(TrimText(text)) != 0.0;
    RaiseError(err::TypeMismatch);
}

void AppendByte(std::string& record, int32_t value) {
    if (value < 0 || value > 255) RaiseError(err::InvalidProcedureCall);
    record += static_cast<char>(static_cast<unsigned char>(value));
}

// The limit keeps the shifted edge on a 240 x 128 display: 231 + 8 = 239 is its last column, and
// 119 + 8 = 127 in CopyOffsetY its last row.
int CopyOffsetX(int farEdge, bool pageCopy) { return !pageCopy && farEdge < 232 ? 8 : 0; }
int CopyOffsetY(int farEdge, bool pageCopy) { return !pageCopy && farEdge < 120 ? 8 : 0; }

double PreviewRandom(const PaintContext& page) { return std::clamp(page.previewRandom(), 0.0, 0.9999999); }

void ResetModelState() {
    gClassDebugCounter = 0;
    ForgetAllOutlines();
}

bool CornerInBand(int ox1, int oy1, int ox2, int oy2, int bx1, int by1, int bx2, int by2) {
    // Only the four corners are tested, so an object that spans the band without a corner in it is
    // not hit: x 0 to 100 against a band of 40 to 60 gives false. The band needs bx1 <= bx2 and
    // by1 <= by2.
    auto in = [&](int x, int y) { return bx1 <= x && x <= bx2 && by1 <= y && y <= by2; };
    return in(ox1, oy1) || in(ox2, oy1) || in(ox1, oy2) || in(ox2, oy2);
}

void DrawCornerHandles(Picture& pic, int x1, int y1, int x2, int y2, int gap) {
    // With gap 1 and x2 = 50 the right handles cover columns 51 to 53, clear of the object itself.
    const int g = gap, f = gap + 2;
    pic.SetInvert(true);
    pic.Box(x1 - g, y1 - g, x1 - f, y1 - f, 0, true);
    pic.Box(x1 - g, y2 + g, x1 - f, y2 + f, 0, true);
    pic.Box(x2 + g, y1 - g, x2 + f, y1 - f, 0, true);
    pic.Box(x2 + g, y2 + g, x2 + f, y2 + f, 0, true);
    pic.SetInvert(false);
}

std::string VarReference(int16_t serial, int32_t address) {
    if (serial >= 2) return DeviceAddressBytes(address);
    std::string r;
    // Address 300 gives the bytes 1 and 44; from 65536 on the first byte would be 256 and
    // AppendByte raises the error.
    AppendByte(r, IntDiv(address, 256));
    AppendByte(r, IntMod(address, 256));
    return r;
}

std::string ConstReference(int16_t serial, int32_t high, int32_t low) {
    std::string r;
    if (serial >= 2) AppendByte(r, 0);
    AppendByte(r, high);
    AppendByte(r, low);
    return r;
}

int VarSlotOrLogged(const RecordContext& project, const std::string& name, const std::string& message) {
    // An empty name skips the lookup and takes the same logged path as an unknown one.
    const int slot = name.empty() ? -1 : project.findVar(name);
    if (slot >= 0) return slot;
    WriteErrorLog(message + name);
    return 0;
}
