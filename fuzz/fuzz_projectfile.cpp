// The project file reader, in place of a project and merged into one, and the
// writer after it.
#include "FuzzSupport.h"
#include "store/ProjectFile.h"
#include "store/ProjectState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    const std::string path = FuzzFile("fuzz.mvl", data, size);
    ReadProjectFile(path, false);
    ReadProjectFile(path, true);
    gProjectFile = FuzzDir() + "out.mvl";
    SaveProjectFile(gProjectFile);
    FuzzRelease();
    return 0;
}
