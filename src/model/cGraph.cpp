/*
 * Holds one class for two page objects, diagram and bargraph, told apart by tag_. The tag decides
 * which fields are copied, saved, read and exported and what typ_ means: 0 to 2 choose the axes of
 * a diagram, 3 to 6 the shape of a bargraph. Copy pairs with Paste and Save with Read, item by
 * item and without field names, so both sides of a pair have to change together. Painting shows a
 * sample, since no measured values are at hand; Export builds the device record from the same
 * members and looks up the variables by name.
 */
#include "model/cGraph.h"

#include <cmath>
#include <string_view>

#include "data/DisplaySettings.h"
#include "data/ItemFile.h"
#include "data/Tables.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"
#include "platform/Picture.h"

namespace {
// An exact half goes to the even neighbour: 10 and 15 give 12.5 and so 12, while 10 and 21 give
// 15.5 and so 16.
int Middle(int a, int b) { return static_cast<int>(RoundHalfEven((a + b) / 2.0)); }
}  // namespace

int16_t cGraph::X1() const { return GuardedGet("cGraph:X1 Property Get", x1_); }
// Each edge is stored by itself: a new X1 leaves X2 where it is and so changes the width, unlike
// cBitmap, where the far corner follows.
void cGraph::X1(int16_t v) { GuardedLet("cGraph:X1 Property Let", x1_, v); }

int16_t cGraph::Y1() const { return GuardedGet("cGraph:Y1 Property Get", y1_); }
void cGraph::Y1(int16_t v) { GuardedLet("cGraph:Y1 Property Let", y1_, v); }

int16_t cGraph::X2() const { return GuardedGet("cGraph:X2 Property Get", x2_); }
void cGraph::X2(int16_t v) { GuardedLet("cGraph:X2 Property Let", x2_, v); }

int16_t cGraph::Y2() const { return GuardedGet("cGraph:Y2 Property Get", y2_); }
void cGraph::Y2(int16_t v) { GuardedLet("cGraph:Y2 Property Let", y2_, v); }

std::string cGraph::AchsenName() const { return GuardedGet("cGraph:Achsenname Property Get", rare_[AchsenNameText]); }
// The texts held in rare_ are set through their slot, so these setters pass a lambda to
// GuardMember; GuardedLet needs the member itself.
void cGraph::AchsenName(const std::string& v) {
    GuardMember("cGraph:AchsenName Property Let", [&] { rare_.Set(AchsenNameText, v); });
}

std::string cGraph::Skalierung() const { return GuardedGet("cGraph:Skalierung Property Get", rare_[SkalierungText]); }
void cGraph::Skalierung(const std::string& v) {
    GuardMember("cGraph:Skalierung Property Let", [&] { rare_.Set(SkalierungText, v); });
}

std::string cGraph::Variable() const { return GuardedGet("cGraph:Variable Property Get", variable_); }
void cGraph::Variable(const std::string& v) { GuardedLet("cGraph:Variable Property Let", variable_, v); }

std::string cGraph::Variable2() const { return GuardedGet("cGraph:Variable2 Property Get", rare_[Variable2Text]); }
void cGraph::Variable2(const std::string& v) {
    GuardMember("cGraph:Variable2 Property Let", [&] { rare_.Set(Variable2Text, v); });
}

std::string cGraph::Variable3() const { return GuardedGet("cGraph:Variable3 Property Get", rare_[Variable3Text]); }
void cGraph::Variable3(const std::string& v) {
    GuardMember("cGraph:Variable3 Property Let", [&] { rare_.Set(Variable3Text, v); });
}

std::string cGraph::Maximum() const { return GuardedGet("cGraph:Maximum Property Get", maximum_); }
void cGraph::Maximum(const std::string& v) { GuardedLet("cGraph:Maximum Property Let", maximum_, v); }

