// The SNVT list import.
#include "FuzzSupport.h"
#include "platform/ProgramError.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    gSNVTFile = FuzzFile("fuzz.snvt", data, size);
    try {
        ReadSNVTList();
    } catch (const ProgramError&) {   // the cancelled open dialog
    }
    return 0;
}
