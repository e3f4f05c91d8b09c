/*
 * Exercises cBitmap in its two roles: a library entry, which owns a key and a pixel store, and an
 * object placed on a page, which has only a name, a frame and its links and finds its pixels
 * through the library when painted. Entry builds the first kind and Placed the second, by pasting
 * a record. The painting tests share the global library and pictures, so they install a new
 * gBitmaps before adding entries. Errors come back as return values or texts, and several tests
 * check that no message box was raised on the way.
 */
#include <gtest/gtest.h>

#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/PagePainter.h"
#include "model/cBitmaps.h"
#include "support/TestEnvironment.h"

namespace {
// The size has to be set before Initialize, which makes the pixel store from it. The entry is not
// in the library yet; a test that needs it there passes it to gBitmaps->Add.
BitmapPtr Entry(const std::string& name, int size) {
    auto b = std::make_shared<cBitmap>();
    b->Name(name);
    b->XDim(size);
    b->YDim(size);
    EXPECT_TRUE(b->Initialize());
    return b;
}

// Shows a bitmap on the bitmap editor's picture as the editor does.
void ShowInEditor(const cBitmap& b) { b.EditPaint(gBitmapMode, LibraryEntryNamed(b.Name()).get(), picBitmap); }

// Builds the tab-separated record that Copy writes: type 6, name, X1, Y1, X2, Y2, width, height,
// index, variable and value. Initialize is not called, so the object has no pixels of its own.
BitmapPtr Placed(const std::string& name, int x1, int y1, int size) {
    auto b = std::make_shared<cBitmap>();
    b->Paste("6\t" + name + "\t" + std::to_string(x1) + "\t" + std::to_string(y1) + "\t" + std::to_string(x1 + size) +
             "\t" + std::to_string(y1 + size) + "\t" + std::to_string(size) + "\t" + std::to_string(size) +
             "\t00001\t\t0\t\r\n", CanvasFrame{});
    return b;
}
}  // namespace

// X1 and Y1 derive the far corner from the size, 10 + 16 = 26, so the size must be set first. The
// first write to X2 then turns this round and gives the width, 40 - 10 = 30. Tag reads 6 although
// 3 was written, and a second key is refused without replacing the first.
TEST(cBitmap, CornerRules) {
    cBitmap b;
    b.XDim(16);
    b.YDim(16);
    b.X1(10);
    b.Y1(20);
    EXPECT_EQ(b.X2(), 26);
    EXPECT_EQ(b.Y2(), 36);
    b.X2(40);   // the first write sets the width
    EXPECT_EQ(b.XDim(), 30);
    b.X2(50);   // later ones are ignored
    EXPECT_EQ(b.X2(), 40);
    EXPECT_EQ(b.XDim(), 30);
    b.Tag(3);
    EXPECT_EQ(b.Tag(), 6);
    EXPECT_EQ(b.BiblioID("00001"), IdSet::Taken);
    EXPECT_EQ(b.BiblioID("00002"), IdSet::InUse);
    EXPECT_EQ(b.BiblioID(), "00001");
    EXPECT_TRUE(TestUi().messages.empty());   // the caller tells the user
}

// Copy(true) keeps the position, while Copy(false) moves the copy by 8 in both directions so that
// 10, 20 becomes 18, 28. The move is left out where it would pass the display's edge: 231 + 8 =
// 239 and 119 + 8 = 127 still fit, 232 + 8 = 240 and 120 + 8 = 128 do not.
TEST(cBitmap, PasteOfFreshObjectTakesTheRecordedSize) {
    auto b = Placed("Bell", 10, 20, 32);
    EXPECT_EQ(b->Name(), "Bell");
    EXPECT_EQ(b->X2(), 42);
    EXPECT_EQ(b->XDim(), 32);
    EXPECT_EQ(b->Index(), "00001");
    b->Variable("Alarm");
    b->Value(3);
    EXPECT_EQ(b->Copy(false), "6\tBell\t18\t28\t50\t60\t32\t32\t00001\tAlarm\t3\t\r\n");
    EXPECT_EQ(b->Copy(true), "6\tBell\t10\t20\t42\t52\t32\t32\t00001\tAlarm\t3\t\r\n");
    cBitmap c;
    c.Paste(b->Copy(true), CanvasFrame{});
    EXPECT_EQ(c.Copy(true), b->Copy(true));
    auto edge = Placed("Bell", 216, 104, 16);   // X2 232, Y2 120: neither axis moves
    EXPECT_EQ(edge->Copy(false).substr(0, 23), "6\tBell\t216\t104\t232\t120\t");
    auto inside = Placed("Bell", 215, 103, 16);   // X2 231, Y2 119: both move
    EXPECT_EQ(inside->Copy(false).substr(0, 23), "6\tBell\t223\t111\t239\t127\t");
}

