#pragma once
// The failures of the keyed collections (pages, page list, bitmap library).
#include <string>

// A key or position that does not exist (error 5).
[[noreturn]] void RaiseMissingItem();
// A key that is already present (error 457).
[[noreturn]] void RaiseDuplicateKey();
// The counter written as five digits with leading zeros ("00001").
std::string FiveDigits(int value);
