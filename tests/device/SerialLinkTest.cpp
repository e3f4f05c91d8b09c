// The presence test with its rate search, closing the port, the menu lock and the
// end of the program from a wait.
#include "DeviceTestSupport.h"

// The rates are tried in the order 9600, 57600, 19200, with one XON sent at each and three ticks
// waited before an unanswered rate is given up. A device at 19200 therefore costs two failed
// probes, 2 * 3 = 6 ticks, and three XON bytes in all. The last case shows that a refusing answer
// proves presence as well as a good one: no tick passes and no second rate is tried.
TEST_F(DeviceTest, PresenceTestFindsTheDeviceAtEachRate) {
    struct Case {
        int deviceRate;
        bool nak;
        std::string baud;
        int ticks;
        int probes;
    };
    for (const Case& c : {Case{9600, false, "9600", 0, 1}, Case{57600, false, "57600", 3, 2},
                          Case{19200, false, "19200", 6, 3}, Case{9600, true, "9600", 0, 1}}) {
        SCOPED_TRACE(c.deviceRate);
        SimulatedDisplay d;
        d.baud = c.deviceRate;
        d.presenceNak = c.nak;
        auto p = InstallFakePort(&d);
        // The clock runs on from case to case, so the ticks are compared as a difference.
        const int before = TestClock().ticks;
        EXPECT_TRUE(OpenComPort());
        EXPECT_EQ(gBaud, c.baud);
        EXPECT_TRUE(p->IsOpen());
        EXPECT_EQ(p->Settings(), c.baud + ",n,8,1");
        EXPECT_EQ(TestClock().ticks - before, c.ticks);
        EXPECT_EQ(p->written, std::string(static_cast<size_t>(c.probes), XON));
        EXPECT_EQ(p->PortName(), "/dev/ttyS1");   // port 2
    }
    EXPECT_TRUE(MessageTexts().empty());
}

// True from OpenComPort does not mean that a device answered. With a silent line all three rates
// are used up (3 * 3 = 9 ticks), the port stays open at the last one tried, and gBaud reads 9600
// although the port itself stands at 19200.
TEST_F(DeviceTest, PresenceTestWithoutDeviceEndsOpenAt19200) {
    display.silent = true;
    EXPECT_TRUE(OpenComPort());
    EXPECT_EQ(TestClock().ticks, 9);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->Settings(), "19200,n,8,1");
    EXPECT_EQ(gBaud, "9600");
    EXPECT_EQ(port->settingsAtWrite, (std::vector<std::string>{"9600,n,8,1", "57600,n,8,1", "19200,n,8,1"}));
}

// The refusal comes before the first wait, hence zero ticks, and the return value is the only sign
// of it.
TEST_F(DeviceTest, PresenceTestOnAPortInUseFailsSilently) {
    port->inUse = true;
    EXPECT_FALSE(OpenComPort());
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(TestClock().ticks, 0);
}

TEST_F(DeviceTest, APortThatCannotBeOpenedIsNamedAsChosenWithItsDeviceAndCause) {
    // Every procedure that opens the port tells the same: the port as the user
    // chose it, the device behind it, the cause in plain words and where to
    // choose another.
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"presence test", [] { EXPECT_FALSE(OpenComPort()); }},
        {"variable read", [] { EXPECT_EQ(ReadVariable(1, 0, 2, false), ""); }},
        {"bootloader port", [] { EXPECT_FALSE(OpenComPortHex()); }},
        {"fixed-rate set-up", [] { EXPECT_THROW(FixedRateSetup(), ProgramError); }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        auto none = std::make_shared<NoSerialPort>();   // opening fails: no such device
        ThePlatform().serial = none;
        gCommPort = 3;
        TestUi().messages.clear();
        open();
        const std::string expected = "The port COM 3 (" + none->PortName() +
                                     ") cannot be opened: no such device: is the adapter plugged in?"
                                     " Another port can be chosen under Extras > Options > Comm-Port...";
        // The fixed-rate set-up throws where the other three show a message, so its text is taken
        // from the exception of a second call.
        if (std::string(name) != "fixed-rate set-up") {
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{expected});
        } else {
            try {
                FixedRateSetup();
            } catch (const ProgramError& e) {
                EXPECT_EQ(e.Description(), expected);
                EXPECT_EQ(e.Number(), PortInvalid);
            }
        }
    }
    // A cause given in the system's own words goes into the message unchanged, between the port's
    // name and the hint.
    EXPECT_EQ(PortOpenFailure(1, "/dev/ttyUSB0", 8000, "Port open (/dev/ttyUSB0: Input/output error)."),
              "The port COM 1 (/dev/ttyUSB0) cannot be opened: Port open (/dev/ttyUSB0: Input/output error)."
              " Another port can be chosen under Extras > Options > Comm-Port...");
}

