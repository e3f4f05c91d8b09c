/*
 * Checks the device records that cGraph, cText and cBitmap export, byte by byte, for both link
 * generations and both display versions. SetUp fills gVar with known types and addresses and
 * selects the second generation; a test then builds an object, exports it and compares the bytes
 * and often the error log. The context is built anew for an export, so a gSerial, gVersion or
 * gCharW set in between changes the next record. An address takes three bytes in the second
 * generation and two in the first, high byte first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/RunState.h"
#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/ObjectContext.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "data/Lookups.h"
#include "model/cGraph.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "data/ErrorLog.h"
#include "data/ItemFile.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

namespace {
// Slot 0 also stands in for names that are not found, so the bytes 5, 1, 0x02, 0x34 in an expected
// record point to a failed lookup.
class DeviceRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ThePlatform().info.folder = TempDir();   // a private error log
        // In three bytes 0x1234 becomes 1, 0x02, 0x34: the top nibble stands alone and the other
        // twelve bits follow. In two bytes it is 0x12, 0x34.
        Var(0, "Zero", 5, 0x1234);
        Var(3, "Temp", 7, 8192);
        // 0x10F000 is beyond 16 bits: it gives 1, 0x10, 0x00 in three bytes and makes a two-byte
        // export throw.
        Var(4, "Card", 2, 0x100000 + 61440);
        Var(5, "Ram", 1, 0x2003);
        Var(6, "Rate", 9, 0x300);
        Var(7, "Far", 3, 0x100000 + 61440 + 4096);
        gSerial = 2;
    }
    static void Var(int slot, const std::string& name, int16_t typ, int32_t address) {
        gVar[static_cast<size_t>(slot)].Name = name;
        gVar[static_cast<size_t>(slot)].Typ = typ;
        gVar[static_cast<size_t>(slot)].Adresse = address;
    }
    static std::string Log() { return ReadFileBytes(ErrorLogPath()); }
};

std::shared_ptr<cGraph> Graph(int16_t tag, int16_t typ) {
    auto g = std::make_shared<cGraph>();
    g->Tag(tag);
    g->Typ(typ);
    g->X1(10);
    g->Y1(20);
    g->X2(110);
    g->Y2(60);
    return g;
}

// A field at (16, 24) on the character cell of the display given.
std::shared_ptr<cText> Field(int16_t opt, const std::string& text, int16_t cell = 8) {
    auto t = std::make_shared<cText>();
    t->Tag(10);
    // The cell is set before X1 because the position lies on its grid: 16 stays 16 with a cell of
    // 8 but becomes 12 with a cell of 6.
    t->CellWidth(cell);
    t->X1(16);
    t->Y1(24);
    t->Text(text);
    t->Opt(opt);
    return t;
}

std::string Export(cPageObject& o) {
    return o.Export(ProjectRecordContext());
}
}  // namespace

// After the tick spacings come the type and address of Temp, then Anzahl, Zeit, minimum and
// maximum. The maximum -1 is cut to its low 16 bits: 0, 255, 255.
TEST_F(DeviceRecord, DiagramBothGenerations) {
    auto g = Graph(8, 0);
    g->Variable("Temp");
    g->TickX(10);
    g->TickY(5);
    g->Ursprung(3);
    g->Maximum("Constant");
    g->Max(-1);
    g->Minimum("Constant");
    g->Min(300);
    g->Anzahl("Ram");
    g->Zeit("Card");
    EXPECT_EQ(Export(*g), Bytes({'K', 10, 60, 31, 100, 40, 10, 5, 7, 2, 0, 0, 2, 0, 3, 1, 0x10, 0x00,
                                 0, 1, 44, 0, 255, 255}));
    // The five numbers lose a byte each, 24 - 5 = 19. Zeit changes to Rate because the address of
    // Card would not fit.
    gSerial = 1;
    g->Zeit("Rate");
    EXPECT_EQ(Export(*g), Bytes({'K', 10, 60, 31, 100, 40, 10, 5, 7, 32, 0, 0x20, 0x03, 3, 0, 1, 44, 255, 255}));
    EXPECT_EQ(Log(), "");
}

// LineTyp turns the letter K into G. The flags 32 and 64 stand for a constant Anzahl and Zeit;
// they are absent from the 31 above, where both name variables.
TEST_F(DeviceRecord, DiagramConstantCountsAndBarView) {
    auto g = Graph(8, 2);
    g->LineTyp(true);
    g->Anzahl("Constant");
    g->iAnzahl(300);
    g->Zeit("Constant");
    g->iZeit(-1);
    g->Maximum("Constant");
    g->Max(65535);
    g->Minimum("Constant");
    g->Min(-65536);
    const std::string rec = Export(*g);
    ASSERT_EQ(rec.size(), 24u);
    EXPECT_EQ(rec[0], 'G');
    EXPECT_EQ(rec[3], static_cast<char>(2 + 8 + 16 + 32 + 64));
    // No variable gives four zeros, Anzahl 300 gives 0, 1, 44, and Zeit -1 keeps one byte, 255.
    // The low 16 bits of the minimum -65536 are zero.
    EXPECT_EQ(rec.substr(8), Bytes({0, 0, 0, 0, 0, 1, 44, 0, 0, 255, 0, 0, 0, 0, 255, 255}));
}

// Variable2 is looked up and logged although the record, still 24 bytes long, has no place for it.
// The maximum is logged before the minimum but written after it.
TEST_F(DeviceRecord, DiagramLogsMissingVariablesAndUsesSlotZero) {
    auto g = Graph(8, 1);
    g->Variable("Nope");
    g->Variable2("Two");
    g->Variable3("Temp");
    g->Maximum("");   // an empty name counts as missing
    g->Minimum("Low");
    g->Anzahl("Constant");
    g->Zeit("Constant");
    const std::string rec = Export(*g);
    EXPECT_EQ(rec.substr(8, 4), Bytes({5, 1, 0x02, 0x34}));
    EXPECT_EQ(rec.substr(18), Bytes({1, 0x02, 0x34, 1, 0x02, 0x34}));
    EXPECT_EQ(Log(),
              "\"Variable not found for Diagram: Nope\"\r\n"
              "\"Variable2 not found for Diagram: Two\"\r\n"
              "\"Variable not found for Diagram-Maximum: \"\r\n"
              "\"Variable not found for Diagram-Minimum: Low\"\r\n");
    EXPECT_TRUE(gErrorsLogged);
}

// A diagram whose Variable was never set is valid: it exports zeros and logs nothing, unlike an
// empty limit name.
TEST_F(DeviceRecord, DiagramWithoutVariableHasZeroReference) {
    auto g = Graph(8, 0);
    g->Maximum("Constant");
    g->Minimum("Constant");
    g->Anzahl("Constant");
    g->Zeit("Constant");
    EXPECT_EQ(Export(*g).substr(8, 4), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(Log(), "");
}

// The record holds three numbers after the type, so the first generation is 16 - 3 = 13 bytes
// long. Zeit has no place in it, and its unknown name is not logged.
TEST_F(DeviceRecord, BargraphBothGenerations) {
    auto b = Graph(9, 4);
    b->Rahmen(1);
    b->Variable("Temp");
    b->Maximum("Constant");
    b->Max(300);
    b->Minimum("Rate");
    b->Zeit("Ignored");
    EXPECT_EQ(Export(*b), Bytes({'B', 10, 60, 100, 40, 1 + 4 + 8, 7, 2, 0, 0, 0, 3, 0, 0, 1, 44}));
    gSerial = 0;
    EXPECT_EQ(Export(*b), Bytes({'B', 10, 60, 100, 40, 13, 7, 32, 0, 3, 0, 1, 44}));
    EXPECT_EQ(Log(), "");
}

// Throwing keeps a cut or senseless number out of the record: here a width of 5 - 10, a limit
// above 65535 and an address above 16 bits.
TEST_F(DeviceRecord, FailedExportLeavesNoRecord) {
    auto b = Graph(9, 3);
    b->Maximum("Constant");
    b->Minimum("Constant");
    b->X2(5);   // right of its left edge
    EXPECT_THROW(b->Export(ProjectRecordContext()), ProgramError);
    auto g = Graph(8, 0);
    g->Maximum("Constant");
    g->Max(70000);
    EXPECT_THROW(g->Export(ProjectRecordContext()), ProgramError);
    gSerial = 1;
    auto far = Graph(9, 3);
    far->Variable("Card");   // a generation-1 address beyond 16 bits
    EXPECT_THROW(far->Export(ProjectRecordContext()), ProgramError);
}

// The fourth byte packs Dez * 16 + VLen, here 18, below two bits for the kind of field; a link
// sets both, 0xC0. The text length stands right before the characters.
TEST_F(DeviceRecord, FixedTextAndLink) {
    auto t = Field(0, "Abc");
    t->VLen(2);
    t->Dez(1);
    EXPECT_EQ(Export(*t), Bytes({'T', 2, 3, 16 + 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 'A', 'b', 'c'}));
    gPageDir[0].Name = "Menu";
    gPageDir[0].PageNum = 5;
    t->Adresse("Menu");
    EXPECT_EQ(Export(*t).substr(0, 13), Bytes({'T', 2, 3, 0xC0 + 18, 0, 0, 0, 0, 0, 0, 0, 5, 3}));
    // In a link the page number shares the refresh bytes, so one byte is left for the constant:
    // 300 - 256 = 44. The first generation drops it altogether.
    t->Zeitber("Constant");
    t->iZeit(300);
    EXPECT_EQ(Export(*t).substr(8, 4), Bytes({0, 44, 0, 5}));
    gSerial = 1;
    EXPECT_EQ(Export(*t), Bytes({'T', 2, 3, 0xC0 + 18, 0, 0, 0, 0, 0, 5, 3, 'A', 'b', 'c'}));
    EXPECT_EQ(Log(), "");
}

TEST_F(DeviceRecord, LinkToUnknownPageIsLoggedAndCarriesPageZero) {
    auto t = Field(1, "12.3");
    t->Adresse("Nowhere");
    t->Variable("Ram");
    const std::string rec = Export(*t);
    EXPECT_EQ(rec.substr(0, 13), Bytes({'T', 2, 3, 0xC0, 1, 0x02, 0x00, 0x03, 0, 0, 0, 0, 4}));
    EXPECT_EQ(Log(), "\"Page not found for Text: Nowhere\"\r\n");
    EXPECT_EQ(t->Adresse(), "Nowhere");
}

// VLen has four bits and Dez two, so 20 becomes 15 and 5 becomes 3. Without the clamp, 20 would
// spill into the bits of Dez.
TEST_F(DeviceRecord, ValueFieldClampsAndCarriesRefresh) {
    auto t = Field(1, "##.##");
    t->VLen(20);
    t->Dez(5);
    t->Variable("Ram");
    t->Zeitber("Constant");
    t->iZeit(300);
    EXPECT_EQ(Export(*t), Bytes({'T', 2, 3, 0x40 + 3 * 16 + 15, 1, 2, 0, 3, 5, 0, 1, 44, 0}));
    EXPECT_EQ(t->VLen(), 20);   // the field keeps its own values
    EXPECT_EQ(t->Dez(), 5);
    // A named refresh carries that variable's type and address. A constant or an empty name
    // carries the type of slot 0, followed by the number or by zeros.
    t->Zeitber("Rate");
    EXPECT_EQ(Export(*t).substr(8, 4), Bytes({9, 0, 3, 0}));
    t->Zeitber("");
    EXPECT_EQ(Export(*t).substr(8, 4), Bytes({5, 0, 0, 0}));
    gSerial = 1;
    t->Zeitber("Constant");   // the constant is not carried; slot 0 stands in
    EXPECT_EQ(Export(*t), Bytes({'T', 2, 3, 0x7F, 1, 0x20, 0x03, 5, 0x12, 0x34, 0}));
    EXPECT_EQ(Log(), "");
}

// A variable named "Constant" is never looked up where the word stands for a
// number: the records are those without it (the refresh type is slot 0's).
TEST_F(DeviceRecord, AVariableNamedConstantChangesNoRecord) {
    auto value = Field(1, "##.##");
    value->Variable("Ram");
    value->Zeitber("Constant");
    value->iZeit(300);
    gPageDir[0].Name = "Menu";
    gPageDir[0].PageNum = 5;
    auto link = Field(1, "Abc");
    link->Adresse("Menu");
    link->Variable("Ram");
    link->Zeitber("Constant");
    link->iZeit(300);
    auto graph = Graph(8, 0);
    graph->Variable("Temp");
    graph->Maximum("Constant");
    graph->Minimum("Constant");
    graph->Anzahl("Constant");
    graph->Zeit("Constant");
    auto bar = Graph(9, 3);
    bar->Maximum("Constant");
    bar->Minimum("Constant");
    std::vector<std::string> without;
    // The records are taken before slot 8 gets the name and again afterwards; a mistaken lookup
    // would bring type 9 or address 0x2345 into the second set. Serial 2 runs first, so with[0] is
    // the value field in the second generation.
    for (const int serial : {2, 1}) {
        gSerial = serial;
        for (cPageObject* o : std::initializer_list<cPageObject*>{value.get(), link.get(), graph.get(), bar.get()})
            without.push_back(Export(*o));
    }
    Var(8, "Constant", 9, 0x2345);
    std::vector<std::string> with;
    for (const int serial : {2, 1}) {
        gSerial = serial;
        for (cPageObject* o : std::initializer_list<cPageObject*>{value.get(), link.get(), graph.get(), bar.get()})
            with.push_back(Export(*o));
    }
    EXPECT_EQ(with, without);
    EXPECT_EQ(with[0].substr(8, 4), Bytes({5, 0, 1, 44}));
    EXPECT_EQ(Log(), "");
}

// Opt 2 gives the kind bits 0x80 whatever Adresse holds, so the refresh bytes carry the type and
// address of Temp and no page number.
TEST_F(DeviceRecord, VariableFieldIgnoresTheLink) {
    auto t = Field(2, "xx");
    t->Adresse("Menu");
    t->Variable("Far");
    t->Zeitber("Temp");
    EXPECT_EQ(Export(*t), Bytes({'T', 2, 3, 0x80, 3, 1, 0x20, 0x00, 7, 2, 0, 0, 0}));
}

// The records take the display generation, the character cell, the variables
// and the link's generation from the context they are given; the program-wide
// values are set wrong here.
TEST_F(DeviceRecord, RecordsTakeTheProjectTheyArePassed) {
    auto t = Field(2, "xx");
    t->Adresse("Menu");
    t->Variable("Mine");
    t->Zeitber("Rate");
    gBitmapDir[0].Name = "Small";
    gBitmapDir[0].Slot = 0;
    auto b = std::make_shared<cBitmap>();
    b->Paste("6\tSmall\t10\t20\t26\t36\t16\t16\t00001\tWarm\t3\t\r\n", CanvasFrame{});

    std::vector<tVariable> vars(3);   // "Warm" and "Mine" are no program-wide variables
    vars[0].Typ = 7;
    vars[0].Adresse = 8192;
    vars[1].Typ = 3;
    vars[1].Adresse = 0x100000 + 61440 + 4096;
    vars[2].Typ = 4;
    vars[2].Adresse = 0x500;
    const auto find = [](const std::string& name) -> int16_t {
        return name == "Warm" ? 0 : name == "Mine" ? 1 : name == "Rate" ? 2 : -1;
    };
    // The lambda holds vars by reference, so vars must outlive the contexts. For a slot outside 0
    // to 2, at() throws, so the -1 of an unknown name cannot pass as an index.
    const RecordContext project{0, 8, find,
                                [&](int slot) -> const tVariable& { return vars.at(static_cast<size_t>(slot)); }};
    // If Export read these, the bitmap would stand at its top 20 instead of 36, the text column
    // would change and the references would shrink to two bytes.
    gVersion = 1;
    gCharW = 6;
    gSerial = 1;

    EXPECT_EQ(t->Export(project), Bytes({'T', 2, 3, 0x80, 3, 1, 0x20, 0x00, 4, 0, 5, 0, 0}));
    t->X1(48);   // on the grid of both cell widths
    EXPECT_EQ(t->Export(project)[1], 6);
    EXPECT_EQ(t->Export(RecordContext{0, 6, find, project.var})[1], 8);
    EXPECT_EQ(b->Export(project), Bytes({'M', 1, 10, 36, 0, 2, 0, 0, 3}));
    EXPECT_EQ(b->Export(RecordContext{1, 8, find, project.var}), Bytes({'M', 1, 10, 20, 0, 2, 0, 0, 3}));
    auto g = Graph(8, 0);
    g->Variable("Warm");
    g->Maximum("Constant");
    g->Minimum("Constant");
    g->Anzahl("Rate");
    g->Zeit("Rate");
    const std::string graph = g->Export(project);
    gSerial = 2;
    RecordContext first = project;   // the first link generation: two-byte references
    first.serial = 1;
    EXPECT_EQ(g->Export(project), graph);
    EXPECT_EQ(b->Export(first), Bytes({'M', 1, 10, 36, 0, 0, 0}));
    // The field lies at 12 on its own grid, and the context's cell of 8 makes that column 12 / 8 =
    // 1.
    auto value = Field(1, "#", 6);   // on the small display's grid
    value->Variable("Warm");
    value->Zeitber("Rate");
    EXPECT_EQ(value->Export(first), Bytes({'T', 1, 3, 0x40, 7, 32, 0, 4, 5, 0, 0}));
    EXPECT_EQ(value->Export(project), Bytes({'T', 1, 3, 0x40, 7, 2, 0, 0, 4, 0, 5, 0, 0}));
    EXPECT_EQ(g->Export(first).size() + 5, graph.size());   // five references, a byte shorter each
    EXPECT_EQ(Log(), "");
}

// The two lookups fall back differently: Variable takes both type and address of slot 0, the
// refresh its type with a zero address.
TEST_F(DeviceRecord, MissingTextVariablesAreLoggedWithoutChangingTheField) {
    auto t = Field(1, "#");
    t->Variable("Nope");
    t->Zeitber("Gone");
    EXPECT_EQ(Export(*t), Bytes({'T', 2, 3, 0x40, 5, 1, 0x02, 0x34, 5, 0, 0, 0, 0}));
    EXPECT_EQ(t->Zeitber(), "Gone");
    auto e = Field(2, "#");   // an empty variable name counts as missing
    EXPECT_EQ(Export(*e).substr(4, 4), Bytes({5, 1, 0x02, 0x34}));
    EXPECT_EQ(Log(),
              "\"Variable not found for Text: Nope\"\r\n"
              "\"Variable not found for Text-Refresh: Gone\"\r\n"
              "\"Variable not found for Text: \"\r\n");
}

// The length is a single byte, so 255 characters are the most a record can count.
TEST_F(DeviceRecord, TextTooLongFailsWithoutRecord) {
    auto t = Field(0, std::string(256, 'a'));
    EXPECT_THROW(t->Export(ProjectRecordContext()), ProgramError);
    gCharW = 6;   // the small display's column
    auto s = Field(0, "a", 6);
    s->X1(30);
    EXPECT_EQ(Export(*s)[1], 5);
}

// Display version 0 places a bitmap by its bottom edge, here 36, and version 1 by its top edge,
// here 20.
TEST_F(DeviceRecord, BitmapRecordsOfBothDisplaysAndGenerations) {
    gBitmapDir[0].Name = "Small";
    gBitmapDir[0].Slot = 0;
    gBitmapDir[1].Name = "Big";
    gBitmapDir[1].Slot = 1;
    auto small = std::make_shared<cBitmap>();
    small->Paste("6\tSmall\t10\t20\t26\t36\t16\t16\t00001\tTemp\t3\t\r\n", CanvasFrame{});
    EXPECT_EQ(Export(*small), Bytes({'M', 1, 10, 36, 0, 2, 0, 0, 3}));
    gVersion = 1;
    EXPECT_EQ(Export(*small), Bytes({'M', 1, 10, 20, 0, 2, 0, 0, 3}));
    auto big = std::make_shared<cBitmap>();
    // A 32 by 32 bitmap becomes four records of 16 by 16 tiles, row by row, numbered from 1 and
    // with the address and value repeated in each.
    big->Paste("6\tBig\t10\t20\t42\t52\t32\t32\t00002\tTemp\t3\t\r\n", CanvasFrame{});
    const std::string addr = Bytes({2, 0, 0, 3});
    EXPECT_EQ(Export(*big), Bytes({'M', 1, 10, 20, 1}) + addr + Bytes({'M', 1, 26, 20, 2}) + addr +
                                Bytes({'M', 1, 10, 36, 3}) + addr + Bytes({'M', 1, 26, 36, 4}) + addr);
    gVersion = 0;
    EXPECT_EQ(Export(*big), Bytes({'M', 1, 10, 36, 1}) + addr + Bytes({'M', 1, 26, 36, 2}) + addr +
                                Bytes({'M', 1, 10, 52, 3}) + addr + Bytes({'M', 1, 26, 52, 4}) + addr);
    // The first generation writes one record for the whole bitmap, at the bottom edge 20 + 32 =
    // 52, with zeros instead of address and value.
    gSerial = 1;
    EXPECT_EQ(Export(*big), Bytes({'M', 1, 10, 52, 1, 0, 0}));
    EXPECT_EQ(Log(), "");
    small->Variable("");
    small->Value(256);
    gSerial = 2;
    EXPECT_THROW(small->Export(ProjectRecordContext()), ProgramError);
    EXPECT_EQ(Log(), "");   // no variable is no missing variable
    // Unbound: 00 00 00, even when the first free slot still holds a deleted variable's address.
    small->Value(7);
    // A lookup of the empty name ends at a nameless slot; the address put there would show in the
    // record if an unbound bitmap were looked up.
    const int16_t free = FindVarIndex("");
    gVar[static_cast<size_t>(free)].Adresse = 0x2345;
    EXPECT_EQ(Export(*small).substr(5), Bytes({0, 0, 0, 7}));
    EXPECT_EQ(Log(), "");
    small->Variable("Gone");
    small->Value(3);
    small->Export(ProjectRecordContext());
    EXPECT_EQ(Log(), "\"Variable not found for Bitmap: Gone\"\r\n");
    // A bitmap the library lacks keeps its record with the first tile, and is logged.
    small->Variable("Temp");
    small->Name("Dropped");
    EXPECT_EQ(Export(*small), Bytes({'M', 1, 10, 36, 0, 2, 0, 0, 3}));
    EXPECT_EQ(Log(), "\"Variable not found for Bitmap: Gone\"\r\n\"Bitmap not found in the library: Dropped\"\r\n");
}

// Eight pixels share a byte, so a row of 16 takes two bytes and a tile 16 * 2 = 32. The leading x
// checks that tiles are appended. The companion gets the same bytes as text, a line per row and an
// empty line at the end.
TEST_F(DeviceRecord, LibraryTilesToBufferAndCompanion) {
    auto e = std::make_shared<cBitmap>();
    e->Name("Top");
    e->XDim(16);
    e->YDim(16);
    e->Initialize();
    for (int c = 0; c < 8; ++c) e->SetPixel(c, 0, 1);
    ItemFileWriter companion;
    std::string tiles = "x";
    e->BibliothekExport(tiles, companion, gVersion);
    EXPECT_EQ(tiles, "x" + Bytes({0xFF, 0}) + std::string(30, '\0'));
    std::string text = "0xFF,0x00,\r\n";
    for (int i = 0; i < 15; ++i) text += "0x00,0x00,\r\n";
    EXPECT_EQ(companion.Buffer(), text + "\r\n");
    auto big = std::make_shared<cBitmap>();
    big->XDim(32);
    big->YDim(32);
    big->Initialize();
    tiles.clear();
    big->BibliothekExport(tiles, companion, gVersion);
    EXPECT_EQ(tiles.size(), 128u);
}
