// The project download against the simulated display: the frames, their places,
// NAK and resend, Cancel, the modem line and the failure path.
#include "DeviceTestSupport.h"
#include <filesystem>
#include <set>

#include "platform/ProgramError.h"
#include "generator/PageImage.h"
#include "store/ProjectState.h"

namespace {

std::string Pattern(size_t n, int seed) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return s;
}

// The program folder of the run with an empty character generator "char.cg".
void UseTempProgramFolderWithCharGenerator() {
    const std::string dir = TempDir();
    ThePlatform().info.folder = dir;
    WriteFileBytes(dir + "/char.cg", "");
}

}  // namespace

class DownloadTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        work = TempDir() + "/";
        gWorkDir = work;
        gProjectFile = work + "p.mvl";
        gBaud = "9600";
        page = Pattern(300, 1);
        init = Pattern(1000, 2);
        bitmap = Pattern(256, 3);
        WriteFileBytes(work + "Page.bin", page);
        WriteFileBytes(work + "init.bin", init);
        WriteFileBytes(work + "bitmap.bin", bitmap);
    }
    std::vector<std::string> FrameAddresses() const {
        std::vector<std::string> out;
        for (const auto& e : display.log)
            if (e.rfind("frame ", 0) == 0 || e.rfind("nak ", 0) == 0) out.push_back(e);
        return out;
    }

    std::string work, page, init, bitmap;
};

TEST_F(DownloadTest, LastDataSendsTheThreePartsAtTheirAddresses) {
    SendProject(-1);
    EXPECT_EQ(display.flash.substr(0, 300), page);
    EXPECT_EQ(display.flash.substr(0xEFFF - 1000, 1000), init);
    EXPECT_EQ(display.flash.substr(0xEC00, 23), std::string(23, ' '));   // the pad in front
    EXPECT_EQ(display.flash.substr(0xF000, 256), bitmap);
    EXPECT_EQ(FrameAddresses(), (std::vector<std::string>{
                                    "frame 0000", "frame 0080", "frame 0100",                 // Page.bin
                                    "frame EC00", "frame EC80", "frame ED00", "frame ED80",   // init.bin
                                    "frame EE00", "frame EE80", "frame EF00", "frame EF80",
                                    "frame F000", "frame F080", "frame F100"}));              // bitmap.bin
    // Version request, one reset, the opening XON, the frames, the end frame, the closing reset.
    std::vector<std::string> commands;
    for (const auto& e : display.log)
        if (e.rfind("frame", 0) != 0) commands.push_back(e);
    EXPECT_EQ(commands, (std::vector<std::string>{"XON", "V", "XON", "Ireset", "XON", "end", "XON", "Ireset"}));
    EXPECT_EQ(display.endFrames, 1);
    EXPECT_EQ(port->writes[5], "M" + DownloadFrame(0, page.substr(0, 128)));
    EXPECT_EQ(std::count(port->written.begin(), port->written.end(), '\x11') >= 4, true);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"tree off", "menus off", "panel on", "panel off", "tree on",
                                                     "menus on"}));
    EXPECT_EQ(view.address, "F180");
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST_F(DownloadTest, FrameLayout) {
    const std::string frame = DownloadFrame(0xF080, std::string(128, '\xFF'));
    ASSERT_EQ(frame.size(), 133u);
    EXPECT_EQ(frame.substr(0, 2), Bytes({0xF0, 0x80}));
    const int sum = 0xF0 + 0x80 + 128 * 0xFF;   // 33006 = 0x80EE
    EXPECT_EQ(frame.substr(130), Bytes({sum >> 8, sum & 0xFF, 0xA5}));
    EXPECT_EQ(EndFrame("M", 64), "M" + std::string(69, '\0'));

    struct Case {
        int64_t length;
        int n;
        int32_t first;
        int pad;
    };
    for (const Case& c : {Case{1000, 128, 0xEC00, 23}, Case{1000, 64, 0xEC00, 23}, Case{63, 128, 0xEF80, 64},
                          Case{0xEFFF, 128, 0, 0}}) {
        int pad = -1;
        EXPECT_EQ(InitPartStart(c.length, c.n, pad), c.first);
        EXPECT_EQ(pad, c.pad);
    }
    int pad = 0;
    EXPECT_THROW(InitPartStart(0xF000, 128, pad), ProgramError);
}

