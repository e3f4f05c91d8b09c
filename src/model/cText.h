#pragma once
// Text field (Tag 10): a fixed text (Opt 0), the value of a variable (Opt 1) or
// a variable field (Opt 2), on the character grid; a fixed text or value field
// whose Adresse names a page is a page link.
#include "model/PageObjectBase.h"
#include "model/TextBox.h"

class cText : public PageObjectBase {
public:
    // X1 snaps to gCharW, Y1 to 8; X2 and Y2 ignore writes (they follow Text).
    int16_t X1() override;
    void X1(int16_t value) override;
    int16_t Y1() override;
    void Y1(int16_t value) override;
    int16_t X2() override;
    void X2(int16_t value) override;
    int16_t Y2() override;
    void Y2(int16_t value) override;

    void Paint() override;
    void Drag(int dx, int dy) override;
    void Drop() override;
    bool IsInline(int x, int y) override;
    bool IsInArea(int x1, int y1, int x2, int y2) override;
    std::string Copy() override;
    void Paste(const std::string& record) override;
    void Save(ItemFileWriter& file) override;
    void Read(ItemFileReader& file) override;
    void Export() override;

    void MakeInverse(bool b) { box_.MakeInverse(b); }
    static int16_t NormX(int v) { return TextBox::NormX(v); }
    static int16_t NormY(int v) { return TextBox::NormY(v); }

    bool IsInverse() const { return inverse_; }
    void IsInverse(bool v) { inverse_ = v; }

    // Guarded accessors.
    std::string Text();
    void Text(const std::string& v);   // also sets X2 and Y2
    std::string Variable();
    void Variable(const std::string& v);
    // Refresh-time source: "Constant" (use iZeit), "" (none) or a variable name.
    std::string Zeitber();
    void Zeitber(const std::string& v);
    std::string Adresse();
    void Adresse(const std::string& v);
    bool Saved();
    void Saved(bool v);
    int16_t iZeit();
    void iZeit(int16_t v);
    int16_t VLen();
    void VLen(int16_t v);
    int16_t Dez();
    void Dez(int16_t v);
    int16_t Index();
    void Index(int16_t v);
    int16_t Opt();
    void Opt(int16_t v);

private:
    void DrawHandles() override { box_.DrawHandles(); }

    TextBox box_;
    int16_t index_ = 0, opt_ = 0, vlen_ = 0, dez_ = 0, iZeit_ = 0;
    std::string text_, adresse_, variable_, zeitber_;
    bool saved_ = false, inverse_ = false;
};