// The frame runs from 10 to 26 across. Both edges miss, and the first hits are one pixel further
// in, at 11 and 25.
TEST(cBitmap, HitTestExcludesBounds) {
    auto b = Placed("Bell", 10, 20, 16);
    EXPECT_TRUE(b->IsInline(11, 21));
    EXPECT_TRUE(b->IsInline(25, 35));
    EXPECT_FALSE(b->IsInline(10, 25));
    EXPECT_FALSE(b->IsInline(26, 25));
}

TEST(cBitmap, OnlySixteenAndThirtyTwoSquareEntriesAreAccepted) {
    // 16 x 32 is in the list because each side alone would be allowed; the pair has to be square
    // as well.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{8, 8}, {16, 32}, {0, 0}, {40, 40}}) {
        cBitmap b;
        b.Name("Odd");
        b.XDim(w);
        b.YDim(h);
        EXPECT_FALSE(b.Initialize());
        EXPECT_EQ(b.StoreWidth(), 0);
        b.SetPixel(0, 0, 1);   // ignored: nothing to write into
        EXPECT_EQ(b.Pixel(0, 0), 0);
        EXPECT_EQ(b.SizeMessage(), "Bitmap \"Odd\" has the size " + std::to_string(w) + " x " + std::to_string(h) +
                                       ". Only bitmaps of 16 x 16 and 32 x 32 pixels can be used.");
    }
    EXPECT_TRUE(TestUi().messages.empty());   // the caller shows it
    auto e = Entry("Ok", 32);
    e->SetPixel(31, 31, 1);
    EXPECT_EQ(e->Pixel(31, 31), 1);
    // Column 32 is one past the end and reads as 0, as the pixels of an empty store do.
    EXPECT_EQ(e->Pixel(32, 0), 0);
}

// An entry's key and pixels are its own: a copy takes them along and then
// goes its own way; a refused size empties the store and keeps the key.
TEST(cBitmap, EntryKeyAndPixelsTravelWithACopy) {
    cBitmap e;
    EXPECT_EQ(e.BiblioID(""), IdSet::Taken);   // an empty key leaves room for one
    EXPECT_EQ(e.BiblioID("00003"), IdSet::Taken);
    EXPECT_EQ(e.BiblioID("00004"), IdSet::InUse);
    EXPECT_EQ(e.BiblioID(), "00003");
    e.XDim(16);
    e.YDim(16);
    ASSERT_TRUE(e.Initialize());
    e.SetPixel(3, 4, 1);
    // The copy must get a pixel store of its own; with a shared one, the write to (5, 6) below
    // would show up in e too.
    cBitmap copy = e;
    copy.SetPixel(5, 6, 1);
    EXPECT_EQ(copy.Pixel(3, 4), 1);
    EXPECT_EQ(copy.BiblioID(), "00003");
    EXPECT_EQ(copy.StoreWidth(), 16);
    EXPECT_EQ(e.Pixel(5, 6), 0);
    e.XDim(8);
    EXPECT_FALSE(e.Initialize());
    EXPECT_EQ(e.StoreWidth(), 0);
    EXPECT_EQ(e.StoreHeight(), 0);
    EXPECT_EQ(e.Pixel(3, 4), 0);
    EXPECT_EQ(e.BiblioID(), "00003");
    // Assignment has to carry the empty store over as well, dropping the 16 x 16 pixels that copy
    // held until now.
    copy = e;
    EXPECT_EQ(copy.StoreWidth(), 0);
    EXPECT_EQ(copy.Pixel(3, 4), 0);
    // A placed bitmap has neither.
    auto placed = Placed("Bell", 10, 10, 16);
    EXPECT_EQ(placed->BiblioID(), "");
    EXPECT_EQ(placed->StoreWidth(), 0);
}

