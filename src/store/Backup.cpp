#include "store/Backup.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "store/ProjectState.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

namespace fs = std::filesystem;

struct ProjectSaveScope::Pending {
    std::string path;
    std::string scratch;
    bool makeBackup = false;
    bool hadFile = false;
};

namespace {

ProjectSaveScope* gOpenScope = nullptr;
bool gFlushToDisk = true;
std::function<int(SaveStep, const std::string&)> gSaveFault;

int InjectedFault(SaveStep step, const std::string& path) { return gSaveFault ? gSaveFault(step, path) : 0; }

// Writes the pieces to an open file, each whole (a write cut short or interrupted
// goes on), until an empty piece. Returns 0 or the errno value of the write that
// failed; what `pieces` throws goes on.
int WritePieces(int fd, const BytePieces& pieces) {
    for (std::string_view bytes = pieces(); !bytes.empty(); bytes = pieces()) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno != EINTR) return errno;
            } else {
                done += static_cast<size_t>(n);
            }
        }
    }
    return 0;
}

// What went wrong, in the user's words: the file and the cause.
[[noreturn]] void RaiseSaveError(int32_t number, const std::string& what, const std::string& path, int error) {
    throw ProgramError(number, "Morvelan",
                       ErrorDescription(number) + "\r\n" + what + " " + path + ": " + std::strerror(error));
}

std::string FolderOfPath(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The file a save writes for `path`: the path itself, or where its symbolic links
// lead, so that a link stays a link and its target takes the new content. A chain
// of links that never ends at a file (a loop) fails with ELOOP.
int SaveTarget(const std::string& path, std::string& target) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            target = p.string();
            return 0;
        }
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return ec.value();
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return ELOOP;
}

// Gives the scratch file what the user set on the file it replaces: its owner and
// group where the program may set them, and its permission bits. Only a plain file
// hands them on (a name that is a link or a folder gives none).
void KeepOwnerAndMode(int fd, const std::string& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;   // a new file: the default mode
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)!::fchmod(fd, old.st_mode & 07777);
}

// A file that could not be written: a missing folder is told as such.
[[noreturn]] void RaiseWriteError(const std::string& path, int error) {
    std::error_code ec;
    if (error == ENOENT && !fs::is_directory(FolderOfPath(path), ec))
        RaiseSaveError(err::PathNotFound, "Cannot write", path, error);
    RaiseSaveError(err::PathFileAccess, "Cannot write", path, error);
}

// The scratch file of `path` with the bytes, on disk when this returns.
void WriteScratch(const std::string& path, const std::string& scratch, const BytePieces& pieces, bool flush) {
    int error = InjectedFault(SaveStep::Write, path);
    int fd = -1;
    // The scratch file is made new: whatever an earlier run left under its name (a
    // link to another file, a second name of one) is not written into.
    if (error == 0 && ::unlink(scratch.c_str()) != 0 && errno != ENOENT) error = errno;
    if (error == 0) {
        fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) error = errno;
        else KeepOwnerAndMode(fd, path);
    }
    if (fd < 0) RaiseWriteError(path, error);
    try {
        error = WritePieces(fd, pieces);
    } catch (...) {
        // The bytes could not be made: nothing of them is kept.
        ::close(fd);
        RemoveQuietly(scratch);
        throw;
    }
    if (error == 0 && flush) error = InjectedFault(SaveStep::Flush, path);
    if (error == 0 && flush && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        RemoveQuietly(scratch);
        RaiseSaveError(err::PathFileAccess, "Cannot write", path, error);
    }
}

// The whole of `bytes` as one piece.
BytePieces OnePiece(const std::string& bytes) {
    return [&bytes, given = false]() mutable -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
    };
}

// The rename of the scratch file over the name.
void PutInPlace(const std::string& path, const std::string& scratch) {
    int error = InjectedFault(SaveStep::Rename, path);
    if (error == 0 && ::rename(scratch.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        RemoveQuietly(scratch);
        RaiseSaveError(err::PathFileAccess, "Cannot replace", path, error);
    }
}

// Puts the renames of a folder on disk; a file system that cannot do that keeps
// them in its own time.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Undoes the rename of a committed file: its backup's content goes back under its
// name (a file that had none is removed again).
void RestoreFromBackup(const ProjectSaveScope::Pending& p) {
    const std::string bak = p.path + ".Bak";
    std::error_code ec;
    if (!p.hadFile) {
        fs::remove(p.path, ec);
        return;
    }
    if (!p.makeBackup) return;
    const std::string scratch = p.path + ".tmp~";
    if (::link(bak.c_str(), scratch.c_str()) != 0) fs::copy_file(bak, scratch, fs::copy_options::overwrite_existing, ec);
    if (!ec && ::rename(scratch.c_str(), p.path.c_str()) != 0) RemoveQuietly(scratch);
}

}  // namespace

std::string BackupName(const std::string& path) { return path + ".Bak"; }

std::string TemporaryName(const std::string& path) {
    if (path.empty()) return path;
    std::string t = path;
    t.back() = '$';
    return t;
}

void CreateBakFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;   // first save: no backup
    const std::string bak = BackupName(path);
    int error = InjectedFault(SaveStep::Backup, bak);
    if (error == 0 && ::unlink(bak.c_str()) != 0 && errno != ENOENT) error = errno;
    if (error == 0 && ::link(path.c_str(), bak.c_str()) != 0) {
        // No hard links here: a copy, complete on disk before the name is replaced.
        fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            RemoveQuietly(bak);
            error = ec.value();
        } else if (const int fd = gFlushToDisk ? ::open(bak.c_str(), O_WRONLY | O_CLOEXEC) : -1; fd >= 0) {
            if (::fsync(fd) != 0) error = errno;
            ::close(fd);
        }
    }
    if (error != 0) RaiseSaveError(err::PathFileAccess, "Cannot make the backup", bak, error);
}

