/*
 * Checks how the editor's options move between four places: the texts in the settings store, the
 * UserSettings struct, the global variables and the ticks of the main window. ReadUserSettings
 * turns the texts into typed values and falls back to a default where a text is missing or
 * unusable; ApplyUserSettings copies the struct into the globals. Building frmMorvelan takes the
 * stored values over at start-up, so a test has to fill the store before it builds the window. In
 * the other direction, the menu commands write their setting at once, while the recent files are
 * written when the window closes. The tests count on starting from an empty store.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>

#include "editor/ui/CanvasWidget.h"

#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "editor/UserSettings.h"
#include "platform/Legacy.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace {
// The cast is unchecked, so it holds only while the installed settings store is a
// MemorySettingsStore.
MemorySettingsStore& Store() { return static_cast<MemorySettingsStore&>(TheSettings()); }
std::string Stored(const std::string& section, const std::string& key) {
    auto& v = Store().Values();
    auto it = v.find({section, key});
    return it == v.end() ? "<none>" : it->second;
}
}  // namespace

TEST(UserSettings, EmptyStoreGivesTheDefaults) {
    const UserSettings u = ReadUserSettings();
    EXPECT_EQ(u.commPort, 2);
    EXPECT_EQ(u.serial, 2);
    EXPECT_EQ(u.verbindung, 0);
    EXPECT_EQ(u.modemInit, "");
    EXPECT_EQ(u.pageColor, 0xFFFFFF);
    EXPECT_FALSE(u.english);
    EXPECT_TRUE(u.autosave);
    EXPECT_TRUE(u.jump2Page0);
    EXPECT_TRUE(u.row0Invers);
    EXPECT_EQ(u.biblioPath, "");
    EXPECT_EQ(u.varPath, "");
    EXPECT_EQ(u.snvtPath, "");
    for (const auto& f : u.fileList) EXPECT_EQ(f, "");
    // Reading writes nothing.
    EXPECT_TRUE(Store().Values().empty());
}

TEST(UserSettings, StoredValuesComeBack) {
    SettingsStore& s = TheSettings();
    // Each value stored here differs from its default, so a key that was not read would show up as
    // a failed check below.
    s.SaveSetting("Bitmap", "BiblioPath", "/p/lib.bib");
    s.SaveSetting("Variablen", "VarPath", "/p/v.lst");
    s.SaveSetting("Variablen", "SNVTPath", "/p/SNVT.LST");
    s.SaveSetting("Page", "Color", "65280");
    s.SaveSetting("Comm", "Port", "3");
    s.SaveSetting("Comm", "Serial", "1");
    s.SaveSetting("Comm", "ModemInit", "AT&F");
    s.SaveSetting("Comm", "Verbindung", "1");
    s.SaveSetting("Language", "English", "True");
    s.SaveSetting("Autosave", "Autosave", "False");
    s.SaveSetting("Jump2Page0", "Jump2Page0", "0");
    s.SaveSetting("Row0Invers", "Row0Invers", "false");
    // File1 and File2 stay unset to leave a gap: slot 1 must come back empty, and File3 must stay
    // in slot 3 instead of moving up.
    s.SaveSetting("FileList", "File0", "/p/a.mvl");
    s.SaveSetting("FileList", "File3", "/p/d.mvl");
    const UserSettings u = ReadUserSettings();
    EXPECT_EQ(u.biblioPath, "/p/lib.bib");
    EXPECT_EQ(u.varPath, "/p/v.lst");
    EXPECT_EQ(u.snvtPath, "/p/SNVT.LST");
    EXPECT_EQ(u.pageColor, 65280);
    EXPECT_EQ(u.commPort, 3);
    EXPECT_EQ(u.serial, 1);
    EXPECT_EQ(u.modemInit, "AT&F");
    EXPECT_EQ(u.verbindung, 1);
    EXPECT_TRUE(u.english);
    EXPECT_FALSE(u.autosave);
    EXPECT_FALSE(u.jump2Page0);
    EXPECT_FALSE(u.row0Invers);
    EXPECT_EQ(u.fileList[0], "/p/a.mvl");
    EXPECT_EQ(u.fileList[1], "");
    EXPECT_EQ(u.fileList[3], "/p/d.mvl");

    // Reading only fills the struct; the globals are compared after this separate step has copied
    // it into them.
    ApplyUserSettings(u);
    EXPECT_EQ(gCommPort, 3);
    EXPECT_EQ(gSerial, 1);
    EXPECT_EQ(gModemInit, "AT&F");
    EXPECT_EQ(gVerbindung, 1);
    EXPECT_TRUE(gEnglish);
    EXPECT_FALSE(gAutosave);
    EXPECT_FALSE(gJump2Page0);
    EXPECT_FALSE(gRow0Invers);
    EXPECT_EQ(gPageColor, 65280);
}

TEST(UserSettings, FlagsAndNumbersAreReadTolerantly) {
    struct Case {
        std::string stored;
        bool flag;
    };
    // Letter case and surrounding blanks do not count, so " fAlSe " is false. A text that is
    // neither a number nor a truth word, and an empty one, give the default, which the call below
    // sets to true.
    const Case flags[] = {{"-1", true}, {"0", false}, {"True", true}, {"false", false}, {"TRUE", true},
                          {"1", true},  {" fAlSe ", false}, {"yes", true /* default */}, {"", true}};
    for (const Case& c : flags) {
        TheSettings().SaveSetting("Jump2Page0", "Jump2Page0", c.stored);
        EXPECT_EQ(ReadSettingFlag("Jump2Page0", "Jump2Page0", true), c.flag) << c.stored;
        // Reading never changes the stored value.
        EXPECT_EQ(Stored("Jump2Page0", "Jump2Page0"), c.stored);
    }
    struct NumberCase {
        std::string stored;
        int16_t port;
    };
    // The default is 2. "abc" and "" are no numbers, and 99999 does not fit an int16_t, whose
    // largest value is 32767, so they all give 2. Halves go to the even neighbour: 2.5 becomes 2,
    // but 3.5 becomes 4.
    const NumberCase numbers[] = {{"4", 4}, {" 1 ", 1}, {"abc", 2}, {"", 2}, {"99999", 2}, {"2.5", 2}, {"3.5", 4}};
    for (const NumberCase& c : numbers) {
        TheSettings().SaveSetting("Comm", "Port", c.stored);
        EXPECT_EQ(ReadSettingInteger("Comm", "Port", 2), c.port) << c.stored;
    }
    // A colour outside the 24-bit range, or not a number, leaves the page white.
    for (const char* bad : {"-1", "16777216", "white"}) {
        // The limits are tested right at their edges: -1 lies just below 0, and 16777216 is
        // 0xFFFFFF + 1.
        TheSettings().SaveSetting("Page", "Color", bad);
        EXPECT_EQ(ReadUserSettings().pageColor, 0xFFFFFF) << bad;
    }
}

