/*
 * Implements the text field: its setters keep the box in step with the text, Copy and Paste carry
 * it through the clipboard, Save and Read through the project file, and Export builds the device
 * record. Copy and Paste, like Save and Read, are pairs that must agree field by field, since both
 * formats are read by position. The position and the cell width have to be in place before the
 * text is set, because the box's end is derived from them.
 */
#include "model/cText.h"

#include <algorithm>
#include <string_view>

#include "data/DisplayCharset.h"
#include "data/ErrorLog.h"
#include "data/ItemFile.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"
#include "platform/Picture.h"

int16_t cText::X1() const { return GuardedGet("cText:X1 Property Get", box_.x1); }
void cText::X1(int16_t v) { GuardMember("cText:X1 Property Let", [&] { box_.SetX1(v); }); }

int16_t cText::Y1() const { return GuardedGet("cText:Y1 Property Get", box_.y1); }
void cText::Y1(int16_t v) { GuardMember("cText:Y1 Property Let", [&] { box_.SetY1(v); }); }

int16_t cText::X2() const { return GuardedGet("cText:X2 Property Get", box_.x2); }
// The value is dropped, here and in Y2, because the box's end follows from the text.
void cText::X2(int16_t v) { GuardMember("cText:X2 Property Let", [&] { (void)v; }); }

int16_t cText::Y2() const { return GuardedGet("cText:Y2 Property Get", box_.y2); }
void cText::Y2(int16_t v) { GuardMember("cText:Y2 Property Let", [&] { (void)v; }); }

std::string cText::Text() const { return GuardedGet("cText:Text Property Get", text_); }
void cText::Text(std::string v) { TakeText(v); }

// Copies the text only when it holds control characters that need blanking; otherwise the view is
// stored directly. Text and Read share this path, so both get the same blanking and the same box.
void cText::TakeText(std::string_view v) {
    GuardMember("cText:Text Property Let", [&] {
        if (HoldsControlChars(v)) {
            std::string blanked(v);
            BlankControlChars(blanked);
            text_ = blanked;
        } else {
            text_ = v;
        }
        box_.FollowText(text_.size());
    });
}

std::string cText::Variable() const { return GuardedGet("cText:Variable Property Get", variable_); }
void cText::Variable(const std::string& v) { GuardedLet("cText:Variable Property Let", variable_, v); }

std::string cText::Zeitber() const { return GuardedGet("cText:Zeitber Property Get", rare_[ZeitberText]); }
void cText::Zeitber(const std::string& v) {
    GuardMember("cText:Zeitber Property Let", [&] { rare_.Set(ZeitberText, v); });
}

std::string cText::Adresse() const { return GuardedGet("cText:Adresse Property Get", rare_[AdresseText]); }
void cText::Adresse(const std::string& v) {
    GuardMember("cText:Adresse Property Let", [&] { rare_.Set(AdresseText, v); });
}

bool cText::Saved() const { return GuardedGet("cText:Saved Property Get", saved_); }
void cText::Saved(bool v) { GuardedLet("cText:Saved Property Let", saved_, v); }

int16_t cText::iZeit() const { return GuardedGet("cText:iZeit Property Get", iZeit_); }
void cText::iZeit(int16_t v) { GuardedLet("cText:iZeit Property Let", iZeit_, v); }

int16_t cText::VLen() const { return GuardedGet("cText:VLen Property Get", vlen_); }
void cText::VLen(int16_t v) { GuardedLet("cText:VLen Property Let", vlen_, v); }

int16_t cText::Dez() const { return GuardedGet("cText:Dez Property Get", dez_); }
void cText::Dez(int16_t v) { GuardedLet("cText:Dez Property Let", dez_, v); }

int16_t cText::Index() const { return GuardedGet("cText:Index Property Get", index_); }
void cText::Index(int16_t v) { GuardedLet("cText:Index Property Let", index_, v); }

int16_t cText::Opt() const { return GuardedGet("cText:Opt Property Get", opt_); }
void cText::Opt(int16_t v) { GuardedLet("cText:Opt Property Let", opt_, v); }

void cText::Paint(Picture& pic, const PaintContext& page) const {
    // The pen starts one pixel right of the box and two above it; every glyph
    // takes one cell of the display's character width.
    const std::string shown = !text_.empty() && text_.view()[0] == '@' ? std::string("@") : text_.str();
    pic.Text(box_.x1 + 1, box_.y1 - 2, shown, 0, page.charW);
    RestoreMark(pic);
    if (box_.y1 == 0 && page.row0Invers) MakeInverse(true, pic);
    if (inverse_) MakeInverse(true, pic);
}

