// "Init.ini", the predefined variables, read from the list's folder.
#include "FuzzSupport.h"
#include "store/VariableList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    FuzzFile("Init.ini", data, size);
    InitVarList(FuzzDir() + "plant.lst");
    FuzzRelease(true);
    return 0;
}
