#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "data/ItemFile.h"
#include "model/ObjectContext.h"
#include "model/ObjectSupport.h"
#include "model/cBitmaps.h"
#include "model/cLines.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cREM.h"
#include "model/cText.h"
#include "support/TestEnvironment.h"
#include "model/PageObjectFactory.h"

namespace {
// One object of every kind with its corners at (20, 16) - (60, 40) where the
// class allows it.
std::vector<PageObjectPtr> OneOfEach() {
    std::vector<PageObjectPtr> v;
    for (int16_t tag : {3, 4, 5}) {
        auto l = std::make_shared<cLine>();
        l->Tag(tag);
        l->SetLine(20, 16, 60, 40);
        v.push_back(l);
    }
    for (int16_t tag : {8, 9}) {
        auto g = std::make_shared<cGraph>();
        g->Tag(tag);
        g->X1(20);
        g->Y1(16);
        g->X2(60);
        g->Y2(40);
        v.push_back(g);
    }
    auto t = std::make_shared<cText>();
    t->Tag(10);
    t->X1(20);
    t->Y1(16);
    t->Text("Hello");
    v.push_back(t);
    auto r = std::make_shared<cREM>();
    r->Tag(20);
    r->X1(16);
    r->Y1(16);
    r->Text("Note");
    v.push_back(r);
    auto b = std::make_shared<cBitmap>();
    b->Paste("6\tBell\t20\t16\t36\t32\t16\t16\t00001\t\t0\t\r\n", CanvasFrame{});
    v.push_back(b);
    return v;
}
}  // namespace

TEST(PageObject, TypeWordsAndKinds) {
    const std::pair<const char*, int16_t> words[] = {
        {"Line", 3},     {"Linie", 3},    {"Square", 4},   {"Rechteck", 4},      {"Filledsquare", 5},
        {"Analoguhr", 5}, {"Bitmap", 6},  {"Diagram", 8},  {"Diagramm", 8},      {"Bargraph", 9},
        {"Balkenanzeige", 9}, {"Text", 10}, {"REM", 20},   {"line", 0},          {"", 0},
    };
    for (auto [w, k] : words) EXPECT_EQ(KindOfTypeWord(w), k) << w;
    const std::pair<int16_t, const char*> saved[] = {{3, "Line"},    {4, "Square"},   {5, "Filledsquare"},
                                                      {6, "Bitmap"},  {8, "Diagram"},  {9, "Bargraph"},
                                                      {10, "Text"},   {20, "REM"},     {7, ""}};
    for (auto [k, w] : saved) EXPECT_EQ(TypeWordOf(k), w) << k;
    for (int16_t k : {3, 4, 5, 6, 8, 9, 10, 20}) {
        auto o = NewPageObject(k);
        ASSERT_TRUE(o) << k;
        EXPECT_EQ(o->Tag(), k);
    }
    EXPECT_FALSE(NewPageObject(7));
}

TEST(PageObject, GuardedMembersRaiseTheObjectError) {
    struct Case {
        std::function<void()> call;
        const char* source;
    };
    cText text;
    cREM rem;
    const Case cases[] = {
        // A character width of 0 makes the grid snapping divide by zero.
        {[&] { text.CellWidth(0); text.X1(5); }, "cText:X1 Property Let"},
        {[&] { rem.CellWidth(0); rem.X1(5); }, "cREM:X1 Property Let"},
        // A text whose right edge leaves the integer range overflows.
        {[&] { text.CellWidth(8); text.X1(200); text.Text("ab"); text.Text(std::string(5000, 'a')); },
         "cText:Text Property Let"},
        // Any failure inside a guarded member is turned into the object error.
        {[] { GuardMember("cGraph:Zeit Property Let", []() -> int { throw std::runtime_error("x"); }); },
         "cGraph:Zeit Property Let"},
        {[] { GuardMember("cLine:IsInArea Method", []() -> bool { RaiseError(err::Overflow); }); },
         "cLine:IsInArea Method"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no failure for " << c.source;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), static_cast<int32_t>(0x8004270F)) << c.source;
            EXPECT_EQ(e.Number(), -2147211505);
            EXPECT_EQ(e.Source(), c.source);
            EXPECT_EQ(e.Description(), "Unknown Error !");
        }
    }
    // The text was stored before the failure; the box kept its old extent.
    EXPECT_EQ(text.Text().size(), 5000u);
    EXPECT_EQ(text.X2(), 216);
    // A remark of any length is taken: its box ends at the largest coordinate.
    rem.CellWidth(8);
    rem.Text(std::string(20000, 'a'));
    EXPECT_EQ(rem.Text().size(), 20000u);
    EXPECT_GT(rem.X2(), 32000);
}

