#pragma once
// The editor's part in the hooks of the layers below: the project readers and
// commands repaint, store undo snapshots, clear the undo ring, drop the selection
// and ask Save as through these; a page added below the editor is reported
// through the document view (model/Document.h). The simulation shows the page
// status of a followed link through its own hook (Simulation.h).

// Sets the editor's functions into TheProjectHooks() (repaint, saveUndo,
// clearUndo, showPage, dropSelection, saveAs); the window's hooks stay as they
// are. Registers the editor's DocumentView and the simulation's page status.
void InstallEditorHooks();
