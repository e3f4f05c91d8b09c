#include "model/cText.h"

#include "editor/EditorState.h"
#include "generator/GeneratorState.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"

int16_t cText::X1() {
    return GuardMember("cText:X1 Property Get", [&] { return box_.x1; });
}

void cText::X1(int16_t v) {
    GuardMember("cText:X1 Property Let", [&] { box_.SetX1(v); });
}

int16_t cText::Y1() {
    return GuardMember("cText:Y1 Property Get", [&] { return box_.y1; });
}

void cText::Y1(int16_t v) {
    GuardMember("cText:Y1 Property Let", [&] { box_.SetY1(v); });
}

int16_t cText::X2() {
    return GuardMember("cText:X2 Property Get", [&] { return box_.x2; });
}

void cText::X2(int16_t v) {
    GuardMember("cText:X2 Property Let", [&] { (void)v; });
}

int16_t cText::Y2() {
    return GuardMember("cText:Y2 Property Get", [&] { return box_.y2; });
}

void cText::Y2(int16_t v) {
    GuardMember("cText:Y2 Property Let", [&] { (void)v; });
}

std::string cText::Text() {
    return GuardMember("cText:Text Property Get", [&] { return text_; });
}

void cText::Text(const std::string& v) {
    GuardMember("cText:Text Property Let", [&] { text_ = v; box_.FollowText(text_.size()); });
}

std::string cText::Variable() {
    return GuardMember("cText:Variable Property Get", [&] { return variable_; });
}

void cText::Variable(const std::string& v) {
    GuardMember("cText:Variable Property Let", [&] { variable_ = v; });
}

std::string cText::Zeitber() {
    return GuardMember("cText:Zeitber Property Get", [&] { return zeitber_; });
}

void cText::Zeitber(const std::string& v) {
    GuardMember("cText:Zeitber Property Let", [&] { zeitber_ = v; });
}

std::string cText::Adresse() {
    return GuardMember("cText:Adresse Property Get", [&] { return adresse_; });
}

void cText::Adresse(const std::string& v) {
    GuardMember("cText:Adresse Property Let", [&] { adresse_ = v; });
}

bool cText::Saved() {
    return GuardMember("cText:Saved Property Get", [&] { return saved_; });
}

void cText::Saved(bool v) {
    GuardMember("cText:Saved Property Let", [&] { saved_ = v; });
}

int16_t cText::iZeit() {
    return GuardMember("cText:iZeit Property Get", [&] { return iZeit_; });
}

void cText::iZeit(int16_t v) {
    GuardMember("cText:iZeit Property Let", [&] { iZeit_ = v; });
}

int16_t cText::VLen() {
    return GuardMember("cText:VLen Property Get", [&] { return vlen_; });
}

void cText::VLen(int16_t v) {
    GuardMember("cText:VLen Property Let", [&] { vlen_ = v; });
}

int16_t cText::Dez() {
    return GuardMember("cText:Dez Property Get", [&] { return dez_; });
}

void cText::Dez(int16_t v) {
    GuardMember("cText:Dez Property Let", [&] { dez_ = v; });
}

int16_t cText::Index() {
    return GuardMember("cText:Index Property Get", [&] { return index_; });
}

void cText::Index(int16_t v) {
    GuardMember("cText:Index Property Let", [&] { index_ = v; });
}

int16_t cText::Opt() {
    return GuardMember("cText:Opt Property Get", [&] { return opt_; });
}

void cText::Opt(int16_t v) {
    GuardMember("cText:Opt Property Let", [&] { opt_ = v; });
}

bool cText::Mark(bool bOn) {
    if (bOn == marked_) return marked_;
    box_.DrawHandles();
    marked_ = !marked_;
    return marked_;
}

void cText::Paint() {
    // The pen starts one pixel right of the box and two above it; every glyph
    // takes one cell of gCharW pixels.
    const std::string shown = !text_.empty() && text_[0] == '@' ? std::string("@") : text_;
    picTemp.Text(box_.x1 + 1, box_.y1 - 2, shown, 0, gCharW);
    if (marked_) {
        marked_ = false;
        Mark(true);
    }
    if (box_.y1 == 0 && gRow0Invers) MakeInverse(true);
    if (inverse_) MakeInverse(true);
}

void cText::Drag(int dx, int dy) { box_.Drag(dx, dy); }
void cText::Drop() { box_.Drop(); }

bool cText::IsInline(int x, int y) {
    return GuardMember("cText:IsInline Method", [&] { return box_.IsInline(x, y); });
}

bool cText::IsInArea(int x1, int y1, int x2, int y2) {
    return GuardMember("cText:IsInArea Method", [&] { return box_.IsInArea(x1, y1, x2, y2); });
}

std::string cText::Copy() {
    const int ox = CopyOffsetX(box_.x2), oy = CopyOffsetY(box_.y2);
    return RecordWriter()
        .Field(tag_)
        .Field(box_.x1 + ox)
        .Field(box_.x2 + ox)
        .Field(box_.y1 + oy)
        .Field(box_.y2 + oy)
        .Field(text_)
        .Field(index_)
        .Flag(inverse_)
        .Field(adresse_)
        .Field(opt_)
        .Field(vlen_)
        .Field(dez_)
        .Field(variable_)
        .Field(zeitber_)
        .Field(iZeit_)
        .End();
}

void cText::Paste(const std::string& record) {
    RecordReader r(record);
    Tag(r.Integer());
    X1(r.Integer());
    X2(r.Integer());
    Y1(r.Integer());
    Y2(r.Integer());
    Text(r.Text());
    Index(r.Integer());
    IsInverse(r.Flag());
    Adresse(r.Text());
    Opt(r.Integer());
    VLen(r.Integer());
    Dez(r.Integer());
    Variable(r.Text());
    Zeitber(r.Text());
    iZeit(r.Integer());
}

void cText::Export() { gExportBuffer.clear(); }
