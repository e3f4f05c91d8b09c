// The plain settings reader against QSettings itself: for every file, each value
// the reader gives is the one the Qt store gives, or the reader says it is not
// sure (and the batch store asks QSettings).
#include <gtest/gtest.h>

#include <QSettings>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/IniSettings.h"
#include "platform/qt/BatchSettingsStore.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/Win1252.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

struct Lookup {
    std::string section;
    std::string key;
};

// What the reader gives for section/key: the value, "<absent>" or "<unsure>".
std::string ReaderSays(const IniSettings& ini, const Lookup& l) {
    // Filled by Find and returned just for Found, so an empty stored value comes back as "" and
    // stays distinct from "<absent>".
    std::string value;
    switch (ini.Find(l.section, l.key, value)) {
    case IniSettings::Answer::Found: return value;
    case IniSettings::Answer::Absent: return "<absent>";
    case IniSettings::Answer::Unsure: break;
    }
    return "<unsure>";
}

// Checks that each lookup gives QSettings' answer or "unsure"; returns whether
// the reader answered every lookup itself.
bool ReadsAsQSettings(const std::string& file, const std::vector<Lookup>& lookups, const std::string& label) {
    const IniSettings ini = IniSettings::FromFile(file);
    auto qt = QtSettingsStore::AtFile(file);
    bool direct = true;
    for (const Lookup& l : lookups) {
        const std::string said = ReaderSays(ini, l);
        if (said == "<unsure>") {
            // An unsure answer is no failure here. It goes into the result, which the callers
            // compare with what they expect of the file.
            direct = false;
            continue;
        }
        // The default is the same text ReaderSays gives for a missing key, so a key missing on
        // both sides compares equal.
        const std::string expected = qt->GetSetting(l.section, l.key, "<absent>");
        EXPECT_EQ(said, expected) << label << ": " << l.section << "/" << l.key;
    }
    return direct;
}

// The counter is an int because a byte could never reach 256 and the loop would not end. From 0x20
// it yields 224 bytes, 0x20 to 0xFF.
std::string EveryByteFrom(int first) {
    std::string s;
    for (int c = first; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

}  // namespace

TEST(IniSettings, ReadsWhatQSettingsWroteOrSaysItIsUnsure) {
    struct Case {
        std::string name;
        std::string value;
        bool direct;   // the reader is expected to read it itself
    };
    // With direct false the reader must decline at least one lookup, though QSettings itself still
    // has to return the value intact. The literal with \x01 is split because a hex escape would
    // take the following b as another digit, and the explicit length keeps the text after the NUL.
    const std::vector<Case> cases = {
        {"plain", "57600", true},
        {"empty", "", true},
        {"blanks at both ends", "  lead and trail  ", true},
        {"tab at the end", "x\t", true},
        {"quotes", "say \"hi\"", true},
        {"backslashes", "C:\\Projects\\demo.mvl", true},
        {"semicolon", "a;b", true},
        {"equals", "x=y", true},
        {"comma", "1,2,3", true},
        {"hash", "#not a comment", true},
        {"line break", "line1\r\nline2", true},
        {"letters of Windows-1252", "\xC4rger \x80 5 \x96 \xB5s \x9F\x81", true},
        {"every byte from blank up", EveryByteFrom(0x20), true},
        {"long path", "/home/user/" + std::string(600, 'p') + "/Projekt \xC4nderung/plant.mvl", true},
        {"leading at", "@Variant(foo)", false},
        {"control characters", std::string("a\x01" "b\x1F", 4), false},
        {"nul", std::string("a\0b", 3), false},
    };
    std::vector<Lookup> all;
    const std::string together = TempDir() + "/together.ini";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string file = TempDir() + "/one.ini";
        {
            // The block syncs and drops the writing store before the file is opened again, because
            // the plain reader can see nothing that has not reached the disk.
            auto store = QtSettingsStore::AtFile(file);
            store->SaveSetting("Options", "Value", c.value);
            store->Sync();
        }
        // The store hands the value back as it was given (the comparison means something).
        ASSERT_EQ(QtSettingsStore::AtFile(file)->GetSetting("Options", "Value"), c.value) << c.name;
        // The three lookups cover a key that is there, a missing key in a group that is there, and
        // a missing group.
        EXPECT_EQ(ReadsAsQSettings(file, {{"Options", "Value"}, {"Options", "Other"}, {"Other", "Value"}}, c.name),
                  c.direct)
            << c.name << ": " << IniSettings::FromFile(file).WhyUnsure();
        // Values the reader declines stay out of the common file, as a single one could make its
        // result false. The index keeps groups and keys unique, so the first case becomes
        // Group0/Key0, and reopening the store each time must keep the groups written before.
        if (c.direct) {
            auto store = QtSettingsStore::AtFile(together);
            store->SaveSetting("Group" + std::to_string(i), "Key" + std::to_string(i), c.value);
            store->Sync();
            all.push_back({"Group" + std::to_string(i), "Key" + std::to_string(i)});
        }
    }
    // All of them in one file, each under its own group.
    all.push_back({"Nowhere", "Key0"});
    // Nowhere/Key0 must come out absent: the key exists, but under Group0, so a reader that
    // ignored the group would fail here.
    EXPECT_TRUE(ReadsAsQSettings(together, all, "together")) << IniSettings::FromFile(together).WhyUnsure();
}

