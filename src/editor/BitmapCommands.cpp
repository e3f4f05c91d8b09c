/*
 * Opens the bitmap window in one of four modes and, after the modal call returns, repaints and
 * records the undo snapshot, whether or not anything was changed in the window.
 */
#include "editor/BitmapCommands.h"

#include "editor/EditorState.h"
#include "editor/PlacedNames.h"
#include "editor/Repaint.h"
#include "editor/Simulation.h"
#include "editor/UndoRing.h"
#include "platform/Platform.h"

void RunBitmapEditor(int16_t mode) {
    if (gSimuActive) return;   // the editing commands rest while the simulation runs
    // Must be created before the window opens, so that Added() can tell the new objects from those
    // already there.
    const PlacedObjects placed;
    gBitmapMode = mode;
    TheUi().RunModal("frmBitmap");
    Update_picTemp();
    SaveUndo(UndoKind::ObjectsChanged);
    // Paste places the bitmap with its variable as typed.
    if (mode == 2)
        for (const PageObjectPtr& object : placed.Added()) TellBitmapVariableNotHeld(object, "Bitmap");
}

void mnuBitmapNeu_Click() { RunBitmapEditor(1); }

void mnuBitmapEinfuegen_Click() { RunBitmapEditor(2); }

void mnuBitmapImportierenClipboard_Click() {
    // Tested here as well, so that no clipboard message appears while the simulation runs.
    if (gSimuActive) return;
    if (!TheClipboard().HasPicture()) {
        MsgBox("No bitmap in clipboard");
        return;
    }
    RunBitmapEditor(4);
}

void mnuEditBitmap_Click() { RunBitmapEditor(3); }
