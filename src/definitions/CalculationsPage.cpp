/*
 * Supplies the lists of the Calculations page and translates a stored operation into what the page
 * shows. A stored operation is a logic flag and a relation code: without the flag it is a
 * comparison, with it the codes 0 to 5 are the six logic operations and those from 6 on the
 * calculations. KindOfOperation and OperationEntryOf must therefore split at the same 6, and the
 * order of the texts in OperationNames must follow the codes.
 */
#include "definitions/CalculationsPage.h"

#include <algorithm>

#include "definitions/DefinitionTrees.h"
#include "data/Lookups.h"
#include "data/Tables.h"

std::vector<std::string> OperationVariables(int kind) {
    std::vector<std::string> names;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[i];
        if (v.Name.empty()) continue;
        const bool take = kind == KindCalc ? v.Typ == 8 : (v.Typ == 0 || v.Typ == 3 || v.Typ == 4 || v.Typ > 37);
        if (take) names.push_back(v.Name);
    }
    return names;
}

std::string OperationNamesNotOffered(int kind, const std::vector<std::string>& names) {
    const std::vector<std::string> offered = OperationVariables(kind);
    std::string list;
    for (const std::string& name : names) {
        if (name.empty() || std::find(offered.begin(), offered.end(), name) != offered.end()) continue;
        const std::string reason = FindVarIndex(name) < 0 ? "no such Variable" : "a type the Operation does not take";
        const std::string item = name + " (" + reason + ")";
        if (list.find(item) == std::string::npos) list += (list.empty() ? "" : ", ") + item;
    }
    if (list.empty()) return {};
    return "The Operation cannot use these Variables: " + list + " !";
}

std::vector<std::string> OperationNames(int kind) {
    if (kind == KindCalc) return {"+", "-", "*", "/"};
    return {"AND", "OR", "XOR", "AND-TEST", "OR-TEST", "XOR-TEST"};
}

int CloseUpSources(std::array<SourceBox, 8>& boxes) {
    int counted = 0;
    for (int i = 0; i < 8; ++i) {
        // Each pass moves the boxes below up by one, and 7 - i passes are enough to bring the last
        // box up to i. With only box 2 filled, box 0 takes its text after two passes; the limit
        // ends the loop when nothing is left below.
        for (int pass = 0; boxes[i].text.empty() && pass < 7 - i; ++pass) {
            for (int m = i; m <= 6; ++m) {
                boxes[m] = boxes[m + 1];
                boxes[m + 1] = SourceBox{};
            }
        }
        if (!boxes[i].text.empty()) ++counted;
    }
    return counted;
}

int KindOfOperation(bool logic, int relation) {
    if (!logic) return KindCompare;
    return relation < 6 ? KindLogic : KindCalc;
}

int OperationEntryOf(bool logic, int relation) {
    // Relation 7 with the flag set gives entry 1, the "-" of the Calc list.
    if (logic && relation >= 6) return relation - 6;
    return relation;
}
