// The project file reader, in place of a project and merged into one, and the
// writer after it. The file is read once more in small pieces, which must give
// the very project the whole file gave.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "store/ProjectFile.h"
#include "store/ProjectState.h"

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The result of reading the file in place of the project, and the project saved.
std::string ReadAndSave(const std::string& path, size_t pieceSize) {
    SetProjectReadPieceSize(pieceSize);
    const bool read = ReadProjectFile(path, false);
    SetProjectReadPieceSize(0);
    gProjectFile = FuzzDir() + "pieces.mvl";
    SaveProjectFile(gProjectFile);
    return (read ? "read\n" : "not read\n") + FileBytes(gProjectFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    const std::string path = FuzzFile("fuzz.mvl", data, size);
    const std::string whole = ReadAndSave(path, size + 1);
    if (ReadAndSave(path, 1 + (size > 0 ? data[0] % 48 : 0)) != whole) std::abort();
    ReadProjectFile(path, false);
    ReadProjectFile(path, true);
    gProjectFile = FuzzDir() + "out.mvl";
    SaveProjectFile(gProjectFile);
    FuzzRelease();
    return 0;
}
