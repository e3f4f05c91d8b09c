#pragma once
// Backups and temporary copies of the project's own files (project file, variable
// list, bitmap library), and the safe way of writing them.
#include <string>

// "plant.mvl" -> "plant.mvl.Bak"
std::string BackupName(const std::string& path);
// "plant.mvl" -> "plant.mv$" (the last character replaced); "" stays "".
std::string TemporaryName(const std::string& path);

// Renames the file to its backup name. A missing file makes no backup and shows
// nothing; an existing backup is replaced (when that fails, the failure is thrown
// as a ProgramError); any other failure is shown and the save goes on without backup.
void CreateBakFile(const std::string& path);

// Writes one of the project's own files by the opening rule of the three writers:
// - gTempSave clear: the bytes go to `path`; the old file there becomes its ".Bak".
// - gTempSave set: the bytes go to TemporaryName(ownFile) instead, without backup.
// The bytes are first written to a scratch file beside the target and renamed into
// place only when complete, so a failed write never destroys the previous file.
// Returns the path written; failures are thrown as ProgramError (75, 76).
std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const std::string& bytes);

// Writes bytes to a file through a scratch file beside it; with makeBackup the old
// file is kept under its ".Bak" name, else it is replaced.
void WriteFileReplacing(const std::string& path, const std::string& bytes, bool makeBackup);