TEST(PageObject, UnguardedMembersPassFailuresUnchanged) {
    cText t;
    try {
        t.Paste("10\t8\t8\t8\t8\tHi\tnot a number\tFalse\t\t0\t0\t0\t\t\t0\t\r\n", CanvasFrame{});
        ADD_FAILURE();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), err::TypeMismatch);
    }
    EXPECT_EQ(t.Text(), "Hi");   // the fields before the bad one were applied
    cGraph g;
    try {
        g.Paste("9\t1\t2\t3\t4\t3\tv\t", CanvasFrame{});
        ADD_FAILURE();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
    }
    EXPECT_EQ(g.Variable(), "v");
}

TEST(PageObject, DebugInstanceNumbersCountAcrossLineAndBitmap) {
    cLine a;
    cGraph notCounted;
    cBitmap b;
    cLine c;
    EXPECT_EQ(a.ClassDebugID(), 1);
    EXPECT_EQ(b.ClassDebugID(), 2);
    EXPECT_EQ(c.ClassDebugID(), 3);
}

TEST(PageObject, IdIsAcceptedOnceByLineAndBitmapOnly) {
    cLine l;
    EXPECT_EQ(l.ID("00001"), IdSet::Taken);
    EXPECT_EQ(l.ID("00002"), IdSet::InUse);
    EXPECT_EQ(l.ID(), "00001");
    cBitmap b;
    EXPECT_EQ(b.ID("00003"), IdSet::Taken);
    EXPECT_EQ(b.ID("00004"), IdSet::InUse);
    EXPECT_EQ(b.ID(), "00003");
    cGraph g;
    cText t;
    cREM r;
    for (cPageObject* o : std::vector<cPageObject*>{&g, &t, &r}) {
        EXPECT_EQ(o->ID("1"), IdSet::Taken);
        EXPECT_EQ(o->ID("2"), IdSet::Taken);
        EXPECT_EQ(o->ID(), "2");
    }
    EXPECT_TRUE(TestUi().messages.empty());   // the model reports; its caller shows
}

TEST(PageObject, AreaTestFindsCornersOnly) {
    for (const auto& o : OneOfEach()) {
        const int x1 = o->X1(), y1 = o->Y1(), x2 = o->X2(), y2 = o->Y2();
        SCOPED_TRACE(o->Tag());
        EXPECT_TRUE(o->IsInArea(x1, y1, x1, y1));           // bounds included
        EXPECT_TRUE(o->IsInArea(x2, y2, x2 + 5, y2 + 5));
        EXPECT_TRUE(o->IsInArea(x2, y1 - 3, x2 + 1, y1));   // top right corner
        EXPECT_FALSE(o->IsInArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1));   // inside, no corner
        EXPECT_FALSE(o->IsInArea(x1 - 5, y1 + 1, x2 + 5, y2 - 1));   // a band across the object
        EXPECT_FALSE(o->IsInArea(x1, y1, x1 - 1, y1));               // given the other way round
    }
}

