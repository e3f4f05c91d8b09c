/*
 * Checks the page image export byte by byte: a page becomes a header of eight bytes followed by
 * its object records, and zeros pad the image to a multiple of 128 bytes. The tests fill the
 * global page list and bitmap library, run BuildPageImage or ExportFile, and compare the result
 * with fixture files or with bytes spelled out in the test. Offsets tie the cases together: a link
 * carries the start of its target page, so leaving out a record or a page moves what follows.
 * Failures are read from the messages in TestUi and from the error log.
 */
#include <gtest/gtest.h>

#include "model/Document.h"
#include "data/ExportBuffer.h"
#include "generator/GeneratorTestSupport.h"
#include "generator/PageImage.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cPages.h"
#include "model/cREM.h"
#include "model/cText.h"
#include "data/ErrorLog.h"
#include "data/Tables.h"

namespace {
const std::string kFixtures = std::string(MORVELAN_FIXTURES) + "/generator/pageimage/";

std::shared_ptr<cLine> Line(int16_t tag, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto l = std::make_shared<cLine>();
    l->Tag(tag);
    l->X1(x1);
    l->Y1(y1);
    l->X2(x2);
    l->Y2(y2);
    return l;
}

std::shared_ptr<cText> Text(int16_t opt, const std::string& text, int16_t x, int16_t y, const std::string& link) {
    auto t = std::make_shared<cText>();
    t->Tag(ObjectKind::Text);
    t->X1(x);
    t->Y1(y);
    t->Text(text);
    t->Opt(opt);
    t->Adresse(link);
    return t;
}

std::shared_ptr<cBitmap> Placed(const std::string& name, int16_t size, int16_t x, int16_t y, const std::string& var,
                                 int16_t value) {
    auto b = std::make_shared<cBitmap>();
    b->Name(name);
    b->XDim(size);
    b->YDim(size);
    b->X1(x);
    b->Y1(y);
    b->Variable(var);
    b->Value(value);
    return b;
}

// The order of calls decides the tiles, because the library hands them out in the order in which
// the bitmaps are added.
void AddLibraryBitmap(const std::string& name, int16_t size) {
    auto b = std::make_shared<cBitmap>();
    b->Name(name);
    b->XDim(size);
    b->YDim(size);
    b->Initialize();
    gBitmaps->Add(b);
}

class PageImage : public ::testing::Test {
protected:
    // The export works on globals, so new page and bitmap lists keep the objects of one test out
    // of the next. Lamp and Temp are set up here because the objects refer to them by name.
    void SetUp() override {
        UseTempProgramFolder();
        dir_ = TempDir();
        gPageExp = dir_ + "/Page.exp";
        gPages = std::make_shared<cPages>();
        gBitmaps = std::make_shared<cBitmaps>();
        gSerial = 2;
        SetVar(0, "Lamp", 0, 0x2000);
        SetVar(1, "Temp", 7, 0x2010);
    }

