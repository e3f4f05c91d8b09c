#pragma once
// Backups and temporary copies of the project's own files (project file, variable
// list, bitmap library), and the safe way of writing them.
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a file, made as they are written: each call gives the next piece
// (valid until the next call), an empty one when there is no more.
using BytePieces = std::function<std::string_view()>;

// "plant.mvl" -> "plant.mvl.Bak"
std::string BackupName(const std::string& path);
// "plant.mvl" -> "plant.mv$" (the last character replaced); "" stays "".
std::string TemporaryName(const std::string& path);

// Keeps the file's present content under its backup name, by a hard link or, where
// the folder allows none, by a copy; the file itself stays in place. A missing file
// makes no backup. An existing backup is replaced. Failures are thrown as a
// ProgramError naming the backup file and the cause.
void CreateBakFile(const std::string& path);

// Writes one of the project's own files by the opening rule of the three writers:
// - gTempSave clear: the bytes go to `path`; the old file there becomes its ".Bak".
// - gTempSave set: the bytes go to TemporaryName(ownFile) instead, without backup.
// Returns the path written; failures are thrown as ProgramError (75, 76).
std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const std::string& bytes);
// The same with bytes made piece by piece as they are written: a failure while
// making them leaves the files as they were, as a failure to write does.
std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const BytePieces& pieces);

// Writes bytes to a file so that its name holds either the old or the new content
// at every moment: the bytes go to a scratch file beside it ("name.tmp~", made new)
// that is flushed to disk; with makeBackup the old content is kept as ".Bak"
// (CreateBakFile); then the scratch file is renamed over the name and the folder is
// flushed. While a ProjectSaveScope is open, the scratch file is written and flushed
// at once but the backup and the rename wait for the scope's Commit. Failures are
// thrown as a ProgramError whose description names the file and the cause.
// The new file keeps the old one's permission bits (and owner and group where the
// program may set them); a name that is a symbolic link stays one, and the file it
// leads to is the one saved this way (scratch file and backup beside it).
// Refused before anything is written: a chain of links without end, a folder, and,
// with makeBackup, a file its owner made read-only or a backup name that is a folder.
void WriteFileReplacing(const std::string& path, const std::string& bytes, bool makeBackup);
void WriteFileReplacing(const std::string& path, const BytePieces& pieces, bool makeBackup);

// A temporary copy ("plant.mv$"): written beside the name and renamed over it, so
// that it never writes into any file but its own: a name that is a link or a second
// name of another file becomes a plain file of its own; a folder is refused, naming
// it. A plain copy keeps its mode. Flushed as saves are (FlushesToDisk); in an open
// ProjectSaveScope, renamed at its Commit.
void WriteTemporaryCopy(const std::string& path, const BytePieces& pieces);

// A generated or exported file: written beside the file and renamed over it, not
// flushed, so that after a failure or a kill the name holds the old or the new bytes
// whole. A name that is a symbolic link stays one and its target takes the bytes,
// unless the link leads to one of the project's own files or their backups: that is
// refused, naming both. The file's mode is kept, whatever it is.
void WriteGeneratedBytes(const std::string& path, const std::string& bytes);

// The files of one project save, written together: each writer's scratch file is
// kept until Commit, which makes the backups and then renames all of them. A scope
// left without Commit (a writer failed) removes the scratch files, so every old file
// stays as it was.
class ProjectSaveScope {
public:
    ProjectSaveScope();
    ~ProjectSaveScope();
    ProjectSaveScope(const ProjectSaveScope&) = delete;
    ProjectSaveScope& operator=(const ProjectSaveScope&) = delete;
    // Throws a ProgramError naming the file and the cause; when a backup fails,
    // nothing has been renamed yet.
    void Commit();

    struct Pending;
    // Keeps a written scratch file until Commit.
    void Add(Pending pending);

private:
    std::unique_ptr<std::vector<Pending>> pending_;
    ProjectSaveScope* outer_;
};

// The steps of a save, for tests that make one of them fail.
enum class SaveStep { Write, Flush, Backup, Rename };
// A test's fault: called before each step with the file concerned; a non-zero
// errno value makes that step fail with it. An empty function removes it.
void SetSaveFault(std::function<int(SaveStep, const std::string&)> fault);
// Whether saves wait for the disk (fsync); on by default. Runs that write thousands
// of throw-away files (fuzzing) turn it off.
void SetFlushToDisk(bool flush);
bool FlushesToDisk();
