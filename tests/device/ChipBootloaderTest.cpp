// The chip bootloader link, the bootloader entry and the Intel HEX reader.
#include "DeviceTestSupport.h"
#include "device/BootloaderSteps.h"
#include "support/ForeignEncodings.h"

class BootTest : public DeviceTest {
protected:
    // The display with its bootloader started and synchronised.
    void StartChip() {
        display.Receive(std::string("6:~%.0F@\r"), display.baud, *port);
        ASSERT_TRUE(OpenComPortHex());
        ASSERT_TRUE(AutoBauding());
    }
};

TEST_F(BootTest, RecordsAreFramedWithTheIntelChecksum) {
    struct Case {
        std::string record;
        std::string framed;
    };
    for (const Case& c : {Case{"020000050000", ":020000050000F9"}, Case{"0100000307", ":0100000307F5"},
                          Case{"01000000FF", ":01000000FF00"},      // sum a multiple of 256
                          Case{"010000F5", ":010000F50A"}}) {       // a checksum below 0x10
        EXPECT_EQ(FrameHexRecord(c.record), c.framed);
    }
    EXPECT_THROW(FrameHexRecord("0G"), ProgramError);
}

TEST_F(BootTest, OpenComPortHexOpensAt9600AndKeepsAnOpenPort) {
    EXPECT_TRUE(OpenComPortHex());
    EXPECT_EQ(port->Settings(), "9600,n,8,1");
    EXPECT_EQ(port->PortName(), "/dev/ttyS1");
    port->SetSettings("57600,n,8,1");
    EXPECT_TRUE(OpenComPortHex());
    EXPECT_EQ(port->Settings(), "57600,n,8,1");
    EXPECT_EQ(port->opens, 1);

    port->Close();
    port->inUse = true;
    EXPECT_FALSE(OpenComPortHex());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{PortOpenFailure(2, port->PortName(), PortAlreadyOpen, "")});
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST_F(BootTest, ExchangesWithTheChip) {
    display.registers["0800"] = "1A";
    StartChip();
    EXPECT_EQ(ReadHexData("0100000307", 0), "OK");                       // erase: echo and "."
    EXPECT_EQ(ReadHexData("020000050800", 2), "1A");                     // register read
    const std::string record = "1000100001020304050607080910111213141516";
    EXPECT_EQ(ReadHexData(record, 0), "OK");
    EXPECT_EQ(ReadHexData(record, 0), "OK");                             // the same record again
    EXPECT_EQ(port->writes[port->writes.size() - 1], port->writes[port->writes.size() - 2]);
    const std::string shown = ReadHexData("050000040010101F00", 2495 - 2400);   // 0x0010..0x101F: lines
    EXPECT_EQ(shown.substr(0, 37), "0010=01020304050607080910111213141516");
    EXPECT_EQ(port->writes[1], ":0100000307F5\r\n");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(BootTest, FailedExchangesGiveNothing) {
    StartChip();
    // Line noise without ":" in front of an answer is dropped; an answer that
    // lacks the acknowledgement or the echo fails.
    port->Answer("noise");
    EXPECT_EQ(ReadHexData("0100000307", 0), "OK");
    display.silent = true;
    EXPECT_EQ(ReadHexData("0100000307", 0), "");
    EXPECT_EQ(TestClock().ticks, 11);
    display.silent = false;
    EXPECT_EQ(ReadHexData("0100000306", 0), "OK");
    // A wrong checksum in the record: the chip answers "X" instead of ".".
    ThePort().Write(":0100000307F4\r\n");
    TestClock().LetEventsRun();   // the answer comes back over the line
    const std::string answer = port->Read();
    EXPECT_EQ(answer.substr(answer.size() - 3), "X\r\n");
}

TEST_F(BootTest, AnExchangeOnAClosedPortShowsTheFault) {
    EXPECT_EQ(ReadHexData("0100000307", 0), "");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Operation valid only when the port is open"});
    EXPECT_EQ(TestClock().ticks, 0);
}

TEST_F(BootTest, AWrongOrLateAnswerFails) {
    StartChip();
    display.silent = true;   // answer by hand
    const std::string framed = ":020000050000F9";
    struct Case {
        std::string answer;
        std::string result;
    };
    for (const Case& c : {Case{framed + "58.", ""}   /* CR LF missing: never complete */, Case{"xx" + framed + "58.\r\n", "58"},
                          Case{framed + "58X\r\n", ""}, Case{":02000005000AF9" "58.\r\n", ""},
                          Case{"no colon at all here", ""}}) {
        SCOPED_TRACE(c.answer);
        TestClock().onTick.clear();
        port->input.clear();
        const std::string answer = c.answer;
        auto p = port;
        // The answer arrives with the first poll after sending.
        TestClock().onTick.push_back([p, answer] {
            if (p->input.empty()) p->input = answer;
        });
        EXPECT_EQ(ReadHexData("020000050000", 2), c.result);
    }
    // A complete answer that comes only when the countdown has fallen below 20 is a time-out.
    TestClock().onTick.clear();
    const int start = TestClock().ticks;
    auto p = port;
    TestClock().onTick.push_back([p, start, framed] {
        if (TestClock().ticks - start == 11) p->input = framed + "58.\r\n";
    });
    EXPECT_EQ(ReadHexData("020000050000", 2), "");
}

TEST_F(BootTest, AutoBaudingWantsTheEchoFirst) {
    port->SetSettings("9600,n,8,1");
    port->Open();
    EXPECT_FALSE(AutoBauding());   // the display firmware ignores "U"
    EXPECT_EQ(TestClock().ticks, 11);
    display.Receive("6:~%.0F@\r", 9600, *port);
    port->Answer("xU");           // something else came first
    display.silent = true;
    EXPECT_FALSE(AutoBauding());
    display.silent = false;
    EXPECT_TRUE(AutoBauding());
}

TEST_F(BootTest, StartBootloaderOnADirectLine) {
    gBaud = "9600";
    StartBootloader();
    EXPECT_EQ(port->writes, std::vector<std::string>{"6:~%.0F@\r"});
    EXPECT_EQ(port->outputClears, 1);
    EXPECT_EQ(display.log, std::vector<std::string>{"boot"});
    EXPECT_EQ(TestClock().ticks, 3 + 3);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(OpenComPortHex());
    EXPECT_TRUE(AutoBauding());

    // A bootloader found over a modem counts for nothing on the direct line: the
    // service command goes out again.
    gBootActive = true;
    port->Close();
    port->writes.clear();
    StartBootloader();
    EXPECT_FALSE(gBootActive);
    EXPECT_EQ(port->writes, std::vector<std::string>{"6:~%.0F@\r"});
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(BootTest, StartBootloaderOverAModemPassesThePasswordPrompt) {
    display.modem = true;
    gVerbindung = 1;
    StartBootloader();
    EXPECT_TRUE(gConnected);
    EXPECT_FALSE(gBootActive);   // not running yet when the line was dialled
    EXPECT_EQ(display.log, (std::vector<std::string>{"modem init ", "dial ", "****", "GRAVUK", "ATQ1", "AT*E", "boot"}));
    EXPECT_TRUE(port->IsOpen());

    // Stars that come back: nothing more is sent.
    SimulatedDisplay d;
    d.modem = true;
    d.remotePrompt = false;
    auto p = InstallFakePort(&d);
    gConnected = false;
    StartBootloader();
    EXPECT_EQ(d.log, (std::vector<std::string>{"modem init ", "dial ", "****"}));
    EXPECT_EQ(p->writes.back(), "****");
}

TEST_F(BootTest, AFailedDialEnablesTheMenus) {
    display.modem = true;
    display.dialAnswer = "NO CARRIER";
    gVerbindung = 1;
    view.menus = false;
    StartBootloader();
    EXPECT_TRUE(view.menus);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Keine Modemverbindung"});
}

// ---------------------------------------------------------------- Intel HEX

namespace {
std::string HexFileWith(const std::string& text) {
    const std::string path = TempDir() + "/f.hex";
    WriteFileBytes(path, text);
    return path;
}
}  // namespace

TEST(HexFile, ReadsDataRecordsIntoTheImage) {
    struct Case {
        std::string text;
        std::string range;
        std::string checksum;
        int messages;
    };
    for (const Case& c : {
             Case{"", "FFFF-0000", "FF", 0},
             Case{":020010000102EB\r\n:00000001FF\r\n", "0010-0011", "FF3", 0},
             // Other record types change nothing; lines without ":" are skipped; lower case is read.
             Case{"comment\n:020000040001F9\n:02001000ab0241\n", "0010-0011", "", 0},
             // A bad checksum skips its record; reading goes on.
             Case{":020010000102EC\r:020020000102DB\r", "0020-0021", "", 1},
             // Records of any order; the range ends at the last byte of any record.
             Case{":040020001122334432\n:04001E00AABBCCDDD0\n", "001E-0023", "", 0},
             // A record overlapping the one before raises the end to its own tail.
             Case{":04001E00AABBCCDDD0\n:040020001122334432\n", "001E-0023", "", 0},
             // A data record without data changes nothing.
             Case{":020010000102EB\n:00003000D0\n", "0010-0011", "", 0},
         }) {
        SCOPED_TRACE(c.text);
        TestUi().messages.clear();
        HexImage image;
        ASSERT_TRUE(ReadHexFile(HexFileWith(c.text), image));
        EXPECT_EQ(HexFileRangeText(image), c.range);
        if (!c.checksum.empty()) {
            EXPECT_EQ(HexChecksumText(image), c.checksum);
        }
        EXPECT_EQ(TestUi().messages.size(), static_cast<size_t>(c.messages));
    }
}

TEST(HexFile, AddressRecordsOfBaseZeroStartAddressesAndLinesAfterTheEndAreSound) {
    for (const std::string& text : {
             std::string(":020000040000FA\n:020000020000FC\n:020010000102EB\n:00000001FF\n"),
             std::string(":0400000300000000F9\n:0400000500000000F7\n:020010000102EB\n:00000001FF\n"),
             std::string(":020010000102EB\n:00000001FF\n:020020000102DB\ntrailing words\n"),
             std::string(""),
             std::string("no records at all\n"),
             // Lines that are no record, blanks and a ":" further on among them, stay passed over.
             std::string("  \n\t\n; note: built 2024\n:020010000102EB\n  -- end :\n:00000001FF\n"),
         }) {
        SCOPED_TRACE(text);
        HexImage image;
        ASSERT_TRUE(ReadHexFile(HexFileWith(text), image));
        EXPECT_EQ(image.fault, "");
        EXPECT_EQ(HexFileRefusal(image), "");
    }
}

TEST(HexFile, PlacesBytesAndReportsBadRecords) {
    HexImage image;
    const std::string path = HexFileWith(
        ":10FFF000000102030405060708090A0B0C0D0E0F89\n"
        ":10C00000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF40\n"
        ":0400\n"                 // too short for its fields
        ":02001000ZZ02EB\n"       // not hexadecimal
        ":020010000102EB  \n");   // the checksum is the last two characters: blanks
    ASSERT_TRUE(ReadHexFile(path, image));
    EXPECT_EQ(image.HexBuffer[0xFFF0], 0x00);
    EXPECT_EQ(image.HexBuffer[0xFFFF], 0x0F);
    EXPECT_EQ(image.HexHigh, 0xFFFF);
    EXPECT_EQ(image.HexLow, 0xC000);
    EXPECT_EQ(image.HexBuffer[0x0010], 0xFF);
    EXPECT_EQ(image.HexFileName, path);
    EXPECT_EQ(TestUi().Texts(), (std::vector<std::string>{"Invalid HEX record in line 3",
                                                          "Invalid HEX record in line 4", "Checksum-Error"}));
    EXPECT_EQ(TestUi().messages[2].icon, MsgIcon::Critical);
}

TEST(HexFile, DataBeyond64KBAreDropped) {
    HexImage image;
    ASSERT_TRUE(ReadHexFile(HexFileWith(":04FFFE00AABBCCDDF1\n"), image));
    EXPECT_EQ(image.HexBuffer[0xFFFE], 0xAA);
    EXPECT_EQ(image.HexBuffer[0xFFFF], 0xBB);
    EXPECT_EQ(image.HexBuffer[0x0000], 0xFF);   // nothing wraps around
    EXPECT_EQ(HexFileRangeText(image), "FFFE-FFFF");
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"HEX-Data beyond address FFFF ignored"});
}

