// Opening a damaged project: each damage gives one message naming the file, and a
// project that cannot be opened leaves the one open before exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <filesystem>

#include "editor/EditorState.h"
#include "model/cBitmaps.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/InternalVariables.h"
#include "data/Lookups.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return std::string(MORVELAN_FIXTURES) + "/store/project/" + name; }

// A project on disk: the full fixture's pages, its library and a variable list
// with one variable "Temp" besides the predefined ones; opened.
std::string OpenedProject(const std::string& dir) {
    fs::copy_file(Fixture("full.mvl"), dir + "/plant.mvl");
    fs::copy_file(Fixture("abc.bib"), dir + "/plant.bib");
    ResetTables();
    gVarCount = InitInternalVariables();
    gVar[100].Name = "Temp";
    gVar[100].Bytes = 1;
    gVar[100].Laenge = 3;
    gVar[100].Array = 1;
    EXPECT_TRUE(WriteVarList(dir + "/plant.lst"));
    EXPECT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
    TestUi().messages.clear();
    return dir + "/plant.mvl";
}

// The shared pointers compare by address, so equality means the very same objects are still open,
// not merely equal ones. Holding them also keeps the old objects alive, so a newly made one cannot
// turn up at the same address. A change inside a page or in a variable's record does not show
// here, which is why the tests also check a name in gVar.
struct OpenState {
    std::shared_ptr<cPages> pages;
    std::shared_ptr<cLines> page;
    std::shared_ptr<cBitmaps> bitmaps;
    std::string projectFile, varList, biblio, programID;
    int16_t varCount;
    bool operator==(const OpenState&) const = default;
};

OpenState Now() {
    // The values fill the members in the order of their declaration, so a member added to
    // OpenState needs its global at the same position here.
    return {gPages, gPage, gBitmaps, gProjectFile, gVarListFile, gBiblioFile, gProject.ProgramID, gVarCount};
}

TEST(DamagedProject, AProjectThatCannotBeOpenedLeavesThePreviousOneAsItWas) {
    const std::string dir = TempDir();
    OpenedProject(dir);
    const OpenState before = Now();
    // The index is taken before the failed openings, so the later checks look at the same slot and
    // would notice a table that was refilled in another order.
    const int temp = FindVarIndex("Temp");
    ASSERT_GE(temp, 0);

    // A second page with more objects than its counter can number.
    const std::string other = TempDir();
    // The first page is sound and the fault comes only on the second, so the reader has already
    // accepted a page by the time it must give up.
    std::string big = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"One\",0,0,239,127,0\r\n\"Line\",1,2,3,4\r\n"
                      "\"#Page\",2,\"Crowded\",0,0,239,127,0\r\n";
    // 32768 is one more than the 32767 a page can hold, the smallest count that must be refused.
    for (int i = 0; i < 32768; ++i) big += "\"Line\",1,2,3,4\r\n";
    big += "\"Project2\",\"Other\",#FALSE#,#FALSE#,#FALSE#,#FALSE#,10,#FALSE#,#FALSE#,0,\"\"\r\n";
    WriteFileBytes(other + "/big.mvl", big);
    EXPECT_FALSE(OpenProjectFile(other + "/big.mvl"));
    // A fatal check, because the next line indexes the first message.
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The page \"Crowded\" of " + other +
                                             "/big.mvl holds 32768 objects, more than a page can (32767); the project "
                                             "was not changed.");
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(gVar[static_cast<size_t>(temp)].Name, "Temp");

    // A variable list of random bytes beside a good project file.
    TestUi().messages.clear();
    fs::copy_file(Fixture("full.mvl"), other + "/junk.mvl");
    std::string junk = "\x01\x02 no list at all\r\n\xff\xfe\x80,,\"\r\n";
    // The list bears the project file's stem, so opening junk.mvl reads this one.
    WriteFileBytes(other + "/junk.lst", junk);
    EXPECT_FALSE(OpenProjectFile(other + "/junk.mvl"));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The variable list " + other +
                                             "/junk.lst cannot be read: line 1 is neither of the oldest layout nor of "
                                             "a later one. Nothing was changed.");
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(gVar[static_cast<size_t>(temp)].Name, "Temp");
}