namespace {

// Where the bytes for `name` go: with followLinks the file its symbolic links lead
// to, else the name itself. Throws, naming the file and the cause, for a chain of
// links without end and for a folder.
std::string WritableTarget(const std::string& name, bool followLinks) {
    std::string path = name;
    if (followLinks) {
        const int error = SaveTarget(name, path);
        if (error != 0) RaiseSaveError(err::PathFileAccess, "Cannot write", name, error);
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RaiseSaveError(err::PathFileAccess, "Cannot write", path, EISDIR);
    return path;
}

// The checks of a file saved with a backup, before anything is written: a file its
// owner made read-only is not replaced, and the backup's name must be free for one.
void CheckSavable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        throw ProgramError(err::PathFileAccess, "Morvelan",
                           ErrorDescription(err::PathFileAccess) + "\r\nCannot write " + path + ": the file is read-only");
    const std::string bak = BackupName(path);
    if (::lstat(bak.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        RaiseSaveError(err::PathFileAccess, "Cannot make the backup", bak, EISDIR);
}

// Writes the bytes beside `path` and renames them over it, at once or, in an open
// ProjectSaveScope, at its Commit.
void ReplaceWhole(const std::string& path, const BytePieces& pieces, bool makeBackup, bool flush, bool inScope) {
    const std::string scratch = path + ".tmp~";
    WriteScratch(path, scratch, pieces, flush);
    if (inScope && gOpenScope) {
        std::error_code ec;
        gOpenScope->Add({path, scratch, makeBackup, fs::exists(fs::symlink_status(path, ec))});
        return;
    }
    if (makeBackup) {
        try {
            CreateBakFile(path);
        } catch (...) {
            RemoveQuietly(scratch);
            throw;
        }
    }
    PutInPlace(path, scratch);
    if (flush) FlushFolder(FolderOfPath(path));
}

// One of the project's own files or their backups, when `path` is that file.
std::string ProjectFileAt(const std::string& path) {
    for (const std::string* own : {&gProjectFile, &gVarListFile, &gBiblioFile}) {
        if (own->empty()) continue;
        for (const std::string& file : {*own, BackupName(*own)}) {
            std::error_code ec;
            if (fs::equivalent(path, file, ec) && !ec) return file;
        }
    }
    return {};
}

}  // namespace

void WriteFileReplacing(const std::string& name, const std::string& bytes, bool makeBackup) {
    WriteFileReplacing(name, OnePiece(bytes), makeBackup);
}

void WriteFileReplacing(const std::string& name, const BytePieces& pieces, bool makeBackup) {
    const std::string path = WritableTarget(name, true);
    if (makeBackup) CheckSavable(path);
    ReplaceWhole(path, pieces, makeBackup, gFlushToDisk, true);
}

void WriteTemporaryCopy(const std::string& name, const BytePieces& pieces) {
    ReplaceWhole(WritableTarget(name, false), pieces, false, gFlushToDisk, true);
}

void WriteGeneratedBytes(const std::string& name, const std::string& bytes) {
    const std::string path = WritableTarget(name, true);
    if (path != name) {
        const std::string own = ProjectFileAt(path);
        if (!own.empty())
            throw ProgramError(err::PathFileAccess, "Morvelan",
                               ErrorDescription(err::PathFileAccess) + "\r\nCannot write " + name +
                                   ": it is a link to the project's file " + own);
    }
    ReplaceWhole(path, OnePiece(bytes), false, false, false);
}

std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const std::string& bytes) {
    return WriteProjectFile(path, ownFile, OnePiece(bytes));
}

std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const BytePieces& pieces) {
    if (gTempSave) {
        const std::string temp = TemporaryName(ownFile);
        WriteTemporaryCopy(temp, pieces);
        return temp;
    }
    WriteFileReplacing(path, pieces, true);
    return path;
}

ProjectSaveScope::ProjectSaveScope() : pending_(std::make_unique<std::vector<Pending>>()), outer_(gOpenScope) {
    gOpenScope = this;
}

ProjectSaveScope::~ProjectSaveScope() {
    for (const Pending& p : *pending_) RemoveQuietly(p.scratch);
    gOpenScope = outer_;
}

void ProjectSaveScope::Add(Pending pending) { pending_->push_back(std::move(pending)); }

void ProjectSaveScope::Commit() {
    std::vector<Pending> pending;
    pending.swap(*pending_);
    gOpenScope = outer_;
    size_t renamed = 0;
    try {
        for (const Pending& p : pending)
            if (p.makeBackup) CreateBakFile(p.path);
        std::set<std::string> folders;
        for (const Pending& p : pending) {
            PutInPlace(p.path, p.scratch);
            ++renamed;
            folders.insert(FolderOfPath(p.path));
        }
        if (gFlushToDisk)
            for (const std::string& folder : folders) FlushFolder(folder);
    } catch (...) {
        for (size_t k = renamed; k < pending.size(); ++k) RemoveQuietly(pending[k].scratch);
        // The files already replaced get their old content back from the backup,
        // so the project stays one whole (old) project.
        for (size_t k = 0; k < renamed; ++k) RestoreFromBackup(pending[k]);
        throw;
    }
}

void SetSaveFault(std::function<int(SaveStep, const std::string&)> fault) { gSaveFault = std::move(fault); }

void SetFlushToDisk(bool flush) { gFlushToDisk = flush; }
bool FlushesToDisk() { return gFlushToDisk; }
