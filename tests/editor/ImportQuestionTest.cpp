// Import > "Variable-List..." and "Bitmap-Library..." replace the project's
// definitions or library only after asking, when the file lacks some that the
// pages use; No leaves the project, its files and the tables exactly as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "editor/EditorState.h"
#include "editor/ProjectCommands.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "store/BitmapLibrary.h"
#include "store/DeclaredNames.h"
#include "store/InternalVariables.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

std::string Rows(int size) {
    std::string rows;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) rows += c ? ",0" : "1";
        rows += "\r\n";
    }
    return rows;
}

std::string Library(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\"" + name + "\",16,16\r\n" + Rows(16);
    return text;
}

// Writes a list of the predefined variables and these, one byte each.
void WriteList(const std::string& path, const std::vector<std::string>& names) {
    ResetTables();
    gVarCount = InitInternalVariables();
    size_t slot = 100;
    for (const std::string& name : names) {
        // "Arr" is an array of four bytes, "Arr<3>" its last element.
        tVariable& v = gVar[slot++];
        v.Name = name;
        v.Array = name == "Arr" ? 4 : 1;
        v.Bytes = v.Array;
        v.Laenge = 3;
    }
    gVarCount = static_cast<int16_t>(slot);
    ASSERT_TRUE(WriteVarList(path));
    ResetTables();
}

// plant.mvl: page Main (1) shows RoomTemp and ArrowUp, page Trend (2) a diagram of
// TempHist with RoomTemp as its minimum, ArrowUp and the element alias Arr<3>.
// plant.lst holds RoomTemp, TempHist, Other, Arr and Arr<3>; plant.bib ArrowUp
// and B. The project is opened.
std::string OpenPlant(const std::string& dir) {
    const std::string project = dir + "/plant.mvl";
    WriteFileBytes(project,
                   "\"Version 1.9.135 1.4\"\r\n"
                   "\"#Page\",1,\"Main\",0,0,239,127,5\r\n"
                   "\"Text\",16,24,32,32,\"T\",\"\",1,#FALSE#,1,5,1,\"RoomTemp\",\"\",0\r\n"
                   "\"Bitmap\",\"ArrowUp\",100,20,\"\",0\r\n"
                   "\"#Page\",2,\"Trend\",0,0,239,127,5\r\n"
                   "\"Diagram\",10,20,110,60,\"Y\",\"TempHist\",10,5,3,#TRUE#,\"Constant\",\"RoomTemp\",60000,0,"
                   "\"\",\"\",\"Constant\",12,\"Constant\",50\r\n"
                   "\"Bitmap\",\"ArrowUp\",140,20,\"\",0\r\n"
                   "\"Text\",16,90,32,98,\"A\",\"\",2,#FALSE#,1,5,1,\"Arr<3>\",\"\",0\r\n"
                   "\"Project2\",\"PLANT-01\",#TRUE#,#FALSE#,#TRUE#,#FALSE#,12,#TRUE#,#FALSE#,1,\"Plant\"\r\n");
    WriteList(dir + "/plant.lst", {"RoomTemp", "TempHist", "Other", "Arr", "Arr<3>"});
    WriteFileBytes(dir + "/plant.bib", Library({"ArrowUp", "B"}));
    EXPECT_TRUE(OpenProjectFile(project));
    return project;
}