TEST(DamagedProject, AVariableListCutShortOpensWithWhatItHoldsAndSaysSo) {
    const std::string dir = TempDir();
    const std::string project = OpenedProject(dir);
    const std::string list = ReadFileBytes(dir + "/plant.lst");
    // The cut falls just behind the first line end after a third of the text; adding 2 keeps that
    // "\r\n", so the last record left is whole and only the missing rest is reported.
    const size_t cut = list.find("\r\n", list.size() / 3) + 2;
    WriteFileBytes(dir + "/plant.lst", list.substr(0, cut));
    // Each kept line ends in one '\n', so their count is the number of the last line kept, which
    // the message must name.
    const int lines = static_cast<int>(std::count(list.begin(), list.begin() + static_cast<long>(cut), '\n'));
    EXPECT_TRUE(OpenProjectFile(project));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The variable list " + dir + "/plant.lst ends early after line " +
                                             std::to_string(lines) + ": what follows it is missing.");
    EXPECT_EQ(gVar[0].Name, "Contrast");
}

// The plant project of the generator's fixtures in a folder of its own.
std::string CopyPlant() {
    // The trailing slash is part of the result; callers append file names to it directly.
    const std::string dir = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_FIXTURES) + "/generator/plant"))
        fs::copy_file(entry.path(), dir + entry.path().filename().string());
    return dir;
}

// The text with the last `n` items of line `line` (from 1) removed.
std::string DropItems(const std::string& text, int line, int n) {
    size_t start = 0;
    for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
    size_t end = text.find('\r', start);
    size_t cut = end;
    // Each search starts one before the comma found last, so it steps back by one item. For
    // "a,b,c,d" and n = 2 the cut moves from 7 to 5 to 3 and leaves "a,b" with its line end.
    // Commas inside quotes count too, and the line must hold at least n commas, or the search runs
    // into the line before.
    for (int i = 0; i < n; ++i) cut = text.rfind(',', cut - 1);
    return text.substr(0, cut) + text.substr(end);
}

// The text with line `line` (from 1) written once more after line `after`.
std::string RepeatLine(const std::string& text, int line, int after) {
    std::vector<std::string> lines;
    // Each piece keeps its '\n', so joining the pieces gives the text back unchanged. The text
    // must end in '\n', since the position moves on from each one found.
    for (size_t p = 0; p < text.size();) {
        const size_t e = text.find('\n', p);
        lines.push_back(text.substr(p, e - p + 1));
        p = e + 1;
    }
    lines.insert(lines.begin() + after, lines[static_cast<size_t>(line - 1)]);
    std::string out;
    for (const auto& l : lines) out += l;
    return out;
}

// An empty message leaves the wording after the path unchecked, though the count of messages and
// the path are still compared. Only a case with messages = 0 expects silence.
struct DamageCase {
    const char* what;
    const char* file;                                       // the damaged file in the project's folder
    std::function<std::string(const std::string&)> damage;  // of the file's good content ("" for Init.ini)
    std::string message;                                    // the one message, after the file's path
    int16_t varCount;
    size_t messages = 1;
};

