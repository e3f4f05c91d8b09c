// The modem dialogue and hang-up, and the memory-card commands.
#include "DeviceTestSupport.h"
#include "store/ProjectState.h"

// Drives the modem dial, the hang-up and the memory-card commands against a simulated display and
// a fake port, with a test clock that counts waits in ticks. Each fixture prepares that shared
// state after the base SetUp, and the tests then compare the recorded port writes, display log,
// messages and elapsed ticks. The modem tests start with the port not yet dialled, while the card
// tests start with it open and card mode already switched on.
class ModemTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        display.modem = true;
        gVerbindung = 1;
        gModemInit = "ATZ";
        gPhone = "0815";
    }
};

TEST_F(ModemTest, DialConnectsAfterTheSettlingWait) {
    display.dialTicks = 4;
    ModemConnect();
    EXPECT_TRUE(gConnected);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->writes, (std::vector<std::string>{"ATZ\r\n", "ATDT0815\r\n"}));
    EXPECT_EQ(display.log, (std::vector<std::string>{"modem init ATZ", "dial 0815"}));
    EXPECT_EQ(TestClock().ticks, 4 + 2);   // the dial, then 20 below 19
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(TestUi().waitCursor, 0);

    HangUp();
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(port->breaks, 1);
    EXPECT_EQ(port->writes.back(), "ATH\r\n");
    EXPECT_EQ(display.log.back(), "hangup");
    EXPECT_FALSE(display.online);
}

TEST_F(ModemTest, AnswersAreMatchedWithoutRegardToCase) {
    gModemInit = "";
    // The lower-case answers and the text after "connect" must not stop the match.
    display.modemInitAnswer = "ok\r\n";
    display.dialAnswer = "connect 2400/ARQ";
    ModemConnect();
    EXPECT_TRUE(gConnected);
    EXPECT_EQ(port->writes.front(), "\r\n");   // an empty init string still sends CR LF
}

TEST_F(ModemTest, FailedConnectionsShowOneMessageAndClose) {
    struct Case {
        std::string init;
        std::string dial;
        int ticks;
    };
    // The second case holds both CONNECT and NO CARRIER and must still fail, so seeing CONNECT
    // alone is not enough. BUSY does not end the wait early: it costs 51 ticks where NO CARRIER
    // costs 3.
    for (const Case& c : {Case{"\r\nOK\r\n", "\r\nNO CARRIER\r\n", 3},
                          Case{"\r\nOK\r\n", "CONNECT 9600\r\nNO CARRIER\r\n", 3},
                          Case{"", "", 3},                       // the modem does not answer "OK"
                          Case{"\r\nOK\r\n", "BUSY", 51}}) {     // no answer within 60 below 10
        SCOPED_TRACE(c.dial);
        SimulatedDisplay d;
        d.modem = true;
        d.modemInitAnswer = c.init;
        d.dialAnswer = c.dial;
        auto p = InstallFakePort(&d);
        // Messages outlive a single case, so without clearing them the count of one below would
        // fail from the second case on.
        TestUi().messages.clear();
        // Set beforehand so that the later check proves the failed dial resets it.
        gBootActive = true;
        // The clock keeps running from case to case, so only the difference is compared.
        const int before = TestClock().ticks;
        ModemConnect();
        EXPECT_FALSE(gConnected);
        EXPECT_FALSE(gBootActive);
        EXPECT_EQ(p->writes.back(), "ATH\r\n");   // the modem is told to hang up
        EXPECT_FALSE(p->IsOpen());
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text, "Keine Modemverbindung");
        EXPECT_EQ(TestUi().messages[0].title, "ModemConnect");
        EXPECT_EQ(TestClock().ticks - before, c.ticks);
    }
}

TEST_F(ModemTest, VersionQueryDialsFirstAndKeepsTheLineOpen) {
    // No ModemConnect comes first: the query itself dials, and the log shows "V" only after the
    // dial.
    EXPECT_EQ(ReadVersionInfo(), "001A2B3C4D5E 105");
    EXPECT_TRUE(gConnected);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(display.log, (std::vector<std::string>{"modem init ATZ", "dial 0815", "V"}));
}

TEST_F(ModemTest, PortInUseEndsTheDialSilently) {
    port->inUse = true;
    ModemConnect();
    EXPECT_FALSE(gConnected);
    EXPECT_TRUE(MessageTexts().empty());
}