TEST_F(DownloadTest, ANakIsAnsweredWithTheSameFrame) {
    display.nakFrames = {3};   // the page part's last frame
    SendProject(-1);
    const auto frames = FrameAddresses();
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[2], "nak 0100");
    EXPECT_EQ(frames[3], "frame 0100");   // sent again at the start of the init part
    EXPECT_EQ(frames[4], "frame EC00");
    EXPECT_EQ(display.frames[2], display.frames[3]);
    EXPECT_EQ(display.flash.substr(0xEC00, 23), std::string(23, ' '));   // the pad is kept for its frame
    EXPECT_EQ(display.flash.substr(0xEFFF - 1000, 1000), init);
    EXPECT_FALSE(view.checksumError);   // hidden by the next XON
}

TEST_F(DownloadTest, ChecksumErrorStaysVisibleUntilTheNextXon) {
    display.nakFrames = {14};   // the bitmap part's last frame: nothing follows it
    SendProject(-1);
    EXPECT_EQ(FrameAddresses().back(), "nak F100");
    EXPECT_EQ(display.endFrames, 1);
}

TEST_F(DownloadTest, CancelEndsEveryPartAndStillSendsTheEndFrame) {
    display.answerFrames = false;
    bool cancelled = false;
    TestClock().onTick.push_back([&] {
        if (!display.frames.empty() && !cancelled) {
            gTimeout = 0;   // "Cancel"
            cancelled = true;
        }
    });
    SendProject(-1);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(display.frames.size(), 1u);
    EXPECT_EQ(display.endFrames, 1);
    EXPECT_EQ(display.resets, 2);   // the closing sequence runs in full
    EXPECT_TRUE(view.menus);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(DownloadTest, ASilentDeviceCostsEveryWaitOnce) {
    display.silent = true;
    SendProject(-1);
    // Version request (three probes, 40 below 20), reset (20 below 10), the restart
    // (8 below 1), the first waits of the three parts (120, 60 and 30 below 10), the
    // closing sequence (3 below 1, reset, 3 below 1).
    EXPECT_EQ(TestClock().ticks, 9 + 21 + 11 + 8 + 111 + 51 + 21 + 3 + 11 + 3);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No Tavrolux via serial-interface connected"});
    EXPECT_EQ(port->writes.back(), "\x11");   // the closing reset's handshake
    EXPECT_NE(std::find(port->writes.begin(), port->writes.end(), "M" + std::string(133, '\0')), port->writes.end());
    EXPECT_TRUE(view.menus);
}

TEST_F(DownloadTest, OlderDevicesGetNoPrefixAndTheSmallDisplay64ByteFrames) {
    gSerial = 1;
    gVersion = 1;
    display.framePrefix = false;
    display.frameSize = 64;
    SendProject(-1);
    EXPECT_EQ(display.flash.substr(0, 300), page);
    EXPECT_EQ(display.flash.substr(0xEFFF - 1000, 1000), init);
    EXPECT_EQ(display.flash.substr(0xF000, 256), bitmap);
    const auto frames = FrameAddresses();
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const std::string& f) { return f >= "frame EC" && f < "frame F0"; }), 16);
    EXPECT_EQ(frames[5], "frame EC00");
    EXPECT_EQ(frames[20], "frame EFC0");
    EXPECT_EQ(frames.back(), "frame F100");   // 256 bytes: four full frames, then one without data
    for (const std::string& w : port->writes) EXPECT_NE(w[0], 'M');
    EXPECT_EQ(display.endFrames, 1);
    EXPECT_TRUE(std::find(port->writes.begin(), port->writes.end(), std::string(69, '\0')) != port->writes.end());
}