std::string cGraph::Minimum() const { return GuardedGet("cGraph:Minimum Property Get", minimum_); }
void cGraph::Minimum(const std::string& v) { GuardedLet("cGraph:Minimum Property Let", minimum_, v); }

std::string cGraph::Zeit() const { return GuardedGet("cGraph:Zeit Property Get", zeit_); }
void cGraph::Zeit(const std::string& v) { GuardedLet("cGraph:Zeit Property Let", zeit_, v); }

std::string cGraph::Anzahl() const { return GuardedGet("cGraph:Anzahl Property Get", anzahl_); }
void cGraph::Anzahl(const std::string& v) { GuardedLet("cGraph:Anzahl Property Let", anzahl_, v); }

int16_t cGraph::iZeit() const { return GuardedGet("cGraph:iZeit Property Get", iZeit_); }
void cGraph::iZeit(int16_t v) { GuardedLet("cGraph:iZeit Property Let", iZeit_, v); }

int16_t cGraph::iAnzahl() const { return GuardedGet("cGraph:iAnzahl Property Get", iAnzahl_); }
void cGraph::iAnzahl(int16_t v) { GuardedLet("cGraph:iAnzahl Property Let", iAnzahl_, v); }

void cGraph::DrawHandles(Picture& pic) const { DrawCornerHandles(pic, x1_, y1_, x2_, y2_, 1); }

void cGraph::Paint(Picture& pic, const PaintContext& page) const {
    if (tag_ == ObjectKind::Diagram)
        PaintDiagram(pic, page);
    else
        PaintBargraph(pic);
    RestoreMark(pic);
}

void cGraph::PaintBargraph(Picture& pic) const {
    switch (typ_) {
    // The sample bar stands half full. With y1_ 10 and y2_ 50 the middle is 30: the box from 30 to
    // 50 is filled, and the frame, if wanted, encloses just the empty part from 10 to 30.
    case 3: {
        const int m = Middle(y1_, y2_);
        pic.Box(x1_, m, x2_, y2_, 0, true);
        if (rahmen_ == 1) pic.Box(x1_, y1_, x2_, m, 0);
        break;
    }
    case 4: {
        const int m = Middle(x1_, x2_);
        pic.Box(x1_, y1_, m, y2_, 0, true);
        if (rahmen_ == 1) pic.Box(m, y1_, x2_, y2_, 0);
        break;
    }
    // The double bar fills the middle 60 per cent of the height and leaves a fifth free at each
    // end: y1_ 10 and y2_ 50 give a box from 18 to 42. The frame goes round the whole area here,
    // and a short line on either side, outside the area, marks the middle.
    case 5: {
        const double h = y2_ - y1_;
        pic.Box(x1_, static_cast<int>(RoundHalfEven(y1_ + 0.2 * h)), x2_,
                    static_cast<int>(RoundHalfEven(y1_ + 0.8 * h)), 0, true);
        if (rahmen_ == 1) pic.Box(x1_, y1_, x2_, y2_, 0);
        const int m = Middle(y1_, y2_);
        pic.Line(x1_, m, x1_ - 3, m, 0);
        pic.Line(x2_, m, x2_ + 3, m, 0);
        break;
    }
    // The same picture turned sideways: the fifths are taken from the width, and the middle marks
    // stand above and below the area.
    case 6: {
        const double w = x2_ - x1_;
        pic.Box(static_cast<int>(RoundHalfEven(x1_ + 0.2 * w)), y1_,
                    static_cast<int>(RoundHalfEven(x1_ + 0.8 * w)), y2_, 0, true);
        if (rahmen_ == 1) pic.Box(x1_, y1_, x2_, y2_, 0);
        const int m = Middle(x1_, x2_);
        pic.Line(m, y1_, m, y1_ - 3, 0);
        pic.Line(m, y2_, m, y2_ + 3, 0);
        break;
    }
    default:
        break;
    }
}

