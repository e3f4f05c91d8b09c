#pragma once
// The program's start and end without its windows: the load step, the command
// line and the batch build, the closing question, the unload and the autosave tick.
// What the command line asks for (StartModeOf) is in StartMode.h.
#include <functional>
#include <string>

#include "editor/StartMode.h"

// The load step up to the default bitmap library: the first values of the
// program-wide state (page list with page 1 "noname", current-object placeholder,
// empty library, undo ring, flags, large display, project "noname"), the per-user
// settings, the page colour, the SNVT list, the type tables and "Init.bib", and the
// generation runs' temporary save and reload through the project commands. Every
// step runs whatever happened before: a failing step is reported and the next one
// follows. A missing file is passed over silently (its reader has already said what
// it needed to), and so is a cancelled "SNVT-List open" dialog. With an empty
// command line the new project that follows loads "Init.bib", so it is loaded (and
// a missing one reported) once. Returns the number of steps that failed.
int LoadProgramState(const std::string& commandLine);

// Takes the command line once the load step is done: gProjectDir := "", gCmdLine :=
// the command line for a batch build and "" otherwise, so that the readers and
// exports stay silent only during a batch build. Returns the mode.
StartMode TakeCommandLine(const std::string& commandLine);

// The files of a batch build: the folder up to the last separator (with it), the
// base name (the file name cut just after its first ".", or the whole name with a
// "." appended; the generated files are named after it) and the companions as the
// project commands find them (ExistingCompanionName).
struct BatchProject {
    std::string dir;
    std::string file;
    std::string base;
    std::string varList;
    std::string biblio;
};
BatchProject BatchProjectOf(const std::string& commandLine);

// The whole batch build, without windows: the load step, then BuildBatchProject.
int RunBatch(const std::string& commandLine);

// The batch build after the load step: "SNVT.lst" of the project's folder when it
// exists and is not empty, the project's library, variable list and project file
// (replacing), then RunBatchBuild. Returns the exit status: non-zero when the
// project file is missing, a step failed, or the generation failed or logged errors.
// loadFailures counts the failed steps of the load step before it.
int BuildBatchProject(const std::string& commandLine, int loadFailures = 0);

// The generation of the batch build once the project has been read (the header of
// internal variables and the Neuron C files in the project's folder). Returns the
// generation's exit status, 0 for success.
int RunBatchBuild();

// The closing question: "Save changes in project " + gProjectFile + LF CR + " ?".
std::string CloseQuestion();
inline const char* const CloseQuestionTitle = "Exit Morvelan";

// Asks the closing question when the project is unsaved; Yes runs save (under the
// wait cursor), which returns whether it saved everything. Returns true when the
// program may end: the project was saved, the answer was No, or nothing was asked.
// A save that was cancelled or failed returns false, so nothing is lost.
bool QueryUnloadProject(const std::function<bool()>& save);

// The unload: the quit flag, an open port closed (its waits end: WaitStop::Closing), the shown
// recent-file entries stored, the page list released.
void UnloadProgram();

// The ten-second autosave tick. blocked: a long operation, a modal window or a
// held mouse button is in the way. Returns true when the temporary save is to
// run now; a save that falls due while blocked runs at the first tick that is not.
bool AutosaveTimerTick(bool blocked);

void ResetProjectStartup();
