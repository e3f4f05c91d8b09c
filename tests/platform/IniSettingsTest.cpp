// Where the plain settings reader looks for the user's file, and when it leaves
// the file to QSettings because QSettings would look elsewhere or merge more in.
// (What it reads is checked against QSettings itself in tests/platform/qt.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/IniSettings.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}
}  // namespace

TEST(IniSettings, TheUsersFileIsReadOnlyFromAPlainPlace) {
    const std::string home = TempDir();
    struct Case {
        const char* name;
        std::optional<std::string> home, configHome, configDirs;
        std::string app;
        std::string path;   // "" when the place is not plain
    };
    const std::vector<Case> cases = {
        {"plain", home, {}, {}, "morvelan", home + "/.config/morvelan/morvelan.ini"},
        {"home with a slash at the end", home + "/", {}, {}, "mv", home + "//.config/mv/mv.ini"},
        {"XDG_CONFIG_HOME set", home, home + "/c", {}, "morvelan", ""},
        {"XDG_CONFIG_HOME set but empty", home, "", {}, "morvelan", ""},
        {"XDG_CONFIG_DIRS set", home, {}, "/etc/xdg", "morvelan", ""},
        {"no HOME", {}, {}, {}, "morvelan", ""},
        {"relative HOME", "home/user", {}, {}, "morvelan", ""},
        {"HOME through ..", home + "/../x", {}, {}, "morvelan", ""},
        {"program name with a slash", home, {}, {}, "a/b", ""},
        {"program name not ASCII", home, {}, {}, "m\xF6rvelan", ""},
    };
    for (const Case& c : cases) {
        SetOrUnset("HOME", c.home);
        SetOrUnset("XDG_CONFIG_HOME", c.configHome);
        SetOrUnset("XDG_CONFIG_DIRS", c.configDirs);
        EXPECT_EQ(IniSettings::UserFilePath(c.app), c.path) << c.name;
        EXPECT_EQ(IniSettings::ForUser(c.app).Unsure(), c.path.empty()) << c.name;
    }
}

TEST(IniSettings, AnotherFileQSettingsWouldMergeInLeavesItToQSettings) {
    const std::string home = TempDir();
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
    fs::create_directories(home + "/.config/mvtest");
    WriteFileBytes(home + "/.config/mvtest/mvtest.ini", "[Comm]\nPort=3\n");
    std::string value;
    const IniSettings plain = IniSettings::ForUser("mvtest");
    ASSERT_FALSE(plain.Unsure()) << plain.WhyUnsure();
    EXPECT_EQ(plain.Find("Comm", "Port", value), IniSettings::Answer::Found);
    EXPECT_EQ(value, "3");
    // The organisation's file, even an empty one or a folder of that name.
    WriteFileBytes(home + "/.config/mvtest.ini", "");
    EXPECT_TRUE(IniSettings::ForUser("mvtest").Unsure());
    fs::remove(home + "/.config/mvtest.ini");
    fs::create_directory(home + "/.config/mvtest.ini");
    EXPECT_TRUE(IniSettings::ForUser("mvtest").Unsure());
    fs::remove(home + "/.config/mvtest.ini");
    // No file at all: every value is its default.
    fs::remove_all(home + "/.config");
    const IniSettings none = IniSettings::ForUser("mvtest");
    EXPECT_FALSE(none.Unsure());
    EXPECT_EQ(none.Find("Comm", "Port", value), IniSettings::Answer::Absent);
    // A lookup the reader cannot answer for sure.
    EXPECT_EQ(none.Find("General", "Port", value), IniSettings::Answer::Unsure);
    EXPECT_EQ(none.Find("Comm", "Po rt/x", value), IniSettings::Answer::Unsure);
}