void cGraph::PaintDiagram(Picture& pic, const PaintContext& page) const {
    // The X axis lies on the bottom edge y2_ with its arrowhead at x2_. Ticks sit one pixel below
    // it and stop short of the arrowhead: x1_ 10, x2_ 50 and a spacing of 10 give ticks at 20, 30
    // and 40, as 50 is not below 48.
    if (typ_ == 0 || typ_ == 1) {
        pic.Line(x1_, y2_, x2_, y2_, 0);
        pic.Line(x2_, y2_, x2_ - 3, y2_ - 3, 0);
        pic.Line(x2_, y2_, x2_ - 3, y2_ + 3, 0);
        // A spacing of 0 or less draws no ticks.
        if (tickX_ > 0)
            for (int x = x1_ + tickX_; x < x2_ - 2; x += tickX_) pic.SetPixel(x, y2_ + 1, 0);
        // ursprung_ works like two bits: 1 marks the origin on the X axis, 2 on the Y axis, 3 on
        // both. A mark appears only with its axis, as each test stands inside that axis's branch.
        if (ursprung_ == 1 || ursprung_ == 3) pic.SetPixel(x1_, y2_ + 1, 0);
    }
    if (typ_ == 0 || typ_ == 2) {
        pic.Line(x1_, y1_, x1_, y2_ + 1, 0);
        pic.Line(x1_, y1_, x1_ - 3, y1_ + 3, 0);
        pic.Line(x1_, y1_, x1_ + 3, y1_ + 3, 0);
        // Ticks run upwards from the bottom edge: y1_ 10, y2_ 50 and a spacing of 15 give 35 and
        // 20. The test also keeps the loop finite, since a spacing of 0 would never move y.
        if (tickY_ > 0)
            for (int y = y2_ - tickY_; y > y1_ + 2; y -= tickY_) pic.SetPixel(x1_ - 1, y, 0);
        if (ursprung_ == 2 || ursprung_ == 3) pic.SetPixel(x1_ - 1, y2_, 0);
    }
    // The preview curve: 16 random values between 20 and 60 per cent of the height.
    const int step = static_cast<int>(std::floor((x2_ - x1_) / 16.0));
    // The step is rounded down, so the curve can end well before x2_: a width of 90 gives a step
    // of 5, and the sixteenth point lies 75 pixels from x1_. Heights count up from y2_, so 30 per
    // cent of a height of 40 is drawn 12 pixels above the bottom edge.
    const int h = y2_ - y1_;
    int px[16], py[16];
    for (int k = 0; k < 16; ++k) {
        const double v = 20.0 + 40.0 * PreviewRandom(page);
        px[k] = x1_ + k * step;
        py[k] = y2_ - static_cast<int>(std::floor(v * h / 100.0));
    }
    // Sixteen points make fifteen pieces. As bars, each piece takes the height of its right-hand
    // point, so the first value is not shown; the 2 pixels added on the left keep neighbouring
    // bars apart.
    for (int k = 0; k < 15; ++k) {
        if (lineTyp_)
            pic.Box(px[k] + 2, y2_, px[k + 1], py[k + 1], 0, true);
        else
            pic.Line(px[k], py[k], px[k + 1], py[k + 1], 0);
    }
}

// The outline brings all four edges with it, so no member is needed and the lambda in Drag
// captures the canvas alone.
void cGraph::DrawOutline(const DragOutline& outline, Picture& canvas) {
    canvas.Box(outline.left, outline.top, outline.right, outline.bottom, 0);
}

void cGraph::Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) {
    Outline().Drag(canvas, frame, dx, dy, x1_, y1_, x2_, y2_, WithinCanvas(frame, 0),
                   [&canvas](const DragOutline& o) { DrawOutline(o, canvas); });
}

void cGraph::Drop() {
    // Each edge is narrowed by ToInteger and then passed through NormXY before it is stored. Drop
    // takes both x edges first and then both y edges, whereas Drag takes them corner by corner;
    // swapping the middle two would mix the axes.
    const auto norm = [this](int edge) -> int { return NormXY(ToInteger(edge)); };
    EndDrag().Drop(x1_, x2_, y1_, y2_, norm, norm);
}