// ---------------------------------------------------------------- memory card

class CardTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        port->SetSettings("9600,n,8,1");
        port->Open();
        // This write stays recorded as the first entry, which is why the tests below count one
        // more than their own commands.
        port->Write(CardModeCommand(true));
        TestClock().LetEventsRun();   // the display's XON comes back
        // Drops the XON so that it cannot be read as part of the first card answer.
        port->ClearInput();
    }
};

TEST_F(CardTest, CommandTexts) {
    EXPECT_EQ(CardModeCommand(true), "6:~%.MMC1\r");
    EXPECT_EQ(CardModeCommand(false), "6:~%.MMC0\r");
    EXPECT_EQ(CardReadCommand(0x200000, 64), "or6400200000\r");
    // 128 splits into 12 tens and 8 ones, and '0' + 12 is '<'.
    EXPECT_EQ(CardCount(128), "<8");   // beyond 99 the first character passes "9"
    EXPECT_EQ(CardAddress(-1), "FFFFFFFF");
    // The count is in hex digits, not bytes: two bytes give "04".
    EXPECT_EQ(CardWriteCommand(0x1000, Bytes({0x00, 0xAB})), "ow0400001000" "00AB\r");
}

TEST_F(CardTest, WriteAndReadBack) {
    std::string data;
    for (int i = 0; i < 40; ++i) data += static_cast<char>(i * 5);
    WriteDataMMC(0x1000, 40, data);
    // The 40 bytes go out as 32 and 8, that is 64 and 16 hex digits, the second block at 0x1000 +
    // 32 = 0x1020. The 13 extra characters are "ow", two count digits, eight address digits and
    // the CR.
    ASSERT_EQ(port->writes.size(), 3u);   // card mode, two writes
    EXPECT_EQ(port->writes[1].substr(0, 12), "ow6400001000");
    EXPECT_EQ(port->writes[1].size(), 13u + 64u);
    EXPECT_EQ(port->writes[2].substr(0, 12), "ow1600001020");
    EXPECT_EQ(port->writes[2].size(), 13u + 16u);
    EXPECT_TRUE(MessageTexts().empty());

    EXPECT_EQ(ReadDataMMC(0x1000, 40, true), data);
    // With false the result stays hex text, and the read count is in bytes: two bytes send "02"
    // and return four digits.
    EXPECT_EQ(ReadDataMMC(0x1000, 2, false), "0005");
    EXPECT_EQ(port->writes.back(), "or0200001000\r");

    WriteDataMMC(0x2000, 5, "abcde");
    EXPECT_EQ(port->writes.back(), "ow1000002000" "6162636465\r");
    EXPECT_EQ(TestClock().ticks, 0);
}

TEST_F(CardTest, RefusedOrUnansweredWritesShowTheMessage) {
    display.cardRefuse = true;
    WriteDataMMC(0, 4, "abcd");
    display.cardRefuse = false;
    display.cardSilent = true;
    WriteDataMMC(0, 4, "abcd");
    EXPECT_EQ(TestClock().ticks, 6);   // 25 below 20
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[1].text, "Error in datatransfer !");
    EXPECT_EQ(TestUi().messages[1].title, "Variable writing");
}

TEST_F(CardTest, ASilentCardCostsSixTries) {
    display.cardSilent = true;
    // Unlike a failed write, a failed read shows no message; the empty result is the only sign.
    EXPECT_EQ(ReadDataMMC(0x200000, 64, false), "");
    // Each try waits a full tick (30 below 29), then the line must stay quiet for one.
    EXPECT_EQ(TestClock().ticks, 6 * (2 + 2));
    EXPECT_EQ(port->writes.size(), 1u + 6u);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CardTest, EachHalfOfACardWriteIsJudged) {
    // Write numbers start at 1 here, so the first block is accepted and the single message comes
    // from the second.
    display.refuseCardWrites = {2};   // the second 32 bytes are refused
    WriteDataMMC(0x1000, 40, std::string(40, 'x'));
    EXPECT_EQ(port->writes.size(), 1u + 2u);
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Error in datatransfer !"});
    EXPECT_EQ(TestUi().messages[0].title, "Variable writing");
}
