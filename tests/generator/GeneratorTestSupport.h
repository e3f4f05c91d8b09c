#pragma once
// Small helpers shared by the generator tests.
#include <initializer_list>
#include <string>

#include "platform/Platform.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

// The saving-cycle minutes the program fills at start-up.
inline void FillCycleMinutes() {
    const int minutes[] = {0, 1, 2, 3, 4, 5, 10, 15, 20, 30, 60, 120, 240, 360, 480, 720, 1440, 10080, 10080};
    for (int i = 0; i < 19; ++i) gCycleMin[i] = static_cast<int16_t>(minutes[i]);
}

// A byte string from byte values.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(static_cast<unsigned char>(v));
    return s;
}

// The bytes as "0A FF 00" for readable failures.
inline std::string HexDump(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// Lets the program's folder (error.txt, char.cg) be a fresh temporary folder.
inline std::string UseTempProgramFolder() {
    const std::string dir = TempDir();
    ThePlatform().info.folder = dir;
    return dir;
}

// Puts a variable into a slot.
inline tVariable& SetVar(int slot, const std::string& name, int16_t typ, int32_t address) {
    tVariable& v = gVar[slot];
    v = tVariable{};
    v.Name = name;
    v.Typ = typ;
    v.Adresse = address;
    v.Array = 1;
    return v;
}

#include <chrono>
#include <ctime>

// Sets the fake clock to a local date and time.
inline void SetClockLocal(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    TestClock().now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
}