bool cGraph::IsInline(int x, int y) const {
    // The right edge is outside but the bottom edge inside: from 10 to 50, x hits at 10 to 49 and
    // y at 10 to 50.
    return GuardMember("cGraph:IsInline Method",
                       [&] { return x1_ <= x && x < x2_ && y1_ <= y && y <= y2_; });
}

bool cGraph::IsInArea(int x1, int y1, int x2, int y2) const {
    return GuardMember("cGraph:IsInArea Method",
                       [&] { return CornerInBand(x1_, y1_, x2_, y2_, x1, y1, x2, y2); });
}

std::string cGraph::Copy(bool pageCopy) const {
    // Like Drop, PlacedRecord wants x1_, x2_, y1_, y2_ in this order.
    RecordWriter w = PlacedRecord(tag_, x1_, x2_, y1_, y2_, pageCopy);
    const bool bar = tag_ == ObjectKind::Bargraph;
    w.Field(typ_).Field(variable_);
    if (bar)
        w.Field(rahmen_);
    else
        w.Field(tickX_).Field(tickY_).Field(ursprung_).Flag(lineTyp_);
    // The period's name zeit_ is written for both kinds, its number iZeit_ for a diagram alone.
    // Paste splits the fields at the same places.
    w.Field(maximum_).Field(minimum_).Field(max_).Field(min_).Field(rare_[Variable2Text]).Field(rare_[Variable3Text]).Field(zeit_);
    if (!bar) w.Field(iZeit_).Field(anzahl_).Field(iAnzahl_);
    return w.End();
}

void cGraph::Paste(const std::string& record, const CanvasFrame&) {
    RecordReader r(record);
    PastePlaced(*this, r);
    // The kind may be asked only after PastePlaced has taken the head of the record; asked
    // earlier, it would be the kind the object had before, and the fields that follow would be
    // read in the wrong layout.
    const bool bar = tag_ == ObjectKind::Bargraph;
    Typ(r.Integer());
    Variable(r.Text());
    if (bar) {
        Rahmen(r.Integer());
    } else {
        TickX(r.Integer());
        TickY(r.Integer());
        Ursprung(r.Integer());
        LineTyp(r.Flag());
    }
    Maximum(r.Text());
    Minimum(r.Text());
    Max(r.Long());
    Min(r.Long());
    Variable2(r.Text());
    Variable3(r.Text());
    Zeit(r.Text());
    if (!bar) {
        iZeit(r.Integer());
        Anzahl(r.Text());
        iAnzahl(r.Integer());
    }
}

// These words stand for typ_ in the project file, and Read compares against the same spellings. A
// word changed here alone would no longer be recognised when the file is read.
std::string cGraph::TypWord() const {
    if (tag_ == ObjectKind::Bargraph) {
        switch (typ_) {
        case 3: return "Vertical";
        case 4: return "Horizontal";
        case 5: return "VerticalDouble";
        case 6: return "HorizontalDouble";
        default: return "";
        }
    }
    switch (typ_) {
    case 0: return "XY-Achse";
    case 1: return "X-Achse";
    case 2: return "Y-Achse";
    default: return "";
    }
}

