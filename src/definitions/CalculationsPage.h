#pragma once
// The Calculations page of the definition window without its widgets.
#include <array>
#include <string>
#include <vector>

// The kinds of operation in the order of the kind list.
enum OperationKind { KindLogic = 0, KindCompare = 1, KindCalc = 2 };

// The variables a kind offers as result and sources: Logic and Compare the named
// variables of types 0, 3, 4 and above 37, Calc the Float ones; slot order.
std::vector<std::string> OperationVariables(int kind);
// The operation entries of the Logic and Calc kinds.
std::vector<std::string> OperationNames(int kind);

// The refusal of an operation whose result or sources name something the kind's
// lists do not offer (no such variable, or a variable of a type the kind does not
// take), naming each; "" when all are offered. Empty texts are passed over.
std::string OperationNamesNotOffered(int kind, const std::vector<std::string>& names);

// One source box: its text.
struct SourceBox {
    std::string text;
};
// Closes up the gaps among the eight sources: the boxes below a gap move up with
// their texts, typed ones included. Returns the number of sources that are not empty.
int CloseUpSources(std::array<SourceBox, 8>& boxes);

// The kind a stored operation is shown as, and the entry of its operation list.
int KindOfOperation(bool logic, int relation);
int OperationEntryOf(bool logic, int relation);
