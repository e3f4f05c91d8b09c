#include "platform/Platform.h"

Platform& ThePlatform() {
    static Platform platform;
    return platform;
}

namespace {
int gShownMessages = 0;
}

int ShownMessageCount() { return gShownMessages; }

MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
    ++gShownMessages;
    return TheUi().MsgBox(text, buttons, icon, title);
}
