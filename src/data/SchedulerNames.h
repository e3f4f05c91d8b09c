#pragma once
// The variables a scheduler has of its own. The definition editor creates them
// with the scheduler and keeps them while it stands; the generator finds them by
// these names and tells the device where they are. Every user of the names takes
// them from here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The own variables of scheduler n (1 to 10), each by its part.
struct SchedulerVariableNames {
    std::string switchpoint;             // "__Switchpoint" + n
    std::string time;                    // "__Time" + n
    std::string date;                    // "__Date" + n
    std::string weekday;                 // "__Weekday" + n
    std::array<std::string, 4> activate; // "__Activate" + n + "_1" .. "_4"
    std::array<std::string, 4> value;    // "__VarScheduler" + n + "_1" .. "_4"

    // All twelve, in the order they are created.
    std::array<std::string, 12> All() const;
};

SchedulerVariableNames SchedulerVariablesOf(int16_t n);

// The twelve names of scheduler n, in the order they are created.
std::array<std::string, 12> SchedulerVarNames(int16_t n);

// The number (1 to 10) of the scheduler whose own variable bears name; 0 when
// no scheduler has a variable of that name. Names compare exactly.
int16_t SchedulerNumberOwning(const std::string& name);

// The slot whose type and length a scheduler's target gives its values: the
// variable the target names, or, for a fit element alias ("Names<2>",
// JudgeElementAlias), its base, whose element it is (the alias's own slot while
// it names no element); -1 when the target is empty or names no variable.
int16_t SchedulerTargetSlot(const std::string& target);

// The enumerations the schedulers share: their variables are of these types, and
// the device program finds the enumerations by these names.
inline constexpr std::array<const char*, 3> kSchedulerEnumerations = {"__Activate", "__Switchpoint", "__Weekday"};

// The variable the schedulers share, and the elements each of its own needs.
inline constexpr const char* kSchedulerHolidays = "__SchedulerHolidays";
inline constexpr int16_t kSchedulerElements = 24;
inline constexpr int16_t kHolidayElements = 16;

// The shape a scheduler needs of a variable it finds by name: its type and its
// element count, and for a value variable whose target is a Text or Password the
// target's length (the device copies whole values between them). A value
// variable's type follows its target, so only its elements are fixed while the
// target names no variable.
struct SchedulerVariableShape {
    std::string name;
    std::string typeName;   // a gTypeName entry or an enumeration's name; "" any type
    int16_t elements = 0;
    int16_t typ = -1;       // the type code when known, else the code typeName stands for
    int16_t length = -1;    // the length a Text or Password needs; -1 any length
};
// The length that sizes an element of type typ: a Text's or Password's length;
// -1 for every other type, whose size its type gives.
int16_t LengthThatSizes(int16_t typ, int16_t length);
// The shapes of the twelve variables of scheduler n followed by "__SchedulerHolidays",
// as its device program needs them now (the value variables with the type of the
// targets the scheduler in slot n - 1 holds).
std::vector<SchedulerVariableShape> SchedulerVariableShapes(int16_t n);
// True when the type code, length and element count give the shape.
bool FitsShape(int16_t typ, int16_t length, int16_t elements, const SchedulerVariableShape& shape);
// How a shape or a variable's is told: "Time Short, 24 elements", "Text (20
// characters), 24 elements" ("any type, ..." for a free type; "type 99" for a code
// that names no type).
std::string ShapeText(const SchedulerVariableShape& shape);
std::string ShapeText(int16_t typ, int16_t length, int16_t elements);
// The type name of a type code (a gTypeName entry, or the name of the enumeration
// of that ID); "" when the code names no type.
std::string TypeNameOfCode(int16_t typ);

// A variable a standing scheduler (a named slot of gScheduler) needs that is
// missing or has another shape: the project cannot be built while there is one.
struct SchedulerShapeFault {
    std::vector<std::string> schedulers;   // "Scheduler1", ... (several for the holidays)
    SchedulerVariableShape needed;
    bool missing = true;
    int16_t typ = 0, length = 0, elements = 0;   // the variable's, when it exists
};
// Every such variable, scheduler by scheduler in the order of their shapes; the
// holidays variable once, after them, naming every standing scheduler.
std::vector<SchedulerShapeFault> SchedulerShapeFaults();
// One line for each fault: "Scheduler1: __Time1 is Time Short, 1 element (needs
// Time Short, 24 elements)", "Scheduler1: __Activate1_2 is missing (needs ...)".
std::vector<std::string> SchedulerShapeFaultLines(const std::vector<SchedulerShapeFault>& faults);
// How a user mends them, as the last lines of a message.
std::string SchedulerShapeMending();
// What Open shows, and the refusal of every generation that would write the
// schedulers' block ("" when every standing scheduler finds its variables).
std::string SchedulerShapeNotice();
std::string SchedulerBuildRefusal();
// The same without its first words ("the schedulers miss these variables ..."),
// for a refusal that says in its own words what was not done.
std::string SchedulerShapeReason();
// The refusal of every download kind, which sends nothing ("" when every standing
// scheduler finds its variables).
std::string SchedulerSendRefusal();