// Everything an import may change, as text: the project's three files, the five
// definition tables with their counts and places, the library and its directory,
// the SNVT types, the pages, the names of the project's files and the saved flag.
std::string ProjectState(const std::string& dir) {
    std::ostringstream s;
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib"}) s << name << '=' << ReadFileBytes(dir + "/" + name) << '\n';
    for (size_t i = 0; i < gVar.size(); ++i) {
        const tVariable& v = gVar[i];
        if (v.Name.empty() && v.Adresse == 0) continue;
        s << "var " << i << ' ' << v.Name << ' ' << v.Typ << ' ' << v.Bytes << ' ' << v.Laenge << ' ' << v.Dezimal
          << ' ' << v.Array << ' ' << v.Adresse << ' ' << v.Bereich << ' ' << v.SNVTVariable << ' ' << v.Backup << ' '
          << v.SavingCycle << ' ' << v.MemoryLocation << ' ' << v.Comment << '\n';
    }
    for (size_t i = 0; i < gNV.size(); ++i)
        if (!gNV[i].Name.empty()) s << "nv " << i << ' ' << gNV[i].Name << ' ' << gNV[i].TypeID << '\n';
    for (size_t i = 0; i < gEnum.size(); ++i)
        if (!gEnum[i].Name.empty()) s << "enum " << i << ' ' << gEnum[i].Name << ' ' << gEnum[i].ID << '\n';
    for (size_t i = 0; i < gLogic.size(); ++i)
        if (!gLogic[i].Name.empty()) s << "logic " << i << ' ' << gLogic[i].Name << ' ' << gLogic[i].Result << '\n';
    for (size_t i = 0; i < gScheduler.size(); ++i)
        if (!gScheduler[i].Name.empty()) s << "scheduler " << i << ' ' << gScheduler[i].Name << '\n';
    s << "counts " << gVarCount << ' ' << gNVCount << ' ' << gEnumCount << ' ' << gSchedulerCount << ' ' << gLogicCount
      << ' ' << gProject.MaxArrayBuffers << '\n';
    for (const auto& e : gDefinitionPlaces.variables)
        if (!e.name.empty()) s << "place " << e.name << ' ' << e.place << '\n';
    s << "library " << gBitmaps.get();
    for (const BitmapPtr& b : *gBitmaps) s << ' ' << b->Name() << '/' << b->BiblioID();
    for (const tBitmapDirEntry& e : gBitmapDir)
        if (!e.Name.empty()) s << " dir " << e.Name << '/' << e.Slot;
    int snvts = 0;
    for (const tSNVT& t : gSNVT) snvts += !t.Name.empty();
    s << "\nsnvt " << snvts << ' ' << gSNVTListRead << ' ' << gSNVTFile << '\n';
    s << "pages " << gPages.get() << ' ' << gPage.get();
    for (const PagePtr& p : *gPages) s << ' ' << p->Name() << ':' << p->Count();
    s << "\nfiles " << gProjectFile << ' ' << gProjectDir << ' ' << gVarListFile << ' ' << gBiblioFile << ' ' << gSaved
      << '\n';
    return s.str();
}

// The questions among the messages shown.
std::vector<std::string> Questions() {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : TestUi().messages)
        if (m.title == "Variable-List import" || m.title == "Bitmap-Library import") texts.push_back(m.text);
    return texts;
}

// "" when the two states agree, else their first lines that differ.
std::string Difference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    for (std::string la, lb;;) {
        const bool ra = static_cast<bool>(std::getline(ia, la)), rb = static_cast<bool>(std::getline(ib, lb));
        if (!ra && !rb) return "";
        if (!ra || !rb || la != lb) return "<" + la + ">\n<" + lb + ">";
    }
}

std::vector<std::string> LibraryNames() {
    std::vector<std::string> names;
    for (const BitmapPtr& b : *gBitmaps) names.push_back(b->Name());
    return names;
}

}  // namespace

TEST(ImportQuestion, AListThatLacksUsedVariablesIsTakenOnlyAfterYes) {
    const std::string dir = TempDir();
    OpenPlant(dir);
    // Without Arr<3>, RoomTemp and TempHist; Arr and the unused Other stay.
    WriteList(dir + "/other.lst", {"Other", "Arr"});
    ResetTables();
    ASSERT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
    gSaved = true;
    const std::string before = ProjectState(dir);
    TestUi().messages.clear();

    const std::string question =
        "The variable list " + dir + "/other.lst lacks these variables of the project:\r\n"
        "The Variable RoomTemp is used by page Main (1), page Trend (2)\r\n"
        "The Variable TempHist is used by page Trend (2)\r\n"
        "The Variable Arr<3> is used by page Trend (2)\r\n\r\n"
        "Do you want to replace the definitions all the same ?\r\nThe pages keep naming the missing variables.";
    TestUi().files.push_back(dir + "/other.lst");
    TestUi().answers.push_back(MsgResult::No);
    EXPECT_FALSE(ImportVarList());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, question);
    EXPECT_EQ(TestUi().messages[0].title, "Variable-List import");
    EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(Difference(ProjectState(dir), before), "");

    TestUi().files.push_back(dir + "/other.lst");
    TestUi().answers.push_back(MsgResult::Yes);
    EXPECT_TRUE(ImportVarList());
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[1].text, question);
    EXPECT_LT(FindVarIndex("RoomTemp"), 0);
    EXPECT_LT(FindVarIndex("Arr<3>"), 0);
    EXPECT_GE(FindVarIndex("Other"), 0);
    EXPECT_GE(FindVarIndex("__DecChar"), 0);
    // The pages keep naming what went; the files, the library, the pages and the
    // names stay as they were.
    const std::string after = ProjectState(dir);
    EXPECT_EQ(Difference(after.substr(0, after.find("var ")), before.substr(0, before.find("var "))), "");
    EXPECT_EQ(Difference(after.substr(after.find("library ")), before.substr(before.find("library "))), "");
}

