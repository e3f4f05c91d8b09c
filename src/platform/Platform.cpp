#include "platform/Platform.h"

Platform& ThePlatform() {
    static Platform platform;
    return platform;
}

MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
    return TheUi().MsgBox(text, buttons, icon, title);
}
