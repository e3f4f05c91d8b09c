#include "store/Backup.h"

#include <filesystem>
#include <fstream>

#include "generator/GeneratorState.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/ItemFile.h"

namespace fs = std::filesystem;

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
    if (fs::exists(fs::symlink_status(bak, ec))) {
        // An existing backup is replaced; if that fails the caller reports it.
        fs::remove(bak, ec);
        if (ec) RaiseError(err::PathFileAccess);
        fs::rename(path, bak, ec);
        if (ec) RaiseError(err::PathFileAccess);
        return;
    }
    fs::rename(path, bak, ec);
    if (ec) MsgBox(ErrorDescription(err::PathFileAccess), MsgButtons::OK);
}

void WriteFileReplacing(const std::string& path, const std::string& bytes, bool makeBackup) {
    const std::string scratch = path + ".tmp~";
    {
        std::ofstream out = OpenFileForWriting(scratch, std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(scratch, ec);
            RaiseError(err::PathFileAccess);
        }
    }
    if (makeBackup) {
        try {
            CreateBakFile(path);
        } catch (...) {
            std::error_code ec;
            fs::remove(scratch, ec);
            throw;
        }
    }
    std::error_code ec;
    fs::rename(scratch, path, ec);
    if (ec) {
        fs::remove(scratch, ec);
        RaiseError(err::PathFileAccess);
    }
}

std::string WriteProjectFile(const std::string& path, const std::string& ownFile, const std::string& bytes) {
    if (gTempSave) {
        const std::string temp = TemporaryName(ownFile);
        WriteFileReplacing(temp, bytes, false);
        return temp;
    }
    WriteFileReplacing(path, bytes, true);
    return path;
}
