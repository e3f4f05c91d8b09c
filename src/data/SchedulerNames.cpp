/*
 * Builds the names of a scheduler's own variables, works out the type, length and element count
 * each one needs, and compares that with the variable table. ShapesOf derives the needs from the
 * names and the scheduler's targets, FitsShape judges one variable, and SchedulerShapeFaults runs
 * both over the named schedulers. The refusal and notice texts are built from those faults, and an
 * empty text means that no fault was found. Nothing here changes the tables, so each call judges
 * them as they stand.
 */
#include "data/SchedulerNames.h"

#include "data/ElementAliasJudge.h"
#include "data/Lookups.h"
#include "data/Tables.h"

#include <algorithm>
#include <unordered_map>

// ShapesOf lists its first twelve shapes in this same order, so a change here needs the same
// change there.
std::array<std::string, 12> SchedulerVariableNames::All() const {
    return {switchpoint, time,        date,        weekday,     activate[0], activate[1],
            activate[2], activate[3], value[0],    value[1],    value[2],    value[3]};
}

SchedulerVariableNames SchedulerVariablesOf(int16_t n) {
    const std::string s = std::to_string(n);
    SchedulerVariableNames names;
    names.switchpoint = "__Switchpoint" + s;
    names.time = "__Time" + s;
    names.date = "__Date" + s;
    names.weekday = "__Weekday" + s;
    // The parts count from 1 in the names and from 0 in the arrays: for n = 3, k = 0 gives
    // "__Activate3_1" and "__VarScheduler3_1".
    for (size_t k = 0; k < 4; ++k) {
        const std::string part = s + "_" + std::to_string(k + 1);
        names.activate[k] = "__Activate" + part;
        names.value[k] = "__VarScheduler" + part;
    }
    return names;
}

std::array<std::string, 12> SchedulerVarNames(int16_t n) { return SchedulerVariablesOf(n).All(); }

int16_t SchedulerNumberOwning(const std::string& name) {
    // Each own name begins with "__", so other names are turned away before twelve names are built
    // for every scheduler.
    if (name.size() < 3 || name.compare(0, 2, "__") != 0) return 0;
    for (int16_t n = 1; n <= MaxSchedulers; ++n)
        for (const std::string& own : SchedulerVarNames(n))
            if (own == name) return n;
    return 0;
}

namespace {

// The slot of a target found through find (a slot, -1 for none), a fit element
// alias standing for its base.
template <class Find>
int16_t TargetSlot(const std::string& target, Find&& find) {
    if (target.empty()) return -1;
    const int16_t t = find(target);
    if (t < 0) return t;
    // For "Names<2>" that fits the array "Names" the base's slot is returned; a negative base
    // means the target is no fit alias and keeps its own slot.
    const int16_t base = FitAliasBase(t);
    return base >= 0 ? base : t;
}

}  // namespace

int16_t SchedulerTargetSlot(const std::string& target) {
    return TargetSlot(target, [](const std::string& name) { return FindVarIndex(name); });
}

namespace {

// The enumerations the definition editor looks at: slots up to gEnumCount.
template <class Match>
int FindEnum(Match&& match) {
    // gEnumCount serves as the highest slot in use, not as a number of slots: -1 makes the loop
    // run over nothing, and 0 looks at slot 0. The clamp keeps a larger value inside the table.
    const int last = std::clamp<int>(gEnumCount, -1, MaxEnums - 1);
    for (int k = 0; k <= last; ++k)
        if (match(gEnum[static_cast<size_t>(k)])) return k;
    return -1;
}

// The type code a type name stands for: a built-in type's code or the ID of the
// enumeration of that name; -1 when neither exists.
int16_t TypeCodeOfName(const std::string& typeName) {
    // The built-in types come first, so one of them wins over an enumeration of the same name.
    for (size_t i = 0; i < gTypeName.size(); ++i)
        if (gTypeName[i] == typeName) return gTypeCode[i];
    // Unnamed slots are passed over, or an empty type name would match the first of them and give
    // its ID.
    const int e = FindEnum([&](const tEnum& en) { return !en.Name.empty() && en.Name == typeName; });
    return e >= 0 ? gEnum[static_cast<size_t>(e)].ID : int16_t{-1};
}

constexpr int16_t kTimeShort = 34;
constexpr int16_t kDayMonth = 37;

constexpr int16_t kText = 16;
constexpr int16_t kPassword = 17;

std::string ElementsText(int16_t elements) {
    return std::to_string(elements) + (elements == 1 ? " element" : " elements");
}

std::string LengthText(int16_t length) {
    return length < 0 ? std::string() : " (" + std::to_string(length) + (length == 1 ? " character)" : " characters)");
}

}  // namespace

