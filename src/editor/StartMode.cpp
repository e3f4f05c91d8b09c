/*
 * Sorts the command line by its characters alone: "a.b" gives Editor, "dir/a.b" gives BatchBuild,
 * since one separator anywhere is enough.
 */
#include "editor/StartMode.h"

#include "platform/Platform.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

StartMode StartModeOf(const std::string& commandLine) {
    if (commandLine.empty()) return StartMode::NewProject;
    for (char c : commandLine)
        if (IsSeparator(c)) return StartMode::BatchBuild;
    return StartMode::Editor;
}

bool CanvasShown() { return StartModeOf(TheProgram().commandLine) != StartMode::BatchBuild; }