TEST(PageObject, MarkingTwiceRestoresThePicture) {
    for (const auto& o : OneOfEach()) {
        SCOPED_TRACE(o->Tag());
        picTemp.Clear(0xFFFFFF);
        PaintOnPage(*o);
        const Picture painted = picTemp;
        EXPECT_TRUE(o->Mark(true, picTemp));
        EXPECT_FALSE(picTemp == painted);
        EXPECT_TRUE(o->Mark(true, picTemp));   // already marked: nothing drawn
        const Picture marked = picTemp;
        EXPECT_FALSE(o->Mark(false, picTemp));
        EXPECT_TRUE(picTemp == painted);
        EXPECT_FALSE(o->Mark(false, picTemp));
        EXPECT_TRUE(picTemp == painted);
        // Painting a marked object shows its handles once and keeps it marked.
        o->Mark(true, picTemp);
        picTemp.Clear(0xFFFFFF);
        PaintOnPage(*o);
        EXPECT_TRUE(o->IsMarked());
        if (o->Tag() != ObjectKind::Remark && o->Tag() != ObjectKind::Diagram) {
            EXPECT_TRUE(picTemp == marked);
        }
    }
}

TEST(PageObject, DrawingGoesIntoTheGivenPicturesOnly) {
    const auto half = [] { return 0.5; };
    gBitmaps = std::make_shared<cBitmaps>();
    auto entry = std::make_shared<cBitmap>();
    entry->Name("Bell");
    entry->XDim(16);
    entry->YDim(16);
    ASSERT_TRUE(entry->Initialize());
    entry->SetPixel(3, 3, 1);
    gBitmaps->Add(entry);
    for (const auto& o : OneOfEach()) {
        SCOPED_TRACE(o->Tag());
        if (auto bar = std::dynamic_pointer_cast<cGraph>(o); bar && o->Tag() == ObjectKind::Bargraph) bar->Typ(3);
        picTemp.Clear(0xFFFFFF);
        picEdit.Clear(0xFFFFFF);
        const Picture page = picTemp, canvas = picEdit;
        Picture own(240, 128), ownCanvas(480, 256);
        LibraryEntries library;
        PaintContext shown = ShownPaintContext(library);
        shown.previewRandom = half;
        o->Paint(own, shown);
        const Picture painted = own;
        o->Mark(true, own);
        if (o->Tag() != ObjectKind::Remark) {
            EXPECT_FALSE(own == painted);
        }
        o->Drag(4, 4, ownCanvas, CanvasFrame{});
        if (o->Tag() != ObjectKind::Remark) {
            EXPECT_FALSE(ownCanvas == canvas);
        }
        o->Mark(false, own);
        EXPECT_TRUE(picTemp == page);
        EXPECT_TRUE(picEdit == canvas);
        EXPECT_EQ(library.TakeMessage(), "");
        // The same pixels as on the page picture.
        PaintOnPage(*o, half);
        EXPECT_TRUE(own == picTemp);
        if (o->Tag() != ObjectKind::Remark) {
            EXPECT_FALSE(own == page);
        }
    }
}

TEST(PageObject, PaintingTakesTheDisplayFromItsContextAlone) {
    // Every kind, and a text on the first row: painted with a context of the small
    // display without the inverted first row while the program's values say the
    // opposite, each gives the pixels it gives when the program agrees.
    gBitmaps = std::make_shared<cBitmaps>();
    std::vector<PageObjectPtr> objects = OneOfEach();
    auto top = std::make_shared<cText>();
    top->Tag(ObjectKind::Text);
    top->Y1(0);
    top->X1(12);
    top->Text("Top");
    objects.push_back(top);
    const auto half = [] { return 0.5; };
    for (const auto& o : objects) {
        SCOPED_TRACE(o->Tag());
        gCharW = 8;
        gRow0Invers = true;
        Picture own(240, 128);
        LibraryEntries library;
        o->Paint(own, PaintContext{library, 6, false, half});
        gCharW = 6;
        gRow0Invers = false;
        picTemp.Clear(0xFFFFFF);
        PaintOnPage(*o, half);
        EXPECT_TRUE(own == picTemp);
    }
}

