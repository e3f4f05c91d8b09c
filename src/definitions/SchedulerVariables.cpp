#include "definitions/SchedulerVariables.h"

#include "definitions/DefinitionSupport.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/SchedulerPages.h"
#include "definitions/VariableRecords.h"
#include "data/DisplaySettings.h"
#include <optional>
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

// Whether target j of the scheduler in slot names a variable.
bool TargetNamesAVariable(int16_t slot, int16_t j) {
    const std::string& target = gScheduler[slot].Variable[static_cast<size_t>(j)];
    return !target.empty() && FindVarIndex(target) >= 0;
}

void NewSchedulerVariable(SkippedNames& skipped, const std::string& name, const std::string& typeName,
                          int16_t elements, int16_t memory, bool anyType = false) {
    // One of the shape the scheduler needs is taken as it stands.
    if (const int16_t slot = FindVarIndex(name);
        slot >= 0 && FitsShape(gVar[slot].Typ, gVar[slot].Laenge, gVar[slot].Array, {name, anyType ? "" : typeName, elements}))
        return;
    if (!skipped.MayGenerate(name, SchedulerVarComment)) return;
    NewVariable(name, typeName, "", "", elements, 0, 0, 1, SchedulerVarComment, memory);
}

// The shape the scheduler that finds name needs of it; the holidays are the same
// for every scheduler.
std::optional<SchedulerVariableShape> NeededShape(const std::string& name) {
    const int16_t n = name == SchedulerHolidaysName ? int16_t{1} : SchedulerNumberOwning(name);
    if (n < 1) return std::nullopt;
    for (const SchedulerVariableShape& shape : SchedulerVariableShapes(n))
        if (shape.name == name) return shape;
    return std::nullopt;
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

// A value variable of its target's type takes the length that sizes the target's
// elements as well (a Text's or Password's): the device copies whole values.
void TakeTargetLength(tVariable& value, const tVariable& target) {
    if (value.Typ != target.Typ || LengthThatSizes(target.Typ, target.Laenge) < 0 || value.Laenge == target.Laenge)
        return;
    value.Laenge = target.Laenge;
    value.Bytes = ToInteger(static_cast<double>(GetTypeSize(value.Typ, value.Laenge)) * value.Array);
}

// The slots of target j of scheduler n (its base's for an element alias) and of
// its value variable; false when either is missing or both are the same variable.
bool TargetAndValue(int16_t n, int16_t j, int16_t& t, int16_t& g) {
    t = SchedulerTargetSlot(gScheduler[n - 1].Variable[static_cast<size_t>(j)]);
    g = FindVarIndex(SchedulerVariablesOf(n).value[static_cast<size_t>(j)]);
    return t >= 0 && g >= 0 && t != g;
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
    // A value variable's type follows its target; one of 24 elements is taken
    // while its target names no variable.
    for (int16_t j = 0; j < 4; ++j) {
        const bool anyType = !TargetNamesAVariable(static_cast<int16_t>(n - 1), j);
        NewSchedulerVariable(skipped, own.value[static_cast<size_t>(j)], GetSchedulerVarType(n - 1, j),
                             SchedulerElements, DataFlash, anyType);
        if (int16_t t = -1, g = -1; TargetAndValue(n, j, t, g)) TakeTargetLength(gVar[g], gVar[t]);
    }
    skipped.Report("Scheduler");
}

std::string SchedulerShapeConflicts(int16_t n) {
    std::string lines;
    for (SchedulerVariableShape shape : SchedulerVariableShapes(n)) {
        const int16_t slot = FindVarIndex(shape.name);
        if (slot < 0) continue;
        // New empties the targets: its value variables may be of any type.
        if (shape.name.rfind("__VarScheduler", 0) == 0) {
            shape.typeName.clear();
            shape.typ = -1;
            shape.length = -1;
        }
        const tVariable& v = gVar[slot];
        if (FitsShape(v.Typ, v.Laenge, v.Array, shape)) continue;
        lines += (lines.empty() ? "" : "\r\n") + shape.name + " is " + ShapeText(v.Typ, v.Laenge, v.Array) + " (" +
                 SchedulerName(n) + " needs " + ShapeText(shape) + ")";
    }
    return lines;
}

std::string SchedulerVariableUpdateRefusal(int16_t slot, const std::string& newName, int16_t newTyp,
                                           int16_t newLength, int16_t newElements) {
    const bool stored = slot >= 0 && slot < MaxVars && !gVar[slot].Name.empty();
    const std::string oldName = stored ? gVar[slot].Name : std::string();
    if (newName != oldName) {
        if (const std::vector<std::string> finders = SchedulersOwning(newName); !finders.empty()) {
            // A standing scheduler that misses it gets it new, in the shape it needs.
            const std::string owner = "The name " + newName + " belongs to a variable of " + UserList(finders);
            const std::optional<SchedulerVariableShape> need = NeededShape(newName);
            if (stored || FindVarIndex(newName) >= 0 || !need) return owner + " and cannot be given to another variable !";
            if (!FitsShape(newTyp, newLength, newElements, *need)) return owner + " and is created only as " + ShapeText(*need) + " !";
        }
    }
    if (!stored) return {};
    const std::vector<std::string> finders = SchedulersOwning(oldName);
    if (finders.empty()) return {};
    const tVariable& v = gVar[slot];
    const int16_t length = LengthThatSizes(v.Typ, v.Laenge);
    if (v.Typ == newTyp && v.Array == newElements && length == LengthThatSizes(newTyp, newLength)) return {};
    if (const std::optional<SchedulerVariableShape> shape = NeededShape(oldName)) {
        // Brought back to the shape the scheduler needs, it may change.
        if (FitsShape(newTyp, newLength, newElements, *shape) && !FitsShape(v.Typ, v.Laenge, v.Array, *shape))
            return {};
        return "The Variable " + oldName + " belongs to " + UserList(finders) + ": its type" +
               (length >= 0 ? ", length" : "") + " and elements stay " + ShapeText(v.Typ, v.Laenge, v.Array) + " !";
    }
    return {};
}

std::string GetSchedulerVarType(int16_t slot, int16_t j) {
    if (slot < 0 || slot >= MaxSchedulers || j < 0 || j > 3) return DefaultValueType;
    const int16_t v = SchedulerTargetSlot(gScheduler[slot].Variable[j]);
    if (v < 0) return DefaultValueType;
    return TypeNameOfCode(gVar[v].Typ);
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
    // It would find them by their names and read and write them as its own.
    if (const std::string conflicts = SchedulerShapeConflicts(n); !conflicts.empty()) {
        MsgBox(SchedulerName(n) + " cannot be created: these variables exist with another shape than it needs:\r\n" +
                   conflicts,
               MsgButtons::OK, MsgIcon::None, "Scheduler");
        return -1;
    }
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
    for (int k = 0; k < 4; ++k) gScheduler[slot].Variable[k] = targets[k];
    // A target may be another value variable of the same scheduler, which takes its
    // own target's type on the way: the passes go on until none changes (four
    // carry a type along the longest such chain).
    bool changed = true;
    for (int pass = 0; pass < 4 && changed; ++pass) {
        changed = false;
        for (int k = 0; k < 4; ++k) {
            GuardedStep("SchedulerSelectedErr", [&] {
                if (targets[k].empty()) return;
                // The device keeps the target's values in it: it takes the target's
                // type whoever made it, and of the same type only the length.
                int16_t t = -1, g = -1;
                if (!TargetAndValue(static_cast<int16_t>(slot + 1), static_cast<int16_t>(k), t, g)) return;
                tVariable& value = gVar[g];
                const tVariable& target = gVar[t];
                const int16_t typeBefore = value.Typ, lengthBefore = value.Laenge;
                if (value.Typ != target.Typ) {
                    value.Typ = target.Typ;
                    value.Laenge = TypeLength(value.Typ, value.Laenge);
                    value.Dezimal = target.Dezimal;
                    value.Offset = target.Offset;
                    value.Faktor = target.Faktor;
                    value.Bytes = ToInteger(static_cast<double>(GetTypeSize(value.Typ, value.Laenge)) * value.Array);
                }
                TakeTargetLength(value, target);
                if (value.Typ != typeBefore || value.Laenge != lengthBefore) changed = true;
            });
        }
    }
}

void SchedulersFollowTargets() {
    for (int16_t slot = 0; slot < MaxSchedulers; ++slot)
        if (const auto& v = gScheduler[slot].Variable; !gScheduler[slot].Name.empty())
            SchedulerUpdate(slot, {v[0], v[1], v[2], v[3]});
}

std::string SchedulerTargetNotice(int16_t slot, const std::array<std::string, 4>& targets) {
    std::string lines;
    for (const std::string& target : targets) {
        if (target.empty() || FindVarIndex(target) >= 0) continue;
        lines += "\r\n" + target;
        // "Arr[3]": an element has a name of its own in the list.
        const size_t open = target.find('[');
        if (open != std::string::npos && open > 0 && target.size() > open + 2 && target.back() == ']')
            lines += " (an element is named by its alias " + target.substr(0, open) + "<" +
                     target.substr(open + 1, target.size() - open - 2) + ">)";
    }
    if (lines.empty()) return "";
    return SchedulerName(static_cast<int16_t>(slot + 1)) +
           " keeps these targets, which name no variable; the device's scheduler sets nothing through them:" + lines;
}
