/*
 * Checks that page objects survive the trip through a project-file line, and that library bitmaps
 * survive theirs through the library file. Objects are filled through their setters, written with
 * an ItemFileWriter, compared with the literal text and read back, with older line layouts chosen
 * by a version string. The second half runs the bitmap's own reading and writing of pixel rows
 * against plain item-by-item loops, which serve as the reference. Some tests set the globals
 * gCharW and gBitmaps first, because text boxes are laid out from the cell width and placed
 * bitmaps look up their size in the library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/RunState.h"
#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cREM.h"
#include "model/cText.h"
#include "data/ItemFile.h"
#include "support/TestEnvironment.h"
#include "model/BitmapLookup.h"
#include "model/PageObjectFactory.h"
#include "platform/ProgramError.h"

namespace {
// Takes the object by non-const reference for Save and returns the whole buffer, so the expected
// strings include the closing CR LF.
std::string SavedLine(cPageObject& o) {
    ItemFileWriter w;
    o.Save(w);
    return w.Buffer();
}

// Reads a project-file line the way the project reader does: the type word
// first, then the object's own items; a bitmap then takes its size from the
// library's entry of its name.
PageObjectPtr ReadLine(const std::string& line, const std::string& version) {
    // The type word has to be taken off first: it decides which object is made, and Read starts at
    // the item after it.
    ItemFileReader r(line);
    const int16_t kind = KindOfTypeWord(r.ReadText());
    PageObjectPtr o = NewPageObject(kind);
    if (!o) return nullptr;
    o->Read(r, version);
    // The size is not in the line, so it is fetched after Read, once the name is known. A name the
    // library lacks leads to a null entry, and the bitmap then stays without a size.
    if (auto bitmap = std::dynamic_pointer_cast<cBitmap>(o)) bitmap->FollowLibrary(LibraryEntryNamed(bitmap->Name()).get());
    // A layout that takes too few items for its version would still fill the object plausibly; the
    // leftover text shows it. The check does not stop the function, so the caller still gets the
    // object.
    EXPECT_TRUE(r.AtEnd()) << line;
    return o;
}
}  // namespace

TEST(ProjectLine, LineKindsWriteCornersAndReadUnclamped) {
    cLine l;
    l.Tag(5);
    l.SetLine(10, 20, 80, 90);
    EXPECT_EQ(SavedLine(l), "\"Filledsquare\",10,20,80,90\r\n");
    // German and English words are both accepted on reading, while saving above wrote the English
    // one for Tag 5.
    for (const char* word : {"Line", "Linie", "Square", "Rechteck", "Filledsquare", "Analoguhr"}) {
        auto o = ReadLine(std::string("\"") + word + "\",-3,20,300,90\r\n", "1.4");
        ASSERT_TRUE(o) << word;
        EXPECT_EQ(o->Tag(), KindOfTypeWord(word));
        // -3 and 300 come back as they stand, so reading a line does not pull its corners into the
        // display area.
        EXPECT_EQ(o->X1(), -3);
        EXPECT_EQ(o->X2(), 300);
    }
}

TEST(ProjectLine, PageLine) {
    // X1 and Y1 are left unset and appear as the two zeros after the name. The order is number,
    // name, corners, then AktZeit.
    cLines p;
    p.PageNum(2);
    p.Name("Menu");
    p.X2(239);
    p.Y2(127);
    p.AktZeit(5);
    ItemFileWriter w;
    p.Save(w);
    EXPECT_EQ(w.Buffer(), "\"#Page\",2,\"Menu\",0,0,239,127,5\r\n");
}

TEST(ProjectLine, DiagramAndBargraphRoundTrip) {
    cGraph d;
    // Tag selects the layout: 8 writes the diagram's items, 9 further down the bargraph's. Typ is
    // written as a word, here 2 as "Y-Achse".
    d.Tag(8);
    d.X1(10);
    d.Y1(20);
    d.X2(110);
    d.Y2(60);
    d.Typ(2);
    d.Variable("Temp");
    d.TickX(10);
    d.TickY(5);
    d.Ursprung(3);
    d.LineTyp(true);
    d.Maximum("Constant");
    d.Minimum("Low");
    // Both limits lie outside the 16-bit range of -32768 to 32767, so the round trip also proves
    // that they are held, written and read in a wider type.
    d.Max(60000);
    d.Min(-70000);
    d.Variable2("V2");
    d.Variable3("V3");
    d.Zeit("Constant");
    d.iZeit(12);
    d.Anzahl("Count");
    d.iAnzahl(50);
    // The axis name has no place in the line. It comes back empty, and since the two copies below
    // are still equal, Copy(true) does not carry it either.
    d.AchsenName("axis");
    const std::string line = SavedLine(d);
    EXPECT_EQ(line,
              "\"Diagram\",10,20,110,60,\"Y-Achse\",\"Temp\",10,5,3,#TRUE#,\"Constant\",\"Low\",60000,-70000,"
              "\"V2\",\"V3\",\"Constant\",12,\"Count\",50\r\n");
    auto back = std::dynamic_pointer_cast<cGraph>(ReadLine(line, "1.4"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Copy(true), d.Copy(true));
    EXPECT_EQ(back->AchsenName(), "");

    // The bargraph line has Rahmen where the diagram has its ticks, and ends with Zeit: iZeit and
    // the two count items are not written. Minimum, Min and the second and third variables are
    // unset here, hence the empty texts and the 0.
    cGraph b;
    b.Tag(9);
    b.X1(5);
    b.Y1(6);
    b.X2(15);
    b.Y2(50);
    b.Typ(5);
    b.Rahmen(1);
    b.Variable("Level");
    b.Maximum("Constant");
    b.Max(100);
    b.Zeit("Z");
    const std::string bline = SavedLine(b);
    EXPECT_EQ(bline, "\"Bargraph\",5,6,15,50,\"VerticalDouble\",\"Level\",1,\"Constant\",\"\",100,0,\"\",\"\",\"Z\"\r\n");
    auto bback = std::dynamic_pointer_cast<cGraph>(ReadLine(bline, "1.1"));
    ASSERT_TRUE(bback);
    EXPECT_EQ(bback->Copy(true), b.Copy(true));
    // Typ 0 has no word of its own and is written as an empty text, which keeps the items after it
    // in their places.
    b.Typ(0);
    EXPECT_NE(SavedLine(b).find(",\"\",\"Level\""), std::string::npos);
}

TEST(ProjectLine, OlderGraphLayouts) {
    // The "ALT" layout stops after LineTyp. The limits, times and counts keep the values of a new
    // object instead of being read from beyond the line.
    auto d = std::dynamic_pointer_cast<cGraph>(
        ReadLine("\"Diagramm\",1,2,3,4,\"X-Achse\",\"T\",7,8,1,#FALSE#\r\n", "ALT"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Tag(), 8);
    EXPECT_EQ(d->Typ(), 1);
    EXPECT_EQ(d->TickY(), 8);
    EXPECT_EQ(d->Maximum(), "");
    EXPECT_EQ(d->Zeit(), "");
    EXPECT_EQ(d->Max(), 0);
    EXPECT_EQ(d->iAnzahl(), 0);
    auto b = std::dynamic_pointer_cast<cGraph>(ReadLine("\"Balkenanzeige\",1,2,3,4,\"Horizontal\",\"T\",1\r\n", "ALT"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Tag(), 9);
    EXPECT_EQ(b->Typ(), 4);
    EXPECT_EQ(b->Rahmen(), 1);
    // Unknown type words: a bargraph becomes 0, a diagram keeps its Typ.
    auto ub = std::dynamic_pointer_cast<cGraph>(ReadLine("\"Bargraph\",1,2,3,4,\"horizontal\",\"T\",1\r\n", "ALT"));
    // Only the small h differs from the word that gave Typ 4 above, so the comparison is
    // case-sensitive.
    EXPECT_EQ(ub->Typ(), 0);
    auto ud = std::dynamic_pointer_cast<cGraph>(ReadLine("\"Diagram\",1,2,3,4,\"XY\",\"T\",0,0,0,#FALSE#\r\n", "ALT"));
    EXPECT_EQ(ud->Typ(), 0);
}

TEST(ProjectLine, TextFieldRoundTripAndOlderLayouts) {
    // The box is derived from the text, not set: two characters in cells of 8 give X2 = 16 + 2 * 8
    // = 32, and one row gives Y2 = 24 + 8 = 32.
    cText t;
    t.Tag(10);
    t.X1(16);
    t.Y1(24);
    t.Text("Hi");
    t.Adresse("Menu");
    t.Index(2);
    t.IsInverse(true);
    t.Opt(1);
    t.VLen(5);
    t.Dez(1);
    t.Variable("Temp");
    t.Zeitber("Constant");
    t.iZeit(30);
    // Saved is a state of the object in memory. It is not in the line, so the object read back has
    // it false although this one has it true.
    t.Saved(true);
    const std::string line = SavedLine(t);
    EXPECT_EQ(line, "\"Text\",16,24,32,32,\"Hi\",\"Menu\",2,#TRUE#,1,5,1,\"Temp\",\"Constant\",30\r\n");
    auto back = std::dynamic_pointer_cast<cText>(ReadLine(line, "1.4"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Copy(true), t.Copy(true));
    EXPECT_FALSE(back->Saved());

    // The corners 99,99 in the line are ignored and worked out again: X1 snaps from 13 to 8, X2
    // becomes 8 + 3 * 8 = 32 and Y2 becomes 13 + 8 = 21.
    auto alt = std::dynamic_pointer_cast<cText>(ReadLine("\"Text\",13,13,99,99,\"Abc\",\"\",0,#FALSE#\r\n", "ALT"));
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->X1(), 8);    // snapped
    EXPECT_EQ(alt->Y1(), 13);   // taken as read
    EXPECT_EQ(alt->X2(), 32);
    EXPECT_EQ(alt->Y2(), 21);
    EXPECT_EQ(alt->Opt(), 0);
    EXPECT_EQ(alt->Zeitber(), "");
    // The 1.3 layout ends with Zeitber and has no number after it, so iZeit stays 0.
    auto v13 = std::dynamic_pointer_cast<cText>(
        ReadLine("\"Text\",0,8,0,0,\"A\",\"\",0,#FALSE#,2,4,1,\"V\",\"Z\"\r\n", "1.3"));
    ASSERT_TRUE(v13);
    EXPECT_EQ(v13->Opt(), 2);
    EXPECT_EQ(v13->Zeitber(), "Z");
    EXPECT_EQ(v13->iZeit(), 0);
}

// Reading a text field takes its text as the Text property does (control
// characters blanked, the box following it) and fails where that property or
// the grid snapping of X1 would.
TEST(ProjectLine, TextFieldReadChecksAsItsSettersDo) {
    // The expected numbers rest on this width: 17 snaps down to 16, and the three characters of "A
    // B" reach to 16 + 24 = 40. The blanked tab still counts as one character.
    gCharW = 8;
    auto t = std::dynamic_pointer_cast<cText>(
        ReadLine("\"Text\",17,8,0,0,\"A\tB\",\"Menu\",0,#FALSE#,1,0,0,\"V\",\"\",0\r\n", "1.4"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text(), "A B");
    EXPECT_EQ(t->X1(), 16);
    EXPECT_EQ(t->X2(), 40);
    EXPECT_EQ(t->Y2(), 16);
    EXPECT_EQ(t->Adresse(), "Menu");
    EXPECT_EQ(t->Zeitber(), "");

    struct Case {
        int16_t charW;
        std::string line;
        std::string source;
    };
    // The first two cases pass the 16-bit limit of 32767 when the box is worked out: 32760 + 3 * 8
    // = 32784 across, and 32760 + 8 = 32768 down, the latter even with an empty text. In the
    // third, X1 cannot be snapped to cells of width 0, so it fails before the text is taken.
    const Case cases[] = {
        {8, "\"Text\",32760,8,0,0,\"abc\",\"\",0,#FALSE#,0,0,0,\"\",\"\",0\r\n", "cText:Text Property Let"},
        {8, "\"Text\",0,32760,0,0,\"\",\"\",0,#FALSE#,0,0,0,\"\",\"\",0\r\n", "cText:Text Property Let"},
        {0, "\"Text\",5,8,0,0,\"abc\",\"\",0,#FALSE#,0,0,0,\"\",\"\",0\r\n", "cText:X1 Property Let"},
    };
    for (const Case& c : cases) {
        ItemFileReader r(c.line);
        r.ReadText();
        PageObjectPtr o = NewPageObject(ObjectKind::Text);
        // The width has to be in the object before Read, which snaps X1 and sizes the box while it
        // reads.
        SetCellWidth(*o, c.charW);   // as the project reader lays it out
        try {
            o->Read(r, "1.4");
            ADD_FAILURE() << c.line;
        } catch (const ProgramError& e) {
            // The literal is above the largest int32_t, so the cast turns it into the negative
            // number that the error carries.
            EXPECT_EQ(e.Number(), static_cast<int32_t>(0x8004270F)) << c.line;
            EXPECT_EQ(e.Source(), c.source) << c.line;
        }
    }
}

// A text field read from its line equals the one its setters make from the same
// values, whatever its texts hold: control characters anywhere, the lengths
// around the place a text keeps in the object, the seldom set texts empty or not.
TEST(ProjectLine, TextFieldReadEqualsTheSetters) {
    gCharW = 8;
    // The lengths 15 and 16 are neighbours on purpose, once with a control character as the
    // fifteenth. The entries with CR or LF put a raw line break inside the quotes, which must not
    // end the item.
    const std::string texts[] = {"",      "A",   "\t",  "A\tB", "x\r\ny", "\rlead", "trail\n", std::string(15, 'f'),
                                 "0123456789abcd\n", std::string(16, 's'), std::string(300, 'l') + "\t", "@at"};
    for (const std::string& text : texts)
        for (const char* adresse : {"", "Menu"})
            for (const char* zeitber : {"", "Constant"}) {
                SCOPED_TRACE(::testing::Message() << '"' << text << "\" " << adresse << ' ' << zeitber);
                // The text goes between the quotes as it is, which works because none of the
                // samples contains a quote. The corners 0,0 are placeholders that Read replaces.
                const std::string line = "\"Text\",16,24,0,0,\"" + text + "\",\"" + adresse +
                                         "\",3,#TRUE#,1,5,2,\"Var7\",\"" + zeitber + "\",30\r\n";
                auto read = std::dynamic_pointer_cast<cText>(ReadLine(line, "1.4"));
                ASSERT_TRUE(read);
                cText set;
                set.Tag(ObjectKind::Text);
                set.Y1(24);
                set.X1(16);
                set.Text(text);
                set.Adresse(adresse);
                set.Index(3);
                set.IsInverse(true);
                set.Opt(1);
                set.VLen(5);
                set.Dez(2);
                set.Variable("Var7");
                set.Zeitber(zeitber);
                set.iZeit(30);
                std::string blanked = text;
                // Each control character becomes one blank, so the length and with it the box stay
                // the same: "x\r\ny" turns into x, two blanks and y.
                for (char& c : blanked)
                    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
                EXPECT_EQ(read->Text(), blanked);
                EXPECT_EQ(set.Text(), blanked);
                EXPECT_EQ(read->X2(), set.X2());
                // Comparing the saved lines covers the remaining items at once, the flag, the
                // numbers and the corners included.
                EXPECT_EQ(SavedLine(*read), SavedLine(set));
            }
}

TEST(ProjectLine, RemarkKeepsOnlyItsText) {
    cREM r;
    r.Tag(20);
    // The position is set only to show that it is lost: the line holds just the text, so the
    // remark comes back at 0,0 with X2 = 4 * 8 = 32.
    r.X1(80);
    r.Y1(40);
    r.Text("Note");
    EXPECT_EQ(SavedLine(r), "\"REM\",\"Note\"\r\n");
    auto back = ReadLine(SavedLine(r), "1.4");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Tag(), 20);
    EXPECT_EQ(back->X1(), 0);
    EXPECT_EQ(back->Y1(), 0);
    EXPECT_EQ(back->X2(), 32);
}

TEST(ProjectLine, BitmapNameIsReadWithItsControlCharactersBlanked) {
    const std::pair<std::string, std::string> cases[] = {
        {"Bell", "Bell"},
        {"Be\tll", "Be ll"},
        {"Be\rll", "Be ll"},
        {"Be\nll", "Be ll"},
        {"B\r\nell\r", "B  ell "},
        {"A bitmap name longer than fifteen\t", "A bitmap name longer than fifteen "},
        {"", ""},
    };
    for (const auto& [written, read] : cases) {
        auto b = std::dynamic_pointer_cast<cBitmap>(ReadLine("\"Bitmap\",\"" + written + "\",10,20,\"V\tx\",3\r\n", "1.4"));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Name(), read);
        EXPECT_EQ(b->Variable(), "V\tx");   // the variable is taken as it stands
    }
    // A library entry's renaming is counted once, blanked or not.
    auto entry = std::make_shared<cBitmap>();
    // The entry joins the library before it is renamed, because the counter is about names changed
    // inside a library.
    gBitmaps = std::make_shared<cBitmaps>();
    gBitmaps->Add(entry);
    // The counter belongs to the class and not to one bitmap, so earlier changes may be in it and
    // only the difference of 2 is compared.
    const uint64_t before = cBitmap::LibraryNameChanges();
    entry->Name("X\tY");
    entry->Name("Z");
    EXPECT_EQ(entry->Name(), "Z");
    EXPECT_EQ(cBitmap::LibraryNameChanges(), before + 2);
}

TEST(ProjectLine, BitmapTakesItsSizeFromTheLibrary) {
    gBitmaps = std::make_shared<cBitmaps>();
    // This entry comes first so that "Bell" gets the key "00002". A lookup that simply took the
    // first entry would then show up in the Index check.
    auto other = std::make_shared<cBitmap>();
    other->Name("Other");
    gBitmaps->Add(other);
    auto entry = std::make_shared<cBitmap>();
    entry->Name("Bell");
    entry->XDim(32);
    entry->YDim(32);
    gBitmaps->Add(entry);
    cBitmap b;
    b.Paste("6\tBell\t10\t20\t42\t52\t32\t32\t00002\tAlarm\t3\t\r\n", CanvasFrame{});
    const std::string line = SavedLine(b);
    // Neither size nor key is written. After reading, both come from the entry named "Bell",
    // giving X2 = 10 + 32 = 42 and Y2 = 20 + 32 = 52.
    EXPECT_EQ(line, "\"Bitmap\",\"Bell\",10,20,\"Alarm\",3\r\n");
    auto back = std::dynamic_pointer_cast<cBitmap>(ReadLine(line, "1.4"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Index(), "00002");
    EXPECT_EQ(back->X2(), 42);
    EXPECT_EQ(back->Y2(), 52);
    EXPECT_EQ(back->Value(), 3);
    auto old = std::dynamic_pointer_cast<cBitmap>(ReadLine("\"Bitmap\",\"Bell\",10,20\r\n", "1.2"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Variable(), "");
    EXPECT_EQ(old->XDim(), 32);
    // Without an entry of that name there is no size to add, so X2 equals X1 and the key stays
    // empty. Reading itself does not fail.
    auto missing = std::dynamic_pointer_cast<cBitmap>(ReadLine("\"Bitmap\",\"Gone\",10,20,\"\",0\r\n", "1.3"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->X2(), 10);
    EXPECT_EQ(missing->Index(), "");
    // A line that ends early: the steps that fail are passed over.
    ItemFileReader r("\"Bell\",5\r\n");
    cBitmap cut;
    EXPECT_NO_THROW(cut.Read(r, "1.4"));
    EXPECT_EQ(cut.X1(), 5);
    EXPECT_EQ(cut.Tag(), 6);
}

TEST(LibraryFile, EntryRoundTripAndRefusedSizes) {
    auto e = std::make_shared<cBitmap>();
    e->Name("Dot");
    e->XDim(16);
    e->YDim(16);
    // Initialize makes the pixel store from the dimensions, so it belongs after XDim and YDim and
    // before the first SetPixel.
    e->Initialize();
    e->SetPixel(0, 0, 1);
    e->SetPixel(15, 15, 1);
    ItemFileWriter w;
    e->BibliothekSave(w);
    const std::string text = w.Buffer();
    EXPECT_EQ(text.substr(0, 16), "\"Dot\",16,16\r\n1,0");
    ItemFileReader r(text);
    std::vector<std::string> told;
    auto tell = [&](const cBitmap& b) { told.push_back(b.SizeMessage()); };
    cBitmap back;
    // The caller reads the name; BibliothekRead goes on from the size. Both opposite corners are
    // checked afterwards, which catches rows that are shifted or cut short.
    back.Name(r.ReadText());
    EXPECT_TRUE(back.BibliothekRead(r, tell));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.XDim(), 16);
    EXPECT_EQ(back.Pixel(0, 0), 1);
    EXPECT_EQ(back.Pixel(15, 15), 1);
    EXPECT_EQ(back.Pixel(1, 0), 0);
    // An 8 x 4 entry is refused; its rows are passed over so the next entry reads.
    std::string odd = "\"Odd\",8,4\r\n";
    // Four rows of eight items match the stated 8 x 4. The refused entry must use up exactly these
    // 32 items, or the name read next would be a pixel.
    for (int i = 0; i < 4; ++i) odd += "1,1,1,1,1,1,1,1\r\n";
    ItemFileReader r2(odd + text);
    cBitmap refused;
    refused.Name(r2.ReadText());
    EXPECT_FALSE(refused.BibliothekRead(r2, tell));
    EXPECT_EQ(refused.StoreWidth(), 0);
    EXPECT_EQ(told, std::vector<std::string>{
                        "Bitmap \"Odd\" has the size 8 x 4. Only bitmaps of 16 x 16 and 32 x 32 pixels can be used."});
    EXPECT_TRUE(TestUi().messages.empty());   // the library reader shows it
    cBitmap next;
    next.Name(r2.ReadText());
    EXPECT_EQ(next.Name(), "Dot");
    EXPECT_TRUE(next.BibliothekRead(r2, tell));
    EXPECT_EQ(told.size(), 1u);
}

namespace {
// What reading an entry's size and pixel lines gives: whether the size is taken,
// the pixels row by row, where the reader stands afterwards and the failure.
struct PixelRead {
    bool sized = false;
    std::vector<int> pixels;
    // Compared as well as the pixels, because the next entry in the file is read from here.
    size_t end = 0;
    std::string failure;
};

// The reference: every pixel read as one item by the reader's own rules.
PixelRead ItemByItem(const std::string& text) {
    ItemFileReader r(text);
    PixelRead read;
    try {
        const int w = r.ReadInt(), h = r.ReadInt();
        read.sized = cBitmap::IsSupportedSize(w, h);
        // The pixels are laid out as zeros before reading starts, so a text that breaks off leaves
        // the rest at 0 rather than shortening the list.
        if (read.sized) read.pixels.assign(static_cast<size_t>(w * h), 0);
        // The items are read for a refused size too, which moves the reader past that entry. A
        // zero or negative width or height reads nothing.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                // The value is rounded down before it is compared with 1: 1.5 sets the pixel,
                // while 2, -1 and 0.1 leave it clear.
                const double v = std::floor(r.ReadDouble());
                if (read.sized) read.pixels[static_cast<size_t>(row * w + col)] = v == 1.0 ? 1 : 0;
            }
    } catch (const std::exception& e) {
        read.failure = FailureDescription(e);
    }
    // Taken after the catch, so the position is recorded for a failed read as well.
    read.end = r.Position();
    return read;
}

PixelRead AsTheEntryReads(const std::string& text) {
    ItemFileReader r(text);
    cBitmap entry;
    PixelRead read;
    try {
        // No function for refused sizes is passed; whether the size was taken is told below from
        // the store, which has width 0 after a refusal.
        entry.BibliothekRead(r, nullptr);
    } catch (const std::exception& e) {
        read.failure = FailureDescription(e);
    }
    read.sized = entry.StoreWidth() > 0;
    for (int row = 0; row < entry.StoreHeight(); ++row)
        for (int col = 0; col < entry.StoreWidth(); ++col) read.pixels.push_back(entry.Pixel(col, row));
    read.end = r.Position();
    return read;
}

// The pixel lines of a w x h entry as the writer gives them, with another line end;
// pixel(col, row) gives each item's text.
std::string PixelLines(int w, int h, const std::function<std::string(int, int)>& pixel, const std::string& lineEnd) {
    std::string text = std::to_string(w) + "," + std::to_string(h) + lineEnd;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) text += (col > 0 ? "," : "") + pixel(col, row);
        text += lineEnd;
    }
    return text;
}

// Sets both diagonals of a 16 x 16 bitmap and the columns 3, 10, 17 and so on. The columns make it
// differ from its mirror image: (3,0) is set and (0,3) is not, so swapped rows and columns are
// noticed.
std::string Diagonals(int col, int row) { return (col == row || col + row == 15 || col % 7 == 3) ? "1" : "0"; }

// The entry's part of the library file written pixel by pixel.
std::string PixelByPixel(const cBitmap& e) {
    // Goes by XDim and YDim, not by the size of the store, so it also asks for pixels outside the
    // store when the two differ.
    ItemFileWriter w;
    w.Write(e.Name());
    w.Write(e.XDim());
    w.Write(e.YDim());
    w.EndRecord();
    for (int row = 0; row < e.YDim(); ++row) {
        for (int col = 0; col < e.XDim(); ++col) w.Write(e.Pixel(col, row));
        w.EndRecord();
    }
    return w.Buffer();
}
}  // namespace

TEST(LibraryFile, RowsReadAtOnceGiveWhatReadingEachItemGives) {
    const std::string plain = PixelLines(16, 16, Diagonals, "\r\n");
    // A row whose items take every other shape the reader knows.
    const std::vector<std::string> odd = {" 1", "1 ", "01", "1.5", "1.0", "2", "-1", "-0", "\"1\"", "x",
                                          "", "1e0", "+1", "0001", "9", "1\"", "10", "11", "0x1", ".1", "1,"};
    // Row 5 alone gets the odd shapes, between ordinary rows. At width 16 it reaches the first 16
    // of the 21 shapes, at width 32 all of them.
    const auto oddItem = [&](int col, int row) {
        return row == 5 ? odd[static_cast<size_t>(col) % odd.size()] : Diagonals(col, row);
    };
    const auto lastWith = [](const std::string& tail) {
        // The returned function keeps its own copy of the tail and adds it to column 15 only, the
        // last of a 16-wide row.
        return [tail](int c, int r) { return c == 15 ? Diagonals(c, r) + tail : Diagonals(c, r); };
    };
    const auto firstRowWith = [&](int col, const std::string& item) {
        std::string row;
        // Fifteen items, one of them three characters long, take 14 + 3 + 14 commas = 31
        // characters, the same as 16 single digits with 15 commas. Length alone therefore cannot
        // tell that the row is an item short.
        for (int c = 0; c < 15; ++c) row += (c > 0 ? "," : "") + (c == col ? item : Diagonals(c, 0));
        const size_t start = plain.find('\n') + 1;
        return std::string(plain).replace(start, plain.find('\r', start) - start, row);
    };
    std::string oneLine = "16,16\r\n";
    for (int i = 0; i < 256; ++i) oneLine += (i > 0 ? "," : "") + Diagonals(i % 16, i / 16);
    std::string splitRow = plain;
    // The size line takes positions 0 to 6 and the first row with its line end 7 to 39, so the
    // search from 40 finds the end of the second row at 71. Position 65 is the comma after its
    // thirteenth item, which leaves 13 items on one line and 3 on the next.
    splitRow.replace(plain.find("\r\n", 40) - 6, 1, "\r\n");   // a comma of the second row becomes a line end
    struct Case {
        std::string name, text;
    } cases[] = {
        {"as written", plain},
        {"32 x 32", PixelLines(32, 32, [](int c, int r) { return (c * r) % 5 == 1 ? "1" : "0"; }, "\r\n")},
        {"LF line ends", PixelLines(16, 16, Diagonals, "\n")},
        {"CR line ends", PixelLines(16, 16, Diagonals, "\r")},
        {"LF CR line ends", PixelLines(16, 16, Diagonals, "\n\r")},
        {"all on one line", oneLine},
        {"all on one line, ended", oneLine + "\r\n"},
        {"a row over two lines", splitRow},
        {"other item shapes", PixelLines(16, 16, oddItem, "\r\n")},
        {"every row odd", PixelLines(16, 16, [&](int c, int r) { return odd[static_cast<size_t>(c + r) % odd.size()]; }, "\r\n")},
        {"one odd item a row, at every column",
         PixelLines(16, 16, [&](int c, int r) { return c == r ? odd[static_cast<size_t>(r)] : Diagonals(c, r); }, "\r\n")},
        {"other digits at every column",
         PixelLines(16, 16, [](int c, int r) { return c == r ? std::string(1, "23456789"[r % 8]) : Diagonals(c, r); }, "\r\n")},
        // Fifteen items in the first row, one of three characters: the line is as long
        // as one of sixteen.
        {"an item of three characters", firstRowWith(3, "1-1")},
        {"an item of three characters at the end", firstRowWith(14, "1-1")},
        {"an item of three characters at the start", firstRowWith(0, "1-0")},
        {"blank lines between rows", PixelLines(16, 16, Diagonals, "\r\n\r\n")},
        {"comma before the line end", PixelLines(16, 16, lastWith(","), "\r\n")},
        {"comma before an LF", PixelLines(16, 16, lastWith(","), "\n")},
        {"blank before an LF", PixelLines(16, 16, lastWith(" "), "\n")},
        {"one item too few per row", PixelLines(15, 16, Diagonals, "\r\n").replace(0, 2, "16")},
        {"no line end at the end", plain.substr(0, plain.size() - 2)},
        {"cut after a separator", plain.substr(0, plain.size() - 4)},
        {"cut in a row", plain.substr(0, plain.size() / 2)},
        {"cut before a row's line end", plain.substr(0, plain.find("\r\n", 12))},
        {"cut in the line end", plain.substr(0, plain.size() - 1)},
        {"followed by the next entry", plain + "\"Next\",16,16\r\n1,1\r\n"},
        {"refused 8 x 4", PixelLines(8, 4, Diagonals, "\r\n") + "\"Next\",16,16\r\n"},
        {"refused 17 x 16", PixelLines(17, 16, Diagonals, "\r\n") + "\"Next\",16,16\r\n"},
        {"refused 16 x 15", PixelLines(16, 15, Diagonals, "\r\n") + "\"Next\",16,16\r\n"},
        {"refused 32 x 16, odd items", PixelLines(32, 16, oddItem, "\r\n")},
        {"refused 3 x 5, cut short", PixelLines(3, 5, Diagonals, "\r\n").substr(0, 12)},
        {"no size", "0,0\r\n1,1\r\n"},
        {"negative width", "-16,16\r\n\r\n\r\n"},
        {"only a width", "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both readers get the same text, and the failure text must match too, so a broken-off
        // entry has to fail in the same way and at the same place as in the reference.
        const PixelRead expected = ItemByItem(c.text), got = AsTheEntryReads(c.text);
        EXPECT_EQ(got.sized, expected.sized);
        EXPECT_EQ(got.pixels, expected.pixels);
        EXPECT_EQ(got.end, expected.end);
        EXPECT_EQ(got.failure, expected.failure);
    }
}

TEST(LibraryFile, RowsWrittenAtOnceGiveWhatWritingEachPixelGives) {
    const auto entry = [](int16_t w, int16_t h) {
        auto e = std::make_shared<cBitmap>();
        // The quote inside the name makes the name's own writing part of the comparison.
        e->Name("E\"x");
        e->XDim(w);
        e->YDim(h);
        e->Initialize();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) e->SetPixel(col, row, Diagonals(col, row) == "1" ? 1 : 0);
        return e;
    };
    struct Case {
        std::string name;
        std::shared_ptr<cBitmap> e;
        int16_t xdim, ydim;   // the size given after the store was made
    } cases[] = {
        {"16 x 16", entry(16, 16), 16, 16},
        {"32 x 32", entry(32, 32), 32, 32},
        {"wider than its store", entry(16, 16), 21, 16},
        {"narrower than its store", entry(32, 32), 9, 32},
        {"taller than its store", entry(16, 16), 16, 19},
        {"no rows", entry(16, 16), 16, 0},
        {"empty rows", entry(16, 16), 0, 3},
        {"negative width", entry(16, 16), -4, 2},
        {"negative height", entry(16, 16), 16, -2},
        {"without a store", std::make_shared<cBitmap>(), 16, 16},
        {"refused size", entry(7, 5), 7, 5},
    };
    // This writer runs through all the cases, so each later entry is added to a buffer that
    // already holds text, unlike the fresh writer used inside the loop.
    ItemFileWriter both;
    std::string expectedBoth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changing the size here leaves the store as it was made. With 21 columns over a store of
        // 16, the columns 16 to 20 have to be written just as Pixel answers for them.
        c.e->XDim(c.xdim);
        c.e->YDim(c.ydim);
        ItemFileWriter w;
        c.e->BibliothekSave(w);
        EXPECT_EQ(w.Buffer(), PixelByPixel(*c.e));
        c.e->BibliothekSave(both);
        expectedBoth += PixelByPixel(*c.e);
    }
    EXPECT_EQ(both.Buffer(), expectedBoth);   // one entry after the other in one file
}