// The flag is set at the first tick, inside the three ticks waited for the first rate. The wait
// notices it and leaves by the ProgramEnd exception, so OpenComPort returns no value; the port is
// closed on the way out and the view is told once.
TEST_F(DeviceTest, ClosingTheMainWindowDuringThePresenceTestEndsTheProgram) {
    display.silent = true;
    AtTick(1, [] { gTerminate = true; });
    EXPECT_THROW(OpenComPort(), ProgramEnd);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(view.calls, std::vector<std::string>{"end program"});
}

TEST_F(DeviceTest, CloseComPortClearsTheConnectionAndClosesThePort) {
    EXPECT_TRUE(CloseComPort());   // closed, no connection: nothing happens
    EXPECT_EQ(port->closes, 0);
    port->Open();
    gConnected = true;
    EXPECT_TRUE(CloseComPort());
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
}

// The count starts at 30 and runs down until it is below 20, so 20 itself still waits: 30 to 19 is
// 11 ticks. The second wait is cancelled two ticks after its start, 11 + 2 = 13. Both return
// false, so a caller cannot tell a cancel from a timeout by the result.
TEST_F(DeviceTest, WaitsLastFromStartToBelowLimitAndCancelEndsThem) {
    EXPECT_FALSE(WaitFrom(30, 20, [] { return false; }));
    EXPECT_EQ(TestClock().ticks, 11);
    AtTick(2, [] { CancelWaits(); });
    EXPECT_FALSE(WaitFrom(30, 20, [] { return false; }));
    EXPECT_EQ(TestClock().ticks, 13);
}

TEST_F(DeviceTest, MenuLockGoesThroughTheView) {
    DisableMenus();
    EXPECT_FALSE(view.menus);
    EnableMenus();
    EXPECT_TRUE(view.menus);
}

// Adapters come before the built-in ttyS ports, and port numbers count from 1 in that order.
TEST_F(DeviceTest, PortNumbersOpenTheSettingThenTheSystemsPortsThenTheClassicName) {
    const std::vector<std::string> system = {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB0"};
    EXPECT_EQ(OrderedSerialDevices(system),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyS1"}));
    struct Case {
        int port;
        std::string configured;
        std::vector<std::string> system;
        std::string device;
    };
    // A configured device wins over the list. Without one, port 4 of the five is /dev/ttyS0; port
    // 3 with a single device in the system lies past the end and falls back to ttyS with the
    // number less one, /dev/ttyS2.
    for (const Case& c : {Case{1, "/dev/serial/by-id/usb-FTDI", system, "/dev/serial/by-id/usb-FTDI"},
                          Case{1, "", system, "/dev/ttyACM0"}, Case{4, "", system, "/dev/ttyS0"},
                          Case{3, "", {"/dev/ttyUSB0"}, "/dev/ttyS2"}, Case{2, "", {}, "/dev/ttyS1"}}) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(SerialDeviceName(c.port, c.configured, c.system), c.device);
    }
    // Through the program's port and the per-user setting.
    port->systemDevices = {"/dev/ttyS0", "/dev/ttyUSB0"};
    port->SetPortNumber(1);
    EXPECT_EQ(port->PortName(), "/dev/ttyUSB0");
    // The setting's key carries the port number, so Device1 changes port 1 and leaves port 3 at
    // its fallback name.
    TheSettings().SaveSetting("Comm", "Device1", "/dev/ttyACM3");
    port->SetPortNumber(1);
    EXPECT_EQ(port->PortName(), "/dev/ttyACM3");
    port->SetPortNumber(3);
    EXPECT_EQ(port->PortName(), "/dev/ttyS2");
}

TEST_F(DeviceTest, APortThatWentAwayFailsEveryAccessAndNamesItsDevice) {
    port->Open();
    port->Vanish();
    // BytesWaiting has to fail too: a count of zero would look like a device that has not answered
    // yet, and a wait would run to its limit.
    for (const std::function<void()>& access : std::vector<std::function<void()>>{
             [&] { port->Read(); }, [&] { port->ReadByte(); }, [&] { port->BytesWaiting(); },
             [&] { port->Write("x"); }}) {
        try {
            access();
            ADD_FAILURE() << "no failure";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Description(), "The port /dev/ttyS1 is no longer available");
        }
    }
    // A wait on it ends at once with the failure shown once.
    gBaud = "9600";
    EXPECT_EQ(ReadData(1, 0, 4, false), "");
    EXPECT_EQ(TestClock().ticks, 0);
}
