#pragma once
// Remark (Tag 20): a line of text that travels with its page through the project
// file, the clipboard and the undo ring, but is never drawn and never exported.
#include "model/PageObjectBase.h"
#include "model/ShortText.h"
#include "model/TextBox.h"

class cREM final : public PageObjectBase {
public:
    int16_t X1() const override;
    void X1(int16_t value) override;
    int16_t Y1() const override;
    void Y1(int16_t value) override;
    int16_t X2() const override;
    void X2(int16_t value) override;
    int16_t Y2() const override;
    void Y2(int16_t value) override;

    void Paint(Picture&, const PaintContext&) const override {}
    void Drag(int dx, int dy, Picture& canvas, const CanvasFrame& frame) override {
        box_.Drag(dx, dy, canvas, frame, Outline());
    }
    void Drop() override { box_.Drop(EndDrag()); }
    bool IsInline(int x, int y) const override;
    bool IsInArea(int x1, int y1, int x2, int y2) const override;
    std::string Copy(bool pageCopy) const override;
    void Paste(const std::string& record, const CanvasFrame& display) override;
    void Save(ItemFileWriter& file) const override;
    void Read(ItemFileReader& file, std::string_view fileVersion) override;
    // A remark has no device record.
    std::string Export(const RecordContext&) const override { return ""; }

    // The width of the display's character cell that X1 and Text lay the box
    // out on; Paste takes it from the display it is given.
    int16_t CellWidth() const { return box_.cell; }
    void CellWidth(int16_t width) { box_.cell = width; }

    void MakeInverse(bool b, Picture& pic) const { box_.MakeInverse(b, pic); }
    static int16_t NormX(int v, const CanvasFrame& frame) { return TextBox::NormX(v, frame); }
    static int16_t NormY(int v, const CanvasFrame& frame) { return TextBox::NormY(v, frame); }
    bool IsInverse() const { return inverse_; }
    void IsInverse(bool v) { inverse_ = v; }

    std::string Text() const;
    void Text(std::string v);
    std::string Adresse() const;
    void Adresse(const std::string& v);
    int16_t Index() const;
    void Index(int16_t v);

private:
    void DrawHandles(Picture& pic) const override { box_.DrawHandles(pic); }

    // In the order that leaves no gaps: the flag fits into the room the base
    // leaves at its end.
    bool inverse_ = false;
    TextBox box_;
    int16_t index_ = 0;
    ShortText text_, adresse_;
};
