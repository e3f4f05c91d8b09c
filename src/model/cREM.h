#pragma once
// Remark (Tag 20): a line of text that travels with its page through the project
// file, the clipboard and the undo ring, but is never drawn and never exported.
#include "model/PageObjectBase.h"
#include "model/TextBox.h"

class cREM : public PageObjectBase {
public:
    int16_t X1() override;
    void X1(int16_t value) override;
    int16_t Y1() override;
    void Y1(int16_t value) override;
    int16_t X2() override;
    void X2(int16_t value) override;
    int16_t Y2() override;
    void Y2(int16_t value) override;

    void Paint() override {}
    void Drag(int dx, int dy) override { box_.Drag(dx, dy); }
    void Drop() override { box_.Drop(); }
    bool IsInline(int x, int y) override;
    bool IsInArea(int x1, int y1, int x2, int y2) override;
    std::string Copy() override;
    void Paste(const std::string& record) override;
    void Save(ItemFileWriter& file) override;
    void Read(ItemFileReader& file) override;
    void Export() override {}

    void MakeInverse(bool b) { box_.MakeInverse(b); }
    static int16_t NormX(int v) { return TextBox::NormX(v); }
    static int16_t NormY(int v) { return TextBox::NormY(v); }
    bool IsInverse() const { return inverse_; }
    void IsInverse(bool v) { inverse_ = v; }

    std::string Text();
    void Text(const std::string& v);
    std::string Adresse();
    void Adresse(const std::string& v);
    int16_t Index();
    void Index(int16_t v);

private:
    void DrawHandles() override { box_.DrawHandles(); }

    TextBox box_;
    int16_t index_ = 0;
    std::string text_, adresse_;
    bool inverse_ = false;
};
