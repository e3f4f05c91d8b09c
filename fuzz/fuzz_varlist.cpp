// The variable-list reader, replacing and merging.
#include "FuzzSupport.h"
#include "store/VariableList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    const std::string path = FuzzFile("fuzz.lst", data, size);
    ReadVarList(path, false);
    // Runs on what the first call left, so the merge meets the file's own entries again.
    ReadVarList(path, true);
    FuzzRelease();
    return 0;
}