TEST(UserSettings, StoredColor255GivesARedPage) {
    // Has to be stored before the window is built, because the pages are painted with the colour
    // read at start-up.
    TheSettings().SaveSetting("Page", "Color", "255");
    frmMorvelan w;
    EXPECT_EQ(gPageColor, 255);
    EXPECT_EQ(picTemp.GetPixel(0, 0), 255);
    // A pixel far from the origin shows that the fill reaches across the canvas and not just its
    // first corner.
    EXPECT_EQ(picEdit.GetPixel(479, 255), 255);
    // Red in the low byte is red on the screen.
    EXPECT_EQ(w.picEdit->grab().toImage().pixelColor(10, 10), QColor(255, 0, 0));
}

TEST(UserSettings, StartUpShowsTheStoredTicksAndRecentFiles) {
    TheSettings().SaveSetting("Language", "English", "-1");
    TheSettings().SaveSetting("Autosave", "Autosave", "false");
    TheSettings().SaveSetting("Row0Invers", "Row0Invers", "0");
    // Only the second slot is filled. The first menu entry stays hidden, and the second keeps the
    // number of its slot, "&1", rather than being renumbered by its place among the visible
    // entries.
    TheSettings().SaveSetting("FileList", "File1", "/p/b.mvl");
    frmMorvelan w;
    EXPECT_TRUE(w.mnuOptionsEnglish->isChecked());
    EXPECT_FALSE(w.mnuOptionsGerman->isChecked());
    EXPECT_FALSE(w.mnuAutosave->isChecked());
    // Nothing was stored for this option, so its tick shows the default, true.
    EXPECT_TRUE(w.mnuJump2Page0->isChecked());
    EXPECT_FALSE(w.mnuRow0->isChecked());
    EXPECT_FALSE(gRow0Invers);
    EXPECT_TRUE(gJump2Page0);
    EXPECT_FALSE(w.mnuFileList[0]->isVisible());
    EXPECT_TRUE(w.mnuFileList[1]->isVisible());
    EXPECT_EQ(w.mnuFileList[1]->text().toStdString(), "&1 /p/b.mvl");
}