int16_t LengthThatSizes(int16_t typ, int16_t length) {
    // A length of 20 stays 20 for type 16 or 17 and becomes -1 for type 34, so lengths that size
    // nothing never count as a difference.
    return typ == kText || typ == kPassword ? length : int16_t{-1};
}

std::string TypeNameOfCode(int16_t typ) {
    // Codes below 42 are looked up only among the built-in types, the others only among the
    // enumeration IDs.
    if (typ < 42) {
        for (size_t i = 0; i < gTypeName.size(); ++i)
            if (gTypeCode[i] == typ) return gTypeName[i];
        return "";
    }
    const int e = FindEnum([&](const tEnum& en) { return en.ID == typ; });
    return e >= 0 ? gEnum[static_cast<size_t>(e)].Name : "";
}

namespace {

// The shapes of scheduler n, its targets found through find (a slot, -1 for none).
template <class Find>
std::vector<SchedulerVariableShape> ShapesOf(int16_t n, Find&& find) {
    // The holidays shape must stay last: SchedulerShapeFaults takes it off the end to judge it
    // once for all schedulers.
    const SchedulerVariableNames own = SchedulerVariablesOf(n);
    // The built-in types by their codes: they do not depend on the type list.
    std::vector<SchedulerVariableShape> shapes = {{own.switchpoint, "__Switchpoint", 1},
                                                  {own.time, "Time Short", kSchedulerElements, kTimeShort},
                                                  {own.date, "Day/Month", kSchedulerElements, kDayMonth},
                                                  {own.weekday, "__Weekday", kSchedulerElements}};
    for (const std::string& name : own.activate) shapes.push_back({name, "__Activate", kSchedulerElements});
    for (size_t j = 0; j < 4; ++j) {
        // A value variable holds its target's values: of the target's type while
        // the target names a variable.
        SchedulerVariableShape value{own.value[j], "", kSchedulerElements};
        // The range check guards the table index. For a number outside it the names are still
        // made, and the value variables keep a free type.
        if (n >= 1 && n <= MaxSchedulers) {
            const std::string& target = gScheduler[static_cast<size_t>(n - 1)].Variable[j];
            if (const int16_t t = TargetSlot(target, find); t >= 0) {
                value.typ = gVar[static_cast<size_t>(t)].Typ;
                // The target's length counts only for a Text or Password; for other types this
                // stays -1, which FitsShape takes as any length.
                value.length = LengthThatSizes(value.typ, gVar[static_cast<size_t>(t)].Laenge);
                value.typeName = TypeNameOfCode(value.typ);
                // A code without a name is told as "type 99", since an empty typeName would read
                // as "any type" in ShapeText.
                if (value.typeName.empty()) value.typeName = "type " + std::to_string(value.typ);
            }
        }
        shapes.push_back(std::move(value));
    }
    shapes.push_back({kSchedulerHolidays, "Day/Month", kHolidayElements, kDayMonth});
    return shapes;
}

}  // namespace

std::vector<SchedulerVariableShape> SchedulerVariableShapes(int16_t n) {
    return ShapesOf(n, [](const std::string& name) { return FindVarIndex(name); });
}

bool FitsShape(int16_t typ, int16_t length, int16_t elements, const SchedulerVariableShape& shape) {
    if (elements != shape.elements) return false;
    if (shape.length >= 0 && LengthThatSizes(typ, length) != shape.length) return false;
    // A known code decides alone, so a built-in type fits even if the type list lacks its name.
    // Otherwise the name is resolved now; a name that no type bears gives -1, which no code of 0
    // or more equals.
    if (shape.typ >= 0) return typ == shape.typ;
    return shape.typeName.empty() || typ == TypeCodeOfName(shape.typeName);
}

std::string ShapeText(const SchedulerVariableShape& shape) {
    return (shape.typeName.empty() ? std::string("any type") : shape.typeName) + LengthText(shape.length) + ", " +
           ElementsText(shape.elements);
}

std::string ShapeText(int16_t typ, int16_t length, int16_t elements) {
    std::string type = TypeNameOfCode(typ);
    if (type.empty()) type = "type " + std::to_string(typ);
    return type + LengthText(LengthThatSizes(typ, length)) + ", " + ElementsText(elements);
}