TEST_F(DownloadTest, RegeneratingKindsSendTheNewPartsTheySelect) {
    // The generator writes the three parts of the (empty) project anew into the
    // work directory; each kind sends only its own part.
    UseTempProgramFolderWithCharGenerator();
    struct Case {
        int16_t kind;
        std::string file;
        int ends;
    };
    for (const Case& c : {Case{1, "Page.bin", 0}, Case{2, "init.bin", 0}, Case{3, "bitmap.bin", 1}}) {
        SCOPED_TRACE(c.kind);
        SimulatedDisplay d;
        d.restartTicks = 0;
        auto p = InstallFakePort(&d);
        std::filesystem::remove(work + c.file);
        SendProject(c.kind);
        const std::string part = ReadFileBytes(work + c.file);
        ASSERT_FALSE(part.empty());
        int pad = 0;
        const int32_t first = c.kind == 1 ? 0 : c.kind == 3 ? 0xF000 : InitPartStart(static_cast<int64_t>(part.size()), 128, pad) + pad;
        EXPECT_EQ(d.flash.substr(static_cast<size_t>(first), part.size()), part);
        std::set<int32_t> parts;
        for (const std::string& f : d.frames) {
            const int32_t a = (static_cast<unsigned char>(f[0]) << 8) | static_cast<unsigned char>(f[1]);
            parts.insert(a < 0x8000 ? 1 : a < 0xF000 ? 2 : 3);
        }
        EXPECT_EQ(parts, std::set<int32_t>{c.kind});
        EXPECT_EQ(d.endFrames, c.ends);
        EXPECT_EQ(d.resets, 3);   // before and after the generation, and at the end
    }
    EXPECT_TRUE(std::filesystem::exists(work + "neuron.exp"));
    EXPECT_TRUE(std::filesystem::exists(work + "Page.exp"));
    EXPECT_TRUE(std::filesystem::exists(work + "bitmap.exp"));
    EXPECT_EQ(gPageExp, work + "Page.exp");
    EXPECT_EQ(gBiblioFile, work + "bitmap.exp");
}

TEST_F(DownloadTest, ANeverSavedProjectIsNotSent) {
    gProjectFile = "noname";
    SendProject(0);
    EXPECT_TRUE(port->writes.empty());
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(DownloadTest, AMissingPartEndsTheDownloadThroughTheFailurePath) {
    std::filesystem::remove(work + "init.bin");
    SendProject(-1);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "File not found");
    EXPECT_EQ(display.resets, 1);   // no closing reset
    EXPECT_EQ(display.endFrames, 0);
    EXPECT_FALSE(view.panel);
    EXPECT_TRUE(view.linkTree);
    EXPECT_TRUE(view.menus);
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DownloadTest, AFullBitmapPartEndsAtTheImagesEnd) {
    bitmap = Pattern(4096, 4);
    WriteFileBytes(work + "bitmap.bin", bitmap);
    SendProject(-1);
    EXPECT_EQ(display.flash.substr(0xF000), bitmap);
    EXPECT_EQ(FrameAddresses().back(), "frame FF80");
    EXPECT_EQ(display.endFrames, 1);
    EXPECT_TRUE(MessageTexts().empty());

    WriteFileBytes(work + "bitmap.bin", Pattern(4097, 4));   // one byte too many
    SendProject(-1);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "The data of bitmap.bin reach beyond the device's 64 KB");
}

TEST_F(DownloadTest, LoggedErrorsAreAnnouncedAtTheEnd) {
    gErrorsLogged = true;
    SendProject(-1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Errors occured. Please see File ERROR.TXT for details."});
}

TEST_F(DownloadTest, OverAModemLineDialsAndHangsUp) {
    display.modem = true;
    gVerbindung = 1;
    gPhone = "0815";
    SendProject(-1);
    EXPECT_EQ(display.log.front(), "modem init ");
    EXPECT_EQ(display.log[1], "dial 0815");
    EXPECT_EQ(display.flash.substr(0xF000, 256), bitmap);
    EXPECT_EQ(display.log.back(), "hangup");
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(display.resets, 1);   // only the closing reset on a modem line
}

TEST_F(DownloadTest, AFailedDialEndsTheDownload) {
    display.modem = true;
    display.dialAnswer = "NO CARRIER";
    gVerbindung = 1;
    SendProject(-1);
    EXPECT_TRUE(display.frames.empty());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Keine Modemverbindung"});
    EXPECT_TRUE(view.menus);
    EXPECT_TRUE(view.linkTree);
    EXPECT_FALSE(view.panel);
}
