#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/EditorState.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "model/cREM.h"
#include "model/cText.h"
#include "store/BitmapLibrary.h"
#include "store/InternalVariables.h"
#include "data/Lookups.h"
#include "store/ProjectFile.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"
#include "model/PageObjectFactory.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return std::string(MORVELAN_FIXTURES) + "/store/project/" + name; }

// What the window would have been told.
struct HookLog {
    int clearUndo = 0;
    int undoSnapshots = 0;
    int repaints = 0;
    std::map<int, std::string> panels;
    std::string pageName, caption;
};

HookLog& Hooks() {
    static HookLog log;
    log = HookLog{};
    ProjectHooks& h = TheProjectHooks();
    h.clearUndo = [] { ++log.clearUndo; };
    h.saveUndo = [] { ++log.undoSnapshots; };
    h.repaint = [] { ++log.repaints; };
    h.showStatus = [](int panel, const std::string& text) { log.panels[panel] = text; };
    h.showPageName = [](const std::string& name) { log.pageName = name; };
    h.setCaption = [](const std::string& text) { log.caption = text; };
    return log;
}

std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    if (gPages)
        for (const auto& p : *gPages) names.push_back(p->Name());
    return names;
}

std::vector<std::string> TypeWords(const cLines& page) {
    std::vector<std::string> words;
    for (const auto& o : page) words.push_back(TypeWordOf(o->Tag()));
    return words;
}

void LoadLibrary() { ASSERT_TRUE(ReadBitmapBibliothek(std::string(MORVELAN_RESOURCES) + "/Init.bib", false)); }

// A page list of the given names, the first one current.
void MakePages(const std::vector<std::string>& names) {
    gPages = std::make_shared<cPages>();
    int16_t n = 0;
    for (const auto& name : names) gPages->Add(++n, name, 0, 0, 239, 127, 0);
    gPageCount = n;
    gPage = gPages->Item(1L);
}

}  // namespace

TEST(ProjectFile, FullProjectRoundTripsByteForByte) {
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    InitInternalVariables();
    const std::string dir = TempDir();
    gProjectFile = dir + "/plant.mvl";
    gSaved = false;
    ASSERT_TRUE(ReadProjectFile(Fixture("full.mvl"), false));
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Main", "Setup", "Empty"}));
    EXPECT_EQ(gPageCount, 7);
    EXPECT_EQ(gProject.ProgramID, "PLANT-01");
    EXPECT_EQ(gProject.Comment, "Boiler house @#0815");
    EXPECT_EQ(gPhone, "0815");
    EXPECT_TRUE(gProject.FileXfer);
    EXPECT_EQ(gFileVersion, "1.4");

    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    EXPECT_TRUE(gSaved);
    const std::string first = ReadFileBytes(gProjectFile);
    EXPECT_EQ(first, ReadFileBytes(Fixture("full.mvl")));
    ASSERT_TRUE(ReadProjectFile(gProjectFile, false));
    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    EXPECT_EQ(ReadFileBytes(gProjectFile), first);
    EXPECT_EQ(ReadFileBytes(gProjectFile + ".Bak"), first);
}

TEST(ProjectFile, WriterOrdersTextFieldsBySelectionIndex) {
    MakePages({"P"});
    auto text = [](int16_t index, const std::string& s) {
        auto t = std::make_shared<cText>();
        t->Tag(ObjectKind::Text);
        t->Text(s);
        t->Index(index);
        gPage->Add(t);
    };
    text(3, "c");
    text(0, "zero");
    auto bar = NewPageObject(ObjectKind::Bargraph);
    gPage->Add(bar);
    text(1, "a");
    text(-2, "neg");
    gPage->Add(NewPageObject(ObjectKind::Diagram));
    text(2, "b");
    text(1, "a2");
    const std::string path = TempDir() + "/o.mvl";
    gProjectFile = path;
    ASSERT_TRUE(SaveProjectFile(path));
    const std::string bytes = ReadFileBytes(path);
    size_t last = 0;
    for (const char* key : {"\"a\"", "\"a2\"", "\"b\"", "\"c\"", "\"Diagram\"", "\"zero\"", "\"neg\"", "\"Bargraph\""}) {
        const size_t at = bytes.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST(ProjectFile, TemporarySaveWritesTheDollarCopyOnly) {
    MakePages({"P"});
    const std::string dir = TempDir();
    gProjectFile = dir + "/plant.mvl";
    WriteFileBytes(gProjectFile, "old");
    gSaved = false;
    gTempSave = true;
    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    gTempSave = false;
    EXPECT_EQ(ReadFileBytes(gProjectFile), "old");
    EXPECT_FALSE(fs::exists(gProjectFile + ".Bak"));
    EXPECT_EQ(ReadFileBytes(dir + "/plant.mv$").substr(0, 21), "\"Version 1.9.135 1.4\"");
    EXPECT_FALSE(gSaved);
}

TEST(ProjectFile, FailedWriteKeepsTheOldFileAndTheUnsavedMark) {
    MakePages({"P"});
    gSaved = false;
    gProjectFile = TempDir() + "/missing/plant.mvl";
    EXPECT_FALSE(SaveProjectFile(gProjectFile));
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_FALSE(gSaved);
}

// The file is written as it is made, a piece at a time: a write that fails after
// some pieces went out (the disk full, a size limit) leaves the file as it was
// saved before, no scratch file beside it, and one message naming the file.
TEST(ProjectFile, AWriteFailingPartWayKeepsTheFileSavedBefore) {
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    InitInternalVariables();
    const std::string dir = TempDir();
    gProjectFile = dir + "/plant.mvl";
    ASSERT_TRUE(ReadProjectFile(Fixture("full.mvl"), false));
    // Enough pages that the file takes several pieces.
    for (int16_t n = 2; n <= 100; ++n) {
        PagePtr page = gPages->Add(n, "Extra" + std::to_string(n), 0, 0, 239, 127, 0);
        for (int k = 0; k < 40; ++k) {
            auto text = std::make_shared<cText>();
            text->Text("Field " + std::to_string(k));
            page->Add(text);
        }
    }
    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    const std::string saved = ReadFileBytes(gProjectFile);
    ASSERT_GT(saved.size(), 2u * 64 * 1024);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{64 * 1024}, rlim_t{64 * 1024 + 1}, static_cast<rlim_t>(saved.size() - 1)}) {
        SCOPED_TRACE(limit);
        TestUi().messages.clear();
        gSaved = false;
        bool ok = true;
        WithFileSizeLimit(limit, [&] { ok = SaveProjectFile(gProjectFile); });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(gSaved);
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_NE(TestUi().messages[0].text.find(gProjectFile), std::string::npos) << TestUi().messages[0].text;
        EXPECT_EQ(ReadFileBytes(gProjectFile), saved);
        EXPECT_FALSE(fs::exists(gProjectFile + ".tmp~"));
    }
}