TEST(UserSettings, EmptyStoreStartsGermanWithAutosave) {
    frmMorvelan w;
    EXPECT_FALSE(w.mnuOptionsEnglish->isChecked());
    EXPECT_TRUE(w.mnuOptionsGerman->isChecked());
    EXPECT_TRUE(w.mnuAutosave->isChecked());
    EXPECT_TRUE(gJump2Page0);
    EXPECT_TRUE(gRow0Invers);
    EXPECT_EQ(gCommPort, 2);
    EXPECT_EQ(gSerial, 2);
    EXPECT_EQ(gBaud, "57600");
}

TEST(Options, AutosaveReversesItsTickAndStoresIt) {
    frmMorvelan w;
    // Here the command runs through the action, where Qt itself flips a checkable tick; further
    // down the handler is called directly, without that flip. Both ways must reverse the tick
    // exactly once, so the handler cannot leave the flip to Qt.
    w.mnuAutosave->trigger();
    EXPECT_FALSE(w.mnuAutosave->isChecked());
    EXPECT_FALSE(gAutosave);
    EXPECT_EQ(Stored("Autosave", "Autosave"), "False");
    w.mnuAutosave_Click();
    EXPECT_TRUE(w.mnuAutosave->isChecked());
    EXPECT_EQ(Stored("Autosave", "Autosave"), "True");
}

TEST(Options, LanguageCommandsSetTheFlagTicksAndSetting) {
    frmMorvelan w;
    for (int i = 0; i < 2; ++i) {   // a second time does the whole work again
        // On the second pass the entry is already ticked, and triggering a checkable action may
        // untick it. The command therefore has to set both ticks outright instead of reversing
        // them.
        w.mnuOptionsEnglish->trigger();
        EXPECT_TRUE(gEnglish);
        EXPECT_TRUE(w.mnuOptionsEnglish->isChecked());
        EXPECT_FALSE(w.mnuOptionsGerman->isChecked());
        EXPECT_EQ(Stored("Language", "English"), "True");
    }
    w.mnuOptionsGerman->trigger();
    EXPECT_FALSE(gEnglish);
    EXPECT_FALSE(w.mnuOptionsEnglish->isChecked());
    EXPECT_TRUE(w.mnuOptionsGerman->isChecked());
    EXPECT_EQ(Stored("Language", "English"), "False");
}

TEST(Options, UnloadStoresOnlyTheShownRecentFiles) {
    TheSettings().SaveSetting("FileList", "File2", "/old/c.mvl");
    {
        frmMorvelan w;
        // Set after the window is built, so that start-up cannot replace the list. Slot 2 is now
        // empty although the store still holds a path for it.
        gRecentFiles = {"/p/a.mvl", "/p/b.mvl", "", "", "", ""};
        w.close();
    }
    EXPECT_EQ(Stored("FileList", "File0"), "/p/a.mvl");
    EXPECT_EQ(Stored("FileList", "File1"), "/p/b.mvl");
    // An empty slot is skipped: it neither overwrites nor removes what is stored, so File2 keeps
    // its old path and File3 is never created.
    EXPECT_EQ(Stored("FileList", "File2"), "/old/c.mvl");
    EXPECT_EQ(Stored("FileList", "File3"), "<none>");
    EXPECT_TRUE(gTerminate);
}

