#pragma once
// The per-user settings: what is kept between runs under the program's executable
// name, read once at start-up and written by the command that changes a value.
#include <array>
#include <cstdint>
#include <string>

struct UserSettings {
    std::string biblioPath;     // "Bitmap" "BiblioPath"
    std::string varPath;        // "Variablen" "VarPath"
    std::string snvtPath;       // "Variablen" "SNVTPath"
    int32_t pageColor = 0xFFFFFF;   // "Page" "Color", red in the low byte
    int16_t commPort = 2;       // "Comm" "Port"
    int16_t serial = 2;         // "Comm" "Serial"
    std::string modemInit;      // "Comm" "ModemInit"
    int16_t verbindung = 0;     // "Comm" "Verbindung"
    bool english = false;       // "Language" "English"
    bool autosave = true;       // "Autosave" "Autosave"
    bool jump2Page0 = true;     // "Jump2Page0" "Jump2Page0"
    bool row0Invers = true;     // "Row0Invers" "Row0Invers"
    std::array<std::string, 6> fileList;   // "FileList" "File0" .. "File5"
};

// Reads every value in the order of the table; a missing value, or one that does
// not convert to the wanted kind, takes its default.
UserSettings ReadUserSettings();

// Puts the values read into the program-wide state: the first file paths, the
// page colour, the link settings, the language, the autosave option, the two
// display options and the recent files.
void ApplyUserSettings(const UserSettings& settings);

// Tolerant readers. Flags accept "true"/"false" in any letter case or a number
// (0 off, anything else on); numbers must be whole numbers in range.
bool ReadSettingFlag(const std::string& section, const std::string& key, bool defaultValue);
int16_t ReadSettingInteger(const std::string& section, const std::string& key, int16_t defaultValue);
int32_t ReadSettingLong(const std::string& section, const std::string& key, int32_t defaultValue);

// Flags are stored as "True" and "False".
void SaveSettingFlag(const std::string& section, const std::string& key, bool value);

// The option commands' work: the flag, then the stored value.
void SetAutosaveOption(bool on);
void SetDeviceLanguage(bool english);

// Bit 1 of the internal variable "__R0Inv" carries the device language: set for
// English, cleared for German (an empty value counts as 0). Nothing happens when
// the variable does not exist or its value is a text that is no number.
void SetLanguageBit(bool english);

// Stores the shown recent-file entries (non-empty paths) under "FileList" (at
// every change of the list and when the program ends);
// entries not shown are not written, so older values stay.
void StoreRecentFiles();

// The caption of recent-file entry i: "&", the digit, a blank and the path.
std::string RecentFileCaption(int index, const std::string& path);

// The page colour lies in 0 .. 0xFFFFFF.
constexpr int32_t MaxColor = 0xFFFFFF;
