#include "data/SchedulerNames.h"

#include "data/Tables.h"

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
    for (size_t k = 0; k < 4; ++k) {
        const std::string part = s + "_" + std::to_string(k + 1);
        names.activate[k] = "__Activate" + part;
        names.value[k] = "__VarScheduler" + part;
    }
    return names;
}

std::array<std::string, 12> SchedulerVarNames(int16_t n) { return SchedulerVariablesOf(n).All(); }

int16_t SchedulerNumberOwning(const std::string& name) {
    if (name.size() < 3 || name.compare(0, 2, "__") != 0) return 0;
    for (int16_t n = 1; n <= MaxSchedulers; ++n)
        for (const std::string& own : SchedulerVarNames(n))
            if (own == name) return n;
    return 0;
}
