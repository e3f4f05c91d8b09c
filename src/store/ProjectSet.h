#pragma once
// The project's set of files and how they are written together: the names of the
// companion files, the save of all three, and the temporary save and reload of the
// generation runs.
//
// A project is three files of one base name in one folder: the project file
// ("plant.mvl"), the variable list ("plant.lst") and the bitmap library
// ("plant.bib").
#include <string>

// ---------------------------------------------------------------- companions

// The project file name with its extension (after the last "." of the file
// title) replaced by `ext`; a title without "." gets "." and `ext` appended.
std::string CompanionName(const std::string& projectFile, const std::string& ext);
// The companion to read: CompanionName when that file exists, else the name by
// the older rule (the file title up to and including its first "."; a title
// without "." followed directly by `ext`) when that one exists, else CompanionName.
std::string ExistingCompanionName(const std::string& projectFile, const std::string& ext);
// The folder of a path with its trailing separator ("" when it has none).
std::string FolderOf(const std::string& path);

// The three files of the project (gProjectFile, gVarListFile, gBiblioFile),
// replaced together: each is written to its flushed scratch file first, and only
// when all three were written do the backups and the renames follow. After the
// first failure nothing more is written and every old file stays in place.
// With `snvtList`, a copy of that SNVT list goes with them as "SNVT.lst" in the
// project's folder, under the same rule (after a failure there is no copy).
bool SaveProjectFiles(const std::string& snvtList = "");

// The generation runs' preparation: Save to the "$" copies (gTempSave; a project
// without a name is first saved for real under the name the saveAs project hook
// asks for, its three files as Save as writes them), and the
// project read back from the "$" copy of the project file (gReloading), keeping
// the undo ring and the saved flag. False when the save was cancelled or failed,
// or the copy could not be read: the caller then generates nothing.
bool SaveTempProject();
bool ReloadTempProject();