    // Three pages: "Main" with an object of every kind, a link to "Second" and
    // a link to a page that does not exist; "Second" (area given reversed,
    // refresh beyond 255) with a link back and two lines; "Empty" with a remark.
    void BuildProject() {
        AddLibraryBitmap("Arrow", 16);
        AddLibraryBitmap("Big", 32);
        AddLibraryBitmap("Dot", 16);
        gBitmapDir[0] = tBitmapDirEntry{"Dot", 9};   // out of step with the library

        PagePtr main = gPages->Add(1, "Main", 0, 0, 239, 127, 5);
        main->Add(Line(ObjectKind::Line, 10, 20, 50, 20));
        main->Add(Line(ObjectKind::Rectangle, 0, 0, 20, 10));
        main->Add(Line(ObjectKind::Clock, 100, 40, 140, 80));
        auto remark = std::make_shared<cREM>();
        remark->Tag(ObjectKind::Remark);
        main->Add(remark);
        main->Add(Placed("Big", 32, 40, 60, "Lamp", 1));
        main->Add(Placed("Dot", 16, 100, 0, "Temp", 7));

        auto diagram = std::make_shared<cGraph>();
        diagram->Tag(ObjectKind::Diagram);
        diagram->Typ(0);
        diagram->X1(20);
        diagram->Y1(60);
        diagram->X2(120);
        diagram->Y2(100);
        diagram->TickX(10);
        diagram->TickY(4);
        diagram->Variable("Temp");
        diagram->Anzahl("Constant");
        diagram->iAnzahl(50);
        diagram->Zeit("Constant");
        diagram->iZeit(60);
        diagram->Minimum("Constant");
        diagram->Min(0);
        diagram->Maximum("Constant");
        diagram->Max(100);
        main->Add(diagram);

        auto bar = std::make_shared<cGraph>();
        bar->Tag(ObjectKind::Bargraph);
        bar->Typ(3);
        bar->Rahmen(1);
        bar->X1(200);
        bar->Y1(20);
        bar->X2(220);
        bar->Y2(100);
        bar->Variable("Temp");
        bar->Minimum("Constant");
        bar->Min(0);
        bar->Maximum("Constant");
        bar->Max(100);
        main->Add(bar);

        // The target page does not exist yet. A link holds a page name, and the export turns it
        // into an offset.
        main->Add(Text(0, "Go", 16, 112, "Second"));
        auto value = Text(1, "", 80, 0, "");
        value->Variable("Temp");
        value->Dez(1);
        value->VLen(4);
        value->Zeitber("Constant");
        value->iZeit(2);
        main->Add(value);
        auto lost = Text(1, "X", 0, 8, "Nowhere");
        lost->Variable("Lamp");
        main->Add(lost);

        // The header holds a start corner, a width, a height and one byte for the refresh time, so
        // neither the reversed corners nor 300 can go in as they stand. The fixture files fix what
        // becomes of them.
        PagePtr second = gPages->Add(2, "Second", 239, 63, 0, 0, 300);
        auto back = Text(0, "Back", 8, 120, "Main");
        back->Zeitber("Constant");
        back->iZeit(300);
        second->Add(back);
        second->Add(Line(ObjectKind::Line, 5, 60, 5, 10));
        second->Add(Line(ObjectKind::Line, 0, 0, 30, 20));

        PagePtr empty = gPages->Add(3, "Empty", 0, 0, 0, 0, 0);
        auto note = std::make_shared<cREM>();
        note->Tag(ObjectKind::Remark);
        empty->Add(note);
    }

    std::string dir_;
};

// The fixture images are built by hand from the record layouts: "Main" holds
// 140 bytes of records (header 00 8C) and "Second" starts at 148 = 0x94; the
// link fields carry 00 94 (to "Second"), 00 00 (back to "Main" at offset 0)
// and 00 00 (the page that does not exist).
struct GenerationCase {
    int16_t serial;
    const char* folder;
    // Start of "Second": the header of "Main" plus its records, which is 8 + 95 = 103 for gen1.
    int32_t secondOffset;
    // Start of "Empty": 148 + 8 + 27 = 183 for gen2, but 103 + 8 + 25 = 136 for gen1, whose
    // records are shorter.
    int32_t emptyOffset;
};
void PrintTo(const GenerationCase& c, std::ostream* os) { *os << "gSerial " << c.serial; }

// PageImage already derives from ::testing::Test, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class PageImageGenerations : public PageImage, public ::testing::WithParamInterface<GenerationCase> {};

TEST_P(PageImageGenerations, GoldenFilesOfAProjectWithEveryObjectKind) {
    const GenerationCase& c = GetParam();
    // Replaces the 2 from SetUp and has to come before the export, because the record lengths
    // depend on it.
    gSerial = c.serial;
    BuildProject();
    ExportFile();

    EXPECT_EQ(HexDump(ReadFileBytes(dir_ + "/Page.bin")), HexDump(ReadFileBytes(kFixtures + c.folder + "/Page.bin")));
    EXPECT_EQ(ReadFileBytes(dir_ + "/Page.exp"), ReadFileBytes(kFixtures + c.folder + "/Page.exp"));
    EXPECT_EQ(gPageImage, ReadFileBytes(kFixtures + c.folder + "/Page.bin"));

    EXPECT_EQ(gPageDir[0].Name, "Main");
    EXPECT_EQ(gPageDir[0].Offset, 0);
    EXPECT_EQ(gPageDir[1].Name, "Second");
    EXPECT_EQ(gPageDir[1].PageNum, 2);
    EXPECT_EQ(gPageDir[1].Offset, c.secondOffset);
    EXPECT_EQ(gPageDir[2].Offset, c.emptyOffset);
    EXPECT_EQ(gPageDir[3].Name, "");
    EXPECT_EQ(GetPageOffset(2), c.secondOffset);
    // An unknown page number gives 0, which is also the true offset of the first page, so the
    // value alone does not tell the two apart.
    EXPECT_EQ(GetPageOffset(7), 0);

    // The bitmap directory was brought in step with the library first.
    EXPECT_EQ(gBitmapDir[0].Name, "Arrow");
    EXPECT_EQ(gBitmapDir[1].Slot, 1);
    // Arrow takes one tile and Big four, so Dot starts at 0 + 1 + 4 = 5.
    EXPECT_EQ(gBitmapDir[2].Slot, 5);

    // The link to the missing page is logged once, by the text field.
    EXPECT_EQ(ReadFileBytes(ErrorLogPath()), "\"Page not found for Text: Nowhere\"\r\n");
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().waitCursor, 0);
}

