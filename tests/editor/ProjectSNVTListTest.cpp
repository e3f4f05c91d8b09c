// The SNVT list a project uses: Open chooses it as the batch build does (the
// project's folder, the settings' list, the program's folder), so the definition
// window offers the types the build accepts; Open leaves the setting as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "data/Lookups.h"
#include "definitions/DefinitionTrees.h"
#include "editor/ProjectCommands.h"
#include "editor/ProjectStartup.h"
#include "platform/Platform.h"
#include "store/Backup.h"
#include "store/ProjectState.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kOther = "Type ID: 106\r\nName: SNVT_other\r\nCmt: Other\r\nFmt: %d\r\nLen: 2\r\nFlds: 1\r\n"
                           "Type: signed long\r\nRange: 0,100\r\nScale: 1,0,0\r\nOffset: 0\r\nSize: 2\r\nUnits: none\r\n";

// A list of the plant's type SNVT_temp_p (when `withTemp`) and a type of its own.
std::string ListWith(const std::string& type, int id, bool withTemp = true) {
    const std::string temp = ReadFileBytes(std::string(MORVELAN_FIXTURES) + "/generator/plant/SNVT.lst");
    return (withTemp ? temp : std::string()) + "Type ID: " + std::to_string(id) + "\r\nName: " + type +
           "\r\nCmt: x\r\nFmt: %d\r\nLen: 2\r\nFlds: 1\r\nType: signed long\r\nRange: 0,100\r\nScale: 1,0,0\r\n"
           "Offset: 0\r\nSize: 2\r\nUnits: none\r\n";
}

// The SNVT list as the editor holds it after start-up.
void StartWithDefaultList() {
    gSNVTFile = DefaultSNVTFile();
    ReadSNVTList({}, false);
}

}  // namespace

TEST(ProjectSNVTList, OpenReadsTheListTheBatchBuildWouldAndKeepsTheSetting) {
    // The settings name a list without SNVT_other; project A brings its own list with it.
    const std::string own = plant::CopyProject();
    WriteFileBytes(own + "SNVT.lst", ReadFileBytes(own + "SNVT.lst") + kOther);
    const std::string settingsList = TempDir() + "/settings SNVT.lst";
    fs::copy_file(std::string(MORVELAN_FIXTURES) + "/generator/plant/SNVT.lst", settingsList);
    TheSettings().SaveSetting("Variablen", "SNVTPath", settingsList);
    gSNVTFile = settingsList;
    ReadSNVTList();
    ASSERT_EQ(FindSNVTByName("SNVT_other"), 800);

    TestUi().messages.clear();
    ASSERT_TRUE(OpenProjectFile(own + "plant.mvl"));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_LT(FindSNVTByName("SNVT_other"), 800);
    EXPECT_EQ(gSNVTFile, own + "SNVT.lst");
    EXPECT_EQ(TheSettings().GetSetting("Variablen", "SNVTPath"), settingsList);

    // Project B has no list of its own (an empty one counts as none): the settings' list again.
    const std::string plain = plant::CopyProject();
    WriteFileBytes(plain + "SNVT.lst", "");
    ASSERT_TRUE(OpenProjectFile(plain + "plant.mvl"));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_EQ(FindSNVTByName("SNVT_other"), 800);
    EXPECT_LT(FindSNVTByName("SNVT_temp_p"), 800);
    EXPECT_EQ(gSNVTFile, settingsList);

    // No list anywhere: said with every place looked at; no dialog asks, the
    // setting stays, and no type of an earlier project is offered. The variable
    // bound to the output is named: its lists offer no entry of a type no list holds.
    fs::remove(settingsList);
    ASSERT_TRUE(OpenProjectFile(own + "plant.mvl"));
    fs::remove(own + "SNVT.lst");
    TestUi().messages.clear();
    OpenProjectFile(own + "plant.mvl");
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[0].text,
              "No SNVT list was found. It was looked for at:\r\n" + own + "SNVT.lst\r\n" + settingsList);
    EXPECT_NE(TestUi().messages[1].text.find("\"nvoTemp\" of the variable \"Temp\" (line 50 of " + own +
                                             "plant.lst) is a destination the older file cannot assign to: it names "
                                             "the network variable \"nvoTemp\" of the type SNVT_temp_p, which the "
                                             "SNVT list does not hold"),
              std::string::npos)
        << TestUi().messages[1].text;
    EXPECT_EQ(FindSNVTByName("SNVT_other"), 800);
    EXPECT_EQ(TheSettings().GetSetting("Variablen", "SNVTPath"), settingsList);
}

