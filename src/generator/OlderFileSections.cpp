/*
 * Appends Neuron C source text to the caller's string: macros for counts, flash positions,
 * enumerations and variable addresses, one constant table and a clock function. Names, counts and
 * offsets come from global tables and counters, which must be final before a section is written.
 * The enumeration sections belong together, since the count from the defines is the size the table
 * function needs. The table and the clock function use the macros Flash_Init_Offset and MaxBuffer,
 * which the flash section defines. A failure inside a section's try block is shown, and the text
 * already appended stays.
 */
#include "generator/OlderFileSections.h"

#include <cstring>

#include "generator/GeneratedText.h"
#include "generator/CopyWriters.h"
#include "data/DeviceAddress.h"
#include "data/Lookups.h"
#include "generator/GenerationRun.h"
#include "generator/InitImage.h"
#include "data/Tables.h"

namespace {

// Copies a text of fixed length to p; returns its end.
template <size_t N>
char* Put(char* p, const char (&text)[N]) {
    // N counts the literal's closing zero byte, so N - 1 copies the characters alone. Nothing
    // checks the room at p; the caller's buffer must be large enough.
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// The name has to bring the opening parenthesis, as only the closing one is added here:
// "Flash_BufInit_adr  (" with 512 gives "#define  Flash_BufInit_adr  (512 + Flash_Init_Offset)".
std::string FlashDefine(const std::string& name, int32_t offset) {
    return "#define  " + name + std::to_string(offset) + " + Flash_Init_Offset)";
}

}  // namespace

void WriteFlashDefines(std::string& out) {
    try {
        int enums = 0;
        for (int s = 0; s < MaxEnums; ++s)
            if (!gEnum[s].Name.empty()) ++enums;
        const std::unordered_set<std::string> backupTargets = ArrayBackupTargets();
        int buffers = 0;
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[i];
            // A variable counts once, whether it has a saving cycle, is a backup target or both.
            // Those with Array equal to 1 are left out even when they have a saving cycle.
            if (!v.Name.empty() && v.Array != 1 && (v.SavingCycle != 0 || backupTargets.count(v.Name))) ++buffers;
        }
        Line(out, "#define  Variablen_Anz  " + std::to_string(gVarInitCount));
        Line(out, "#define  ENUM_Anz  " + std::to_string(enums));
        Line(out, "#define  Sonderzeichen_Anz  " + std::to_string(gCharCount));
        // The minimum of 1 keeps the change counters nonzero when Set_Clock assigns MaxBuffer to
        // them.
        Line(out, "#define  MaxBuffer      " + std::to_string(buffers == 0 ? 1 : buffers));
        Line(out, "#define  Flash_Init_Offset  0xE000");
        Line(out, FlashDefine("Flash_VarInit_adr  (", gVarInitOffset));
        Line(out, FlashDefine("Flash_BufInit_adr  (", gBufInitOffset));
        Line(out, FlashDefine("Flash_TextInit_adr (", gTextInitOffset));
        Line(out, FlashDefine("Flash_CharInit_adr (", gCharInitOffset));
        Line(out, FlashDefine("Flash_SchedulerInit_adr (", gSchedulerInitOffset));
        Line(out, FlashDefine("Flash_BootInit_adr (", gBootInitOffset));
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}

int WriteEnumDefines(std::string& out) {
    int count = 0;
    try {
        for (int s = 0; s < MaxEnums; ++s) {
            // Unnamed slots are skipped here and in WriteVarTypeTabelle by the same test, which
            // keeps the returned count equal to the number of table rows.
            if (gEnum[s].Name.empty()) continue;
            Line(out, "#define " + gEnum[s].Name + " " + std::to_string(gEnum[s].ID));
            ++count;
        }
    } catch (const std::exception& e) {
        Line(out, "");
        Line(out, "");
        ShowWriterFailure(e);
    }
    return count;
}

void WriteVarTypeTabelle(std::string& out, int enumDefCount) {
    try {
        // C has no empty initializer list for an array, so a project without enumerations still
        // gets one row.
        if (enumDefCount == 0) {
            Line(out, "const struct tVar_Type_Tabelle VarType_Tabelle[1] = {");
            Line(out, "{ 1 , 1 , Flash_Init_Offset }");
            Line(out, "};");
            return;
        }
        Line(out, "const struct tVar_Type_Tabelle VarType_Tabelle[" + std::to_string(enumDefCount) + "] = {");
        int written = 0;
        for (int s = 0; s < MaxEnums; ++s) {
            const tEnum& e = gEnum[s];
            if (e.Name.empty()) continue;
            ++written;
            // With MaxEntries 4, MaxLen 10 and TextOffset 200 the row reads "{ 3 , 10 , (200 +
            // Flash_Init_Offset) }". The comma is dropped at the row whose number equals
            // enumDefCount, so that argument must be the number of named enumerations.
            Line(out, "{ " + std::to_string(e.MaxEntries - 1) + " , " + std::to_string(e.MaxLen) + " , (" +
                          std::to_string(e.TextOffset) + " + Flash_Init_Offset) }" + (written < enumDefCount ? "," : ""));
        }
        Line(out, "};");
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}

void WriteVarAddressDefines(std::string& out) {
    // An element alias ("Arr<3>") has no defines of its own: its name is no
    // identifier, and its element's address is its array's and an offset.
    const auto defined = [](const tVariable& v) { return !v.Name.empty() && v.Adresse >= 4095 && !IsElementAlias(v.Name); };
    // Room for the whole section at once: three lines a variable, each with its
    // name, at most 30 characters besides.
    size_t room = 0;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[i];
        // The same test picks the variables in both loops, so the reserved room matches what is
        // written. A name of 8 characters reserves 3 * 8 + 90 = 114.
        if (defined(v)) room += 3 * v.Name.size() + 90;
    }
    out.reserve(out.size() + room);
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[i];
        if (!defined(v)) continue;
        // The try stands inside the loop, so a variable that fails costs only its own defines and
        // the following ones are still written.
        try {
            const DeviceAddress a = SplitDeviceAddress(v.Adresse);
            const auto page = static_cast<uint32_t>(a.Page);
            // Each line's text after the name is put together first and appended in one piece.
            char tail[64];
            // The first define is a string of three octal escapes: page, high byte and low byte of
            // the offset. Offset 4660 splits into 18 and 52, octal 22 and 64. Even with three
            // octal numbers of 11 digits this longest piece takes 52 of the 64 characters.
            char* p = Put(tail, "   \"\\");
            p = PutOctal(p, page);
            *p++ = '\\';
            p = PutOctal(p, static_cast<uint32_t>(a.Offset / 256));
            *p++ = '\\';
            p = PutOctal(p, static_cast<uint32_t>(a.Offset % 256));
            // The piece ends with the start of the next define, so the name can be appended
            // straight after it.
            p = Put(p, "\"\r\n#define  ");
            out.append("#define  ", 9);
            out.append(v.Name);
            out.append(tail, static_cast<size_t>(p - tail));
            out.append(v.Name);
            // tail is filled again from its start; that is possible because append has already
            // copied the previous piece.
            p = PutHex(Put(tail, "_pg  0x"), page, 1);
            p = Put(p, "\r\n#define  ");
            out.append(tail, static_cast<size_t>(p - tail));
            out.append(v.Name);
            p = PutHex(Put(tail, "_adr 0x"), static_cast<uint32_t>(a.Offset), 4);
            p = Put(p, "\r\n");
            out.append(tail, static_cast<size_t>(p - tail));
        } catch (const std::exception& e) {
            Line(out, "");
            Line(out, "");
            ShowWriterFailure(e);
        }
    }
}

