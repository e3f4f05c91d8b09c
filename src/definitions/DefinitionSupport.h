#pragma once
// Helpers shared by the definition editor's rule files.
#include <exception>
#include <string>

#include "platform/Platform.h"

// Runs one step; a failure shows its description in an OK box with the title
// (none: the program's title) and the caller goes on with its next step.
template <class Fn>
void GuardedStep(const char* title, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, title ? title : "");
    }
}

// Decimal text of a number (no blanks).
inline std::string Dec(long long n) { return std::to_string(n); }