// Each placement of lists (the settings', the program folder's, the old project
// folder's, the new folder's own; each there or not), Save as of an opened project
// and of a new one: the types the definition window offers after New and after
// Save as are those the batch build of the project where it then stands accepts.
// The setting never changes; the old folder's own list is copied beside the copy
// only when the new folder has none; a new folder's list that lacks the type of a
// network variable names it, and the variable keeps its type.
TEST(ProjectSNVTList, NewAndSaveAsOfferTheTypesTheBatchBuildOfTheSavedProjectAccepts) {
    for (int placement = 0; placement < 16; ++placement)
        for (const bool fromNew : {false, true}) {
            const bool setting = placement & 1, program = placement & 2, oldOwn = placement & 4, newOwn = placement & 8;
            SCOPED_TRACE(std::string(fromNew ? "New" : "Open") + ", then Save as; lists:" + (setting ? " settings'" : "") +
                         (program ? " program's" : "") + (oldOwn ? " old folder's" : "") + (newOwn ? " new folder's" : ""));
            const std::string dir = plant::CopyProject();
            const std::string settingsList = TempDir() + "/settings.lst";
            WriteFileBytes(settingsList, ListWith("SNVT_setting", 201));
            TheSettings().SaveSetting("Variablen", "SNVTPath", setting ? settingsList : "");
            if (program) WriteFileBytes(TheProgram().folder + "/SNVT.LST", ListWith("SNVT_program", 202));
            if (oldOwn)
                WriteFileBytes(dir + "SNVT.lst", ListWith("SNVT_old", 203));
            else
                fs::remove(dir + "SNVT.lst");
            const std::string target = TempDir() + "/";
            if (newOwn) WriteFileBytes(target + "SNVT.lst", ListWith("SNVT_new", 204, false));
            const std::string settingBefore = TheSettings().GetSetting("Variablen", "SNVTPath");
            const std::string defaultType = setting ? "SNVT_setting" : program ? "SNVT_program" : "";

            StartWithDefaultList();
            OpenProjectFile(dir + "plant.mvl");
            if (fromNew) {
                ASSERT_TRUE(ProjectNew());
                const std::vector<std::string> offered = SNVTTypeNames();
                EXPECT_EQ(std::count(offered.begin(), offered.end(), "SNVT_old"), 0);
                EXPECT_EQ(std::count(offered.begin(), offered.end(), defaultType), defaultType.empty() ? 0 : 1);
                EXPECT_EQ(offered.empty(), defaultType.empty());
            }
            const tNV nvBefore = gNV[0];
            TestUi().messages.clear();
            TestUi().files.push_back(target + "copy.mvl");
            ASSERT_TRUE(ProjectSaveAs());
            const std::vector<std::string> offered = SNVTTypeNames();
            const bool carried = !fromNew && oldOwn && !newOwn;
            EXPECT_EQ(fs::exists(target + "SNVT.lst"), carried || newOwn);
            if (carried) {
                EXPECT_EQ(ReadFileBytes(target + "SNVT.lst"), ReadFileBytes(dir + "SNVT.lst"));
            }
            const std::string expected = newOwn ? "SNVT_new" : carried ? "SNVT_old" : defaultType;
            EXPECT_EQ(std::count(offered.begin(), offered.end(), expected), expected.empty() ? 0 : 1);
            EXPECT_EQ(TheSettings().GetSetting("Variablen", "SNVTPath"), settingBefore);
            // A list of the new folder that lacks the plant's type says so once; the
            // variable keeps its type.
            const bool lacking = newOwn && !fromNew;
            size_t named = 0;
            for (const RecordedMessage& m : TestUi().messages)
                if (m.text.find("lacks the types of these network variables") != std::string::npos) {
                    ++named;
                    EXPECT_NE(m.text.find("\r\nnvoTemp (SNVT_temp_p)"), std::string::npos) << m.text;
                }
            EXPECT_EQ(named, lacking ? 1u : 0u);
            EXPECT_EQ(gNV[0].Name, nvBefore.Name);
            EXPECT_EQ(gNV[0].Type, nvBefore.Type);
            EXPECT_EQ(gNV[0].TypeID, nvBefore.TypeID);

            // The batch build of the project as saved, in a process of its own: its table starts empty.
            for (auto& row : gSNVT) row = tSNVT{};
            TestUi().messages.clear();
            RunBatch(target + "copy.mvl");
            EXPECT_EQ(SNVTTypeNames(), offered);
        }
}

