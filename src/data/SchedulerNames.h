#pragma once
// The variables a scheduler has of its own. The definition editor creates them
// with the scheduler and keeps them while it stands; the generator finds them by
// these names and tells the device where they are. Every user of the names takes
// them from here.
#include <array>
#include <cstdint>
#include <string>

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
