/*
 * Holds the one set of platform services, created on the first call of ThePlatform. The accessors
 * look the service up on each call, so a newly installed one is used from the next call on.
 */
#include "platform/Platform.h"

Platform& ThePlatform() {
    static Platform platform;
    return platform;
}

Ui& TheUi() { return *ThePlatform().ui; }
Clock& TheClock() { return *ThePlatform().clock; }
SerialPort& ThePort() { return *ThePlatform().serial; }
SettingsStore& TheSettings() { return *ThePlatform().settings; }
Clipboard& TheClipboard() { return *ThePlatform().clipboard; }
const ProgramInfo& TheProgram() { return ThePlatform().info; }

namespace {
int gShownMessages = 0;
}

int ShownMessageCount() { return gShownMessages; }

MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                 MsgEscape escape, MsgDefault defaultButton) {
    // Counted before the Ui is called, so the count does not depend on the answer.
    ++gShownMessages;
    return TheUi().MsgBox(text, buttons, icon, title, escape, defaultButton);
}
