#include "store/Backup.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "data/OverwriteFile.h"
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
// lead, so that a link stays a link and its target takes the new content.
std::string SaveTarget(const std::string& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

// Gives the scratch file what the user set on the file it replaces: its owner and
// group where the program may set them, and its permission bits.
void KeepOwnerAndMode(int fd, const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0) return;   // a new file: the default mode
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
void WriteScratch(const std::string& path, const std::string& scratch, const BytePieces& pieces) {
    int error = InjectedFault(SaveStep::Write, path);
    int fd = -1;
    if (error == 0) {
        fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) error = errno;
        else KeepOwnerAndMode(fd, path);
    }
    if (fd < 0) RaiseWriteError(path, error);
    try {
        size_t written = 0;
        error = WritePieces(fd, pieces, written);
    } catch (...) {
        // The bytes could not be made: nothing of them is kept.
        ::close(fd);
        RemoveQuietly(scratch);
        throw;
    }
    if (error == 0 && gFlushToDisk) error = InjectedFault(SaveStep::Flush, path);
    if (error == 0 && gFlushToDisk && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        RemoveQuietly(scratch);
        RaiseSaveError(err::PathFileAccess, "Cannot write", path, error);
    }
}

// The temporary copies of a run that does not wait for the disk (the batch build):
// they are made anew on every run and read back at once, and an old copy is worth
// nothing once a new one is being made. So the copy is written over the old one
// where it stands (the file system keeps its blocks) instead of beside it and
// renamed over it. A copy that cannot be written whole is removed, so that no part
// of one is left to be taken for a copy. Returns false, having done nothing, for
// any other save, and where the old copy is not a plain file of one name (a link
// elsewhere keeps what it holds).
bool WriteThrowAwayCopy(const std::string& path, const BytePieces& pieces) {
    if (!gTempSave || gFlushToDisk) return false;
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && (!S_ISREG(old.st_mode) || old.st_nlink != 1)) return false;
    int error = InjectedFault(SaveStep::Write, path);
    try {
        if (error == 0) error = OverwriteFile(path, pieces);
    } catch (...) {
        RemoveQuietly(path);
        throw;
    }
    if (error != 0) {
        RemoveQuietly(path);
        RaiseWriteError(path, error);
    }
    return true;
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
    if (!gFlushToDisk) return;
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

void WriteFileReplacing(const std::string& name, const std::string& bytes, bool makeBackup) {
    WriteFileReplacing(name, OnePiece(bytes), makeBackup);
}

void WriteFileReplacing(const std::string& name, const BytePieces& pieces, bool makeBackup) {
    const std::string path = SaveTarget(name);
    if (WriteThrowAwayCopy(path, pieces)) return;
    const std::string scratch = path + ".tmp~";
    WriteScratch(path, scratch, pieces);
    if (gOpenScope) {
        std::error_code ec;
        gOpenScope->pending_->push_back({path, scratch, makeBackup, fs::exists(fs::symlink_status(path, ec))});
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
    FlushFolder(FolderOfPath(path));
}

std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const std::string& bytes) {
    return WriteProjectFile(path, ownFile, OnePiece(bytes));
}

std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const BytePieces& pieces) {
    if (gTempSave) {
        const std::string temp = TemporaryName(ownFile);
        WriteFileReplacing(temp, pieces, false);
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