namespace {
// A bound, a number of values or a period: the constant when the name is
// "Constant", else the named variable's address.
std::string Reference(const RecordContext& project, const std::string& name, int32_t high, int32_t low,
                      const std::string& message) {
    if (IsConstantWord(name)) return ConstReference(project.serial, high, low);
    return VarReference(project.serial, project.var(VarSlotOrLogged(project, name, message)).Adresse);
}

std::string BoundReference(const RecordContext& project, const std::string& name, int32_t value,
                           const std::string& message) {
    // A negative bound is moved up by 65536 before it is split into high and low byte: -2 becomes
    // 65534 and gives 255 and 254, while 1000 gives 3 and 232. Both parts fit a byte for values
    // from -65536 to 65535.
    if (IsConstantWord(name)) {
        // The bound as a 16-bit pattern.
        const int32_t c = value < 0 ? value + 65536 : value;
        return ConstReference(project.serial, IntDiv(c, 256), IntMod(c, 256));
    }
    // The name is not the constant word here, so the two zeros are never used.
    return Reference(project, name, 0, 0, message);
}

std::string CountReference(const RecordContext& project, const std::string& name, int16_t value,
                           const std::string& message) {
    // Reference itself tests for the constant word, so the split matters just for a constant: 300
    // gives 1 and 44.
    return Reference(project, name, IntDiv(value, 256), value & 0xFF, message);
}
}  // namespace

std::string cGraph::Export(const RecordContext& project) const {
    const bool bar = tag_ == ObjectKind::Bargraph;
    int32_t varTyp = 0;
    // An object without a variable gets a reference of zero bytes, three from serial 2 on and two
    // below, and its empty name is not looked up.
    std::string varRef = project.serial >= 2 ? std::string(3, '\0') : std::string(2, '\0');
    if (!variable_.empty()) {
        const tVariable& v =
            project.var(VarSlotOrLogged(project, variable_.str(), "Variable not found for Diagram: "));
        varTyp = v.Typ;
        varRef = VarReference(project.serial, v.Adresse);
    }
    // The slots found for Variable2 and Variable3 are dropped, as the record has no place for
    // them; the lookups serve the log.
    if (!rare_[Variable2Text].empty())
        VarSlotOrLogged(project, rare_[Variable2Text], "Variable2 not found for Diagram: ");
    if (!rare_[Variable3Text].empty())
        VarSlotOrLogged(project, rare_[Variable3Text], "Variable3 not found for Diagram: ");
    const std::string maxRef =
        BoundReference(project, maximum_.str(), max_, "Variable not found for Diagram-Maximum: ");
    const std::string minRef =
        BoundReference(project, minimum_.str(), min_, "Variable not found for Diagram-Minimum: ");
    // The bits 8 and 16 mean a constant maximum and minimum in both kinds; the lower three bits
    // differ by kind.
    int flags = (IsConstantWord(maximum_.view()) ? 8 : 0) + (IsConstantWord(minimum_.view()) ? 16 : 0);
    std::string rec;
    if (!bar) {
        // Type 0 sets both axis bits, 1 and 2. With an origin mark and all four references
        // constant, the flags add up to 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
        if (typ_ == 0 || typ_ == 1) flags += 1;
        if (typ_ == 0 || typ_ == 2) flags += 2;
        if (ursprung_ != 0) flags += 4;
        if (IsConstantWord(anzahl_.view())) flags += 32;
        if (IsConstantWord(zeit_.view())) flags += 64;
        const std::string countRef =
            CountReference(project, anzahl_.str(), iAnzahl_, "Variable not found for Diagram-Values: ");
        const std::string periodRef =
            CountReference(project, zeit_.str(), iZeit_, "Variable not found for Diagram-Period: ");
        rec = lineTyp_ ? "G" : "K";
        AppendByte(rec, x1_);
        // The object is anchored at its bottom left corner, so y2_ goes out and the height counts
        // from there.
        AppendByte(rec, y2_);
        AppendByte(rec, flags);
        AppendByte(rec, x2_ - x1_);
        AppendByte(rec, y2_ - y1_);
        AppendByte(rec, tickX_);
        AppendByte(rec, tickY_);
        AppendByte(rec, varTyp);
        rec += varRef + countRef + periodRef + minRef + maxRef;
    } else {
        // The types 3 to 6 become 0 to 3 in the lowest two bits, which leaves 4 for the frame. A
        // framed type 5 with both bounds constant gives 2 + 4 + 8 + 16 = 30.
        if (typ_ >= 3 && typ_ <= 6) flags += typ_ - 3;
        if (rahmen_ != 0) flags += 4;
        rec = "B";
        AppendByte(rec, x1_);
        AppendByte(rec, y2_);
        AppendByte(rec, x2_ - x1_);
        AppendByte(rec, y2_ - y1_);
        // The flags follow the size here, while a diagram has them before it.
        AppendByte(rec, flags);
        AppendByte(rec, varTyp);
        // The minimum goes before the maximum, the reverse of the order in the project file.
        rec += varRef + minRef + maxRef;
    }
    return rec;
}