void WriteSetClock(std::string& out) {
    // In the generated function bakbuffer holds the previous time until the comparisons are done,
    // so the assignments must stay below them. The tests are nested: the hour is compared only
    // when the minute differs, the day only when the hour differs, and the month only when the day
    // differs.
    static const char* const fixed[] = {
        "void Set_Clock (void)",
        "{",
        "    if (bakbuffer.buf_time.minute != sUhrzeit.minute )",
        "    {  MinuteChange = MaxBuffer;",
        "       if (bakbuffer.buf_time.hour != sUhrzeit.hour )",
        "       {  HourChange = MaxBuffer;",
        "          if (bakbuffer.buf_time.day != sUhrzeit.day )",
        "          {  DayChange = MaxBuffer;",
        "             Calc_Weekday();",
        "             if (bakbuffer.buf_time.month != sUhrzeit.month ) MonthChange = MaxBuffer;",
        "          }",
        "       }",
        "    }",
        "    bakbuffer.buf_time.year = sUhrzeit.year;",
        "    bakbuffer.buf_time.month = sUhrzeit.month;",
        "    bakbuffer.buf_time.day = sUhrzeit.day;",
        "    bakbuffer.buf_time.hour = sUhrzeit.hour;",
        "    bakbuffer.buf_time.minute = sUhrzeit.minute;",
        "    bakbuffer.buf_time.second = sUhrzeit.second;",
        "    write_ext_mem( InternalTime_pg, InternalTime_adr, &bakbuffer, (UNS08) sizeof(bakbuffer.buf_time));",
    };
    try {
        for (const char* l : fixed) Line(out, l);
        // Each variable bound to InternalTime gets its own write of the same buffer. The search
        // resumes at i + 1, and a result of MaxVars or more ends it.
        for (int i = FindNextBoundVarExactly(0, "InternalTime"); i < MaxVars;
             i = FindNextBoundVarExactly(i + 1, "InternalTime")) {
            const tVariable& v = gVar[i];
            const std::string& n = UsedName(i, NameUse::Source);
            Line(out, "    write_ext_mem( " + n + "_pg, " + n + "_adr, &bakbuffer, (UNS08) sizeof(bakbuffer.buf_time));");
            // Only a variable with a destination and Array equal to 1 also hands the new time on
            // through NVoutVarZeiger.
            if (!v.Backup.empty() && v.Array == 1)
                Line(out, "    NVoutVarZeiger( &" + UsedName(i, NameUse::Destination) + ", &bakbuffer);");
        }
        Line(out, "    if ( Uhr_Anzeigen != 0) Zeiger_Object_Methode( cAktualisieren );");
        Line(out, "}");
    } catch (const std::exception& e) {
        ShowWriterFailure(e);
    }
}
