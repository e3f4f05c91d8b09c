/*
 * Holds a remark's text and keeps an invisible box in step with it, so that the page can hit-test
 * a remark like other objects. Text is the central setter: Paste and Read both go through it, and
 * it blanks control characters, stores the text and lays out the box. The box depends on the cell
 * width, which must be set before the text.
 */
#include "model/cREM.h"

#include <algorithm>
#include <cstdint>

#include "data/ItemFile.h"
#include "model/ObjectSupport.h"

int16_t cREM::X1() const { return GuardedGet("cREM:X1 Property Get", box_.x1); }
void cREM::X1(int16_t v) { GuardMember("cREM:X1 Property Let", [&] { box_.SetX1(v); }); }

int16_t cREM::Y1() const { return GuardedGet("cREM:Y1 Property Get", box_.y1); }
void cREM::Y1(int16_t v) { GuardMember("cREM:Y1 Property Let", [&] { box_.SetY1(v); }); }

int16_t cREM::X2() const { return GuardedGet("cREM:X2 Property Get", box_.x2); }
// The value is dropped because the right edge follows from the text; Y2 does the same.
void cREM::X2(int16_t v) { GuardMember("cREM:X2 Property Let", [&] { (void)v; }); }

int16_t cREM::Y2() const { return GuardedGet("cREM:Y2 Property Get", box_.y2); }
void cREM::Y2(int16_t v) { GuardMember("cREM:Y2 Property Let", [&] { (void)v; }); }

std::string cREM::Text() const { return GuardedGet("cREM:Text Property Get", text_); }
void cREM::Text(std::string v) {
    GuardMember("cREM:Text Property Let", [&] {
        BlankControlChars(v);
        text_ = v;
        // A remark is never shown on the display: however long it is, its box ends
        // at the largest coordinate instead of failing.
        size_t length = text_.size();
        // The cell check also prevents a division by zero. With x1 at 0 and a cell of 8, the box
        // follows at most 32767 / 8 = 4095 characters; text_ itself is not shortened here.
        if (box_.cell > 0 && box_.x1 < INT16_MAX)
            length = std::min(length, static_cast<size_t>((INT16_MAX - box_.x1) / box_.cell));
        box_.FollowText(length);
    });
}

std::string cREM::Adresse() const { return GuardedGet("cREM:Adresse Property Get", adresse_); }
void cREM::Adresse(const std::string& v) { GuardedLet("cREM:Adresse Property Let", adresse_, v); }

int16_t cREM::Index() const { return GuardedGet("cREM:Index Property Get", index_); }
void cREM::Index(int16_t v) { GuardedLet("cREM:Index Property Let", index_, v); }

bool cREM::IsInline(int x, int y) const {
    return GuardMember("cREM:IsInline Method", [&] { return box_.IsInline(x, y); });
}

bool cREM::IsInArea(int x1, int y1, int x2, int y2) const {
    return GuardMember("cREM:IsInArea Method", [&] { return box_.IsInArea(x1, y1, x2, y2); });
}

// The record has no position, so there is no paste offset for the page copy flag to switch off.
std::string cREM::Copy(bool) const { return RecordWriter().Field(tag_).Field(text_).End(); }

void cREM::Paste(const std::string& record, const CanvasFrame& display) {
    // Must come before Text, which lays the box out on this width.
    box_.cell = display.charW;
    RecordReader r(record);
    Tag(r.Integer());
    Text(r.Text());
}

void cREM::Save(ItemFileWriter& file) const {
    file.Write(std::string("REM"));
    file.Write(text_.view());
    file.EndRecord();
}

void cREM::Read(ItemFileReader& file, std::string_view) { Text(file.ReadText()); }