TEST(cBitmap, PaintsLibraryPixelsAndHandles) {
    gBitmaps = std::make_shared<cBitmaps>();
    auto e = gBitmaps->Add(Entry("Arrow", 16));
    for (int i = 0; i < 16; ++i) e->SetPixel(i, i, 1);   // a diagonal
    // The extra corner pixel makes the shape asymmetric, so exchanged rows and columns would show.
    // It also brings the count to 16 + 1 = 17.
    e->SetPixel(15, 0, 1);
    auto b = Placed("Arrow", 100, 50, 16);
    PaintOnPage(*b);
    EXPECT_EQ(BlackCount(picTemp), 17);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(picTemp.GetPixel(100 + i, 50 + i), 0);
    EXPECT_EQ(picTemp.GetPixel(115, 50), 0);
    const Picture painted = picTemp;
    b->Mark(true, picTemp);
    // The handle is a 3 x 3 square from 96 to 98, leaving one pixel free before the frame at 100.
    // The opposite one mirrors it from 118 to 120, beyond X2 = 116.
    EXPECT_EQ(Region(picTemp, 95, 45, 5, 5), (std::vector<std::string>{
                                                 ".....",
                                                 ".###.",
                                                 ".###.",
                                                 ".###.",
                                                 ".....",
                                             }));
    EXPECT_EQ(picTemp.GetPixel(118, 68), 0);   // X1 + 16 + 2, Y1 + 16 + 2
    EXPECT_EQ(picTemp.GetPixel(120, 70), 0);
    b->Mark(false, picTemp);
    EXPECT_TRUE(picTemp == painted);
    EXPECT_TRUE(TestUi().messages.empty());
}

