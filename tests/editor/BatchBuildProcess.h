#pragma once
// The batch build run as the program itself, in a process of its own, without a
// display and with a home of its own, so that nothing of the test's settings or
// screen reaches it.
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support/TestEnvironment.h"

// Runs the program on the project; errors receives what it wrote on standard
// error. Returns its exit status (-1 when it did not end by itself).
inline int RunBatchBuild(const std::string& project, std::string& errors) {
    const std::string home = TempDir();
    const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + home +
                                "/config' HOME='" + home + "' '" + MORVELAN_BIN_DIR + "/morvelan' '" + project +
                                "' >/dev/null 2>'" + home + "/err.txt'";
    const int status = std::system(command.c_str());
    errors = ReadFileBytes(home + "/err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