// The folder becomes part of the test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(BothDeviceGenerations, PageImageGenerations,
                         ::testing::Values(GenerationCase{2, "gen2", 148, 183}, GenerationCase{1, "gen1", 103, 136}),
                         [](const auto& info) { return std::string(info.param.folder); });

// The dump is made from the bytes before the block padding: a lone header of eight bytes gives a
// single line of sixteen values, not the eight lines that 128 bytes would fill. An empty project
// still gives a full block and one line of zeros.
TEST_F(PageImage, NoPagesAndOneEmptyPage) {
    const PageImageFiles none = BuildPageImage();
    EXPECT_EQ(none.bin, std::string(128, '\0'));
    EXPECT_EQ(none.exp, ImageDumpText(""));

    gPages->Add(4, "Only", 150, 0, 239, 127, 0);
    const PageImageFiles one = BuildPageImage();
    // Width and height are differences: 239 - 150 = 89 (0x59) and 127 - 0 = 127. The last two
    // bytes are the record length, 0 without objects.
    EXPECT_EQ(one.bin, Bytes({'S', 150, 0, 89, 127, 0, 0, 0}) + std::string(120, '\0'));
    EXPECT_EQ(one.exp, "0x53,0x96,0x00,0x59,0x7F,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,\r\n");
}

// A dump line holds sixteen bytes, and a line of zeros follows even when the length is an exact
// multiple, so sixteen bytes give two lines. The padding does the same with blocks of 128: 127
// bytes grow to 128, but 128 grow to 256.
TEST_F(PageImage, DumpAndPadding) {
    const std::string zeroLine = "0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,\r\n";
    EXPECT_EQ(ImageDumpText(""), zeroLine);
    EXPECT_EQ(ImageDumpText(Bytes({10, 255})),
              "0x0A,0xFF,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,\r\n");
    const std::string full(16, '\x11');
    EXPECT_EQ(ImageDumpText(full),
              "0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,0x11,\r\n" + zeroLine);

    const struct {
        size_t length;
        size_t padded;
    } cases[] = {{0, 128}, {1, 128}, {127, 128}, {128, 256}, {256, 384}, {300, 384}};
    for (const auto& c : cases) {
        std::string bytes(c.length, '\x5A');
        AppendBlockPadding(bytes);
        EXPECT_EQ(bytes.size(), c.padded) << c.length;
        EXPECT_EQ(bytes.find_first_not_of('\0', c.length), std::string::npos) << c.length;
    }
}