void cGraph::Save(ItemFileWriter& file) const {
    const bool bar = tag_ == ObjectKind::Bargraph;
    file.Write(std::string_view(bar ? "Bargraph" : "Diagram"));
    file.Write(x1_);
    file.Write(y1_);
    file.Write(x2_);
    file.Write(y2_);
    file.Write(TypWord());
    file.Write(variable_.view());
    if (bar) {
        file.Write(rahmen_);
    } else {
        file.Write(tickX_);
        file.Write(tickY_);
        file.Write(ursprung_);
        file.Write(lineTyp_);
    }
    file.Write(maximum_.view());
    file.Write(minimum_.view());
    file.Write(max_);
    file.Write(min_);
    file.Write(rare_[Variable2Text]);
    file.Write(rare_[Variable3Text]);
    file.Write(zeit_.view());
    if (!bar) {
        file.Write(iZeit_);
        file.Write(anzahl_.view());
        file.Write(iAnzahl_);
    }
    file.EndRecord();
}

void cGraph::Read(ItemFileReader& file, std::string_view fileVersion) {
    // The tag has to be set before the call: it picks the layout, and reading starts at x1_, after
    // the kind word that Save puts first.
    const bool bar = tag_ == ObjectKind::Bargraph;
    const bool old = fileVersion == "ALT";
    // Every setter stores the value as given: the items go straight to the
    // members (the texts as views into the reader's data).
    x1_ = file.ReadInt();
    y1_ = file.ReadInt();
    x2_ = file.ReadInt();
    y2_ = file.ReadInt();
    // The word stays a view into the reader's data and is compared only after the last item, so
    // that data has to stay in place until then.
    const std::string_view word = file.ReadTextView();
    variable_ = file.ReadTextView();
    if (bar) {
        rahmen_ = file.ReadInt();
    } else {
        tickX_ = file.ReadInt();
        tickY_ = file.ReadInt();
        ursprung_ = file.ReadInt();
        lineTyp_ = file.ReadBool();
    }
    // An "ALT" line ends before the bounds; the members below then keep the values they had.
    if (!old) {
        maximum_ = file.ReadTextView();
        minimum_ = file.ReadTextView();
        max_ = file.ReadLong();
        min_ = file.ReadLong();
        rare_.Set(Variable2Text, file.ReadTextView());
        rare_.Set(Variable3Text, file.ReadTextView());
        zeit_ = file.ReadTextView();
        if (!bar) {
            iZeit_ = file.ReadInt();
            anzahl_ = file.ReadTextView();
            iAnzahl_ = file.ReadInt();
        }
    }
    // An unknown word gives a bargraph type 0, for which PaintBargraph draws nothing and Export
    // adds no shape bits.
    if (bar) {
        if (word == "Horizontal")
            typ_ = 4;
        else if (word == "Vertical")
            typ_ = 3;
        else if (word == "HorizontalDouble")
            typ_ = 6;
        else if (word == "VerticalDouble")
            typ_ = 5;
        else
            typ_ = 0;
    } else {
        // There is no final else here: an unknown word leaves a diagram's typ_ as it was.
        if (word == "XY-Achse")
            typ_ = 0;
        else if (word == "X-Achse")
            typ_ = 1;
        else if (word == "Y-Achse")
            typ_ = 2;
    }
}