TEST(PageObject, ExportLeavesTheObjectAsItWas) {
    auto saved = [](const cPageObject& o) {
        ItemFileWriter w;
        o.Save(w);
        return w.Buffer() + o.Copy(false);
    };
    std::vector<PageObjectPtr> objects = OneOfEach();
    // Those whose record is built from ordered or clamped values.
    for (auto [x1, y1, x2, y2] : std::vector<std::array<int16_t, 4>>{{60, 40, 20, 40}, {30, 90, 30, 10}}) {
        auto l = std::make_shared<cLine>();
        l->Tag(ObjectKind::Line);
        l->SetLine(x1, y1, x2, y2);
        objects.push_back(l);
    }
    auto field = std::make_shared<cText>();
    field->Tag(ObjectKind::Text);
    field->Text("##.##");
    field->Opt(1);
    field->VLen(20);
    field->Dez(5);
    objects.push_back(field);
    for (const auto& o : objects) {
        SCOPED_TRACE(o->Tag());
        const std::string before = saved(*o);
        std::string record;
        try {
            record = o->Export(ProjectRecordContext());
        } catch (const std::exception&) {
        }
        EXPECT_EQ(saved(*o), before);
        if (o->Tag() != ObjectKind::Remark) {
            EXPECT_FALSE(record.empty());
        }
    }
    cLines page;
    page.X1(200);
    page.Y1(140);
    page.X2(-3);
    page.Y2(10);
    page.AktZeit(300);
    ItemFileWriter w;
    page.Save(w);
    EXPECT_EQ(page.Export(239, 127), Bytes({'S', 0, 10, 200, 117, 255, 0, 0}));
    ItemFileWriter again;
    page.Save(again);
    EXPECT_EQ(again.Buffer(), w.Buffer());
}

TEST(PageObject, IsMarkedWriteDrawsNothing) {
    for (const auto& o : OneOfEach()) {
        picTemp.Clear(0xFFFFFF);
        o->IsMarked(true);
        EXPECT_EQ(BlackCount(picTemp), 0);
        EXPECT_TRUE(o->IsMarked());
    }
}

TEST(PageObject, RemarkPaintsNothingEvenWhenMarked) {
    cREM r;
    r.Text("Note");
    r.IsMarked(true);
    PaintOnPage(r);
    EXPECT_EQ(BlackCount(picTemp), 0);
    EXPECT_TRUE(r.IsMarked());
}

TEST(PageObject, DragMovesOutlineAndDropDividesByZoom) {
    for (const auto& o : OneOfEach()) {
        SCOPED_TRACE(o->Tag());
        picEdit.Clear(0xFFFFFF);
        const int x1 = o->X1(), y1 = o->Y1(), x2 = o->X2(), y2 = o->Y2();
        o->Drag(6, 4, picEdit, CanvasFrame{});
        EXPECT_GT(BlackCount(picEdit), 0);
        o->Drag(11, 17, picEdit, CanvasFrame{});
        o->Drop();
        if (o->Tag() == ObjectKind::Text || o->Tag() == ObjectKind::Remark) {
            // Snapped to the character grid: 17 canvas pixels right is 8 display
            // pixels, one cell; 21 down is 10, snapped to 8.
            EXPECT_EQ(o->X1(), x1 + 8);
            EXPECT_EQ(o->Y1(), y1 + 8);
            EXPECT_EQ(o->X2() - o->X1(), x2 - x1);
        } else {
            // 17 canvas pixels = 8.5 display pixels, truncated: 2 x 20 + 17 = 57 -> 28.
            EXPECT_EQ(o->X1(), x1 + 8);
            EXPECT_EQ(o->Y1(), y1 + 10);
            EXPECT_EQ(o->X2(), x2 + 8);
            EXPECT_EQ(o->Y2(), y2 + 10);
        }
    }
}

// A drop with no drag under way leaves the object where it is, also right
// after another drop.
TEST(PageObject, DropWithoutADragLeavesTheObject) {
    for (const auto& o : OneOfEach()) {
        SCOPED_TRACE(o->Tag());
        auto corners = [&] { return std::array<int, 4>{o->X1(), o->Y1(), o->X2(), o->Y2()}; };
        const auto home = corners();
        o->Drop();
        EXPECT_EQ(corners(), home);
        o->Drag(16, 16, picEdit, CanvasFrame{});
        o->Drop();
        const auto moved = corners();
        EXPECT_NE(moved, home);
        o->Drop();
        EXPECT_EQ(corners(), moved);
    }
}