TEST(ProjectFile, ReadsEveryOlderLayout) {
    LoadLibrary();
    struct Case {
        const char* file;
        const char* version;
        std::vector<std::string> pages;
        std::vector<std::string> firstPageWords;
        int16_t x1, x2, aktZeit;
        const char* programId;
    };
    const Case cases[] = {
        {"alt.mvl", "ALT", {"Main", "Setup"}, {"Line", "Text", "Diagram", "Bargraph"}, 0, 239, 0, "     ABC"},
        {"v11.mvl", "1.1", {"Main", "Second"}, {"Text", "Bitmap", "Filledsquare"}, 10, 200, 0, "    ID11"},
        {"v12.mvl", "1.2", {"Main"}, {"Text", "Bitmap"}, 0, 239, 7, "    ID12"},
        {"v13.mvl", "1.3", {"Main"}, {"Text", "Bitmap"}, 0, 239, 9, "    ID13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestUi().messages.clear();
        EXPECT_TRUE(ReadProjectFile(Fixture(c.file), false));
        EXPECT_TRUE(TestUi().messages.empty());
        EXPECT_EQ(gFileVersion, c.version);
        EXPECT_EQ(PageNames(), c.pages);
        ASSERT_TRUE(gPage);
        EXPECT_EQ(TypeWords(*gPage), c.firstPageWords);
        EXPECT_EQ(gPage->X1(), c.x1);
        EXPECT_EQ(gPage->X2(), c.x2);
        EXPECT_EQ(gPage->AktZeit(), c.aktZeit);
        EXPECT_EQ(gProject.ProgramID, c.programId);
    }
    // The older record keeps the telephone number; the bitmap of 1.3 has its variable.
    EXPECT_EQ(gPhone, "");
    auto bitmap = std::dynamic_pointer_cast<cBitmap>(gPage->Item(2L));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Variable(), "Alarm");
    EXPECT_EQ(bitmap->X2(), 26);
}

