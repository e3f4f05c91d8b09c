#pragma once
// The device tests' fixture: a simulated display behind the fake port, and a
// main window that records what the device link shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "device/ui/DeviceResultMessages.h"
#include "generator/ImageParts.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

struct RecordingView : DeviceView {
    std::vector<std::string> calls;
    bool menus = true, linkTree = true, panel = false, checksumError = false;
    std::string address;
    void SetMenusEnabled(bool on) override {
        menus = on;
        calls.push_back(on ? "menus on" : "menus off");
    }
    void ShowLinkTree(bool on) override {
        linkTree = on;
        calls.push_back(on ? "tree on" : "tree off");
    }
    void ShowTransferPanel(bool on) override {
        panel = on;
        calls.push_back(on ? "panel on" : "panel off");
    }
    void ShowAddress(const std::string& a) override { address = a; }
    void ShowChecksumError(bool on) override { checksumError = on; }
    void EndProgram() override { calls.push_back("end program"); }
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDeviceView(&view);
        TestClock().passesPerTick = 20;   // the waits poll many times a second
    }
    void TearDown() override { SetDeviceView(nullptr); }

    // Runs f at the given tick of the fake clock (counted from now).
    void AtTick(int tick, std::function<void()> f) {
        const int at = TestClock().ticks + tick;
        TestClock().onTick.push_back([at, f] {
            if (TestClock().ticks == at) f();
        });
    }
    std::vector<std::string> MessageTexts() const { return TestUi().Texts(); }

    SimulatedDisplay display;
    std::shared_ptr<FakeSerialPort> port = InstallFakePort(&display);
    RecordingView view;
};

// The download as the main window runs it: its closing messages are shown.
inline void SendFromWindow(DownloadKind kind) { ShowDeviceResult(SendProject(kind)); }

inline std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}