// 300 is 0x012C, stored high byte first, so the length needs both bytes. The header does not count
// itself; with it the image has 308 bytes and is padded to 384.
TEST_F(PageImage, LengthFieldCountsAllObjectRecords) {
    PagePtr page = gPages->Add(1, "Long", 0, 0, 239, 127, 1);
    for (int i = 0; i < 60; ++i) page->Add(Line(ObjectKind::Rectangle, 0, 0, 10, 10));   // 60 x 5 = 300 bytes
    const PageImageFiles files = BuildPageImage();
    EXPECT_EQ(files.bin.substr(6, 2), Bytes({0x01, 0x2C}));
    EXPECT_EQ(files.bin.size(), 384u);
}

// An object whose record cannot be built is reported and left out whole; the
// records after it and every later offset stay right.
TEST_F(PageImage, FailingObjectLeavesNoPartialRecord) {
    PagePtr first = gPages->Add(1, "First", 0, 0, 239, 127, 0);
    first->Add(Line(ObjectKind::Rectangle, 0, 0, 20, 10));
    first->Add(Placed("Nothing", 16, 10, 10, "Lamp", 300));   // a value beyond one byte
    // The link follows the failing object and points forward, so its offset shows whether the lost
    // record was counted: 8 + 5 + 15 = 28.
    first->Add(Text(0, "To", 0, 0, "Next"));
    PagePtr next = gPages->Add(2, "Next", 0, 0, 239, 127, 0);

    const PageImageFiles files = BuildPageImage();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-File");
    // Header, rectangle (5) and link (15) on the first page; the second page at 28.
    EXPECT_EQ(files.bin.substr(0, 8), Bytes({'S', 0, 0, 239, 127, 0, 0, 20}));
    EXPECT_EQ(files.bin.substr(8, 5), Bytes({'R', 20, 10, 0, 10}));
    // Thirteen fixed bytes, then the text: bytes 10 and 11, counted from 0, hold the target offset
    // and byte 12 the text length.
    EXPECT_EQ(files.bin.substr(13, 15), Bytes({'T', 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 28, 2, 'T', 'o'}));
    EXPECT_EQ(files.bin.substr(28, 8), Bytes({'S', 0, 0, 239, 127, 0, 0, 0}));
    EXPECT_EQ(gPageDir[1].Offset, 28);
}

// A page whose header cannot be built (a page number beyond one byte) is
// reported and left out with its objects; links to it are logged and carry 0.
TEST_F(PageImage, PageWithoutHeaderIsLeftOutAndLinksToItLogged) {
    PagePtr first = gPages->Add(1, "First", 0, 0, 239, 127, 0);
    first->Add(Text(0, "A", 0, 0, "Huge"));
    PagePtr huge = gPages->Add(300, "Huge", 0, 0, 239, 127, 0);
    huge->Add(Line(ObjectKind::Rectangle, 0, 0, 20, 10));
    PagePtr last = gPages->Add(3, "Last", 0, 0, 239, 127, 0);
    // This link has to skip the page left out: "Last" starts right after "First", at 8 + 2 x 14 =
    // 36.
    first->Add(Text(0, "B", 0, 8, "Last"));

    const PageImageFiles files = BuildPageImage();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-File");
    // First: header + two links of 14 bytes; Last follows at 36.
    EXPECT_EQ(files.bin.substr(8, 14), Bytes({'T', 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'A'}));
    EXPECT_EQ(files.bin.substr(22, 14), Bytes({'T', 0, 1, 0xC0, 0, 0, 0, 0, 0, 0, 0, 36, 1, 'B'}));
    EXPECT_EQ(files.bin.substr(36, 8), Bytes({'S', 0, 0, 239, 127, 0, 0, 0}));
    EXPECT_EQ(files.bin.size(), 128u);
    // Index 2, not 1: "Huge" keeps its place in the directory although it has no bytes in the
    // image.
    EXPECT_EQ(gPageDir[2].Offset, 36);
    EXPECT_EQ(ReadFileBytes(ErrorLogPath()), "\"Page not found for Link: 300\"\r\n");
}

