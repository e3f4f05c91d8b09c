/*
 * Adapts a network variable's name to its direction, checks the page's two numbers and writes the
 * page into a record. StoreNVPage goes on after a number that fails and returns the descriptions,
 * so the other fields are stored all the same.
 */
#include "definitions/NetworkVariablesPage.h"

#include "platform/Legacy.h"
#include "platform/ProgramError.h"

std::string NameForDirection(const std::string& name, const std::string& direction) {
    std::string from, to;
    if (direction == "input") {
        from = "nvo";
        to = "nvi";
    } else if (direction == "output") {
        from = "nvi";
        to = "nvo";
    } else {
        return name;
    }
    std::string result = name;
    if (result.compare(0, 3, from) == 0) result = to + result.substr(3);
    // Runs after the swap: "nvoTemp" is already "nviTemp" for an input and stays so, while "Temp"
    // gets the prefix added.
    if (result.compare(0, 3, to) != 0) result = to + result;
    return result;
}

namespace {
int16_t WholeNumber(const std::string& text) {
    if (!IsNumberText(text)) RaiseError(err::TypeMismatch);
    return ToInteger(LeadingNumber(text));
}
}  // namespace

std::optional<PageFieldProblem> CheckNVPage(const NVPageValues& v) {
    // The dereference relies on FieldCheckFor knowing both control names.
    if (auto p = CheckPageField("txtSNVTArray", "Array", v.array, *FieldCheckFor("txtSNVTArray"), true)) return p;
    return CheckPageField("txtSNVTPoll", "Polling-Cycle", v.poll, *FieldCheckFor("txtSNVTPoll"), false);
}

std::vector<std::string> StoreNVPage(const NVPageValues& v, tNV& r) {
    std::vector<std::string> failures;
    auto field = [&](auto&& store) {
        try {
            store();
        } catch (const std::exception& e) {
            const auto* pe = dynamic_cast<const ProgramError*>(&e);
            failures.push_back(pe ? pe->Description() : e.what());
        }
    };
    r.Name = v.name;
    r.TypeID = v.typeID;
    r.Type = v.type;
    r.IO = v.io;
    field([&] {
        int16_t n = 1;
        try {
            n = WholeNumber(v.array);
        } catch (const ProgramError& e) {
            // An overflow sets 1 and is reported; a text that is no number is dropped silently and
            // n stays 1.
            if (e.Number() == err::Overflow) {
                r.Array = 1;
                throw;
            }
        }
        r.Array = (n >= 1 && n <= MaxNVs) ? n : 1;
    });
    r.Modifier = v.modifier;
    r.Class = v.nvClass;
    r.BindInfo = v.bindInfo;
    r.SDString = v.sdString;
    r.Init = v.init;
    field([&] {
        // Raising before the assignment leaves the old Polling in place.
        if (!IsNumberText(v.poll)) RaiseError(err::TypeMismatch);
        r.Polling = ToLong(LeadingNumber(v.poll));
    });
    r.ScaleInc = 0;
    r.Cmt = v.comment;
    return failures;
}
