#pragma once
// The test of a popup check: whether the value in a buffer differs from the one
// read back into sbuffer. The union members the device holds as structures (a
// float, a 32-bit number) are compared by their bytes, as C compares no structures.
#include <string>

inline std::string ValueChangeTest(const std::string& buffer, const std::string& member) {
    if (member == "buf_float" || member == "buf_sgn32")
        return "   if ( memcmp( &" + buffer + ", &sbuffer, sizeof(sbuffer." + member + ")) != 0) { ";
    return "   if ( " + buffer + "." + member + " != sbuffer." + member + ") { ";
}
