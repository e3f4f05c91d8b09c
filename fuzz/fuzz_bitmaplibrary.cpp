// The bitmap library reader, replacing and appending, and the writer after it.
#include "FuzzSupport.h"
#include "store/BitmapLibrary.h"
#include "store/ProjectState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    const std::string path = FuzzFile("fuzz.bib", data, size);
    ReadBitmapBibliothek(path, false);
    ReadBitmapBibliothek(path, true);
    gBiblioFile = FuzzDir() + "out.bib";
    SaveBitmapBibliothek(gBiblioFile);
    FuzzRelease();
    return 0;
}
