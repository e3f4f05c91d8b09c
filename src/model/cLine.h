#pragma once
// Line (Tag 3), rectangle frame (Tag 4) and analog clock (Tag 5).
#include "model/DragOutline.h"
#include "model/PageObjectBase.h"

class cLine final : public PageObjectBase {
public:
    cLine();

    using PageObjectBase::ID;
    IdSet ID(const std::string& value) override;   // accepted once
    IdSet TakePageNumber(int32_t number) override;

    // Writes store the value as given; OnDisplayX/OnDisplayY fit a value to the
    // display first, and Paste fits the record's corners.
    int16_t X1() const override { return x1_; }
    void X1(int16_t value) override;
    int16_t Y1() const override { return y1_; }
    void Y1(int16_t value) override;
    int16_t X2() const override { return x2_; }
    void X2(int16_t value) override;
    int16_t Y2() const override { return y2_; }
    void Y2(int16_t value) override;

    void Paint(Picture& pic, const PaintContext& page) const override;
    void Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) override;
    void Drop() override;
    bool IsInline(int x, int y) const override;
    bool IsInArea(int x1, int y1, int x2, int y2) const override;
    std::string Copy(bool pageCopy) const override;
    void Paste(const std::string& record, const CanvasFrame& display) override;
    void Save(ItemFileWriter& file) const override;
    void Read(ItemFileReader& file, std::string_view fileVersion) override;
    std::string Export(const RecordContext& project) const override;

    // Stored only; a rectangle is always a frame.
    bool IsSquare() const { return isSquare_; }
    void IsSquare(bool value) { isSquare_ = value; }
    bool IsFilled() const { return isFilled_; }
    void IsFilled(bool value) { isFilled_ = value; }
    // A corner coordinate clamped to the display: 0..display.maxX, 0..display.maxY.
    static int16_t OnDisplayX(int16_t value, const CanvasFrame& display);
    static int16_t OnDisplayY(int16_t value, const CanvasFrame& display);
    // (Used by the tests to lay a line out in one step.)
    // All four corners at once, without clamping.
    void SetLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void GetLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) const;
    void RemoveMark() {}
    int32_t ClassDebugID() const { return debugId_; }

private:
    void DrawHandles(Picture& pic) const override;
    void DrawOutline(const DragOutline& outline, Picture& canvas) const;

    // In the order that leaves no gaps: a flag fits into the room the base
    // leaves at its end.
    bool isSquare_ = false;
    int16_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool isFilled_ = false;
    int32_t debugId_ = 0;
};