// The directory has room for 201 pages; the pages after it are still in the
// image, but no link can reach them.
TEST_F(PageImage, PagesBeyondTheDirectory) {
    for (int n = 1; n <= 202; ++n) gPages->Add(static_cast<int16_t>(n), "P" + std::to_string(n), 0, 0, 239, 127, 0);
    gPages->Item(1L)->Add(Text(0, "A", 0, 0, "P201"));
    gPages->Item(1L)->Add(Text(0, "B", 0, 8, "P202"));

    const PageImageFiles files = BuildPageImage();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-File");
    // Page 1 is 8 + 2 x 14 bytes; page 201 starts at 36 + 199 x 8.
    const int32_t p201 = 36 + 199 * 8;
    EXPECT_EQ(gPageDir[200].Offset, p201);
    // 1628 = 6 x 256 + 92, so the field holds 06 5C. It lies 10 bytes into the link record, behind
    // the header of 8.
    EXPECT_EQ(files.bin.substr(8 + 10, 2), Bytes({p201 / 256, p201 % 256}));
    EXPECT_EQ(files.bin.substr(22 + 10, 2), Bytes({0, 0}));
    EXPECT_EQ(files.bin.size(), 1664u);   // 36 + 201 x 8 = 1644, padded
    EXPECT_EQ(ReadFileBytes(ErrorLogPath()), "\"Page not found for Text: P202\"\r\n");
}

TEST_F(PageImage, FilesThatCannotBeWrittenAreReported) {
    gPages->Add(1, "Main", 0, 0, 239, 127, 0);
    // The folder does not exist, so Page.exp and Page.bin both fail, with one message each. The
    // image is still left in gPageImage.
    gPageExp = dir_ + "/missing/Page.exp";
    ExportFile();
    ASSERT_EQ(TestUi().messages.size(), 2u);
    for (const RecordedMessage& m : TestUi().messages) {
        EXPECT_EQ(m.text, "Path not found");
        EXPECT_EQ(m.title, "Error in Export-File");
    }
    EXPECT_EQ(gPageImage.size(), 128u);
}

// B0 to B63 use up tiles 0 to 255. The message goes by the library and not by the pages, so it
// names B65 to B68 although no page places them.
TEST_F(PageImage, BitmapsBeyondTheLastTileAreReportedOnceAndLeftOut) {
    // 70 bitmaps of 32 x 32 take four tiles each: the 65th starts at tile 256.
    for (int i = 0; i < 70; ++i) AddLibraryBitmap("B" + std::to_string(i), 32);
    PagePtr main = gPages->Add(1, "Main", 0, 0, 239, 127, 0);
    for (int copy = 0; copy < 3; ++copy) {
        main->Add(Placed("B63", 32, 0, 32, "", 0));
        main->Add(Placed("B64", 32, 40, 32, "", 0));
        main->Add(Placed("B69", 32, 80, 32, "", 0));
    }
    const PageImageFiles files = BuildPageImage();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text,
              "The bitmap library needs more than 256 tiles; these bitmaps lie beyond them and are left out of the "
              "pages: B64, B65, B66, B67, B68, B69");
    // The page holds just what it holds without the bitmaps beyond the tiles.
    gPages = std::make_shared<cPages>();
    PagePtr alone = gPages->Add(1, "Main", 0, 0, 239, 127, 0);
    for (int copy = 0; copy < 3; ++copy) alone->Add(Placed("B63", 32, 0, 32, "", 0));
    // The library is unchanged, so this second run reports the same bitmaps again and brings the
    // messages to two.
    EXPECT_EQ(BuildPageImage().bin, files.bin);
    EXPECT_EQ(TestUi().messages.size(), 2u);
}

// Where a name stands twice, the entry nearer the front gets the offset; a name that is missing
// changes neither entry. GetPageOffset searches by page number, here 4, and not by the index 3.
TEST_F(PageImage, SetPageOffsetFindsTheFirstEntryOfTheName) {
    gPageDir[3] = tPageDirEntry{"Main", 4, 0};
    gPageDir[5] = tPageDirEntry{"Main", 6, 0};
    SetPageOffset("Main", 512);
    SetPageOffset("Other", 7);
    EXPECT_EQ(gPageDir[3].Offset, 512);
    EXPECT_EQ(gPageDir[5].Offset, 0);
    EXPECT_EQ(GetPageOffset(4), 512);
}
}  // namespace
