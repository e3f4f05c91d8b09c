#include "definitions/SchedulerVariables.h"

#include "definitions/DefinitionSupport.h"
#include "definitions/DefinitionTables.h"
#include "definitions/SchedulerPages.h"
#include "definitions/VariableRecords.h"
#include "data/DisplaySettings.h"
#include <vector>
#include "platform/Legacy.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {

constexpr int16_t SchedulerElements = 24;
constexpr int16_t RAM = 0;
constexpr int16_t DataFlash = 1;

// The type of a value variable whose target names no variable.
constexpr const char* DefaultValueType = "unsigned short";

void CreateEnum(const std::string& name, int16_t maxLen, const std::vector<std::string>& entries) {
    if (FindEnumByName(name) >= 0) return;
    const int16_t slot = NewEnum(name);
    if (slot < 0) return;   // no free slot: nothing is created
    tEnum& e = gEnum[slot];
    e.MaxLen = maxLen;
    e.MaxEntries = static_cast<int16_t>(entries.size());
    e.Cmt = SchedulerEnumComment;
    e.Entry.Clear();
    for (size_t i = 0; i < entries.size(); ++i) e.Entry.Set(i, entries[i]);
}

void NewSchedulerVariable(SkippedNames& skipped, const std::string& name, const std::string& typeName,
                          int16_t elements, int16_t memory) {
    if (!skipped.MayGenerate(name, SchedulerVarComment)) return;
    NewVariable(name, typeName, "", "", elements, 0, 0, 1, SchedulerVarComment, memory);
}

// A variable that a scheduler generated (one of the same name made by hand is
// neither re-typed nor deleted by the scheduler commands).
bool IsGenerated(int16_t slot) { return slot >= 0 && gVar[slot].Comment == SchedulerVarComment; }

// The length of a type code: the built-in type's display length or the
// enumeration's MaxLen.
int16_t TypeLength(int16_t typ, int16_t fallback) {
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == typ) return gTypeLen[i];
    const int16_t e = FindEnumByID(typ);
    return e >= 0 ? gEnum[e].MaxLen : fallback;
}

}  // namespace

void CreateSchedulerEnums() {
    CreateEnum("__Activate", 1, {"\xB9", "\xBA"});
    std::vector<std::string> points;
    for (int i = 1; i <= 24; ++i) points.push_back(Dec(i));
    CreateEnum("__Switchpoint", 2, points);
    if (gEnglish)
        CreateEnum("__Weekday", 10,
                   {"Sunday    ", "Monday    ", "Tuesday   ", "Wednesday ", "Thursday  ", "Friday    ",
                    "Saturday  ", "Holiday   ", "Workday   ", "daily     "});
    else
        CreateEnum("__Weekday", 10,
                   {"Sonntag   ", "Montag    ", "Dienstag  ", "Mittwoch  ", "Donnerstag", "Freitag   ",
                    "Samstag   ", "Feiertag  ", "Werktag   ", "t\xE4glich   "});
}

void CreateHolidayVar() {
    // Shared by all schedulers: one that exists is used as it is.
    if (FindVarIndex(SchedulerHolidaysName) >= 0) return;
    NewVariable(SchedulerHolidaysName, "Day/Month", "", "", 16, 0, 0, 1, SchedulerVarComment, DataFlash);
}

void CreateSchedulerVars(int16_t n) {
    CreateSchedulerEnums();
    SkippedNames skipped;
    CreateHolidayVar();
    const SchedulerVariableNames own = SchedulerVariablesOf(n);
    NewSchedulerVariable(skipped, own.switchpoint, "__Switchpoint", 1, RAM);
    NewSchedulerVariable(skipped, own.time, "Time Short", SchedulerElements, DataFlash);
    NewSchedulerVariable(skipped, own.date, "Day/Month", SchedulerElements, DataFlash);
    NewSchedulerVariable(skipped, own.weekday, "__Weekday", SchedulerElements, DataFlash);
    for (const std::string& name : own.activate)
        NewSchedulerVariable(skipped, name, "__Activate", SchedulerElements, DataFlash);
    for (int16_t j = 0; j < 4; ++j)
        NewSchedulerVariable(skipped, own.value[static_cast<size_t>(j)], GetSchedulerVarType(n - 1, j),
                             SchedulerElements, DataFlash);
    skipped.Report("Scheduler");
}

std::string GetSchedulerVarType(int16_t slot, int16_t j) {
    if (slot < 0 || slot >= MaxSchedulers || j < 0 || j > 3) return DefaultValueType;
    const std::string& target = gScheduler[slot].Variable[j];
    if (target.empty()) return DefaultValueType;
    const int16_t v = FindVarIndex(target);
    if (v < 0) return DefaultValueType;
    const int16_t t = gVar[v].Typ;
    if (t < 42) {
        for (int i = 0; i < 21; ++i)
            if (gTypeCode[i] == t) return gTypeName[i];
        return "";
    }
    const int16_t e = FindEnumByID(t);
    return e >= 0 ? gEnum[e].Name : "";
}

std::vector<std::string> SchedulerOwnVariables(int16_t slot) {
    std::vector<std::string> names;
    if (slot < 0 || slot >= MaxSchedulers) return names;
    for (const std::string& name : SchedulerVarNames(static_cast<int16_t>(slot + 1)))
        if (IsGenerated(FindVarIndex(name))) names.push_back(name);
    return names;
}

void DeleteSchedulerVars(int16_t n) {
    for (const std::string& name : SchedulerVarNames(n)) {
        const int16_t slot = FindVarIndex(name);
        if (!IsGenerated(slot)) continue;
        gVar[slot].Name.clear();
        if (gVarCount > 0) --gVarCount;
    }
}

int16_t NewScheduler() {
    const int16_t n = FreeSchedulerNumber();
    if (n == 0) return 0;
    CreateTimerDaysPage();
    tScheduler& s = gScheduler[n - 1];
    s.Name = SchedulerName(n);
    for (std::string& target : s.Variable) target.clear();
    CreateSchedulerVars(n);
    ++gSchedulerCount;
    CreateTimerPage(n);
    return n;
}

void DeleteScheduler(int16_t slot) {
    if (slot < 0 || slot >= MaxSchedulers || gScheduler[slot].Name.empty()) return;
    tScheduler& s = gScheduler[slot];
    s.Name.clear();
    for (std::string& target : s.Variable) target.clear();
    DeleteSchedulerVars(static_cast<int16_t>(slot + 1));
    if (gSchedulerCount > 0) --gSchedulerCount;
}

void SchedulerUpdate(int16_t slot, const std::array<std::string, 4>& targets) {
    if (slot < 0 || slot >= MaxSchedulers) return;
    for (int k = 0; k < 4; ++k) {
        GuardedStep("SchedulerSelectedErr", [&] {
            gScheduler[slot].Variable[k] = targets[k];
            if (targets[k].empty()) return;
            const int16_t t = FindVarIndex(targets[k]);
            const int16_t g = FindVarIndex(SchedulerVariablesOf(static_cast<int16_t>(slot + 1)).value[static_cast<size_t>(k)]);
            if (t < 0 || !IsGenerated(g) || t == g || gVar[t].Typ == gVar[g].Typ) return;
            tVariable& value = gVar[g];
            const tVariable& target = gVar[t];
            value.Typ = target.Typ;
            value.Laenge = TypeLength(value.Typ, value.Laenge);
            value.Dezimal = target.Dezimal;
            value.Offset = target.Offset;
            value.Faktor = target.Faktor;
            value.Bytes = ToInteger(static_cast<double>(GetTypeSize(value.Typ, value.Laenge)) * value.Array);
        });
    }
}
