/*
 * Carries the user's options between the settings store and the program-wide variables.
 * ReadUserSettings collects them in a struct without touching those variables, and
 * ApplyUserSettings copies the struct over unchecked, so range checks belong in the reading step.
 * The option setters change the variable first and write the stored value at once. SetLanguageBit
 * stands apart: it edits the Init value of an entry in gVar and neither reads nor writes settings.
 */
#include "editor/UserSettings.h"

#include <cmath>
#include <optional>

#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "store/Lookups.h"
#include "store/ProjectState.h"
#include "store/Tables.h"

namespace {

// A whole number in [lo, hi], or nothing. Fractions round halves to even, as the
// program's conversions always did.
std::optional<int32_t> WholeNumber(const std::string& text, double lo, double hi) {
    if (!IsNumberText(text)) return std::nullopt;
    // Rounding comes before the range check: for a 16-bit setting 32767.4 becomes 32767 and
    // passes, while 32767.5 becomes 32768 and is refused. Halves go to the even neighbour, so 2.5
    // gives 2 and 3.5 gives 4.
    const double v = RoundHalfEven(LeadingNumber(text));
    // NaN compares false with both limits, so only the finiteness test keeps it from the cast,
    // which would be undefined for it.
    if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

bool ReadSettingFlag(const std::string& section, const std::string& key, bool defaultValue) {
    const std::string text = TrimText(TheSettings().GetSetting(section, key, ""));
    const std::string lower = LowerText(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    // The number is not rounded here, so 0.4 counts as on, though the integer readers would make
    // it 0.
    if (IsNumberText(text)) return LeadingNumber(text) != 0.0;
    return defaultValue;
}

int16_t ReadSettingInteger(const std::string& section, const std::string& key, int16_t defaultValue) {
    const auto v = WholeNumber(TheSettings().GetSetting(section, key, ""), -32768.0, 32767.0);
    return v ? static_cast<int16_t>(*v) : defaultValue;
}

int32_t ReadSettingLong(const std::string& section, const std::string& key, int32_t defaultValue) {
    const auto v = WholeNumber(TheSettings().GetSetting(section, key, ""), -2147483648.0, 2147483647.0);
    return v ? *v : defaultValue;
}

void SaveSettingFlag(const std::string& section, const std::string& key, bool value) {
    TheSettings().SaveSetting(section, key, value ? "True" : "False");
}

UserSettings ReadUserSettings() {
    SettingsStore& s = TheSettings();
    UserSettings u;
    u.biblioPath = s.GetSetting("Bitmap", "BiblioPath", "");
    u.varPath = s.GetSetting("Variablen", "VarPath", "");
    u.snvtPath = s.GetSetting("Variablen", "SNVTPath", "");
    u.pageColor = ReadSettingLong("Page", "Color", 16777215);
    // A colour outside the 24-bit range is no colour: the page stays white.
    if (u.pageColor < 0 || u.pageColor > MaxColor) u.pageColor = 16777215;
    u.commPort = ReadSettingInteger("Comm", "Port", 2);
    u.serial = ReadSettingInteger("Comm", "Serial", 2);
    u.modemInit = s.GetSetting("Comm", "ModemInit", "");
    u.verbindung = ReadSettingInteger("Comm", "Verbindung", 0);
    // Only 0 (direct) and 1 (modem) are line kinds; anything else is the direct line.
    if (u.verbindung != 0 && u.verbindung != 1) u.verbindung = 0;
    u.english = ReadSettingFlag("Language", "English", false);
    u.autosave = ReadSettingFlag("Autosave", "Autosave", true);
    u.jump2Page0 = ReadSettingFlag("Jump2Page0", "Jump2Page0", true);
    u.row0Invers = ReadSettingFlag("Row0Invers", "Row0Invers", true);
    for (int i = 0; i < 6; ++i) u.fileList[i] = s.GetSetting("FileList", "File" + std::to_string(i), "");
    return u;
}

void ApplyUserSettings(const UserSettings& u) {
    gBiblioFile = u.biblioPath;
    gVarListFile = u.varPath;
    gSNVTFile = u.snvtPath;
    gPageColor = u.pageColor;
    gCommPort = u.commPort;
    gSerial = u.serial;
    gModemInit = u.modemInit;
    gVerbindung = u.verbindung;
    gEnglish = u.english;
    gAutosave = u.autosave;
    gJump2Page0 = u.jump2Page0;
    gRow0Invers = u.row0Invers;
    gRecentFiles = u.fileList;
}

void SetAutosaveOption(bool on) {
    gAutosave = on;
    SaveSettingFlag("Autosave", "Autosave", on);
}

void SetDeviceLanguage(bool english) {
    gEnglish = english;
    SaveSettingFlag("Language", "English", english);
}

void SetLanguageBit(bool english) {
    const int16_t slot = FindVarIndex("__R0Inv");
    if (slot < 0) return;
    // A reference, so the assignments below change the table entry itself.
    Variant& init = gVar[static_cast<size_t>(slot)].Init;
    if (!IsEmpty(init) && !IsNumeric(init)) return;
    int32_t value = IsEmpty(init) ? 0 : ToLong(VariantToDouble(init));
    // The neighbouring low bits survive: 5 becomes 7 for English, and 7 goes back to 5 for German.
    value = english ? (value | 2) : (value & 253);
    // The result is held as a 16-bit value when it fits and as a 32-bit one otherwise, so the type
    // inside Init can change.
    if (value >= -32768 && value <= 32767) init = static_cast<int16_t>(value);
    else init = value;
}

void StoreRecentFiles() {
    for (int i = 0; i < 6; ++i) {
        if (!gRecentFiles[i].empty()) TheSettings().SaveSetting("FileList", "File" + std::to_string(i), gRecentFiles[i]);
    }
}

// In a menu the ampersand makes the digit the access key, so index 1 puts &1 before the path.
std::string RecentFileCaption(int index, const std::string& path) {
    return "&" + std::to_string(index) + " " + path;
}
