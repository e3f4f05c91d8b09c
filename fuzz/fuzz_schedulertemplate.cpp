// The scheduler page templates of the program's folder: read with the scheduler's
// number put in, then pasted as the records they are (as the scheduler pages are
// built, without their repaint).
#include "FuzzSupport.h"
#include "definitions/SchedulerPages.h"
#include "editor/ClipboardCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    FuzzFreshPage();
    const std::string name = SchedulerTemplateName(false);
    FuzzFile("prog/" + name, data, size);
    try {
        const std::string text = ReadPageTemplate(name, 7);
        int added = 0;
        PasteRecords(text, added);
    } catch (const std::exception&) {   // shown by the caller
    }
    FuzzRelease();
    return 0;
}
