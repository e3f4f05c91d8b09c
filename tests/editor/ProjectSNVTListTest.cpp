// The SNVT list a project uses: Open chooses it as the batch build does (the
// project's folder, the settings' list, the program's folder), so the definition
// window offers the types the build accepts; Open leaves the setting as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/Lookups.h"
#include "platform/Platform.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kOther = "Type ID: 106\r\nName: SNVT_other\r\nCmt: Other\r\nFmt: %d\r\nLen: 2\r\nFlds: 1\r\n"
                           "Type: signed long\r\nRange: 0,100\r\nScale: 1,0,0\r\nOffset: 0\r\nSize: 2\r\nUnits: none\r\n";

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
    // setting stays, and no type of an earlier project is offered.
    fs::remove(settingsList);
    ASSERT_TRUE(OpenProjectFile(own + "plant.mvl"));
    fs::remove(own + "SNVT.lst");
    TestUi().messages.clear();
    OpenProjectFile(own + "plant.mvl");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text,
              "No SNVT list was found. It was looked for at:\r\n" + own + "SNVT.lst\r\n" + settingsList);
    EXPECT_EQ(FindSNVTByName("SNVT_other"), 800);
    EXPECT_EQ(TheSettings().GetSetting("Variablen", "SNVTPath"), settingsList);
}
