#pragma once
// What the command line asks for, and whether the run therefore shows a canvas.
// It stands below the canvas, the repaint and the start-up, which all ask it.
#include <string>

// What the command line asks for: empty, a new project; holding a path separator
// ("/" or "\"), the batch build of that project file; anything else, the editor on
// the start-up state without a project.
enum class StartMode { NewProject, Editor, BatchBuild };
StartMode StartModeOf(const std::string& commandLine);

// Whether the run shows a canvas (not in a batch build, which opens no window):
// only then is the zoomed canvas picture made and kept up to date.
bool CanvasShown();