TEST(IniSettings, ReadsHandWrittenFilesAsQSettingsOrSaysItIsUnsure) {
    struct Case {
        std::string name;
        std::string text;
        bool direct;
    };
    // No expected values are listed, because QSettings' answer for the same bytes is the expected
    // one. The flag just says whether the reader must answer all the lookups itself.
    const std::vector<Case> cases = {
        {"comments", "; a comment\n[Comm]\n  ; indented\nPort=3 ; after the value\nSerial = 4;x\n# Port=9\n", true},
        {"blanks around key and value", "[Comm]\n\t Port \t=\t 3 \t\nModemInit=\"  AT Z  \"  \n", true},
        {"CR LF line ends", "[Comm]\r\nPort=3\r\n\r\n[Variablen]\r\nSNVTPath=/a/b\r\n", true},
        {"CR line ends", "[Comm]\rPort=3\r[Variablen]\rSNVTPath=/a/b\r", true},
        {"no line end at the end", "[Comm]\nPort=3", true},
        {"General holds no group", "[General]\nPort=1\n[Comm]\nPort=2\n", true},
        {"keys before every group", "Port=1\n[Comm]\nSerial=2\n", true},
        {"a group given twice", "[Comm]\nPort=1\n[Variablen]\nVarPath=v\n[Comm]\nSerial=2\n", true},
        {"names differ in case", "[comm]\nport=1\n[Comm]\nSerial=2\n", true},
        {"quoted with a comment after", "[Comm]\nModemInit=\"AT;Z, \\\"q\\\"\" ; note\n", true},
        {"escapes", "[Comm]\nModemInit=a\\tb\\\\c\\\"d\\?\\'\\n\n", true},
        {"a line without a value", "[Comm]\njust words\nPort=3\n", true},
        {"empty value", "[Comm]\nPort=\nSerial=   \n", true},
        {"UTF-8 text", "[Variablen]\nSNVTPath=/home/j\xC3\xBCrgen/\xE2\x82\xAC/\xE4\xB8\xAD\xF0\x9F\x98\x80.lst\n", true},
        {"unquoted list", "[Comm]\nPort=a,b, c\n", false},
        {"continued line", "[Comm]\nPort=3\\\n4\n", false},
        {"quote left open", "[Comm]\nModemInit=\"AT\nPort=3\"\n", false},
        {"key given twice", "[Comm]\nPort=1\nPort=2\n", false},
        {"key escaped with %", "[Comm]\nPo%72t=1\n", false},
        {"group escaped with %", "[%General]\nPort=1\n", false},
        {"key with a slash", "[General]\nComm/Port=1\n", false},
        {"hex escape", "[Comm]\nModemInit=\\x41T\n", false},
        {"octal escape", "[Comm]\nModemInit=\\101T\n", false},
        {"unknown escape", "[Comm]\nModemInit=a\\qb\n", false},
        {"byte-order mark", "\xEF\xBB\xBF[Comm]\nPort=1\n", false},
        {"leading at", "[Comm]\nModemInit=@AT\n", false},
        {"doubled at", "[Comm]\nModemInit=@@AT\n", false},
        {"bytes that are no UTF-8", "[Comm]\nModemInit=\xC4rger\n", false},
        {"group line left open", "[Comm\nPort=1\n", false},
        {"words after a group", "[Comm] x\nPort=1\n", false},
        {"quoted in parts", "[Comm]\nModemInit=\"a\" b\n", false},
        {"quote in a line without a value", "[Comm]\nsay \"hi\nPort=1\n", false},
    };
    // The same lookups run on each file, so many ask for something the file does not hold and
    // check absence too. Comm/Port beside comm/port shows how names differing in case are treated.
    const std::vector<Lookup> lookups = {{"Comm", "Port"},   {"Comm", "Serial"}, {"Comm", "ModemInit"},
                                         {"Variablen", "SNVTPath"}, {"Variablen", "VarPath"}, {"comm", "port"},
                                         {"Nowhere", "Port"}};
    for (const Case& c : cases) {
        const std::string file = TempDir() + "/hand.ini";
        WriteFileBytes(file, c.text);
        // The flag must match exactly, so a reader that becomes surer about a form fails here just
        // like one that becomes less sure. Such a change needs the table changed with it.
        EXPECT_EQ(ReadsAsQSettings(file, lookups, c.name), c.direct)
            << c.name << ": " << IniSettings::FromFile(file).WhyUnsure();
    }
}