TEST(ImportQuestion, ALibraryThatLacksPlacedBitmapsIsTakenOnlyAfterYes) {
    const std::string dir = TempDir();
    OpenPlant(dir);
    WriteFileBytes(dir + "/other.bib", Library({"B", "Down"}));
    gSaved = false;
    const std::string before = ProjectState(dir);
    TestUi().messages.clear();

    const std::string question =
        "The bitmap library " + dir + "/other.bib lacks these bitmaps of the project:\r\n"
        "The Bitmap ArrowUp is used by page Main (1), page Trend (2)\r\n\r\n"
        "Do you want to replace the library all the same ?\r\nThe pages keep naming the missing bitmaps.";
    TestUi().files.push_back(dir + "/other.bib");
    TestUi().answers.push_back(MsgResult::No);
    EXPECT_FALSE(ImportBitmap());
    ASSERT_EQ(TestUi().Texts(), std::vector<std::string>{question});
    EXPECT_EQ(TestUi().messages[0].title, "Bitmap-Library import");
    EXPECT_EQ(Difference(ProjectState(dir), before), "");

    TestUi().files.push_back(dir + "/other.bib");
    TestUi().answers.push_back(MsgResult::Yes);
    EXPECT_TRUE(ImportBitmap());
    EXPECT_EQ(TestUi().Texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"B", "Down"}));
    EXPECT_EQ(gBitmapDir[0].Name, "B");
    EXPECT_EQ(gBitmapDir[1].Name, "Down");
    EXPECT_FALSE(gSaved);
    const std::string after = ProjectState(dir);
    EXPECT_EQ(Difference(after.substr(0, after.find("library ")), before.substr(0, before.find("library "))), "");
}

// Return answers No on both questions: Yes drops what the pages use. A message
// asked afterwards has its first button as the default again.
TEST(ImportQuestion, NoIsTheDefaultAnswer) {
    const std::string dir = TempDir();
    OpenPlant(dir);
    WriteList(dir + "/other.lst", {"Other"});
    ResetTables();
    ASSERT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
    WriteFileBytes(dir + "/other.bib", Library({"B"}));
    auto ui = std::make_shared<ScriptedUi>();
    ThePlatform().ui = ui;
    ui->files = {dir + "/other.lst", dir + "/other.bib"};
    ui->answers = {MsgResult::No, MsgResult::No};
    EXPECT_FALSE(ImportVarList());
    EXPECT_FALSE(ImportBitmap());
    ::MsgBox("Done");
    ASSERT_EQ(ui->messages.size(), 3u);
    EXPECT_EQ(ui->messages[0].title, "Variable-List import");
    EXPECT_EQ(ui->messages[1].title, "Bitmap-Library import");
    std::vector<MsgDefault> defaults;
    for (const RecordedMessage& m : ui->messages) defaults.push_back(m.defaultButton);
    EXPECT_EQ(defaults, (std::vector<MsgDefault>{MsgDefault::Second, MsgDefault::Second, MsgDefault::First}));
    EXPECT_GE(FindVarIndex("RoomTemp"), 0);
}

