/*
 * Refuses a missing folder before the bytes are written, finds fixed names whatever their case,
 * and gives the generated images their extension and zero fill.
 */
#include "generator/GeneratedFile.h"

#include <filesystem>

#include "platform/ProgramError.h"
#include "platform/Legacy.h"
#include "store/Backup.h"

namespace fs = std::filesystem;

void WriteGeneratedFile(const std::string& path, const std::string& bytes) {
    const fs::path p(path);
    std::error_code ec;
    // A bare file name has no parent and skips this test; a folder that cannot be queried counts
    // as missing.
    if (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec)) RaiseError(err::PathNotFound);
    WriteGeneratedBytes(path, bytes);
}

std::string FindFileInFolder(const std::string& folder, const std::string& name) {
    const fs::path exact = fs::path(folder) / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact.string();
    const std::string wanted = LowerText(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (LowerText(it->path().filename().string()) == wanted) return it->path().string();
    return exact.string();
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    fs::path p(path);
    p.replace_extension(extension);
    return p.string();
}

// Adds 1 to 128 zeros: 300 bytes get 84 and become 384, while 256 bytes get a full 128.
void AppendBlockPadding(std::string& bytes) { bytes.append(128 - bytes.size() % 128, '\0'); }