TEST(ProjectFile, MergeRenamesClashingPagesAndFollowsTheirLinks) {
    auto& log = Hooks();
    MakePages({"Start", "main", "Other"});
    gProject.MaxArrayBuffers = 10;
    gProject.ProgramID = "    KEEP";
    InitInternalVariables();
    const Variant decChar = gVar[static_cast<size_t>(FindVarIndex("__DecChar"))].Init;
    gProjectFile = "/p/plant.mvl";
    gSaved = false;
    gReloading = false;
    ASSERT_TRUE(ReadProjectFile(Fixture("merge.mvl"), true));
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Start", "main", "Other", "Main_I", "Setup"}));
    EXPECT_EQ(gPages->Item(4L)->PageNum(), 4);
    EXPECT_EQ(gPages->Item(5L)->PageNum(), 5);
    EXPECT_EQ(gPageCount, 5);
    auto back = std::dynamic_pointer_cast<cText>(gPages->Item(5L)->Item(1L));
    auto self = std::dynamic_pointer_cast<cText>(gPages->Item(5L)->Item(2L));
    EXPECT_EQ(back->Adresse(), "Main_I");
    EXPECT_EQ(self->Adresse(), "Setup");
    // The merged settings come unpadded; the buffers and internal variables stay.
    EXPECT_EQ(gProject.ProgramID, "ABC");
    EXPECT_EQ(gProject.Comment, "merged @#999");
    EXPECT_EQ(gPhone, "999");
    EXPECT_EQ(gProject.MaxArrayBuffers, 10);
    EXPECT_EQ(gVar[static_cast<size_t>(FindVarIndex("__DecChar"))].Init, decChar);
    EXPECT_EQ(log.panels.count(7), 0u);
    // The first page is shown, with a fresh undo ring holding one snapshot.
    EXPECT_EQ(gPage->ID(), "Page00001");
    EXPECT_EQ(log.clearUndo, 1);
    EXPECT_EQ(log.undoSnapshots, 1);
    EXPECT_EQ(log.caption, "Morvelan - /p/plant.mvl");
    EXPECT_TRUE(gSaved);

    // Merging again: Main_I exists too now, and a lost first page falls back to the first.
    gPages->Remove("Page00001");
    ASSERT_TRUE(ReadProjectFile(Fixture("merge.mvl"), true));
    EXPECT_EQ(gPages->Item(5L)->Name(), "Main_I_I");
    EXPECT_EQ(gPage, gPages->Item(1L));
}

TEST(ProjectFile, ReplaceAppliesTheSettings) {
    auto& log = Hooks();
    InitInternalVariables();
    auto init = [](const char* name) -> Variant& { return gVar[static_cast<size_t>(FindVarIndex(name))].Init; };
    init("__J2P0") = int16_t{3};
    gEnglish = true;
    gPhone = "kept";
    ASSERT_TRUE(ReadProjectFile(Fixture("alt.mvl"), false));
    // "Projekt","ABC",#TRUE#,#FALSE#,#FALSE#,#TRUE#,5,#FALSE#,1,...
    EXPECT_EQ(VariantToDouble(init("__DecChar")), 46);
    EXPECT_EQ(VariantToDouble(init("__J2P0")), 3);
    EXPECT_EQ(VariantToDouble(init("__R0Inv")), 3);
    EXPECT_EQ(VariantToDouble(init("__Turn")), 1);
    EXPECT_EQ(VariantToDouble(init("__InitNV")), 0);
    EXPECT_EQ(gPhone, "kept");
    EXPECT_EQ(log.panels[1], "Page: 1(default)");
    EXPECT_EQ(log.panels[4], "Refreshing time [sec]: 0");
    EXPECT_EQ(log.panels[5], " ");
    EXPECT_EQ(log.panels[6], "Row 0 invers");
    EXPECT_EQ(log.panels[7], "Program-ID:      ABC");
    EXPECT_EQ(log.pageName, "Main");
    EXPECT_GE(gProject.MaxArrayBuffers, 5);
    EXPECT_EQ(gWorkDir, fs::path(Fixture("alt.mvl")).parent_path().string() + "/");
}

TEST(ProjectFile, MaximumArrayBuffersFollowTheFileWithinLimits) {
    struct Case {
        int16_t record, arrays, expected;
    };
    for (const Case& c : {Case{20, 12, 20}, Case{20, 5, 20}, Case{3, 12, 12}, Case{0, 0, 1}, Case{99, 0, 50}}) {
        SCOPED_TRACE(std::to_string(c.record) + "/" + std::to_string(c.arrays));
        for (auto& v : gVar) v = tVariable{};
        for (int i = 0; i < c.arrays; ++i) {
            gVar[static_cast<size_t>(i)].Name = "H" + std::to_string(i);
            gVar[static_cast<size_t>(i)].Array = 4;
            gVar[static_cast<size_t>(i)].SavingCycle = 2;
        }
        const std::string path = TempDir() + "/m.mvl";
        WriteFileBytes(path, "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"P\",0,0,239,127,0\r\n\"Project2\",\"Kelvaris\","
                             "#FALSE#,#FALSE#,#FALSE#,#TRUE#," +
                                 std::to_string(c.record) + ",#FALSE#,#FALSE#,0,\"\"\r\n");
        ASSERT_TRUE(ReadProjectFile(path, false));
        EXPECT_EQ(gProject.MaxArrayBuffers, c.expected);
    }
}

TEST(ProjectFile, ReloadKeepsTheUndoRing) {
    auto& log = Hooks();
    gReloading = true;
    ASSERT_TRUE(ReadProjectFile(Fixture("v12.mvl"), false));
    gReloading = false;
    EXPECT_EQ(log.clearUndo, 0);
    EXPECT_EQ(log.undoSnapshots, 1);
    EXPECT_EQ(log.repaints, 1);
}