TEST(IniSettings, AFileThatIsNotThereOrCannotBeReadGivesTheDefaultsOrFallsBack) {
    const std::string dir = TempDir();
    const std::vector<Lookup> lookups = {{"Comm", "Port"}};
    // Missing: every value is its default, read without QSettings.
    EXPECT_TRUE(ReadsAsQSettings(dir + "/missing.ini", lookups, "missing"));
    EXPECT_TRUE(ReadsAsQSettings(dir + "/no/such/folder.ini", lookups, "missing folder"));
    // A folder in its place, a file the system refuses to read: QSettings answers.
    fs::create_directory(dir + "/folder.ini");
    EXPECT_FALSE(ReadsAsQSettings(dir + "/folder.ini", lookups, "folder"));
    // On Linux this file can be opened, but reading from its start fails because address 0 is not
    // mapped. That tests a read error after a successful open.
    EXPECT_FALSE(ReadsAsQSettings("/proc/self/mem", lookups, "read fails"));
    // Without read permission (root reads it all the same: then the values agree).
    const std::string locked = dir + "/locked.ini";
    WriteFileBytes(locked, "[Comm]\nPort=3\n");
    fs::permissions(locked, fs::perms::none);
    // The result is dropped because it depends on the user running the test; the comparison of
    // values inside still counts.
    ReadsAsQSettings(locked, lookups, "unreadable");
    // access() gives 0 when the file may be read, as for root, and then the reader must be sure of
    // it. For other users it must be unsure.
    EXPECT_EQ(IniSettings::FromFile(locked).Unsure(), ::access(locked.c_str(), R_OK) != 0);
}

