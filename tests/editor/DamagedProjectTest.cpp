// Opening a damaged project: each damage gives one message naming the file, and a
// project that cannot be opened leaves the one open before exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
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

struct OpenState {
    std::shared_ptr<cPages> pages;
    std::shared_ptr<cLines> page;
    std::shared_ptr<cBitmaps> bitmaps;
    std::string projectFile, varList, biblio, programID;
    int16_t varCount;
    bool operator==(const OpenState&) const = default;
};

OpenState Now() {
    return {gPages, gPage, gBitmaps, gProjectFile, gVarListFile, gBiblioFile, gProject.ProgramID, gVarCount};
}

TEST(DamagedProject, AProjectThatCannotBeOpenedLeavesThePreviousOneAsItWas) {
    const std::string dir = TempDir();
    OpenedProject(dir);
    const OpenState before = Now();
    const int temp = FindVarIndex("Temp");
    ASSERT_GE(temp, 0);

    // A second page with more objects than its counter can number.
    const std::string other = TempDir();
    std::string big = "\"Version 1.9.135 1.4\"\r\n\"#Page\",1,\"One\",0,0,239,127,0\r\n\"Line\",1,2,3,4\r\n"
                      "\"#Page\",2,\"Crowded\",0,0,239,127,0\r\n";
    for (int i = 0; i < 32768; ++i) big += "\"Line\",1,2,3,4\r\n";
    big += "\"Project2\",\"Other\",#FALSE#,#FALSE#,#FALSE#,#FALSE#,10,#FALSE#,#FALSE#,0,\"\"\r\n";
    WriteFileBytes(other + "/big.mvl", big);
    EXPECT_FALSE(OpenProjectFile(other + "/big.mvl"));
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
    const size_t cut = list.find("\r\n", list.size() / 3) + 2;
    WriteFileBytes(dir + "/plant.lst", list.substr(0, cut));
    const int lines = static_cast<int>(std::count(list.begin(), list.begin() + static_cast<long>(cut), '\n'));
    EXPECT_TRUE(OpenProjectFile(project));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The variable list " + dir + "/plant.lst ends early after line " +
                                             std::to_string(lines) + ": what follows it is missing.");
    EXPECT_EQ(gVar[0].Name, "Contrast");
}

}  // namespace