TEST(ProjectFile, MissingOrPagelessFileLeavesTheProjectAsItWas) {
    auto& log = Hooks();
    MakePages({"Mine"});
    const auto pages = gPages;
    gProject.Comment = "mine";
    gSaved = false;
    gWorkDir = "/work/";
    const std::string dir = TempDir();
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 4000; ++i) noise += static_cast<char>(random() % 255 + 1);   // no NUL: bytes of text
    WriteFileBytes(dir + "/noise.mvl", noise);
    WriteFileBytes(dir + "/empty.mvl", "");
    for (const std::string& path : {dir + "/none.mvl", dir + "/noise.mvl", dir + "/empty.mvl", dir}) {
        SCOPED_TRACE(path);
        TestUi().messages.clear();
        EXPECT_FALSE(ReadProjectFile(path, false));
        EXPECT_GE(TestUi().messages.size(), 1u);
        EXPECT_LE(TestUi().messages.size(), 22u);   // a flood of errors is cut short
        EXPECT_EQ(gPages, pages);
        EXPECT_EQ(PageNames(), std::vector<std::string>{"Mine"});
        EXPECT_EQ(gProject.Comment, "mine");
        EXPECT_FALSE(gSaved);
        EXPECT_EQ(gWorkDir, "/work/");
        EXPECT_EQ(log.clearUndo, 0);
    }
    EXPECT_EQ(ProjectFileProblem(dir + "/noise.mvl", false),
              "The file " + dir + "/noise.mvl holds no page; the project was not changed.");
    EXPECT_EQ(ProjectFileProblem(Fixture("alt.mvl"), false), "");
}

TEST(ProjectFile, ALongRemarkLoads) {
    const std::string dir = TempDir();
    const std::string remark(20000, 'r');
    WriteFileBytes(dir + "/long.mvl", "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n\"REM\",\"" +
                                          remark + "\"\r\n\"Line\",1,2,3,4\r\n");
    EXPECT_TRUE(ReadProjectFile(dir + "/long.mvl", false));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    ASSERT_EQ(gPage->Count(), 2);
    const auto rem = std::dynamic_pointer_cast<cREM>(gPage->Item(1L));
    ASSERT_TRUE(rem);
    EXPECT_EQ(rem->Text(), remark);
}