std::vector<SchedulerShapeFault> SchedulerShapeFaults() {
    std::vector<SchedulerShapeFault> faults;
    // The first slot of every name looked at, from one walk over the variables
    // (every generation looks).
    std::unordered_map<std::string, int16_t> slots;
    for (int16_t n = 1; n <= MaxSchedulers; ++n) {
        const tScheduler& s = gScheduler[static_cast<size_t>(n - 1)];
        if (s.Name.empty()) continue;
        // Each wanted name enters with -1, for not found; emplace leaves a name alone that is
        // already there, such as a target shared by two schedulers.
        for (const std::string& name : SchedulerVarNames(n)) slots.emplace(name, int16_t{-1});
        for (const std::string& target : s.Variable) {
            if (target.empty()) continue;
            slots.emplace(target, int16_t{-1});
        }
    }
    // No named scheduler means nothing is needed, not even the holidays variable, and the walk
    // over the variables is spared.
    if (slots.empty()) return faults;
    slots.emplace(kSchedulerHolidays, int16_t{-1});
    for (int i = 0; i < MaxVars; ++i) {
        const std::string& name = gVar[static_cast<size_t>(i)].Name;
        if (name.empty()) continue;
        // Only a slot still at -1 is filled, so of two variables with one name the lower slot
        // counts.
        if (const auto it = slots.find(name); it != slots.end() && it->second < 0) it->second = static_cast<int16_t>(i);
    }
    // Answers for the names collected above, which cover the own names, the targets and the
    // holidays; another name would come back as -1 even if a variable bears it.
    const auto find = [&](const std::string& name) {
        const auto it = slots.find(name);
        return it == slots.end() ? int16_t{-1} : it->second;
    };
    std::vector<std::string> standing;
    const auto check = [&](const SchedulerVariableShape& shape, std::vector<std::string> schedulers) {
        // A fault starts out as missing; a variable that exists but does not fit clears that and
        // adds its own type, length and count.
        SchedulerShapeFault fault{std::move(schedulers), shape};
        if (const int16_t slot = find(shape.name); slot >= 0) {
            const tVariable& v = gVar[static_cast<size_t>(slot)];
            if (FitsShape(v.Typ, v.Laenge, v.Array, shape)) return;
            fault.missing = false;
            fault.typ = v.Typ;
            fault.length = v.Laenge;
            fault.elements = v.Array;
        }
        faults.push_back(std::move(fault));
    };
    std::vector<SchedulerVariableShape> holidays;
    for (int16_t n = 1; n <= MaxSchedulers; ++n) {
        const std::string& name = gScheduler[static_cast<size_t>(n - 1)].Name;
        if (name.empty()) continue;
        standing.push_back(name);
        std::vector<SchedulerVariableShape> shapes = ShapesOf(n, find);
        // This shape is the same for every scheduler, so one copy is kept and checked after the
        // loop, with the names of all the standing ones.
        holidays.assign(1, shapes.back());
        shapes.pop_back();
        for (const SchedulerVariableShape& shape : shapes) check(shape, {name});
    }
    if (!holidays.empty()) check(holidays.front(), standing);
    return faults;
}

std::vector<std::string> SchedulerShapeFaultLines(const std::vector<SchedulerShapeFault>& faults) {
    std::vector<std::string> lines;
    for (const SchedulerShapeFault& f : faults) {
        std::string who;
        for (const std::string& s : f.schedulers) who += (who.empty() ? "" : ", ") + s;
        lines.push_back(who + ": " + f.needed.name + " is " +
                        (f.missing ? std::string("missing") : ShapeText(f.typ, f.length, f.elements)) + " (needs " +
                        ShapeText(f.needed) + ")");
    }
    return lines;
}

std::string SchedulerShapeMending() {
    return "Correct or create each of these variables on the Variables page, press Update on the Schedulers "
           "page to give a value variable its target's type and length, or delete the scheduler.";
}

namespace {
std::string FaultMessage(const std::string& head) {
    const std::vector<std::string> lines = SchedulerShapeFaultLines(SchedulerShapeFaults());
    // Without a fault the head is dropped too, because the functions below read an empty text as
    // nothing to refuse.
    if (lines.empty()) return "";
    std::string text = head;
    for (const std::string& line : lines) text += "\r\n" + line;
    return text + "\r\n\r\n" + SchedulerShapeMending();
}
}  // namespace

std::string SchedulerShapeNotice() {
    return FaultMessage("The project cannot be built: its schedulers miss these variables or find them in "
                        "another shape than they need:");
}

std::string SchedulerShapeReason() {
    return FaultMessage("the schedulers miss these variables or find them in another shape than they need:");
}

std::string SchedulerBuildRefusal() {
    const std::string reason = SchedulerShapeReason();
    return reason.empty() ? "" : "Nothing was generated: " + reason;
}

std::string SchedulerSendRefusal() {
    const std::string reason = SchedulerShapeReason();
    return reason.empty() ? "" : "Nothing was sent to the device: " + reason;
}
