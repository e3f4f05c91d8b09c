// The device commands against the simulated display: frames byte for byte, the
// answers, the waits, the port handling and the messages.
#include "DeviceTestSupport.h"
#include "device/MemoryImages.h"

namespace {
// The text shown when a device stays silent. The box title differs with the command and with the
// step that gave up, so the tests compare it separately.
const std::string kNoDevice = "No Tavrolux via serial-interface connected";
}

TEST_F(DeviceTest, ReadVariableReturnsTheDataWithoutTheTwoTrailingBytes) {
    // Page and offset join into one address with the page in units of 0x1000: 0x1E * 0x1000 +
    // 0xF00 = 0x1EF00.
    display.Poke(0x1EF00, Bytes({0x01, 0x00, 0x0A, 0xFF}));
    // The last argument picks the form of the result: false gives two hex digits for each byte,
    // true gives the raw bytes.
    EXPECT_EQ(ReadVariable(0x1E, 0xF00, 4, false), "01000AFF");
    EXPECT_FALSE(port->IsOpen());   // direct line: closed again
    EXPECT_EQ(ReadVariable(0x1E, 0xF00, 4, true), Bytes({0x01, 0x00, 0x0A, 0xFF}));
    ASSERT_EQ(port->writes.size(), 4u);   // XON, frame, XON, frame
    // After 'R' come the page, the offset and the count, both high byte first. The 58 blanks fill
    // the six bytes up to a frame of 64.
    EXPECT_EQ(port->writes[1], Bytes({'R', 0x1E, 0x0F, 0x00, 0x00, 0x04}) + std::string(58, ' '));
    EXPECT_EQ(display.log, (std::vector<std::string>{"XON", "R 1EF00 4", "XON", "R 1EF00 4"}));

    EXPECT_TRUE(MessageTexts().empty());
    // More bytes than asked: nothing of it is taken for the data.
    display.readTrailer = Bytes({0x77, 0x5A, 0xA5});
    // Four data bytes and a trailer of three make 7 where 4 + 2 = 6 are expected, so the whole
    // answer is dropped and not cut to length.
    EXPECT_EQ(ReadVariable(0x1E, 0xF00, 4, false), "");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{ReadAnswerFault(0x1EF00, 7, 6)});
    EXPECT_EQ(MessageTexts()[0], "The device's answer to the read of address 1EF00 was 7 bytes where 6 belong to "
                                 "it: nothing of it is shown. Please read again.");
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST_F(DeviceTest, ReadVariableOfASilentDeviceTimesOut) {
    display.silent = true;
    EXPECT_EQ(ReadVariable(0, 0x10, 2, false), "");
    // A wait written as "30 below 20" counts down once a tick and ends at 19, so it takes 30 - 20
    // + 1 = 11 ticks. Each of the three probes takes 12 - 10 + 1 = 3.
    EXPECT_EQ(TestClock().ticks, 9 + 11);   // three probes, then 30 below 20
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, kNoDevice);
    EXPECT_EQ(TestUi().messages[0].title, "Variable reading");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Information);
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DeviceTest, ReadVariableOverAModemConnectionKeepsThePortOpen) {
    // Both globals are needed: the first selects the modem line, the second says that it is
    // already dialled, so the command neither dials nor probes with XON.
    gVerbindung = 1;
    gConnected = true;
    port->SetSettings("9600,n,8,1");   // the modem line's rate
    display.Poke(0x2000, "AB");
    EXPECT_EQ(ReadVariable(2, 0, 2, true), "AB");   // the port is opened as it is
    EXPECT_EQ(display.log, std::vector<std::string>{"R 02000 2"});   // no presence test
    EXPECT_TRUE(port->IsOpen());
}

TEST_F(DeviceTest, ReadDataUsesTheCallersPortAndLeavesItOpen) {
    port->SetSettings("9600,n,8,1");
    port->Open();
    display.Poke(0x5123, "xyz");
    EXPECT_EQ(ReadData(5, 0x123, 3, false), "78797A");
    // The same six bytes as in ReadVariable's frame, but without the blanks behind them.
    EXPECT_EQ(port->writes.back(), Bytes({'R', 5, 0x01, 0x23, 0x00, 0x03}));
    EXPECT_TRUE(port->IsOpen());
    display.silent = true;
    // An empty result is the sign of failure here: no message is shown and the port stays open, so
    // telling the user is left to the caller.
    EXPECT_EQ(ReadData(5, 0x123, 3, false), "");
    EXPECT_EQ(TestClock().ticks, 11 + 2);   // 30 below 20, then a full quiet tick
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(port->IsOpen());
}