TEST(HexFile, ASecondFileReplacesTheFirstAndAMissingOneLeavesNothingOfIt) {
    HexImage image;
    ASSERT_TRUE(ReadHexFile(HexFileWith(":020010000102EB\n:00000001FF\n"), image));
    ASSERT_TRUE(ReadHexFile(HexFileWith(":020020000304D7\n:00000001FF\n"), image));
    EXPECT_EQ(image.HexBuffer[0x10], 0xFF);
    EXPECT_EQ(image.HexBuffer[0x20], 0x03);
    EXPECT_TRUE(image.fault.empty());
    // The missing file is named by the image now: nothing of the earlier file
    // could be programmed in its name.
    const std::string missing = TempDir() + "/missing.hex";
    EXPECT_FALSE(ReadHexFile(missing, image));
    EXPECT_EQ(image.HexBuffer[0x20], 0xFF);
    EXPECT_EQ(image.HexFileName, missing);
    EXPECT_EQ(HexFileRefusal(image),
              "The HEX file " + missing + " cannot be read: nothing was erased or written on the chip.");
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"File not found"});
}

TEST_F(BootTest, AFaultyHexFileIsRefusedBeforeAnythingReachesTheChip) {
    struct Case {
        const char* name;
        std::string text;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"wrong checksum", ":020010000102EB\n:020020000102DA\n", "has a fault in line 2 (wrong checksum)"},
        {"record too short", ":020010000102EB\n\n:0400\n", "has a fault in line 3 (invalid record)"},
        {"not hexadecimal", ":02001000ZZ02EB\n", "has a fault in line 1 (invalid record)"},
        {"beyond 0xFFFF", ":020010000102EB\n:04FFFE00AABBCCDDF1\n", "has a fault in line 2 (data beyond address FFFF)"},
        {"the first of several faults", ":02001000010200\n:0400\n", "has a fault in line 1 (wrong checksum)"},
        {"a file that cannot be read", "", "cannot be read"},
        // Address records that move the data beyond the chip's 64 KB: placed by
        // their 16-bit address they would land on the file's own code.
        {"extended linear address 0x10000", ":020010000102EB\n:020000040001F9\n:020010000102EB\n:00000001FF\n",
         "has a fault in line 2 (extended linear address other than 0)"},
        {"extended segment 0x1000", ":020000021000EC\n:020010000102EB\n:00000001FF\n",
         "has a fault in line 1 (extended segment address other than 0)"},
        // An address record of another length than 2 is malformed, whatever its
        // bytes: the 16 bytes after the 4-byte one would land on the code at 0.
        {"extended linear address record of 4 bytes",
         ":020010000102EB\n:0400000400010000F7\n:10000000202122232425262728292A2B2C2D2E2F78\n:00000001FF\n",
         "has a fault in line 2 (extended linear address record not 2 bytes long)"},
        {"extended linear address record without data", ":00000004FC\n:020010000102EB\n:00000001FF\n",
         "has a fault in line 1 (extended linear address record not 2 bytes long)"},
        {"extended segment address record of 1 byte", ":0100000210ED\n:020010000102EB\n:00000001FF\n",
         "has a fault in line 1 (extended segment address record not 2 bytes long)"},
        {"cut short: no end-of-file record", ":020010000102EB\n:020020000102DB\n",
         "has a fault in line 3 (no end-of-file record: the file is cut short)"},
        {"length byte shorter than the data", ":080020000102030405060708090A0B0C0D0E0F10B4\n:00000001FF\n",
         "has a fault in line 1 (length byte does not match its data)"},
        // A record set in would be passed over: the chip would miss its bytes.
        {"a record indented by a blank", ":020010000102EB\n :020020000102DB\n:00000001FF\n",
         "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
        {"a record indented by a tab", ":020010000102EB\r\n\t:020020000102DB\r\n:00000001FF\r\n",
         "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
        {"nothing but indented records", "\t:020010000102EB\n \t :020020000102DB\n\t:00000001FF\n",
         "has a fault in line 1 (record indented: its \":\" is not the first character of the line)"},
        // Behind nothing that shows, a record that is cut short or has a wrong
        // checksum is refused as set in too.
        {"a cut-short record indented by a tab", ":020010000102EB\n\t:0200200001\n:00000001FF\n",
         "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
        {"a record with a wrong checksum behind a no-break space",
         ":020010000102EB\n\xC2\xA0:020020000102DC\n:00000001FF\n",
         "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
        // A whole record followed by blanks is still a whole record.
        {"a record behind a zero-width space with blanks after it",
         ":020010000102EB\n\xE2\x80\x8B:020020000102DB \t\n:00000001FF\n",
         "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
        {"an end-of-file record behind a line separator", ":020010000102EB\n\xE2\x80\xA8:00000001FF\n",
         "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.text.empty() ? TempDir() + "/missing.hex" : HexFileWith(c.text);
        HexImage image;
        ReadHexFile(path, image);
        EXPECT_EQ(image.fault, c.fault);
        struct Panel : BootloaderPanel {
            void SetRegister(RegisterBox, const std::string&) override {}
            bool IsRC2() const override { return false; }
            void SelectRC2(bool) override {}
        } panel;
        std::vector<std::string> sent;
        const HexExchange exchange = [&](const std::string& record, int16_t) {
            sent.push_back(record);
            return std::string("OK");
        };
        TestUi().messages.clear();
        const DeviceResult result = ProgramChip(panel, image, exchange);
        EXPECT_EQ(result.outcome, DeviceOutcome::Failed);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(TestUi().messages.empty());   // the dialog shows it
        EXPECT_EQ(result.messages, std::vector<std::string>{"The HEX file " + path + " " + c.fault +
                                                            ": nothing was erased or written on the chip."});
        EXPECT_EQ(result.title, "Program");
        EXPECT_EQ(result.icon, MsgIcon::Critical);
    }
}

namespace {
// A bootloader panel that notes the colour each step turns.
struct MarkingPanel : BootloaderPanel {
    std::vector<std::string> marks;
    void SetRegister(RegisterBox, const std::string&) override {}
    bool IsRC2() const override { return false; }
    void SelectRC2(bool) override {}
    void MarkStep(BootStep step, bool ok) override {
        marks.push_back(std::to_string(static_cast<int>(step)) + (ok ? " green" : " red"));
    }
};

// Runs the four steps with the file on the started chip; the messages of the
// steps are added to `shown`.
std::vector<std::string> RunAllSteps(const std::string& path, std::vector<std::string>& shown) {
    HexImage image;
    ReadHexFile(path, image);
    MarkingPanel panel;
    BootExchanges exchanges;
    RunBootSteps(
        panel, image, BootRunChoice{true, true, true, true},
        [&](const std::string& r, int16_t n) { return exchanges(r, n); }, [&] { return exchanges.PortFailed(); },
        [&](const DeviceResult& r) {
            for (const auto& m : r.messages) shown.push_back(m);
        });
    return panel.marks;
}
}  // namespace

// Whatever stands in front of a whole record's ":" (a control character, a
// byte-order mark where two files were joined, a no-break space, a next line or
// line separator, a zero-width space, half a character, a letter) would have the
// record passed over and its bytes missed on the chip: the file is refused naming
// the line, before the chip is erased or sent a record, wherever the line stands.
TEST_F(BootTest, AWholeRecordBehindAnyLeadIsRefusedBeforeTheErase) {
    std::vector<std::string> leads;
    for (int c = 1; c <= 32; ++c)
        if (c != '\r' && c != '\n') leads.emplace_back(1, static_cast<char>(c));   // those end the line
    for (const char* lead : {"\x7F", "\xEF\xBB\xBF", "\xC2\xA0", "\xA0",
                             "\xC2\x85",                  // NEL
                             "\xE2\x80\xA8",              // line separator
                             "\xE2\x80\xA9",              // paragraph separator
                             "\xE2\x80\x8B",              // zero-width space
                             "\xC2",                      // a lone lead byte
                             "\xEF\xBB", "\xBB\xBF",      // half a byte-order mark
                             "\x85", "\xC4", "x", "; rec "})
        leads.emplace_back(lead);
    const std::string records[] = {":020010000102EB", ":020020000304D7", ":020030000506C3", ":00000001FF"};
    StartChip();
    display.chip[0x10] = 0x5A;   // a byte an erase would clear
    const std::vector<uint8_t> chipBefore = display.chip;
    for (size_t i = 0; i < leads.size(); ++i) {
        // In the middle, in the last data line, and on the file's first line
        // behind another such byte (the byte-order mark there would be the
        // file's own and count for nothing).
        std::string other = leads[(i + 1) % leads.size()];
        if (other == "\xEF\xBB\xBF") other = leads[(i + 2) % leads.size()];
        const std::pair<size_t, std::string> places[] = {{2, leads[i]}, {3, leads[i]}, {1, other + leads[i]}};
        for (const auto& [line, lead] : places) {
            SCOPED_TRACE("byte(s) " + std::to_string(static_cast<unsigned char>(leads[i][0])) + " of " +
                         std::to_string(leads[i].size()) + " in line " + std::to_string(line));
            std::string text;
            for (size_t n = 0; n < 4; ++n) text += (n + 1 == line ? lead : "") + records[n] + "\r\n";
            const std::string path = HexFileWith(text);
            TestUi().messages.clear();
            const size_t written = port->writes.size();
            std::vector<std::string> shown;
            EXPECT_EQ(RunAllSteps(path, shown), (std::vector<std::string>{"0 red", "1 red", "2 red", "3 red"}));
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The HEX file " + path + " has a fault in line " +
                                                               std::to_string(line) +
                                                               " (record indented: its \":\" is not the first "
                                                               "character of the line): nothing was erased or "
                                                               "written on the chip."});
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(port->writes.size(), written);
            EXPECT_TRUE(display.chip == chipBefore);
        }
    }
    // A NUL byte is no text: the file is refused whole, before the erase too.
    const std::string path = HexFileWith(records[0] + std::string("\r\n\0", 3) + records[1] + "\r\n" + records[3] + "\r\n");
    TestUi().messages.clear();
    std::vector<std::string> shown;
    EXPECT_EQ(RunAllSteps(path, shown), (std::vector<std::string>{"0 red", "1 red", "2 red", "3 red"}));
    ASSERT_EQ(MessageTexts().size(), 2u);   // the reading's, then the run's
    EXPECT_NE(MessageTexts()[1].find("cannot be read: the file holds NUL bytes"), std::string::npos) << MessageTexts()[1];
    EXPECT_TRUE(display.chip == chipBefore);
}

// A line that does not start with its record but has a ":" followed by eight
// hexadecimal digits (a record's count, address and type) may hold a record the
// chip would miss: refused naming the line, before the erase, whether what
// follows is whole or damaged (a wrong checksum, a length byte that does not
// match, text after it, a second ":", two records), and whatever stands in
// front (a next-line character, a word). The same damage at the line's start is
// refused naming the line as well.
TEST_F(BootTest, ADamagedRecordAnywhereInALineIsRefusedBeforeTheErase) {
    const std::string indented = "record indented: its \":\" is not the first character of the line";
    struct Damage {
        const char* name;
        std::string record;      // in place of the good ":020020000304D7"
        std::string atStart;     // the fault when it starts the line
    };
    const Damage damages[] = {
        {"wrong checksum", ":020020000304D8", "wrong checksum"},
        {"one data pair more than its length byte", ":02002000030405D7", "length byte does not match its data"},
        {"text after the record", ":020020000304D7 ; ok", "wrong checksum"},
        {"a no-break space after the record", ":020020000304D7\xA0", "wrong checksum"},
        {"a second colon", "::020020000304D7", "invalid record"},
        {"two records", ":020020000304D7:020030000506C3", "wrong checksum"},
    };
    struct Place {
        const char* name;
        std::string lead;
    };
    const Place places[] = {{"at the line's start", ""}, {"behind a next-line character", "\xC2\x85"},
                            {"behind a word", "see "}};
    struct Case {
        std::string name, line, fault;
    };
    std::vector<Case> cases;
    for (const Damage& d : damages)
        for (const Place& p : places)
            cases.push_back({std::string(d.name) + " " + p.name, p.lead + d.record, p.lead.empty() ? d.atStart : indented});
    // Comment lines whose ":" is followed by eight hexadecimal digits.
    for (const char* line : {"ID:0000000000 of the build", "CRC:0123456789ABCDEF", "Time:12:00:00 build:0badcafe",
                             "v:1234567 w:12345678"})
        cases.push_back({line, line, indented});
    StartChip();
    display.chip[0x10] = 0x5A;   // a byte an erase would clear
    const std::vector<uint8_t> chipBefore = display.chip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            HexFileWith(":020010000102EB\r\n" + c.line + "\r\n:020030000506C3\r\n:00000001FF\r\n");
        TestUi().messages.clear();
        const size_t written = port->writes.size();
        std::vector<std::string> shown;
        EXPECT_EQ(RunAllSteps(path, shown), (std::vector<std::string>{"0 red", "1 red", "2 red", "3 red"}));
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), "The HEX file " + path + " has a fault in line 2 (" + c.fault +
                                             "): nothing was erased or written on the chip.");
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(port->writes.size(), written);
        EXPECT_TRUE(display.chip == chipBefore);
    }
}