// A file that lacks nothing the pages use is taken without a question, whatever
// else it lacks or adds; so is one read from the project's own files.
TEST(ImportQuestion, AFileThatLacksNothingUsedIsTakenWithoutAQuestion) {
    const std::string dir = TempDir();
    OpenPlant(dir);
    WriteList(dir + "/more.lst", {"Arr<3>", "TempHist", "RoomTemp", "New", "Arr"});
    ASSERT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
    WriteFileBytes(dir + "/more.bib", Library({"New", "ArrowUp"}));
    TestUi().messages.clear();
    for (const char* list : {"more.lst", "plant.lst"}) {
        TestUi().files.push_back(dir + "/" + list);
        EXPECT_TRUE(ImportVarList()) << list;
    }
    EXPECT_GE(FindVarIndex("RoomTemp"), 0);
    for (const char* library : {"more.bib", "plant.bib"}) {
        TestUi().files.push_back(dir + "/" + library);
        EXPECT_TRUE(ImportBitmap()) << library;
    }
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"ArrowUp", "B"}));
    EXPECT_EQ(Questions(), std::vector<std::string>{});
}

// The reader's own reports come first and the question after them; a file that
// cannot be taken at all asks nothing and changes nothing.
TEST(ImportQuestion, ADamagedFileIsReportedBeforeTheQuestion) {
    const std::string dir = TempDir();
    OpenPlant(dir);
    // A list cut short after its variables: its other blocks are missing.
    WriteList(dir + "/cut.lst", {"RoomTemp"});
    const std::string whole = ReadFileBytes(dir + "/cut.lst");
    WriteFileBytes(dir + "/cut.lst", whole.substr(0, whole.find("\"@EndOfBlock")));
    // Libraries whose second bitmap is cut off.
    for (const auto& [name, bitmaps] : {std::pair{"cut.bib", std::vector<std::string>{"ArrowUp", "B"}},
                                        std::pair{"cutused.bib", std::vector<std::string>{"B", "ArrowUp"}}}) {
        const std::string library = Library(bitmaps);
        WriteFileBytes(dir + "/" + name, library.substr(0, library.size() - 40));
    }
    // A file of which not one bitmap can be read.
    WriteFileBytes(dir + "/none.bib", "no library\r\n");
    ASSERT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
    const std::string before = ProjectState(dir);
    TestUi().messages.clear();

    TestUi().files.push_back(dir + "/cut.lst");
    TestUi().answers.push_back(MsgResult::OK);
    TestUi().answers.push_back(MsgResult::No);
    EXPECT_FALSE(ImportVarList());
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_NE(TestUi().messages[0].text.find("ends early"), std::string::npos) << TestUi().messages[0].text;
    EXPECT_EQ(TestUi().messages[1].title, "Variable-List import");
    EXPECT_NE(TestUi().messages[1].text.find("The Variable TempHist is used by page Trend (2)"), std::string::npos);
    EXPECT_EQ(TestUi().messages[1].text.find("RoomTemp"), std::string::npos);
    EXPECT_EQ(Difference(ProjectState(dir), before), "");

    // The cut ArrowUp is asked about after the report of the cut.
    TestUi().messages.clear();
    TestUi().files.push_back(dir + "/cutused.bib");
    TestUi().answers = {MsgResult::OK, MsgResult::No};
    EXPECT_FALSE(ImportBitmap());
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_NE(TestUi().messages[0].text.find(dir + "/cutused.bib, the bitmap from line 18 on"), std::string::npos)
        << TestUi().messages[0].text;
    EXPECT_EQ(TestUi().messages[1].title, "Bitmap-Library import");
    EXPECT_EQ(Difference(ProjectState(dir), before), "");

    // The library keeps ArrowUp; the cut B is used by no page: no question, and the
    // import tells that the file was not read whole.
    TestUi().messages.clear();
    TestUi().files.push_back(dir + "/cut.bib");
    EXPECT_FALSE(ImportBitmap());
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_EQ(LibraryNames(), std::vector<std::string>{"ArrowUp"});

    TestUi().messages.clear();
    const auto library2 = gBitmaps;
    TestUi().files.push_back(dir + "/none.bib");
    EXPECT_FALSE(ImportBitmap());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("Input past end of file (" + dir + "/none.bib, the bitmap from line 1 on)"),
              std::string::npos)
        << TestUi().Texts()[0];
    EXPECT_EQ(gBitmaps, library2);
}

