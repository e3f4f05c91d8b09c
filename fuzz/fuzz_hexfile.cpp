// The Intel HEX reader of the bootloader.
#include "FuzzSupport.h"
#include "device/HexFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    const std::string path = FuzzFile("fuzz.hex", data, size);
    static HexImage image;
    try {
        if (ReadHexFile(path, image)) {
            HexFileRangeText(image);
            HexChecksumText(image);
        }
    } catch (const std::exception&) {   // shown by the caller
    }
    return 0;
}
