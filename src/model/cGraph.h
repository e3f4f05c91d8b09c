/*
 * Declares the page object for a chart: its corners and settings, and the overrides through which
 * it is painted, dragged, hit-tested, copied, saved and exported. Numbers and the flag sit in
 * plain fields behind inline accessors, while texts sit in compact holders behind accessors
 * defined out of line. Painting is split into one private routine for each of the two chart kinds.
 */
#pragma once
// Diagram (Tag 8) and bargraph (Tag 9). Every accessor stores the value as given.
#include "model/DragOutline.h"
#include "model/PageObjectBase.h"
#include "model/RareTexts.h"
#include "model/ShortText.h"

class cGraph final : public PageObjectBase {
public:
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

    // The class's grid hook: it has no grid.
    int16_t NormXY(int16_t v) const { return v; }

    // The setters from here to LineTyp check no range, so a caller has to fit a value first.
    // Narrowing happens at the call: 40000 handed to a 16-bit setter arrives as -25536.
    int16_t Typ() const { return typ_; }
    void Typ(int16_t v) { typ_ = v; }
    int16_t TickX() const { return tickX_; }
    void TickX(int16_t v) { tickX_ = v; }
    int16_t TickY() const { return tickY_; }
    void TickY(int16_t v) { tickY_ = v; }
    // Max and Min are 32-bit, unlike the settings around them, and neither setter looks at the
    // other, so Max may lie below Min while the two are being set.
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
    std::string AchsenName() const;
    void AchsenName(const std::string& v);
    std::string Skalierung() const;
    void Skalierung(const std::string& v);
    std::string Variable() const;
    void Variable(const std::string& v);
    std::string Variable2() const;
    void Variable2(const std::string& v);
    std::string Variable3() const;
    void Variable3(const std::string& v);
    std::string Maximum() const;
    void Maximum(const std::string& v);
    std::string Minimum() const;
    void Minimum(const std::string& v);
    std::string Zeit() const;
    void Zeit(const std::string& v);
    std::string Anzahl() const;
    void Anzahl(const std::string& v);
    // The number has a field of its own, iZeit_, beside the text in zeit_; iAnzahl_ and anzahl_
    // are paired the same way.
    int16_t iZeit() const;
    void iZeit(int16_t v);
    int16_t iAnzahl() const;
    void iAnzahl(int16_t v);

    // The project-file type word of Typ for this kind ("" outside its set).
    std::string TypWord() const;

private:
    void DrawHandles(Picture& pic) const override;
    void PaintBargraph(Picture& pic) const;
    void PaintDiagram(Picture& pic, const PaintContext& page) const;
    // Static, so it cannot reach the object's corners and has to draw from the outline it is
    // given.
    static void DrawOutline(const DragOutline& outline, Picture& canvas);

    // In the order that leaves no gaps: the flag fits into the room the base
    // leaves at its end.
    bool lineTyp_ = false;
    int16_t x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    int16_t typ_ = 0, tickX_ = 0, tickY_ = 0;
    int16_t ursprung_ = 0, rahmen_ = 0;
    int16_t iZeit_ = 0, iAnzahl_ = 0;
    int32_t max_ = 0, min_ = 0;
    ShortText variable_, zeit_;
    ShortText anzahl_;
    ShortText maximum_, minimum_;
    // The axis name, the scaling and the second and third sources.
    enum { AchsenNameText, SkalierungText, Variable2Text, Variable3Text };
    // The enumerators above run from 0 to 3 as slot numbers, so a fifth text needs both a new
    // enumerator and a template argument of 5.
    RareTexts<4> rare_;
};
