#pragma once
// What a window shows once a long device command is over: the command's closing
// messages, in order.
#include "device/LinkState.h"
#include "platform/Platform.h"

inline void ShowDeviceResult(const DeviceResult& result) {
    for (const std::string& message : result.messages) MsgBox(message, MsgButtons::OK, result.icon, result.title);
}