// The stored forms: each project imports its own list and library without a
// question and with the tables as they were; every stored list, old layouts and
// element aliases among them, is asked about over the plant project, and Yes
// gives the tables a plain reading of that list gives.
TEST(ImportQuestion, EveryStoredFormIsAskedAboutAndTakenAsReadBefore) {
    const std::string examples = std::string(MORVELAN_EXAMPLES) + "/boiler/";
    const std::string plant = std::string(MORVELAN_FIXTURES) + "/generator/plant/";
    for (const std::string& from : {examples + "boiler.mvl", plant + "plant.mvl"}) {
        SCOPED_TRACE(from);
        const std::string dir = TempDir();
        for (const auto& entry : fs::directory_iterator(FolderOf(from)))
            fs::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
        const std::string project = dir + "/" + fs::path(from).filename().string();
        ASSERT_TRUE(OpenProjectFile(project));
        TestUi().messages.clear();
        // The project's number of array buffers stays with it.
        const std::string before = ProjectState(dir);
        TestUi().files.push_back(ExistingCompanionName(project, "lst"));
        EXPECT_TRUE(ImportVarList());
        TestUi().files.push_back(ExistingCompanionName(project, "bib"));
        EXPECT_TRUE(ImportBitmap());
        EXPECT_EQ(Questions(), std::vector<std::string>{});
        // The library is a new one of the same bitmaps.
        const std::string after = ProjectState(dir);
        EXPECT_EQ(Difference(after.substr(0, after.find("library ")), before.substr(0, before.find("library "))), "");
    }

    // The reader's own messages are answered first, the question last.
    const std::string store = std::string(MORVELAN_FIXTURES) + "/store/";
    const auto answer = [](MsgResult all) { TestUi().answers.assign(20, all); };
    for (const std::string& list : {store + "layout17.lst", store + "legacy9.lst", examples + "boiler.lst",
                                    plant + "plant.lst"}) {
        SCOPED_TRACE(list);
        const std::string dir = TempDir();
        OpenPlant(dir);
        const std::string before = ProjectState(dir);
        TestUi().messages.clear();
        TestUi().files.push_back(list);
        answer(MsgResult::No);
        EXPECT_FALSE(ImportVarList());
        EXPECT_EQ(Difference(ProjectState(dir), before), "");
        const size_t shown = TestUi().messages.size();
        ASSERT_EQ(Questions().size(), 1u);
        EXPECT_EQ(TestUi().messages.back().title, "Variable-List import");
        EXPECT_NE(Questions()[0].find("The Variable RoomTemp is used by page Main (1), page Trend (2)"), std::string::npos);
        // The older writer's record of a deleted scheduler stands without any of
        // its variables: the question names each of them; the other lists' are whole.
        const bool layout17 = list == store + "layout17.lst";
        EXPECT_EQ(Questions()[0].find("\r\nScheduler1: __Time1 is missing (needs Time Short, 24 elements)\r\n") !=
                      std::string::npos,
                  layout17)
            << Questions()[0];
        EXPECT_EQ(Questions()[0].find("Scheduler1: __SchedulerHolidays is missing") != std::string::npos, layout17);
        TestUi().files.push_back(list);
        answer(MsgResult::Yes);
        EXPECT_TRUE(ImportVarList());
        EXPECT_EQ(TestUi().messages.size(), 2 * shown);
        TestUi().answers.clear();
        // A plain reading of the list on top changes nothing more, but for the
        // number of array buffers, which it starts again from 10 for the project
        // file read after it; the import kept the project's 12.
        const std::string taken = ProjectState(dir);
        EXPECT_NE(taken, before);
        EXPECT_EQ(gProject.MaxArrayBuffers, 12);
        ReadVarList(list, false);
        EXPECT_EQ(gProject.MaxArrayBuffers, 10);
        gProject.MaxArrayBuffers = 12;
        EXPECT_EQ(Difference(ProjectState(dir), taken), "");
    }
    // A file that is no variable list is refused by the reader: no question, no change.
    const std::string dir = TempDir();
    OpenPlant(dir);
    const std::string before = ProjectState(dir);
    TestUi().messages.clear();
    TestUi().files.push_back(store + "snvt_rules.lst");
    ImportVarList();
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_EQ(Difference(ProjectState(dir), before), "");
}