TEST(ProjectFile, BadRecordsAreReportedAndDroppedWhole) {
    const std::string dir = TempDir();
    const std::string good = ReadFileBytes(Fixture("full.mvl"));
    struct Case {
        std::string name, bytes;
        std::vector<std::string> messages;
        size_t mainObjects;
    };
    const std::string head = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n";
    // Each message names the file and the line of the damaged record; one damage
    // gives one message and the records after it are read.
    const std::string at = dir + "/bad.mvl, line ";
    const std::string truncated = good.substr(0, good.find("\"Square\"") + 14);
    const std::string truncatedLine =
        std::to_string(1 + std::count(truncated.begin(), truncated.begin() + static_cast<long>(good.find("\"Square\"")), '\n'));
    const std::vector<Case> cases = {
        {"unknown word and empty item", head + ",\r\n\"Circle\",1,2\r\n\"Line\",1,2,3,4\r\n",
         {at + "4: Error: Circle"}, 1},
        {"unclosed quote at the end", head + "\"Line\",1,2,3,4\r\n\"REM\",\"open\r\n",
         {at + "4: A quote is not closed on this line; the record was not read."}, 1},
        {"unclosed quote before good records",
         head + "\"Text\",40,24,56,32,\"Go,\"\",2,#FALSE#,0,0,0,\"\",\"\",0\r\n\"Line\",1,2,3,4\r\n\"Square\",1,2,3,4\r\n",
         {at + "3: A quote is not closed on this line; the record was not read."}, 2},
        {"overflow keeps the next line", head + "\"Line\",1,99999,3,4\r\n\"Square\",1,2,3,4\r\n", {at + "3: Overflow"}, 1},
        {"truncated", truncated, {at + truncatedLine + ": Input past end of file"}, 5},
        {"object before the first page", "\"Version 1.9.135 1.4\"\r\n\"Line\",1,2,3,4\r\n" + head.substr(23),
         {"Error: Line stands before the first page and was dropped."}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestUi().messages.clear();
        WriteFileBytes(dir + "/bad.mvl", c.bytes);
        EXPECT_FALSE(ReadProjectFile(dir + "/bad.mvl", false));
        EXPECT_EQ(TestUi().Texts(), c.messages);
        ASSERT_TRUE(gPage);
        EXPECT_EQ(gPage->Name(), "Main");
        EXPECT_EQ(static_cast<size_t>(gPage->Count()), c.mainObjects);
    }
}

// A quote left open is found on a line of any length and with any line end,
// and quotes on the lines after it do not count.
TEST(ProjectFile, AQuoteLeftOpenIsFoundWhereverTheLineEnds) {
    const std::string dir = TempDir();
    const std::string head = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n";
    const std::string refused = ": A quote is not closed on this line; the record was not read.";
    for (const std::string lineEnd : {"\r\n", "\n", "\r"})
        for (size_t length = 0; length <= 40; ++length)
            for (const bool open : {false, true}) {
                SCOPED_TRACE(std::to_string(lineEnd.size()) + " " + std::to_string(length) + (open ? " open" : ""));
                // Line 4 holds one quote of its own, close behind the line end of line 3.
                const std::string remark = "\"REM\",\"" + std::string(length, 'r') + (open ? "" : "\"");
                WriteFileBytes(dir + "/quote.mvl",
                               head + remark + lineEnd + "\"REM" + lineEnd + "\"Line\",1,2,3,4" + lineEnd);
                TestUi().messages.clear();
                EXPECT_FALSE(ReadProjectFile(dir + "/quote.mvl", false));
                std::vector<std::string> expected;
                if (open) expected.push_back(dir + "/quote.mvl, line 3" + refused);
                expected.push_back(dir + "/quote.mvl, line 4" + refused);
                EXPECT_EQ(TestUi().Texts(), expected);
                ASSERT_TRUE(gPage);
                EXPECT_EQ(gPage->Count(), open ? 1 : 2);
            }
}

namespace {
// The comment of the stored project "comment.mvl": line ends of every kind, an
// empty line, a line of 255 characters (commas and all, no quote) and the modem's
// number on the last line.
std::string StoredComment() {
    std::string line;
    while (line.size() < 255) line += "Room 1, AHU-2; valve V3 at 40 %, pump P1 & P2 - ";
    line.resize(255);
    return "Plant room\r\nBuilding B\nFloor 2\r\n\r\n" + line + "\r\nmodem @#0815";
}
}  // namespace

// The project settings' comment is a box of several lines: the writer puts its
// line ends into the file as they are, and the reader takes the comment whole up
// to its closing quote, from a file stored before as from one just written; the
// settings around it are read with it, and Open then Save gives the bytes back.
TEST(ProjectFile, ACommentOfSeveralLinesComesBackWhole) {
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    InitInternalVariables();
    const std::string dir = TempDir();
    const std::string stored = ReadFileBytes(Fixture("comment.mvl"));
    EXPECT_EQ(ProjectFileProblem(Fixture("comment.mvl"), false), "");
    ASSERT_TRUE(ReadProjectFile(Fixture("comment.mvl"), false));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Main", "Setup", "Empty"}));
    EXPECT_EQ(gProject.Comment, StoredComment());
    EXPECT_EQ(gPhone, "0815");
    EXPECT_EQ(gProject.ProgramID, "PLANT-02");
    EXPECT_FALSE(gProject.Invert0);
    EXPECT_TRUE(gProject.Jump0);
    EXPECT_TRUE(gProject.FileXfer);
    EXPECT_FALSE(gProject.Turn);
    EXPECT_TRUE(gProject.InitNV);
    EXPECT_TRUE(gProject.PollNV);
    EXPECT_EQ(gProject.DecChar, 1);
    EXPECT_EQ(VariantToDouble(gVar[static_cast<size_t>(FindVarIndex("__DecChar"))].Init), 46);
    gProjectFile = dir + "/plant.mvl";
    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    EXPECT_EQ(ReadFileBytes(gProjectFile), stored);

    // As the settings dialog leaves it (line ends CR LF), written and read again.
    gProject.Comment = "Plant room\r\nBuilding B";
    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    const std::string written = ReadFileBytes(gProjectFile);
    EXPECT_EQ(written.substr(written.size() - 29), ",1,\"Plant room\r\nBuilding B\"\r\n");
    gProject = tProject{};
    ASSERT_TRUE(ReadProjectFile(gProjectFile, false));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_EQ(gProject.Comment, "Plant room\r\nBuilding B");
    EXPECT_EQ(gProject.ProgramID, "PLANT-02");
    EXPECT_EQ(gProject.DecChar, 1);
    ASSERT_TRUE(SaveProjectFile(gProjectFile));
    EXPECT_EQ(ReadFileBytes(gProjectFile), written);

    // Imported into another project, it brings its comment too.
    MakePages({"Before"});
    gProject.Comment.clear();
    ASSERT_TRUE(ReadProjectFile(Fixture("comment.mvl"), true));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_EQ(gProject.Comment, StoredComment());
}

// Only a project record's comment runs on over line ends: a quote left open
// anywhere else is refused at its line as before, and so is a comment that is
// never closed or whose closing quote leaves a quote open behind it on its line.
// Items behind the closing quote are read as behind a comment of one line. A
// refused project record leaves the settings a fresh reading starts from.
TEST(ProjectFile, OnlyTheProjectCommentRunsOnOverLineEnds) {
    const std::string dir = TempDir();
    const std::string head = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n";
    const std::string flags = ",#TRUE#,#FALSE#,#FALSE#,#TRUE#,5,#FALSE#,#TRUE#,1";
    const std::string refused = ": A quote is not closed on this line; the record was not read.";
    struct Case {
        std::string name, bytes;
        std::vector<std::string> messages;   // after the file's name
        std::string programId, comment;
        size_t objects;
    };
    const std::vector<Case> cases = {
        {"blanks after the closing quote", head + "\"Project2\",\"ID\"" + flags + ",\"a\r\nb\"  \t\r\n\"Line\",1,2,3,4\r\n",
         {}, "      ID", "a\r\nb", 1},
        {"the older record", head + "\"Projekt\",\"ID\",#TRUE#,#FALSE#,#FALSE#,#TRUE#,5,#FALSE#,1,\"a\n\nb\"\r\n",
         {}, "      ID", "a\n\nb", 0},
        {"the comment on a line of its own", head + "\"Project2\",\"ID\"" + flags + "\r\n\"a\r\nb\"\r\n", {}, "      ID",
         "a\r\nb", 0},
        {"a remark", head + "\"REM\",\"a\r\nb\"\r\n\"Line\",1,2,3,4\r\n",
         {", line 3" + refused, ", line 4" + refused}, "Kelvaris", "", 1},
        {"the program identifier", head + "\"Project2\",\"ID" + flags + ",\"a\"\r\n\"Line\",1,2,3,4\r\n",
         {", line 3" + refused}, "Kelvaris", "", 1},
        {"the record's word", head + "\"Project2\r\n\",\"ID\"" + flags + ",\"a\"\r\n",
         {", line 3" + refused, ", line 4" + refused}, "Kelvaris", "", 0},
        // What follows the closing quote is read as behind a comment of one line:
        // a further item is reported, the settings are kept.
        {"an item after the closing quote",
         head + "\"Project2\",\"ID\"" + flags + ",\"a\r\nb\",\"x\"\r\n\"Line\",1,2,3,4\r\n", {", line 4: Error: x"},
         "      ID", "a\r\nb", 1},
        {"blanks and an item after the closing quote",
         head + "\"Project2\",\"ID\"" + flags + ",\"a\r\nb\"  \t ,\"x\"\r\n\"Line\",1,2,3,4\r\n",
         {", line 4: Error: x"}, "      ID", "a\r\nb", 1},
        {"an item and a CR alone after the closing quote",
         head + "\"Project2\",\"ID\"" + flags + ",\"a\rb\",\"x\"\r\"Line\",1,2,3,4\r", {", line 4: Error: x"},
         "      ID", "a\rb", 1},
        {"the same item after a comment of one line",
         head + "\"Project2\",\"ID\"" + flags + ",\"a b\"  \t ,\"x\"\r\n\"Line\",1,2,3,4\r\n", {", line 3: Error: x"},
         "      ID", "a b", 1},
        {"text right behind the closing quote", head + "\"Project2\",\"ID\"" + flags + ",\"a\r\nb\"x\r\n\"Line\",1,2,3,4\r\n",
         {}, "      ID", "a\r\nb", 1},
        // A quote left open behind it: the comment was never closed and took the
        // next record's opening quote for its own closing one.
        {"closed by the next record's opening quote",
         head + "\"Project2\",\"ID\"" + flags + ",\"a\r\n\"Line\",1,2,3,4\r\n", {", line 3" + refused}, "Kelvaris", "", 1},
        {"an item after the closing quote that leaves a quote open",
         head + "\"Project2\",\"ID\"" + flags + ",\"a\r\nb\",\"x\r\n\"Line\",1,2,3,4\r\n",
         {", line 3" + refused, ", line 4: Error: b\""}, "Kelvaris", "", 1},
        {"never closed", head + "\"Project2\",\"ID\"" + flags + ",\"a\r\nb\r\n", {", line 3" + refused, ", line 4: Error: b"},
         "Kelvaris", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir + "/c.mvl", c.bytes);
        TestUi().messages.clear();
        EXPECT_EQ(ReadProjectFile(dir + "/c.mvl", false), c.messages.empty());
        std::vector<std::string> expected;
        for (const std::string& m : c.messages) expected.push_back(dir + "/c.mvl" + m);
        EXPECT_EQ(TestUi().Texts(), expected);
        EXPECT_EQ(gProject.ProgramID, c.programId);
        EXPECT_EQ(gProject.Comment, c.comment);
        ASSERT_TRUE(gPage);
        EXPECT_EQ(static_cast<size_t>(gPage->Count()), c.objects);
    }
}

// The check and the reading share one parse: what was checked is taken in even
// when the file has gone since, the parse's messages come with the taking in,
// and placed bitmaps take their size and key from the library in memory then.
TEST(ProjectFile, CheckedReadingTakesInWhatWasParsedOnce) {
    // "before" other entries, then "Pic" of that size (none when the size is 0).
    auto library = [](int16_t size, int before) {
        gBitmaps = std::make_shared<cBitmaps>();
        for (int i = 0; i <= before; ++i) {
            auto b = std::make_shared<cBitmap>();
            b->Name(i < before || size == 0 ? "Other" + std::to_string(i) : "Pic");
            b->XDim(i < before ? 16 : size);
            b->YDim(i < before ? 16 : size);
            gBitmaps->Add(b);
        }
    };
    const std::string path = TempDir() + "/plant.mvl";
    const std::string bytes = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n"
                              "\"Bitmap\",\"Pic\",10,20,\"\",0\r\n\"Circle\",1\r\n";
    struct Case {
        int16_t sizeThen;    // 0: the library then has no entry of the name
        int16_t xdim, x2;
        std::string key;
        std::vector<std::string> paintMessages;   // the first page's repaint
    };
    gProjectFile = path;
    const std::string missing = "Bitmap (Index=4) doesn't exist !\r\nThe Bitmap Pic on page Main (1) of " + path +
                                " is not in the bitmap library.";
    for (const Case& c : {Case{32, 32, 42, "00003", {}}, Case{0, 0, 10, "", {missing}}}) {
        SCOPED_TRACE(c.sizeThen);
        WriteFileBytes(path, bytes);
        library(16, 0);
        MakePages({"Mine"});
        gFileVersion = "1.1";
        TestUi().messages.clear();
        ProjectFileReading reading(path, false);
        EXPECT_EQ(reading.Problem(), "");
        EXPECT_TRUE(TestUi().messages.empty());
        EXPECT_EQ(PageNames(), std::vector<std::string>{"Mine"});
        EXPECT_EQ(gFileVersion, "1.1");
        fs::remove(path);
        library(c.sizeThen, 2);
        EXPECT_FALSE(reading.TakeIn());
        std::vector<std::string> messages = {path + ", line 4: Error: Circle"};
        messages.insert(messages.end(), c.paintMessages.begin(), c.paintMessages.end());
        EXPECT_EQ(TestUi().Texts(), messages);
        EXPECT_EQ(PageNames(), std::vector<std::string>{"Main"});
        EXPECT_EQ(gFileVersion, "1.4");
        ASSERT_EQ(gPage->Count(), 1);
        auto bitmap = std::dynamic_pointer_cast<cBitmap>(gPage->Item(1L));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->XDim(), c.xdim);
        EXPECT_EQ(bitmap->YDim(), c.xdim);
        EXPECT_EQ(bitmap->X2(), c.x2);
        EXPECT_EQ(bitmap->Index(), c.key);
    }
}

