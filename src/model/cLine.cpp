/*
 * Implements the line, rectangle and clock objects of a page, which share four corner fields and
 * differ only by tag_. Painting, hit-testing and export each switch on that tag, and an unknown
 * tag draws no shape, is never hit and exports an empty record. Corners are stored unchecked by
 * the setters and Read, whereas Paste fits them to the display. A drag works through an outline
 * object, and Drop ends it with the corner fields.
 */
#include "model/cLine.h"

#include <algorithm>
#include <cmath>

#include "data/ItemFile.h"
#include "model/ObjectContext.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"
#include "platform/Picture.h"

namespace {
// The inner max keeps the upper bound at 0 or more, because std::clamp is undefined when the upper
// bound is below the lower one. With max = -1 the range becomes 0..0, and a value of 50 gives 0.
int16_t Clamp(int16_t v, int16_t max) { return std::clamp<int16_t>(v, 0, std::max<int16_t>(max, 0)); }
}  // namespace

cLine::cLine() : debugId_(NextClassDebugID()) {}

IdSet cLine::ID(const std::string& value) { return SetOnce(id_, value); }
// Shares id_ with the ID setter, so whichever comes first decides the ID. cLines calls this while
// adding the object and reads the resulting number back afterwards.
IdSet cLine::TakePageNumber(int32_t number) { return SetNumberOnce(id_, number); }

void cLine::X1(int16_t value) { x1_ = value; }
void cLine::Y1(int16_t value) { y1_ = value; }
void cLine::X2(int16_t value) { x2_ = value; }
void cLine::Y2(int16_t value) { y2_ = value; }

int16_t cLine::OnDisplayX(int16_t value, const CanvasFrame& display) { return Clamp(value, display.maxX); }
int16_t cLine::OnDisplayY(int16_t value, const CanvasFrame& display) { return Clamp(value, display.maxY); }

void cLine::SetLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
}

void cLine::GetLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) const {
    x1 = x1_;
    y1 = y1_;
    x2 = x2_;
    y2 = y2_;
}

void cLine::DrawHandles(Picture& pic) const {
    if (tag_ == ObjectKind::Line) {
        // Invert mode is a state of the picture, so it is switched off again after the two end
        // circles; otherwise later drawing would be inverted too.
        pic.SetInvert(true);
        pic.Circle(x1_, y1_, 3, 0);
        pic.Circle(x2_, y2_, 3, 0);
        pic.SetInvert(false);
    } else {
        DrawCornerHandles(pic, x1_, y1_, x2_, y2_, 2);
    }
}

void cLine::Paint(Picture& pic, const PaintContext&) const {
    switch (tag_) {
    case ObjectKind::Line:
        pic.Line(x1_, y1_, x2_, y2_, 0);
        // Sets the end point explicitly, so it is drawn whether or not Line includes its last
        // pixel.
        pic.SetPixel(x2_, y2_, 0);
        break;
    case ObjectKind::Rectangle:
        pic.Box(x1_, y1_, x2_, y2_, 0);
        break;
    case ObjectKind::Clock: {
        // The centre and radius are fixed at 35, while the lower and right ticks hang from y2_ and
        // x2_, so the parts meet only on a 70 by 70 area. With corners (10,20) and (80,90) the
        // centre is (45,55) and the circle spans 10..80 by 20..90.
        const int cx = x1_ + 35, cy = y1_ + 35;
        pic.Line(x1_ + 35, y1_, x1_ + 35, y1_ + 3, 0);
        pic.Line(x1_ + 35, y2_ - 3, x1_ + 35, y2_, 0);
        pic.Line(x1_, y1_ + 35, x1_ + 3, y1_ + 35, 0);
        pic.Line(x2_ - 3, y1_ + 35, x2_, y1_ + 35, 0);
        pic.Line(x1_ + 20, y1_ + 20, cx, cy, 0);
        pic.Line(x2_ - 15, y1_ + 15, cx, cy, 0);
        pic.SetPixel(cx, cy, 0);
        pic.Circle(cx, cy, 35, 0);
        break;
    }
    default:
        break;
    }
    RestoreMark(pic);
}

void cLine::DrawOutline(const DragOutline& outline, Picture& canvas) const {
    if (tag_ == ObjectKind::Line) {
        canvas.Line(outline.left, outline.top, outline.right, outline.bottom, 0);
        canvas.SetPixel(outline.right, outline.bottom, 0);
    } else {
        canvas.Box(outline.left, outline.top, outline.right + 1, outline.bottom + 1, 0);
    }
}

void cLine::Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) {
    // Every edge of a line stays on the display: its ends may lie either way round.
    auto fits = [&frame](int l, int r, int t, int b) {
        // The limits are scaled by the zoom because the outline is measured in canvas pixels: zoom
        // 2 with maxX 127 allows 0..254.
        const int maxX = frame.zoom * frame.maxX, maxY = frame.zoom * frame.maxY;
        auto inX = [&](int v) { return 0 <= v && v <= maxX; };
        auto inY = [&](int v) { return 0 <= v && v <= maxY; };
        return inX(l) && inX(r) && inY(t) && inY(b);
    };
    Outline().Drag(canvas, frame, dx, dy, x1_, y1_, x2_, y2_, fits,
                   [this, &canvas](const DragOutline& o) { DrawOutline(o, canvas); });
}