// An object made where a dragged one was, before that one's drop, starts its
// drag from its own corners.
TEST(PageObject, AnObjectMadeWhereADraggedOneWasStartsItsOwnDrag) {
    std::optional<cLine> slot;
    slot.emplace();
    slot->Tag(ObjectKind::Rectangle);
    slot->SetLine(20, 16, 60, 40);
    slot->Drag(40, 40, picEdit, CanvasFrame{});   // never dropped
    slot.emplace();                // the same storage
    slot->Tag(ObjectKind::Rectangle);
    slot->SetLine(100, 50, 120, 60);
    picEdit.Clear(0xFFFFFF);
    slot->Drag(2, 2, picEdit, CanvasFrame{});
    EXPECT_EQ(picEdit.GetPixel(202, 102), 0);   // the outline's corner: (100, 50) x 2 moved by 2
    slot->Drop();
    EXPECT_EQ(slot->X1(), 101);
    EXPECT_EQ(slot->Y1(), 51);
    EXPECT_EQ(slot->X2(), 121);
    EXPECT_EQ(slot->Y2(), 61);
}

TEST(PageObject, RefusedDragKeepsTheOutlineWhereItWas) {
    for (const auto& o : OneOfEach()) {
        SCOPED_TRACE(o->Tag());
        picEdit.Clear(0xFFFFFF);
        const int x1 = o->X1(), y1 = o->Y1();
        o->Drag(-100, 0, picEdit, CanvasFrame{});   // the very first step is refused
        const Picture atHome = picEdit;
        EXPECT_GT(BlackCount(picEdit), 0);
        o->Drag(-100, 0, picEdit, CanvasFrame{});   // still refused: the outline stays
        EXPECT_TRUE(picEdit == atHome);
        o->Drop();
        EXPECT_EQ(o->X1(), x1);
        EXPECT_EQ(o->Y1(), y1);
        // Moving on, then trying to leave at the bottom, keeps the last position.
        o->Drag(4, 0, picEdit, CanvasFrame{});
        const Picture moved = picEdit;
        o->Drag(0, 1000, picEdit, CanvasFrame{});
        EXPECT_TRUE(picEdit == moved);
        o->Drop();
        const bool grid = o->Tag() == ObjectKind::Text || o->Tag() == ObjectKind::Remark;
        EXPECT_EQ(o->X1(), grid ? x1 : x1 + 2);   // 4 canvas pixels are less than a cell
        EXPECT_EQ(o->Y1(), y1);
    }
}

TEST(PageObject, DragLimitsFollowTheCanvasOfTheDrag) {
    struct Case {
        int16_t zoom, maxX, maxY;
        int dx;
        bool accepted;
    };
    // A rectangle from x 100 to 120: canvas right edge 120 x zoom.
    const Case cases[] = {
        {2, 239, 127, 238, true},   // 478 = 2 x 239
        {2, 239, 127, 239, false},
        {2, 127, 63, 14, true},     // 254 = 2 x 127
        {2, 127, 63, 15, false},
        {3, 239, 127, 357, true},   // 717 = 3 x 239
        {3, 239, 127, 358, false},
        {1, 239, 127, 119, true},
        {1, 239, 127, 120, false},
    };
    // The canvas is the caller's: the program-wide values are not read.
    gZoom = 7;
    gMaxX = 0;
    gMaxY = 0;
    for (const auto& c : cases) {
        cLine r;
        r.Tag(4);
        r.SetLine(100, 10, 120, 20);
        r.Drag(c.dx, 0, picEdit, CanvasFrame{c.zoom, c.maxX, c.maxY, 8});
        r.Drop();
        EXPECT_EQ(r.X2(), c.accepted ? (120 * c.zoom + c.dx) / c.zoom : 120)
            << c.zoom << " " << c.maxX << " " << c.dx;
    }
}