// Once taken in, the pages belong to the project alone: a reading that lives on
// (the batch build keeps its own to the end) holds none of them.
TEST(ProjectFile, ReadingTakenInHoldsNoPage) {
    const std::string path = TempDir() + "/plant.mvl";
    WriteFileBytes(path, "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n"
                         "\"Text\",40,24,56,32,\"Go\",\"\",2,#FALSE#,0,0,0,\"\",\"\",0\r\n");
    ProjectFileReading reading(path, false);
    ASSERT_EQ(reading.Problem(), "");
    ASSERT_TRUE(reading.TakeIn());
    ASSERT_TRUE(gPage);
    std::weak_ptr<cLines> page = gPage;
    ASSERT_EQ(gPage->Count(), 1);
    std::weak_ptr<cPageObject> object = gPage->Item(1L);
    gAktObj.reset();
    gPage.reset();
    gPages.reset();
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(object.expired());
}

// A file whose size is not known before it has been read (a pipe) is read whole.
// A FIFO is no file: it is refused at once, naming it, and nothing waits for a
// writer (none is ever attached).
TEST(ProjectFile, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string path = TempDir() + "/piped.mvl";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TestUi().messages.clear();
    EXPECT_FALSE(ReadProjectFile(path, false));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text,
              "The project file " + path + " cannot be read: it is a FIFO (named pipe), not a regular file");
}

