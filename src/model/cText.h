#pragma once
// Text field (Tag 10): a fixed text (Opt 0), the value of a variable (Opt 1) or
// a variable field (Opt 2), on the character grid; a fixed text or value field
// whose Adresse names a page is a page link.
#include "model/PageObjectBase.h"
#include "model/RareTexts.h"
#include "model/ShortText.h"
#include "model/TextBox.h"

class cText final : public PageObjectBase {
public:
    // X1 snaps to the character cell, Y1 to 8; X2 and Y2 ignore writes (they
    // follow Text).
    int16_t X1() const override;
    void X1(int16_t value) override;
    int16_t Y1() const override;
    void Y1(int16_t value) override;
    int16_t X2() const override;
    void X2(int16_t value) override;
    int16_t Y2() const override;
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

    // The width of the display's character cell that X1 and Text lay the box
    // out on; Paste takes it from the display it is given.
    int16_t CellWidth() const { return box_.cell; }
    void CellWidth(int16_t width) { box_.cell = width; }

    void MakeInverse(bool b, Picture& pic) const { box_.MakeInverse(b, pic); }
    static int16_t NormX(int v, const CanvasFrame& frame) { return TextBox::NormX(v, frame); }
    static int16_t NormY(int v, const CanvasFrame& frame) { return TextBox::NormY(v, frame); }

    bool IsInverse() const { return inverse_; }
    void IsInverse(bool v) { inverse_ = v; }

    // Guarded accessors.
    std::string Text() const;
    void Text(std::string v);   // also sets X2 and Y2
    std::string Variable() const;
    void Variable(const std::string& v);
    // Refresh-time source: "Constant" (use iZeit), "" (none) or a variable name.
    std::string Zeitber() const;
    void Zeitber(const std::string& v);
    std::string Adresse() const;
    void Adresse(const std::string& v);
    bool Saved() const;
    void Saved(bool v);
    int16_t iZeit() const;
    void iZeit(int16_t v);
    int16_t VLen() const;
    void VLen(int16_t v);
    int16_t Dez() const;
    void Dez(int16_t v);
    int16_t Index() const;
    void Index(int16_t v);
    int16_t Opt() const;
    void Opt(int16_t v);

private:
    void DrawHandles(Picture& pic) const override { box_.DrawHandles(pic); }
    // The Text setter's work, on a text that need not be a string of its own.
    void TakeText(std::string_view v);

    // In the order that leaves no gaps: a flag fits into the room the
    // base leaves at its end.
    bool inverse_ = false;
    TextBox box_;
    int16_t index_ = 0, opt_ = 0, vlen_ = 0, dez_ = 0, iZeit_ = 0;
    bool saved_ = false;
    ShortText text_, variable_;
    // The page a link goes to (Adresse) and the refresh source (Zeitber).
    enum { AdresseText, ZeitberText };
    RareTexts<2> rare_;
};