std::vector<DamageCase> DamageCases() {
    return {
        {"empty list", "plant.lst", [](const std::string&) { return std::string(); },
         " ends early: it is empty, so every definition is missing.", 49},
        {"record two items short", "plant.lst", [](const std::string& t) { return DropItems(t, 2, 2); },
         ": records that could not be read were left out:\r\nline 2 holds 20 items instead of 22.", 58},
        {"record two items long", "plant.lst", 
         [](const std::string& t) {
             std::string d = t;
             // The insertion goes before the first line end after "Level", so that record alone
             // grows from 22 to 24 items.
             return d.insert(d.find("\r\n", d.find("\"Level\"")), ",1,2");
         },
         ": records that could not be read were left out:\r\nline 51 holds 24 items instead of 22.",
         57},
        {"a number out of range", "plant.lst",
         [](const std::string& t) {
             std::string d = t;
             // Nine characters are replaced: the quoted name with its quotes is seven, then the
             // comma and the 5.
             return d.replace(d.find("\"Level\",5"), 9, "\"Level\",99999");
         },
         ": records that could not be read were left out:\r\nline 51: Overflow", 57},
        {"variable twice", "plant.lst", [](const std::string& t) { return RepeatLine(t, 51, 58); },
         " names a variable twice:\r\n\"Level\" on line 51 and line 59", 59},
        {"a trailer of another length still ends its block", "plant.lst",
         [](const std::string& t) {
             std::string d = t;
             const size_t trailer = d.find("\"@EndOfBlock\",\".ID\"");
             // Only the text up to the line end is replaced, so the trailer stays on a line of its
             // own with just its first item.
             return d.replace(trailer, d.find("\r\n", trailer) - trailer, "\"@EndOfBlock\"");
         },
         "", 58, 0},
        {"Init.ini of random bytes", "Init.ini",
         [](const std::string&) { return std::string("\x93\x01,\"x\r\n\xff\xfe ,,\x80\r\n\"abc"); },
         "", 58},
        {"empty Init.ini", "Init.ini", [](const std::string&) { return std::string(); },
         " were not read: the file ends early: it is empty.", 58},
        {"Init.ini record short", "Init.ini", [](const std::string& t) { return DropItems(t, 3, 2); },
         " were not read:\r\nline 3 holds 20 items instead of 22.",
         58},
    };
}

}  // namespace

TEST(DamagedProject, ADamagedDefinitionFileIsReportedWithFileAndLineAndOnlyGoodRecordsAreKept) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = CopyPlant();
        // An empty folder for the platform keeps any other Init.ini out of the count, so the
        // project's own folder is the only place one can come from.
        ThePlatform().info.folder = TempDir();   // no Init.ini there
        std::string good = ReadFileBytes(dir + "plant.lst");
        if (std::string(c.file) == "Init.ini") {
            // The predefined variables as the list holds them (its first 49 records),
            // and the trailer.
            size_t end = 0;
            // After 49 rounds, end stands just behind the 49th line break, which is the length of
            // the predefined records.
            for (int i = 0; i < 49; ++i) end = good.find('\n', end) + 1;
            const size_t trailer = good.find("\"@EndOfBlock\"");
            good = good.substr(0, end) + good.substr(trailer, good.find('\n', trailer) + 1 - trailer);
        }
        WriteFileBytes(dir + c.file, c.damage(good));
        TestUi().messages.clear();
        OpenProjectFile(dir + "plant.mvl");
        // Fatal because the text is indexed below; a failure here also ends the loop, so the cases
        // after it do not run.
        ASSERT_EQ(TestUi().messages.size(), c.messages);
        if (c.messages == 0) {
            EXPECT_EQ(gVarCount, c.varCount);
            // The network variable stands behind the variables' block, so finding it shows that
            // the shortened trailer did end that block.
            EXPECT_EQ(gNVCount, 1);
            continue;
        }
        const std::string& text = TestUi().messages[0].text;
        const std::string prefix = std::string(c.file) == "Init.ini" ? "The predefined variables of " : "The variable list ";
        // The start of the message is compared over exactly the length of the prefix, folder and
        // file name, so what follows the path does not matter here.
        EXPECT_EQ(text.substr(0, prefix.size() + dir.size() + std::strlen(c.file)), prefix + dir + c.file);
        if (!c.message.empty()) {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
        EXPECT_EQ(gVarCount, c.varCount);
        EXPECT_EQ(gProjectFile, dir + "plant.mvl");
        // No variable is made of the items of another line, and the predefined ones
        // are whole.
        for (const char* bad : {"Bytes", "3", "out", "50", "@EndOfBlock"}) EXPECT_EQ(FindVarIndex(bad), -1) << bad;
        EXPECT_EQ(gVar[1].Name, "InternalTime");
        EXPECT_EQ(gVar[1].Adresse, 4097);
        // With the empty list only the 49 predefined variables remain, at indexes 0 to 48, so the
        // project's own are looked for only above that count and must lie from 49 on.
        if (c.varCount > 49) {
            EXPECT_GE(FindVarIndex("Temp"), 49);
            EXPECT_GE(FindVarIndex("Alarm"), 49);
        }
    }
}