// A project file is read piece by piece, each piece ending at a line end: a record
// that runs on past a piece (short of items, a quote over line ends, a line longer
// than a piece) is read as from the whole file. Every piece size gives the same
// project, the same messages with the same line numbers, and the same result.
TEST(ProjectFile, ReadingInPiecesGivesWhatTheWholeFileGives) {
    const std::string kProjectRecord = "\"Project2\",\"PLANT-02\",#FALSE#,#TRUE#,#TRUE#,#FALSE#,12,#TRUE#,#TRUE#,1,";
    ASSERT_TRUE(ReadBitmapBibliothek(Fixture("abc.bib"), false));
    InitInternalVariables();
    const std::string dir = TempDir();
    const std::string head = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n";
    const std::string text = "\"Text\",40,24,56,32,\"Go\",\"\",2,#FALSE#,0,0,0,\"\",\"\",0";
    const auto lines = [](const std::string& line, int count) {
        std::string all;
        for (int i = 0; i < count; ++i) all += line;
        return all;
    };
    struct Case {
        std::string name, bytes;
        std::vector<std::string> messages = {};   // when given: those of the whole file, after its name
    };
    std::vector<Case> cases = {
        {"full", ReadFileBytes(Fixture("full.mvl"))},
        {"oldest layout", ReadFileBytes(Fixture("alt.mvl"))},
        {"1.1", ReadFileBytes(Fixture("v11.mvl"))},
        {"1.3", ReadFileBytes(Fixture("v13.mvl"))},
        {"records short of items run on over the next lines",
         head + "\"Line\",1,2\r\n3,4\r\n\"Text\",40,24,56,32,\"Go\"\r\n,\"\",2,#FALSE#\r\n0,0,0,\"\",\"\",0\r\n"
                "\"#Page\",2\r\n\"Second\",0,0,239,127,5\r\n\"Square\",1,2,3,4\r\n"},
        {"a quote over line ends in a record that runs on",
         head + "\"Line\",1,2,3\r\n\"4\r\n\"\r\n\"Square\",1,2,3,4\r\n"},
        {"line ends of every kind", head + text + "\n\"Line\",1,2,3,4\r\"Square\",5,6,7,8\n\r\n\"Line\",9,9,9,9\r\n"},
        {"a line longer than a piece", head + "\"REM\",\"" + std::string(300, 'r') + "\"\r\n" + text + "\r\n"},
        {"damage between good records",
         head + text + "\r\n\"Circle\",1,2\r\n\"Line\",1,99999,3,4\r\n\"REM\",\"open\r\n" + text +
             "\r\n,\r\n\"Square\",1,2,3,4\r\n"},
        {"a first item over line ends", "\"Version\r\n1.4\"\r\n\"#Page\",1,\"Main\",0,0,239,127,5\r\n\"Line\",1,2,3,4\r\n"},
        {"cut short", head + text + "\r\n\"Line\",1,2,3"},
        {"no line end at all", "\"Version 1.9.135 1.4\",\"#Page\",1,\"Main\",0,0,239,127,5,\"Line\",1,2,3,4"},
        {"blank lines and an end-of-file mark", head + "\r\n\r\n  \r\n\"Line\",1,2,3,4\r\n\r\n\x1A"},
        {"empty", ""},
        {"only blank lines", "\r\n  \r\n\r\n"},
        {"only the version line", "\"Version 1.9.135 1.4\"\r\n"},
        {"a page line cut short", "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"Main\",0,0"},
        {"a comment of several lines, and records after it",
         head + text + "\r\n" + kProjectRecord + "\"a, b\r\nc\n\r\n" + std::string(255, 'd') + "\r\n@#0815\"\r\n" +
             "\"Circle\",1\r\n\"Line\",1,2,3,4\r\n",
         {", line 9: Error: Circle"}},
        {"a comment the file does not close",
         head + text + "\r\n\"Line\",1,2,3,4\r\n" + kProjectRecord + "\"open\r\nand on\r\n",
         {", line 5: A quote is not closed on this line; the record was not read.", ", line 6: Error: and on"}},
        {"a comment closed by the next record's quote",
         head + kProjectRecord + "\"open\r\n\"Line\",1,2,3,4\r\n",
         {", line 3: A quote is not closed on this line; the record was not read."}},
        {"a comment of several lines with an item after it",
         head + text + "\r\n" + kProjectRecord + "\"a, b\r\n" + std::string(255, 'd') + "\"  ,\"x\"\r\"Line\",1,2,3,4\r\n",
         {", line 5: Error: x"}},
        {"damage far into the file, after lines of every shape",
         head + lines(text + "\r\n", 12) + "\"Line\",1,2\r\n3,4\r\n\"REM\",\"a\r\nb\nc\rd\"\r\n\r\n  \r\n" +
             lines(text + "\n", 6) + lines(text + "\r", 6) + "\"Circle\",1,2\r\n" + lines(text + "\r\n", 8) +
             "\"REM\",\"open\r\n\"Line\",1,99999,3,4\n" + lines(text + "\r\n", 8) + "Stray,1\r\n" + text +
             ",9,9\r\n\"Line\",1,2,3,4\r\n",
         {", line 17: A quote is not closed on this line; the record was not read.", ", line 18: Error: b",
          ", line 19: Error: c", ", line 20: A quote is not closed on this line; the record was not read.",
          ", line 35: Error: Circle", ", line 44: A quote is not closed on this line; the record was not read.",
          ", line 45: Overflow", ", line 54: Error: Stray", ", line 55: Error: 9"}},
    };
    // The project, as the writer gives it back, the messages and the result.
    auto readWith = [&](const std::string& bytes, size_t pieceSize) {
        SetProjectReadPieceSize(pieceSize);
        Hooks();   // the page is not painted (its messages come once only)
        WriteFileBytes(dir + "/plant.mvl", bytes);
        TestUi().messages.clear();
        MakePages({"Before"});
        const bool read = ReadProjectFile(dir + "/plant.mvl", false);
        std::string outcome = (read ? "read\n" : "not read\n") + gFileVersion + "\n";
        for (const auto& m : TestUi().Texts()) outcome += m + "\n";
        gProjectFile = dir + "/plant.mvl";
        EXPECT_TRUE(SaveProjectFile(dir + "/again.mvl"));
        return outcome + ReadFileBytes(dir + "/again.mvl");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = readWith(c.bytes, c.bytes.size() + 1);
        if (!c.messages.empty()) {
            std::string shown = "not read\n1.4\n";
            for (const auto& m : c.messages) shown += dir + "/plant.mvl" + m + "\n";
            EXPECT_EQ(whole.substr(0, shown.size()), shown);
        }
        for (size_t size = 1; size <= 96; size += size < 24 ? 1 : 7) {
            SCOPED_TRACE(size);
            EXPECT_EQ(readWith(c.bytes, size), whole);
        }
    }
    SetProjectReadPieceSize(0);
}