TEST_F(DeviceTest, WriteVariableSendsTheFrameWithItsSum) {
    WriteVariable(0x12, 0x345, 3, Bytes({0xFF, 0xFF, 0x02}));
    // The last two bytes are the sum of the data alone, high byte first: 0xFF + 0xFF + 0x02 =
    // 0x0200. Command, address and count are not part of it.
    EXPECT_EQ(port->writes.back(),
              Bytes({'C', 0x12, 0x03, 0x45, 0x00, 0x03, 0xFF, 0xFF, 0x02, 0x02, 0x00}));
    EXPECT_EQ(display.Peek(0x12345, 3), Bytes({0xFF, 0xFF, 0x02}));
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DeviceTest, RefusedWritesShowTheMessage) {
    display.refuseWrites = true;
    WriteVariable(1, 2, 1, "A");
    WriteData(1, 2, 1, "A");
    ASSERT_EQ(TestUi().messages.size(), 2u);
    for (const auto& m : TestUi().messages) {
        EXPECT_EQ(m.text, "Error in datatransfer !");
        // WriteData shows the same title as WriteVariable when the device refuses.
        EXPECT_EQ(m.title, "Variable writing");
    }
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(display.memory.empty());
}

TEST_F(DeviceTest, WriteDataRunsTheHandshakeAtTheKnownRate) {
    gBaud = "19200";
    // The simulated display has to run at the rate in gBaud, as the handshake uses that rate from
    // its first XON on.
    display.baud = 19200;
    WriteData(0x80, 0x10, 2, "hi");
    EXPECT_EQ(display.log, (std::vector<std::string>{"XON", "W 80010 2 hi"}));
    EXPECT_EQ(port->settingsAtWrite.front(), "19200,n,8,1");
    EXPECT_EQ(display.Peek(0x80010, 2), "hi");

    display.silent = true;
    WriteData(0x80, 0x10, 2, "hi");
    // The count runs from the start of the test, so the answered write above added no tick to it.
    EXPECT_EQ(TestClock().ticks, 21);   // 30 below 10
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, kNoDevice);
    // The silence is met in the handshake, before any 'W' frame, hence this title and not
    // "Variable writing".
    EXPECT_EQ(TestUi().messages[0].title, "Version-Info");
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DeviceTest, ASilentWriteSaysThatNoDeviceAnswered) {
    gVerbindung = 1;
    gConnected = true;
    display.silent = true;
    WriteVariable(1, 2, 1, "A");
    // Without probes on a modem line, only the command's own wait counts: 25 - 20 + 1 = 6 ticks.
    EXPECT_EQ(TestClock().ticks, 6);   // 25 below 20
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"No Tavrolux via serial-interface connected"});
    EXPECT_EQ(TestUi().messages[0].title, "Variable writing");
    // The silent modem line is hung up: the next command dials afresh.
    EXPECT_EQ(port->breaks, 1);
    EXPECT_EQ(port->writes.back(), "ATH\r\n");
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DeviceTest, InitTavroluxClearsTheTwoWordsAndResets) {
    gBaud = "9600";
    InitTavrolux();
    // The data are eight characters '0' (0x30), not zero bytes, so the sum is 8 * 0x30 = 0x0180.
    const std::string frame1 = Bytes({'C', 0x1E, 0x0F, 0x00, 0x00, 0x08}) + "00000000" + Bytes({0x01, 0x80});
    const std::string frame2 = Bytes({'C', 0x3F, 0x0F, 0x00, 0x00, 0x08}) + "00000000" + Bytes({0x01, 0x80});
    // Each of the three steps opens with its own XON, and the reset goes out only after both words
    // are written.
    EXPECT_EQ(port->writes, (std::vector<std::string>{"\x11", frame1, "\x11", frame2, "\x11", "Ireset"}));
    EXPECT_EQ(display.resets, 1);
    EXPECT_EQ(display.Peek(0x1EF00, 8), "00000000");
    EXPECT_EQ(display.Peek(0x3FF00, 8), "00000000");
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DeviceTest, ResetOfASilentOrBusyDeviceSaysNothing) {
    display.silent = true;
    ResetTavrolux();
    EXPECT_EQ(TestClock().ticks, 11);   // 20 below 10
    // The reset sends a single XON, and "Ireset" follows only once the device has answered it.
    EXPECT_EQ(port->written, "\x11");   // no "Ireset"
    port->inUse = true;
    ResetTavrolux();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DeviceTest, VersionInfoFromTheAnswer) {
    EXPECT_EQ(ReadVersionInfo(), "001A2B3C4D5E 105");
    EXPECT_EQ(port->written, std::string("\x11") + "V");
    EXPECT_FALSE(port->IsOpen());

    struct Case {
        std::string answer;
        std::string text;
        bool message;
    };
    // The answer holds "N-ID", one byte, these six bytes, five more bytes and a two-byte version,
    // high byte first. The text is the six bytes in hex, a blank and the version in hex without
    // leading zeros.
    const std::string id = Bytes({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    for (const Case& c : {
             // A version of 0x8000 or more is shown as the unsigned value.
             Case{"N-ID" + Bytes({1}) + id + std::string(5, '\0') + Bytes({0x80, 0x01}), "001A2B3C4D5E 8001", false},
             Case{"N-ID" + Bytes({1}) + id + std::string(5, '\0') + Bytes({0x00, 0x00}), "001A2B3C4D5E 0", false},
             // No "N-ID": the fields are taken from the first byte on, with a message.
             Case{std::string(18, '\x01'), "010101010101 101", true},
             // Too short behind "N-ID": what is there, with a message.
             Case{std::string(10, 'x') + "N-ID" + Bytes({1}) + id + "abc", "001A2B3C4D5E ", true},
         }) {
        TestUi().messages.clear();
        display.versionAnswer = c.answer;
        // The text is returned even when a message is shown, so a message does not mean an empty
        // result.
        EXPECT_EQ(ReadVersionInfo(), c.text);
        EXPECT_EQ(TestUi().messages.size(), c.message ? 1u : 0u);
    }
}

TEST_F(DeviceTest, VersionInfoOfASilentDeviceClearsTheConnection) {
    gVerbindung = 1;
    gConnected = true;
    display.silent = true;
    EXPECT_EQ(ReadVersionInfo(), "");
    // Clearing the flag matters on a modem line: left set, it would let the next command take the
    // line as still dialled.
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Version-Info");
}

TEST_F(DeviceTest, ClosingTheMainWindowDuringACommandEndsTheProgram) {
    display.silent = true;
    // The three probes end at tick 9 and the read's wait runs to tick 20, so tick 12 falls inside
    // that wait.
    AtTick(12, [this] {   // during the read's own wait: the window closes the port
        gTerminate = true;
        EndWaitsForUnload();
        port->Close();
    });
    EXPECT_THROW(ReadVariable(0, 0, 2, false), ProgramEnd);
    EXPECT_EQ(view.calls, std::vector<std::string>{"end program"});
}

TEST_F(DeviceTest, APortThatGoesAwayIsReportedOnce) {
    // The adapter is pulled while the command waits for the device: the port's
    // own message is the only one, never followed by "no device".
    struct Case {
        const char* name;
        // Compared as a prefix of the last write. With "R" or "C" the XON before the frame still
        // passes; with "\x11" the port goes during the handshake.
        std::string trigger;   // the write after which the port goes away
        std::function<void()> command;
    };
    const std::vector<Case> cases = {
        {"version request", "V", [] { ReadVersionInfo(); }},
        {"memory write handshake", "\x11", [] { WriteData(1, 2, 1, "A"); }},
        {"variable read", "R", [] { ReadVariable(1, 2, 2, false); }},
        {"variable write", "C", [] { WriteVariable(1, 2, 1, "A"); }},
        {"card read", "or", [] { ReadCardBytes(0x10, 4); }},
        {"card write", "ow", [] { WriteCardBytes(0x10, 1, "A"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A vanished port cannot serve the next case, so each one gets its own display and port.
        SimulatedDisplay d;
        auto p = InstallFakePort(&d);
        p->afterWrite = [&] {
            if (p->writes.back().rfind(c.trigger, 0) == 0) p->Vanish();
        };
        TestUi().messages.clear();
        c.command();
        // The hook refers to locals of this turn, so it is taken off before they go out of scope.
        p->afterWrite = nullptr;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The port /dev/ttyS1 is no longer available"});
    }
}
