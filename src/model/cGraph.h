#pragma once
// Diagram (Tag 8) and bargraph (Tag 9). Every accessor stores the value as given.
#include "model/DragOutline.h"
#include "model/PageObjectBase.h"

class cGraph : public PageObjectBase {
public:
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

    // The class's grid hook: it has no grid.
    int16_t NormXY(int16_t v) const { return v; }

    int16_t Typ() const { return typ_; }
    void Typ(int16_t v) { typ_ = v; }
    int16_t TickX() const { return tickX_; }
    void TickX(int16_t v) { tickX_ = v; }
    int16_t TickY() const { return tickY_; }
    void TickY(int16_t v) { tickY_ = v; }
    int32_t Max() const { return max_; }
    void Max(int32_t v) { max_ = v; }
    int32_t Min() const { return min_; }
    void Min(int32_t v) { min_ = v; }
    int16_t Ursprung() const { return ursprung_; }
    void Ursprung(int16_t v) { ursprung_ = v; }
    int16_t Rahmen() const { return rahmen_; }
    void Rahmen(int16_t v) { rahmen_ = v; }
    bool LineTyp() const { return lineTyp_; }
    void LineTyp(bool v) { lineTyp_ = v; }

    // Guarded accessors.
    std::string AchsenName();
    void AchsenName(const std::string& v);
    std::string Skalierung();
    void Skalierung(const std::string& v);
    std::string Variable();
    void Variable(const std::string& v);
    std::string Variable2();
    void Variable2(const std::string& v);
    std::string Variable3();
    void Variable3(const std::string& v);
    std::string Maximum();
    void Maximum(const std::string& v);
    std::string Minimum();
    void Minimum(const std::string& v);
    std::string Zeit();
    void Zeit(const std::string& v);
    std::string Anzahl();
    void Anzahl(const std::string& v);
    int16_t iZeit();
    void iZeit(int16_t v);
    int16_t iAnzahl();
    void iAnzahl(int16_t v);

    // The project-file type word of Typ for this kind ("" outside its set).
    std::string TypWord() const;

private:
    void DrawHandles() override;
    void PaintBargraph();
    void PaintDiagram();
    void DrawOutline();

    int16_t x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    DragOutline outline_;
    int16_t typ_ = 0, tickX_ = 0, tickY_ = 0;
    int32_t max_ = 0, min_ = 0;
    int16_t ursprung_ = 0, rahmen_ = 0;
    std::string achsenName_, variable_, variable2_, variable3_, zeit_;
    int16_t iZeit_ = 0;
    std::string anzahl_;
    int16_t iAnzahl_ = 0;
    std::string maximum_, minimum_, skalierung_;
    bool lineTyp_ = false;
};
