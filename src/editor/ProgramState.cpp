/*
 * Brings the whole program back to its start-up values, lower layers first, then the editor's own.
 */
#include "editor/ProgramState.h"

#include "dialogs/DialogsReset.h"
#include "editor/Canvas.h"
#include "editor/EditorHooks.h"
#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/ProjectCommands.h"
#include "editor/ProjectStartup.h"
#include "editor/Simulation.h"
#include "editor/UndoRing.h"

void ResetProgramState() {
    // Every layer below, down to the platform's countdown and wait state.
    ResetDialogsLayer();
    ResetEditorState();
    ResetUndoRing();
    ResetCanvasState();
    ResetPagesState();
    ResetSimulationState();
    ResetProjectCommands();
    // Stands after ResetProjectCommands, which resets the project hooks and would undo any
    // installed there earlier.
    InstallEditorHooks();
    ResetProjectStartup();
}