// A Save as that is refused at any step of its save leaves no copy of the list in
// the new folder, and the editor keeps the list it had.
TEST(ProjectSNVTList, ARefusedSaveAsLeavesNoCopyOfTheList) {
    for (const SaveStep step : {SaveStep::Write, SaveStep::Flush, SaveStep::Rename})
        for (const char* failing : {"copy.mvl", "copy.lst", "copy.bib", "SNVT.lst"}) {
            SCOPED_TRACE(std::string(failing) + " step " + std::to_string(static_cast<int>(step)));
            const std::string dir = plant::CopyProject();
            WriteFileBytes(dir + "SNVT.lst", ListWith("SNVT_old", 203));
            ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
            const std::string target = TempDir() + "/";
            SetSaveFault([&](SaveStep s, const std::string& file) {
                return s == step && file.find(failing) != std::string::npos ? EIO : 0;
            });
            TestUi().files.push_back(target + "copy.mvl");
            EXPECT_FALSE(ProjectSaveAs());
            SetSaveFault(nullptr);
            EXPECT_FALSE(fs::exists(target + "SNVT.lst"));
            EXPECT_FALSE(fs::exists(target + "copy.mvl"));
            EXPECT_EQ(gProjectFile, dir + "plant.mvl");
            EXPECT_EQ(gSNVTListRead, dir + "SNVT.lst");
            const std::vector<std::string> offered = SNVTTypeNames();
            EXPECT_EQ(std::count(offered.begin(), offered.end(), "SNVT_old"), 1);
        }
}

// A folder's "SNVT.lst" that holds nothing but a UTF-8 byte-order mark is empty,
// as a file of no bytes is: on every road that chooses the list (Open, New, Save
// as into such a folder, the batch build) the settings' list is used, and nothing
// is said.
TEST(ProjectSNVTList, AListOfNothingButAByteOrderMarkCountsAsNone) {
    for (const std::string& empty : {std::string(), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(empty.empty() ? "no bytes" : "a byte-order mark");
        const std::string settingsList = TempDir() + "/settings.lst";
        WriteFileBytes(settingsList, ListWith("SNVT_setting", 201));
        TheSettings().SaveSetting("Variablen", "SNVTPath", settingsList);
        const std::string dir = plant::CopyProject();
        fs::copy_file(std::string(MORVELAN_RESOURCES) + "/Init.bib", TheProgram().folder + "/Init.bib");
        WriteFileBytes(dir + "SNVT.lst", empty);
        EXPECT_EQ(ProjectFolderSNVTList(dir), "");
        const auto offersTheSettingsList = [&] {
            const std::vector<std::string> offered = SNVTTypeNames();
            EXPECT_EQ(std::count(offered.begin(), offered.end(), "SNVT_setting"), 1);
            EXPECT_EQ(gSNVTListRead, settingsList);
            EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
        };

        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        offersTheSettingsList();

        ASSERT_TRUE(ProjectNew());
        offersTheSettingsList();
        const std::string target = TempDir() + "/";
        WriteFileBytes(target + "SNVT.lst", empty);
        TestUi().files.push_back(target + "copy.mvl");
        ASSERT_TRUE(ProjectSaveAs());
        offersTheSettingsList();
        EXPECT_EQ(ReadFileBytes(target + "SNVT.lst"), empty);

        for (auto& row : gSNVT) row = tSNVT{};
        EXPECT_EQ(RunBatch(dir + "plant.mvl"), 0);
        offersTheSettingsList();
    }
}