// Files whose extra bytes stand where no record is lost program exactly, each
// step green: a byte-order mark at the very start (the file's own), a comment
// line with letters of other alphabets in front of a ":" (Windows-1252 and UTF-8,
// "à" ending in A0 among them), a form feed alone on a line, comment lines whose
// ":" are followed by fewer than eight hexadecimal digits.
TEST_F(BootTest, MarksCommentsAndFormFeedsThatHideNoRecordProgramExactly) {
    const std::string records = ":020010000102EB\r\n:020020000304D7\r\n";
    const std::string files[] = {
        "\xEF\xBB\xBF" + records + ":00000001FF\r\n",
        "\xC4\xD6\xDC\xE9: Pr\xFC" "fstand\r\n\xC3\xA0\xC3\xA9\xC3\xB6: pr\xC3\xBC" "fstand\r\n" + records + ":00000001FF\r\n",
        ":020010000102EB\r\n\f\r\n:020020000304D7\r\n:00000001FF\r\n",
        "Time:12:00:00\r\n; note: 0000000000\r\nv:1234567 of 8\r\nx:ABCDEFG\r\nend:\r\n" + records + ":00000001FF\r\n",
    };
    StartChip();
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        std::fill(display.chip.begin(), display.chip.end(), 0x00);
        TestUi().messages.clear();
        std::vector<std::string> shown;
        EXPECT_EQ(RunAllSteps(HexFileWith(text), shown),
                  (std::vector<std::string>{"0 green", "1 green", "2 green", "3 green"}));
        EXPECT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
        EXPECT_TRUE(shown.empty()) << shown[0];
        std::vector<uint8_t> expected(65536, 0xFF);
        expected[0x10] = 1;
        expected[0x11] = 2;
        expected[0x20] = 3;
        expected[0x21] = 4;
        EXPECT_TRUE(display.chip == expected);
    }
}