TEST(Options, LanguageSetsOrClearsBitOneOfR0Inv) {
    gVar[5].Name = "__R0Inv";
    gVar[5].Init = int16_t(1);   // bit 0 is the project's row-0 flag
    gSaved = true;
    frmMorvelan w;
    w.mnuOptionsEnglish_Click();
    // English sets bit 1 and keeps bit 0: 1 | 2 = 3. German clears bit 1 again: 3 without 2 leaves
    // 1, so the project's own flag survives both commands.
    EXPECT_EQ(VariantToDouble(gVar[5].Init), 3);
    w.mnuOptionsEnglish_Click();   // twice keeps the bit
    EXPECT_EQ(VariantToDouble(gVar[5].Init), 3);
    w.mnuOptionsGerman_Click();
    EXPECT_EQ(VariantToDouble(gVar[5].Init), 1);
    // An empty value becomes 2 or 0.
    gVar[5].Init = Variant{};
    w.mnuOptionsEnglish_Click();
    EXPECT_EQ(VariantToDouble(gVar[5].Init), 2);
    gVar[5].Init = Variant{};
    w.mnuOptionsGerman_Click();
    // German must leave a real 0 behind. The number alone might not tell that from an empty
    // Variant, hence the separate check.
    EXPECT_FALSE(IsEmpty(gVar[5].Init));
    EXPECT_EQ(VariantToDouble(gVar[5].Init), 0);
    // A text that is no number is left alone.
    gVar[5].Init = std::string("abc");
    w.mnuOptionsEnglish_Click();
    EXPECT_EQ(VariantToText(gVar[5].Init), "abc");
    // The saved state stays as it was.
    EXPECT_TRUE(gSaved);
}

TEST(Options, LanguageWithoutR0InvChangesOnlyFlagTicksAndSetting) {
    frmMorvelan w;
    w.mnuOptionsEnglish_Click();
    EXPECT_TRUE(gEnglish);
    // The command does not create the variable when the project lacks it, and it passes over the
    // lack without a message.
    EXPECT_EQ(FindVarIndex("__R0Inv"), -1);
    EXPECT_EQ(Stored("Language", "English"), "True");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(UserSettings, StartUpFillsPathsAndTheLanguageDependentTypeLengths) {
    TheSettings().SaveSetting("Bitmap", "BiblioPath", "/p/lib.bib");
    TheSettings().SaveSetting("Variablen", "VarPath", "/p/v.lst");
    // Stored before the window is built, because start-up fills the table of type lengths for the
    // language it finds here.
    TheSettings().SaveSetting("Language", "English", "true");
    frmMorvelan w;
    EXPECT_EQ(gBiblioFile, "/p/lib.bib");
    EXPECT_EQ(gVarListFile, "/p/v.lst");
    EXPECT_EQ(gTypeName[9], "Time");
    EXPECT_EQ(gTypeLen[9], 16);   // English length of "Time"
    EXPECT_EQ(gProjectFile, "noname");
    EXPECT_TRUE(gSaved);
}

TEST(UserSettings, AStoredLineKindOutsideDirectAndModemIsTheDirectLine) {
    // Only 0 and 1 are line kinds. These texts are valid numbers, so reading them succeeds and the
    // range check is what turns them into 0.
    for (const char* stored : {"2", "-1", "7"}) {
        SCOPED_TRACE(stored);
        TheSettings().SaveSetting("Comm", "Verbindung", stored);
        EXPECT_EQ(ReadUserSettings().verbindung, 0);
    }
}