// The batch build writes no setting: a value it sets or removes holds for the run,
// and the file stays as it was, read without QSettings.
TEST(BatchSettingsStore, AChangeHoldsForTheRunAndIsNeverWritten) {
    const std::string file = TempDir() + "/morvelan.ini";
    const std::string bytes = "[Variablen]\nSNVTPath=/old/SNVT.LST\n[Comm]\nPort=3\n";
    WriteFileBytes(file, bytes);
    {
        // The store ends with this block, before the bytes are compared, so a write made on its
        // destruction would be noticed as well.
        auto store = BatchSettingsStore::AtFile(file);
        EXPECT_EQ(store->GetSetting("Variablen", "SNVTPath"), "/old/SNVT.LST");
        EXPECT_EQ(store->GetSetting("Comm", "Serial", "2"), "2");
        store->SaveSetting("Variablen", "SNVTPath", "/new/\xC4/SNVT.LST");
        store->DeleteSetting("Comm", "Port");
        EXPECT_EQ(store->GetSetting("Variablen", "SNVTPath"), "/new/\xC4/SNVT.LST");
        // The removal has to outrank the file, which still says Port=3: the caller's default comes
        // back, not 3.
        EXPECT_EQ(store->GetSetting("Comm", "Port", "none"), "none");
        EXPECT_FALSE(store->UsesQSettings());
    }
    EXPECT_EQ(ReadFileBytes(file), bytes);
    // Nor where the file cannot be written: nothing is said.
    const std::string dir = TempDir();
    // A plain file stands where the folder should be, so no settings file can be created below it.
    // Saving must still raise no message, unlike in the editor's store, which reports such a
    // failure.
    WriteFileBytes(dir + "/config", "a file");
    auto store = BatchSettingsStore::AtFile(dir + "/config/morvelan.ini");
    store->SaveSetting("Variablen", "SNVTPath", "/x/SNVT.LST");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(BatchSettingsStore, AFileTheReaderIsUnsureOfIsReadByQSettings) {
    const std::string file = TempDir() + "/morvelan.ini";
    WriteFileBytes(file, "[Variablen]\nSNVTPath=/a/SNVT.LST\n[Comm]\nModemInit=AT,Z\n");
    auto store = BatchSettingsStore::AtFile(file);
    EXPECT_EQ(store->GetSetting("Variablen", "SNVTPath"), "/a/SNVT.LST");
    // One doubtful line decides for the file: the path just read is plain, yet the unquoted comma
    // in ModemInit already made the store turn to QSettings.
    EXPECT_TRUE(store->UsesQSettings());
    // QSettings takes an unquoted comma as a list of two, AT and Z, and the store has to join them
    // again with the comma.
    EXPECT_EQ(store->GetSetting("Comm", "ModemInit"), "AT,Z");
    // A missing file: the defaults, no QSettings.
    auto none = BatchSettingsStore::AtFile(TempDir() + "/none.ini");
    EXPECT_EQ(none->GetSetting("Comm", "Port", "2"), "2");
    EXPECT_FALSE(none->UsesQSettings());
}

TEST(BatchSettingsStore, FindsTheUsersFileWhereQSettingsKeepsIt) {
    const std::string home = TempDir();
    // Both sides derive the path from the environment, so it is set before either is asked. The
    // XDG variables are removed because XDG_CONFIG_HOME would take precedence over the .config
    // folder in HOME.
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
    const QSettings qt(QSettings::IniFormat, QSettings::UserScope, "morvelan", "morvelan");
    EXPECT_EQ(IniSettings::UserFilePath("morvelan"), qt.fileName().toStdString());

    fs::create_directories(home + "/.config/morvelan");
    WriteFileBytes(home + "/.config/morvelan/morvelan.ini", "[Comm]\nPort=3\n");
    BatchSettingsStore store("morvelan");
    EXPECT_EQ(store.GetSetting("Comm", "Port"), "3");
    EXPECT_FALSE(store.UsesQSettings());
    // The organisation's file beside it is merged in by QSettings: it answers.
    WriteFileBytes(home + "/.config/morvelan.ini", "[Comm]\nSerial=4\n");
    // A new store is made once the second file exists. Serial stands just in the organisation's
    // file and Port just in the user's own, so the two answers together show that both files are
    // read.
    BatchSettingsStore merged("morvelan");
    EXPECT_EQ(merged.GetSetting("Comm", "Serial"), "4");
    EXPECT_TRUE(merged.UsesQSettings());
    EXPECT_EQ(merged.GetSetting("Comm", "Port"), "3");
}