// The number in the message is one more than the count of library entries: 2 with one entry, 3
// with two. The report is remembered by name and not by object, so a second object named "Gone"
// stays silent until Add changes the library.
TEST(cBitmap, MissingNameIsReportedOnceToThePainterAndDrawnAsADottedFrame) {
    gBitmaps = std::make_shared<cBitmaps>();
    auto first = gBitmaps->Add(Entry("First", 16));
    first->SetPixel(0, 0, 1);
    auto b = Placed("Gone", 10, 10, 16);
    EXPECT_EQ(PaintObject(*b, picTemp), "Bitmap (Index=2) doesn't exist !");
    EXPECT_EQ(PaintObject(*b, picTemp), "");
    EXPECT_EQ(PaintObject(*Placed("Gone", 40, 10, 16), picTemp), "");
    EXPECT_STREQ(BitmapErrorTitle, "Bitmap Error");
    EXPECT_TRUE(TestUi().messages.empty());   // the caller shows it
    // A dotted frame 16 x 16, not the library's first entry.
    picTemp.Clear(0xFFFFFF);
    PaintOnPage(*b);
    EXPECT_EQ(picTemp.GetPixel(10, 10), 0);
    EXPECT_NE(picTemp.GetPixel(11, 10), 0);
    EXPECT_EQ(picTemp.GetPixel(12, 10), 0);
    EXPECT_EQ(picTemp.GetPixel(25, 11), 0);
    EXPECT_EQ(picTemp.GetPixel(10, 24), 0);
    EXPECT_NE(picTemp.GetPixel(11, 11), 0);
    // The border of a 16 x 16 square has 4 * 16 - 4 = 60 pixels, and every second one is black.
    EXPECT_EQ(BlackCount(picTemp), 30);
    // Once the library changes the message comes again.
    gBitmaps->Add(Entry("Other", 16));
    EXPECT_EQ(PaintObject(*b, picTemp), "Bitmap (Index=3) doesn't exist !");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(cBitmap, DragAllowsOneDisplayPixelMore) {
    // The canvas shows a display pixel as two, so X1 = 224 is drawn at 448. Drag counts in canvas
    // pixels, and Drop halves the result, dropping the remainder: 448 - 3 = 445 gives 222.
    auto b = Placed("Bell", 224, 100, 16);   // X2 240: canvas right 480 <= 478 + 2
    b->Drag(0, 0, picEdit, CanvasFrame{});
    EXPECT_EQ(picEdit.GetPixel(448, 200), 0);
    b->Drag(1, 0, picEdit, CanvasFrame{});   // refused
    b->Drop();
    EXPECT_EQ(b->X1(), 224);
    EXPECT_EQ(b->X2(), 240);
    b->Drag(-3, 5, picEdit, CanvasFrame{});
    b->Drop();
    EXPECT_EQ(b->X1(), 222);   // 445 / 2
    EXPECT_EQ(b->Y1(), 102);   // 205 / 2
}

TEST(cBitmap, TileBytesOfBothDisplays) {
    auto e = Entry("Top", 16);
    for (int c = 0; c < 16; ++c) e->SetPixel(c, 0, 1);
    // Version 0 stores a tile row by row, two bytes each with the leftmost pixel in the top bit,
    // so a full first row is FF FF.
    std::string large(2, '\xFF');
    large += std::string(30, '\0');
    gVersion = 1;   // the version passed decides, not the program-wide one
    EXPECT_EQ(e->TileBytes(0, 0), large);
    gVersion = 0;
    std::string small;
    // Version 1 stores it column by column, and the top row is the lowest bit of each pair.
    for (int i = 0; i < 16; ++i) small += Bytes({0, 1});
    EXPECT_EQ(e->TileBytes(0, 1), small);
    auto big = Entry("Big", 32);
    big->SetPixel(16, 0, 1);    // top right tile, leftmost pixel of its first row
    big->SetPixel(31, 31, 1);   // bottom right tile, last pixel
    EXPECT_EQ(big->TileBytes(0, 0), std::string(32, '\0'));
    EXPECT_EQ(big->TileBytes(1, 0).substr(0, 2), Bytes({0x80, 0}));
    // Tiles count left to right, then down, so (31, 31) is the last bit of tile 3.
    EXPECT_EQ(big->TileBytes(3, 0).substr(30, 2), Bytes({0, 1}));
}

TEST(cBitmap, EditorPictureRoundTrip) {
    gBitmaps = std::make_shared<cBitmaps>();
    auto e = gBitmaps->Add(Entry("Pic", 16));
    e->SetPixel(3, 4, 1);
    // A stray pixel that must be gone after the first showing, which proves the clearing.
    picBitmap.SetPixel(20, 20, 0);
    auto obj = Placed("Pic", 0, 0, 16);
    gBitmapMode = 0;
    ShowInEditor(*obj);   // clears the editor's picture and shows the library entry
    EXPECT_EQ(BlackCount(picBitmap), 1);
    EXPECT_EQ(picBitmap.GetPixel(3, 4), 0);
    picBitmap.SetPixel(5, 5, 0);
    picBitmap.SetPixel(6, 6, 0x000001);   // not exactly black
    // Saving takes over only pixels that are exactly 0, so the near-black one at (6, 6) is stored
    // as 0.
    e->EditSave(true, picBitmap);
    EXPECT_EQ(e->Pixel(5, 5), 1);
    EXPECT_EQ(e->Pixel(6, 6), 0);
    EXPECT_EQ(e->Pixel(3, 4), 1);
    // A new bitmap is drawn over the picture without clearing it.
    gBitmapMode = 1;
    // This entry is never added to the library, so the pixel shown has to come from the object
    // itself.
    auto fresh = Entry("New", 16);
    fresh->SetPixel(0, 0, 1);
    ShowInEditor(*fresh);
    EXPECT_EQ(picBitmap.GetPixel(0, 0), 0);
    EXPECT_EQ(picBitmap.GetPixel(5, 5), 0);
}
