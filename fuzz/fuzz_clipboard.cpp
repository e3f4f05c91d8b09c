// The paste of clipboard records onto the current page.
#include "FuzzSupport.h"
#include "editor/ClipboardCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    FuzzFreshPage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    int added = 0;
    try {
        PasteRecords(text, added);
    } catch (const std::exception&) {   // passed to the caller, who shows it
    }
    FuzzRelease();
    return 0;
}
