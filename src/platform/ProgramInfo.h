#pragma once
// What the program knows of itself: its folder, executable name, version,
// the executable's date and the command line.
#include <string>

struct ProgramInfo {
    std::string folder;          // the executable's folder, no trailing separator
    std::string exeName = "morvelan";
    int major = 1;
    int minor = 9;
    int revision = 135;
    std::string exeDate;         // "dd.mm.yyyy"
    std::string commandLine;     // the arguments joined by blanks

    std::string Version() const;   // "1.9.135"
};

// Fills folder, exe name and date from argv[0] / the running executable.
ProgramInfo ProgramInfoFromArgs(int argc, char** argv);
