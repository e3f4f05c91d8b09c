// The scheduler page templates of the program's folder, built into pages.
#include "FuzzSupport.h"
#include "definitions/SchedulerPages.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    FuzzFreshPage();
    FuzzFile("prog/" + SchedulerTemplateName(false), data, size);
    FuzzFile("prog/" + SchedulerTemplateName(true), data, size);
    try {
        CreateTimerPage(1);
        CreateTimerDaysPage();
    } catch (const std::exception&) {   // shown by the caller
    }
    return 0;
}
