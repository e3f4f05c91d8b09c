// The character generator "char.cg" of the initial data.
#include "FuzzSupport.h"
#include "generator/CharGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    const std::string path = FuzzFile("char.cg", data, size);
    try {
        ReadCharGenerator(path);
    } catch (const std::exception&) {   // shown by the caller
    }
    return 0;
}