// The fields go in as the x pair and then the y pair, whereas Drag passes them corner by corner.
// All four have the same type, so the compiler would not notice a mix-up.
void cLine::Drop() { EndDrag().Drop(x1_, x2_, y1_, y2_); }

bool cLine::IsInline(int x, int y) const {
    switch (tag_) {
    case ObjectKind::Line: {
        if (x < std::min(x1_, x2_) || x > std::max(x1_, x2_)) return false;
        // Handled before the slope, whose divisor would be zero here.
        if (x1_ == x2_) return x == x1_;
        // The cast forces a real division; in integers a slope of 5/10 would become 0. On a line
        // from (0,0) to (10,5), x = 4 gives y = 2, so y from 1 to 3 hits and 4 misses.
        const double m = static_cast<double>(y2_ - y1_) / (x2_ - x1_);
        const double b = y1_ - x1_ * m;
        return std::fabs(m * x + b - y) < 1.5;
    }
    case ObjectKind::Rectangle:
        return x == x1_ || x == x2_ || y == y1_ || y == y2_;
    case ObjectKind::Clock:
        // Strictly inside, edges excluded: corners at 10 and 80 accept 11 to 79.
        return x1_ < x && x < x2_ && y1_ < y && y < y2_;
    default:
        return false;
    }
}

bool cLine::IsInArea(int x1, int y1, int x2, int y2) const {
    return GuardMember("cLine:IsInArea Method",
                       [&] { return CornerInBand(x1_, y1_, x2_, y2_, x1, y1, x2, y2); });
}

std::string cLine::Copy(bool pageCopy) const {
    return PlacedRecord(tag_, x1_, x2_, y1_, y2_, pageCopy).End();
}

void cLine::Paste(const std::string& record, const CanvasFrame& display) {
    RecordReader r(record);
    PastePlaced(*this, r);
    // Each coordinate is fitted on its own after the record is read, so an object reaching past
    // the edge shrinks instead of shifting: 100..150 with maxX 127 becomes 100..127.
    x1_ = OnDisplayX(x1_, display);
    x2_ = OnDisplayX(x2_, display);
    y1_ = OnDisplayY(y1_, display);
    y2_ = OnDisplayY(y2_, display);
}

std::string cLine::Export(const RecordContext&) const {
    std::string rec;
    switch (tag_) {
    // A level line from (50,5) to (10,5) gives "Cw", 40, 10, 5. An upright one at x = 30 from y =
    // 5 to 25 gives "Cs", 20, 30, 25, ending with its lower end. A single point fails the first
    // test and becomes an upright line of length 0.
    case ObjectKind::Line:
        // A level or upright line goes from its left or upper end; the object
        // keeps its ends as they are.
        if (y1_ == y2_ && x1_ != x2_) {
            const int left = std::min(x1_, x2_), right = std::max(x1_, x2_);
            rec = "Cw";
            AppendByte(rec, right - left);
            AppendByte(rec, left);
            AppendByte(rec, y2_);
        } else if (x1_ == x2_) {
            const int top = std::min(y1_, y2_), bottom = std::max(y1_, y2_);
            rec = "Cs";
            AppendByte(rec, bottom - top);
            AppendByte(rec, x1_);
            AppendByte(rec, bottom);
        } else {
            rec = "C";
            AppendByte(rec, y1_ + 128);
            AppendByte(rec, x1_);
            AppendByte(rec, x2_);
            AppendByte(rec, y2_);
        }
        break;
    // Size first, then the left edge and the bottom: (10,20) to (60,50) gives 50, 30, 10, 50.
    case ObjectKind::Rectangle:
        rec = "R";
        AppendByte(rec, x2_ - x1_);
        AppendByte(rec, y2_ - y1_);
        AppendByte(rec, x1_);
        AppendByte(rec, y2_);
        break;
    case ObjectKind::Clock:
        rec = "U";
        // Dividing by 2.0 keeps a half pixel for ToInteger to round, where integer division would
        // drop it.
        AppendByte(rec, ToInteger(x1_ + (x2_ - x1_) / 2.0));
        AppendByte(rec, ToInteger(y2_ - (y2_ - y1_) / 2.0));
        break;
    default:
        break;
    }
    return rec;
}

// Read takes the corners in this same order but not the type word, so the caller must have
// consumed that word, and set the tag, before calling Read.
void cLine::Save(ItemFileWriter& file) const {
    file.Write(TypeWordOf(tag_));
    file.Write(x1_);
    file.Write(y1_);
    file.Write(x2_);
    file.Write(y2_);
    file.EndRecord();
}

void cLine::Read(ItemFileReader& file, std::string_view) {
    // Stored as read, without the properties' clamping.
    x1_ = file.ReadInt();
    y1_ = file.ReadInt();
    x2_ = file.ReadInt();
    y2_ = file.ReadInt();
}