void cText::Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) {
    box_.Drag(dx, dy, canvas, frame, Outline());
}
void cText::Drop() { box_.Drop(EndDrag()); }

bool cText::IsInline(int x, int y) const {
    return GuardMember("cText:IsInline Method", [&] { return box_.IsInline(x, y); });
}

bool cText::IsInArea(int x1, int y1, int x2, int y2) const {
    return GuardMember("cText:IsInArea Method", [&] { return box_.IsInArea(x1, y1, x2, y2); });
}

std::string cText::Copy(bool pageCopy) const {
    // Paste reads the fields in this same order. A field added or moved here must be added or
    // moved there too, or the later values land in the wrong members.
    return PlacedRecord(tag_, box_.x1, box_.x2, box_.y1, box_.y2, pageCopy)
        .Field(text_)
        .Field(index_)
        .Flag(inverse_)
        .Field(rare_[AdresseText])
        .Field(opt_)
        .Field(vlen_)
        .Field(dez_)
        .Field(variable_)
        .Field(rare_[ZeitberText])
        .Field(iZeit_)
        .End();
}

void cText::Paste(const std::string& record, const CanvasFrame& display) {
    // The cell width comes first because the position and the text that follow are laid out on it.
    box_.cell = display.charW;
    RecordReader r(record);
    // The position is taken before the text, since the box's right edge is measured from X1.
    PastePlaced(*this, r);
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

std::string cText::Export(const RecordContext& project) const {
    // Decides the record's layout: from serial 2 on, the address and the refresh reference take
    // three bytes each, below that two.
    const bool three = project.serial >= 2;
    // The top two bits of the mode byte. A fixed text gives 0x00 and a variable's value 0x40, but
    // either becomes 0xC0, a page link, once Adresse is filled. Opt 2 gives 0x80 whatever Adresse
    // holds, and an Opt outside 0 to 2 stays at 0x00.
    int kind = 0x00;
    if (opt_ == 0)
        kind = rare_[AdresseText].empty() ? 0x00 : 0xC0;
    else if (opt_ == 1)
        kind = rare_[AdresseText].empty() ? 0x40 : 0xC0;
    else if (opt_ == 2)
        kind = 0x80;
    // The record carries the decimals and the length within their fields; the
    // field keeps its own values.
    const int dez = std::clamp<int16_t>(dez_, 0, 3);
    const int vlen = std::clamp<int16_t>(vlen_, 0, 15);
    // The length fills bits 0 to 3 and the decimals bits 4 and 5, so the clamped values add up to
    // at most 63 and cannot spill into the kind. For example, kind 0x40 with 2 decimals and length
    // 7 gives 64 + 32 + 7 = 103.
    const int mode = kind + dez * 16 + vlen;

    int32_t typ = 0, refreshTyp = 0;
    // Zero bytes of the full width, so that a field without a variable or a refresh source still
    // fills its place and the later bytes keep their positions.
    std::string address(three ? 3 : 2, '\0');
    std::string refresh(three ? 3 : 2, '\0');
    auto shownVariable = [&] {
        const tVariable& v =
            project.var(VarSlotOrLogged(project, variable_.str(), "Variable not found for Text: "));
        typ = v.Typ;
        address = VarReference(project.serial, v.Adresse);
    };

    if (kind == 0x40 || kind == 0x80) {
        shownVariable();
        // The refresh time: "Constant" (iZeit), "" (none) or a variable. A variable
        // that does not exist is logged; the field keeps its Zeitber. "Constant"
        // is never looked up, also when a variable bears the name: the refresh
        // type is slot 0's.
        const bool constant = IsConstantWord(rare_[ZeitberText]);
        // Slot 0 stands in when there is no refresh variable, so the lookup below has a valid
        // index; found tells a real hit in slot 0 from this fallback.
        int slot = 0;
        bool found = false;
        if (!rare_[ZeitberText].empty() && !constant) {
            slot = project.findVar(rare_[ZeitberText]);
            found = slot >= 0;
            if (!found) {
                WriteErrorLog("Variable not found for Text-Refresh: " + rare_[ZeitberText]);
                slot = 0;
            }
        }
        const tVariable& r = project.var(slot);
        refreshTyp = r.Typ;
        // The two-byte form writes the address of the chosen slot in every case, slot 0 included.
        // The three-byte form tells the cases apart and leaves the zero bytes when there is no
        // refresh source or its variable is unknown.
        if (!three) {
            refresh = VarReference(project.serial, r.Adresse);
        } else if (constant) {
            // The constant is passed as high and low byte: an iZeit of 300 becomes 1 and 44.
            refresh = ConstReference(project.serial, IntDiv(iZeit_, 256), iZeit_ & 0xFF);
        } else if (found) {
            refresh = VarReference(project.serial, r.Adresse);
        }
    } else if (kind == 0xC0) {
        // An unknown page is only logged; the record is still built, with page number 0.
        const int16_t page = GetPageNumByName(rare_[AdresseText]);
        if (page == 0) WriteErrorLog("Page not found for Text: " + rare_[AdresseText]);
        // A link puts its target page where the refresh reference would be. With the extra leading
        // byte in the three-byte layout, the part keeps its width of three or two; page 300 is
        // written as 1 and 44.
        refresh.clear();
        if (three) AppendByte(refresh, IsConstantWord(rare_[ZeitberText]) ? (iZeit_ & 0xFF) : 0);
        AppendByte(refresh, IntDiv(page, 256));
        AppendByte(refresh, IntMod(page, 256));
        // A link that shows a value also needs the variable's type and address; a link with fixed
        // text leaves both zero.
        if (opt_ == 1) shownVariable();
    }

    std::string rec = "T";
    // The record counts in character cells and rows of 8 pixels: with a cell width of 6, x1 = 48
    // and y1 = 16 become column 8 and row 2.
    AppendByte(rec, IntDiv(box_.x1, project.charW));
    AppendByte(rec, IntDiv(box_.y1, 8));
    AppendByte(rec, mode);
    AppendByte(rec, typ);
    rec += address;
    AppendByte(rec, refreshTyp);
    rec += refresh;
    if (kind == 0x00 || kind == 0xC0) {
        AppendByte(rec, static_cast<int32_t>(std::min<size_t>(text_.size(), 256)));
        rec += ToDisplayCharset(text_.str());
    } else {
        // The content comes from a variable, so the record ends with a length of zero and the
        // field's own text is left out.
        AppendByte(rec, 0);
    }
    return rec;
}

void cText::Save(ItemFileWriter& file) const {
    file.Write(std::string_view("Text"));
    file.Write(box_.x1);
    file.Write(box_.y1);
    file.Write(box_.x2);
    file.Write(box_.y2);
    file.Write(text_.view());
    file.Write(rare_[AdresseText]);
    file.Write(index_);
    file.Write(inverse_);
    file.Write(opt_);
    file.Write(vlen_);
    file.Write(dez_);
    file.Write(variable_.view());
    file.Write(rare_[ZeitberText]);
    // Stands last because Read takes it only when the version is none of ALT, 1.1, 1.2 and 1.3.
    file.Write(iZeit_);
    file.EndRecord();
}

// Reads all items into locals before changing a member, so a read that throws leaves the object as
// it was. The cell width is not in the file, so it has to be set beforehand.
void cText::Read(ItemFileReader& file, std::string_view fileVersion) {
    // The texts are views into the reader's data, valid while it lives.
    const int16_t x1 = file.ReadInt();
    const int16_t y1 = file.ReadInt();
    // The two values are discarded, but must be read to reach the text behind them.
    file.ReadInt();   // X2 and Y2 follow from the text
    file.ReadInt();
    const std::string_view text = file.ReadTextView();
    const std::string_view adresse = file.ReadTextView();
    const int16_t index = file.ReadInt();
    const bool inverse = file.ReadBool();
    const std::string_view version = fileVersion;
    const bool older = version == "ALT";
    // Starting from the present values lets a field that an older file lacks keep what the object
    // already has.
    int16_t opt = opt_, vlen = vlen_, dez = dez_, izeit = iZeit_;
    std::string_view variable, zeitber;
    if (!older) {
        opt = file.ReadInt();
        vlen = file.ReadInt();
        dez = file.ReadInt();
        variable = file.ReadTextView();
        zeitber = file.ReadTextView();
        if (version != "1.1" && version != "1.2" && version != "1.3") izeit = file.ReadInt();
    }
    // The fields go straight to the members; only the snapping of X1 and the
    // box that follows the text go through their setters, which can fail.
    box_.y1 = y1;   // taken as read, without snapping
    // X1 goes before the text, because the box's end is measured from the snapped left edge.
    X1(x1);
    TakeText(text);
    index_ = index;
    inverse_ = inverse;
    opt_ = opt;
    vlen_ = vlen;
    dez_ = dez;
    // In the older layout these views are still empty, and storing them would wipe the object's
    // own texts.
    if (!older) {
        variable_ = variable;
        rare_.Set(ZeitberText, zeitber);
    }
    iZeit_ = izeit;
    rare_.Set(AdresseText, adresse);
}
