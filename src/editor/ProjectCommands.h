#pragma once
// The project commands of the File menu: New, Open, Save, Save as, the imports
// and exports of the project's files one by one, the recent-file list, and the
// project's set of files and the temporary save and reload are in
// store/ProjectSet.h. Dialogs and questions go
// through TheUi(); the window's part goes through TheProjectHooks().
//
// A project is three files of one base name in one folder: the project file
// ("plant.mvl"), the variable list ("plant.lst") and the bitmap library
// ("plant.bib").
#include <functional>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "store/ProjectSet.h"

// ---------------------------------------------------------------- commands
// Each returns true when it did its work; false after a cancel or a failure
// (failures have been shown).

// The question for an unsaved project ("Do you want to save your changes in ...");
// asked only when gSaved is false. Yes saves (Save as for "noname"); a save that
// is cancelled or fails gives false, and the calling command stops. Its No
// goes on without saving (New, Open and a recent entry drop the unsaved work,
// the imports merge into it and it is no longer the project's files), so
// neither Escape nor the question's close box answers it.
bool AskSaveChanges(const std::string& title);

bool ProjectNew();
bool ProjectOpen();
// Opens the project file at `path` with its companions (Open and the recent
// entries after their choice; the batch build may use it too).
bool OpenProjectFile(const std::string& path);
// The recent entry at `index` (gRecentFiles, 1 = the most recent); it moves to
// the top of the list, also when its project is missing.
bool OpenRecentFile(int index);
bool ProjectSave();
bool ProjectSaveAs();

bool ImportProject();
bool ImportSNVTList();
// The variable list and the bitmap library are read aside first. When the file
// lacks variables (bitmaps) the pages use, one question names each with its pages:
// Yes replaces the definitions (the library) and the pages keep naming what went;
// No leaves the project as it was, and the command gives false.
bool ImportVarList();
bool ImportBitmap();
bool ImportMorvelan();

bool ExportVarList();
bool ExportBitmap();
bool ExportMorvelan();

// Export > "File-Transfer-File...": the dialog (preset FileTransferName()), the
// temporary save and reload, then `exportFileTransfer` (the generator's export)
// with the chosen path; when the save is cancelled or fails, or the reload
// fails, nothing is generated and a message says so.
bool ExportFileTrans(const std::function<void(const std::string&)>& exportFileTransfer);
// gProjectFile without its last four characters, followed by ".bin".
std::string FileTransferName();

// ---------------------------------------------------------------- recent files

// Puts the path at the top of the recent-file list gRecentFiles (entry 1; entry 0
// only ever holds a path stored by an older version): an entry of the same path
// (letter case ignored) moves up, otherwise the entries move down one and the path
// of entry 5 drops out. So the list holds at most five paths, each once. The list
// is stored in the settings at once.
void AddFileName(const std::string& path);

// Start-up values: no hooks (the editor's own are set by InstallEditorHooks).
void ResetProjectCommands();

// The menu command Export > "File-Transfer-File...": the dialog, the temporary
// save and reload, then the generator's ExportFileTransfer.
void mnuExportFileTrans_Click();