TEST_F(BootTest, APortThatGoesAwayDuringARunIsReportedOnceAndEndsTheRun) {
    // The adapter is pulled out at the n-th record the run sends: during the
    // erase (1), its register reads (3), the blank check (12), programming
    // (15) or verifying (19). The port's own message comes once, the step it
    // ended turns red, the later steps do not run and none turns green.
    const std::string path = TempDir() + "/app.hex";
    WriteFileBytes(path, ":020010000102EB\r\n:00000001FF\r\n");
    HexImage image;
    ASSERT_TRUE(ReadHexFile(path, image));
    struct Case {
        int goneAtWrite;
        std::vector<std::string> marks;
    };
    for (const Case& c : {Case{1, {"0 red"}}, Case{3, {"0 red"}}, Case{12, {"0 green", "1 red"}},
                          Case{15, {"0 green", "1 green", "2 red"}},
                          Case{19, {"0 green", "1 green", "2 green", "3 red"}}, Case{1000, {"0 green", "1 green", "2 green", "3 green"}}}) {
        SCOPED_TRACE(c.goneAtWrite);
        SimulatedDisplay chip;
        chip.registers["0800"] = "2A";
        auto p = InstallFakePort(&chip);
        chip.Receive(std::string("6:~%.0F@\r"), chip.baud, *p);
        ASSERT_TRUE(OpenComPortHex());
        ASSERT_TRUE(AutoBauding());
        const size_t before = p->writes.size();
        p->afterWrite = [&] {
            if (p->writes.size() - before == static_cast<size_t>(c.goneAtWrite)) p->Vanish();
        };
        TestUi().messages.clear();
        MarkingPanel panel;
        BootExchanges exchanges;
        std::vector<std::string> shown;
        const BootRunMarks marks = RunBootSteps(
            panel, image, BootRunChoice{true, true, true, true},
            [&](const std::string& r, int16_t n) { return exchanges(r, n); }, [&] { return exchanges.PortFailed(); },
            [&](const DeviceResult& r) {
                for (const auto& m : r.messages) shown.push_back(m);
            });
        EXPECT_EQ(panel.marks, c.marks);
        if (c.goneAtWrite < 1000) {
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The port " + p->PortName() + " is no longer available"});
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(p->writes.size() - before, static_cast<size_t>(c.goneAtWrite));   // nothing sent after
        } else {
            EXPECT_TRUE(MessageTexts().empty());
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(std::count(marks.begin(), marks.end(), StepMark::Red), c.goneAtWrite < 1000 ? 1 : 0);
    }
}

// A HEX file saved in another encoding is refused whole with one message that names
// it; no byte of it is taken.
TEST(HexFile, AFileInAnotherEncodingIsRefusedWhole) {
    for (const foreign::Encoding& e : foreign::Encodings()) {
        SCOPED_TRACE(e.name);
        TestUi().messages.clear();
        const std::string path = HexFileWith(e.encode(":020010000102EB\r\n:00000001FF\r\n"));
        HexImage image;
        EXPECT_FALSE(ReadHexFile(path, image));
        EXPECT_NE(image.fault, "");
        EXPECT_EQ(image.HexBuffer[0x0010], 0xFF);
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_NE(TestUi().messages[0].text.find("The HEX file " + path + " cannot be read: the file " + e.looks),
                  std::string::npos)
            << TestUi().messages[0].text;
        EXPECT_EQ(TestUi().messages[0].text.find('\0'), std::string::npos);
    }
}
