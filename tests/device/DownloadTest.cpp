// The project download against the simulated display: the frames, their places,
// NAK and resend, Cancel, the modem line and the failure path.
#include "DeviceTestSupport.h"
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "data/ErrorLog.h"
#include "platform/ProgramError.h"
#include "generator/ImageParts.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "model/Document.h"
#include "model/cPages.h"
#include "generator/TableTestSupport.h"
#include "data/SchedulerNames.h"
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

// The output network variable nvoTemp (SNVT_temp_p) that the variable Out1 feeds.
void TemperatureOutput() {
    tabletest::Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    tabletest::NV(0, "nvoTemp", "output", 105, "SNVT_temp_p");
    tVariable& out = tabletest::Var(0, "Out1", 5, 0x3000);
    out.Bytes = 2;
    out.Backup = "nvoTemp";
    out.Faktor = int16_t{1};
}

// Where a part lands in the device's memory.
size_t PartAddress(const std::string& file, size_t length) {
    return file == "Page.bin" ? 0 : file == "init.bin" ? 0xEFFF - length : 0xF000;
}

bool Carries(DownloadKind kind, const std::string& file) {
    return kind == DownloadKind::All || kind == DownloadKind::Last || (kind == DownloadKind::Page && file == "Page.bin") ||
           (kind == DownloadKind::Init && file == "init.bin") || (kind == DownloadKind::Bitmap && file == "bitmap.bin");
}

// The display's memory holds exactly the parts in `work` the kind carries, at
// their places, and elsewhere what it held (or the blanks a frame carries
// beyond its part).
void ExpectOnlyTheParts(const std::string& flash, const std::string& work, DownloadKind kind) {
    const std::string untouched = SimulatedDisplay{}.flash;
    std::string expected = untouched;
    for (const char* file : {"Page.bin", "init.bin", "bitmap.bin"}) {
        const std::string part = ReadFileBytes(work + file);
        ASSERT_FALSE(part.empty()) << file;
        if (Carries(kind, file)) expected.replace(PartAddress(file, part.size()), part.size(), part);
    }
    ASSERT_EQ(flash.size(), expected.size());
    for (size_t a = 0; a < expected.size(); ++a)
        if (flash[a] != expected[a] && !(flash[a] == ' ' && expected[a] == untouched[a])) {
            ADD_FAILURE() << "the memory differs at address " << a;
            return;
        }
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
        // Parts written by hand are sent as "Last Data" once recorded.
        RecordImagePartFiles(work);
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
    SendFromWindow(DownloadKind::Last);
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
    SendFromWindow(DownloadKind::Last);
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

TEST_F(DownloadTest, TheLastFrameOfEachPartIsAwaitedAndRepeatedOnNak) {
    // Frames as received: page 1-3 (3 refused, 4 its repeat), init 5-12 (12
    // refused, 13 its repeat), bitmap 14-16 (16 refused, 17 its repeat).
    display.nakFrames = {3, 12, 16};
    SendFromWindow(DownloadKind::Last);
    const auto frames = FrameAddresses();
    ASSERT_EQ(frames.size(), 17u);
    EXPECT_EQ(frames[2], "nak 0100");
    EXPECT_EQ(frames[3], "frame 0100");
    EXPECT_EQ(frames[11], "nak EF80");
    EXPECT_EQ(frames[12], "frame EF80");
    EXPECT_EQ(frames[15], "nak F100");
    EXPECT_EQ(frames[16], "frame F100");
    EXPECT_EQ(display.log[display.log.size() - 3], "end");   // only after the repeat was taken
    EXPECT_EQ(display.flash.substr(0, 300), page);
    EXPECT_EQ(display.flash.substr(0xEFFF - 1000, 1000), init);
    EXPECT_EQ(display.flash.substr(0xF000, 256), bitmap);
    EXPECT_FALSE(view.checksumError);   // hidden by the XON that took the repeat
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(DownloadTest, CancelEndsEveryPartAndStillSendsTheEndFrame) {
    display.answerFrames = false;
    bool cancelled = false;
    TestClock().onTick.push_back([&] {
        if (!display.frames.empty() && !cancelled) {
            CancelWaits();
            cancelled = true;
        }
    });
    SendFromWindow(DownloadKind::Last);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(display.frames.size(), 1u);
    EXPECT_EQ(display.endFrames, 1);
    EXPECT_EQ(display.resets, 2);   // the closing sequence runs in full
    EXPECT_TRUE(view.menus);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Download cancelled while sending Page.bin at address 0000."});
}

TEST_F(DownloadTest, TheResultSaysHowTheDownloadEndedAndTheDeviceLinkShowsNothingOfIt) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        DeviceOutcome outcome;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"sent", [] {}, DeviceOutcome::Done, {}},
        {"never saved", [] { gProjectFile = "noname"; }, DeviceOutcome::NotStarted, {}},
        {"a part missing",
         [this] { std::filesystem::remove(work + "init.bin"); },
         DeviceOutcome::Refused,
         {"Nothing was sent to the device: " + work +
          "init.bin is missing: it belongs to the last whole set made. \"All Data\" sends a whole set."}},
        {"no answer", [this] { display.answerFrames = false; }, DeviceOutcome::Failed,
         {"No answer from the device to Page.bin at address 0000. The download was ended."}},
        {"cancelled",
         [this] {
             display.answerFrames = false;
             TestClock().onTick.push_back([this] {
                 if (!display.frames.empty()) CancelWaits();
             });
         },
         DeviceOutcome::Cancelled, {"Download cancelled while sending Page.bin at address 0000."}},
        {"errors logged", [] { gErrorsLogged = true; }, DeviceOutcome::Done,
         {ErrorLogNotice()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display = SimulatedDisplay{};
        port = InstallFakePort(&display);
        gProjectFile = work + "p.mvl";
        WriteFileBytes(work + "init.bin", init);
        gErrorsLogged = false;
        TestUi().messages.clear();
        c.setup();
        const DeviceResult result = SendProject(DownloadKind::Last);
        TestClock().onTick.clear();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_TRUE(MessageTexts().empty());   // the window shows them
        EXPECT_EQ(gWaitStop, WaitStop::None);  // no Cancel is left to end a later wait
    }
}

TEST_F(DownloadTest, ACancelLeftFromBeforeDoesNotEndTheNextDownload) {
    CancelWaits();
    SendFromWindow(DownloadKind::Last);
    EXPECT_EQ(display.flash.substr(0, 300), page);
    EXPECT_EQ(display.flash.substr(0xF000, 256), bitmap);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(DownloadTest, ClosingTheMainWindowWhileSendingEndsTheProgramWithoutAMessage) {
    display.answerFrames = false;
    TestClock().onTick.push_back([this] {
        if (display.frames.empty() || gTerminate) return;
        // What the main window's unload does while the port is open.
        gTerminate = true;
        EndWaitsForUnload();
        port->Close();
    });
    EXPECT_THROW(SendProject(DownloadKind::Last), ProgramEnd);
    EXPECT_EQ(view.calls.back(), "end program");
    EXPECT_EQ(display.frames.size(), 1u);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(DownloadTest, CancelNamesThePartAndTheAddressReached) {
    struct Case {
        int framesTaken;   // the display falls silent after these; Cancel follows
        std::string where;
    };
    for (const Case& c : {Case{0, "Page.bin at address 0000"}, Case{2, "Page.bin at address 0100"},
                          Case{5, "init.bin at address ED00"}, Case{12, "bitmap.bin at address F080"}}) {
        SCOPED_TRACE(c.where);
        SimulatedDisplay d;
        d.silentAfterFrames = c.framesTaken;
        auto p = InstallFakePort(&d);
        TestUi().messages.clear();
        TestClock().onTick.push_back([&d] {
            if (d.silent) CancelWaits();
        });
        SendFromWindow(DownloadKind::Last);
        TestClock().onTick.pop_back();
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Download cancelled while sending " + c.where + "."});
        EXPECT_EQ(d.frames.size(), static_cast<size_t>(c.framesTaken));
    }
}

TEST_F(DownloadTest, AnAnswerForWhichNoFrameWaitsEndsTheDownload) {
    // The answer to frame 3 comes twice; frame 6 is refused once. Whether the
    // second answer comes while frame 4 is on the line or only once it has
    // crossed (taken for frame 4's answer, so that every later answer is one
    // frame early and the refusal of frame 6 would be taken for frame 7), the
    // device has answered once more than frames asked: the download ends and
    // names where its memory can no longer be trusted. Never a success.
    //
    // A device or line that answers late (a modem's round trip: every answer
    // 100 or 200 ms after its frame, here the same in every part, or 30 to 80
    // ms late by turns) brings the surplus answer only after the last frame's:
    // it is still waited for, as long as the slowest answer took and 100 ms.
    struct Case {
        const char* rate;
        char repeat;
        double delayFrames;   // after the first answer, in frame times
        std::string from;     // the place the message names
        int lateMs = 0;       // every answer this much late
        int lateByTurnsMs = 0;   // and every other one this much more
    };
    const std::string page3 = "Page.bin at address 0100";
    for (const Case& c : {Case{"9600", 0x11, 0.1, page3}, Case{"9600", 0x15, 0.1, page3},
                          Case{"9600", 0x11, 0.7, page3}, Case{"57600", 0x11, 0.4, page3},
                          Case{"19200", 0x15, 0.6, page3}, Case{"57600", 0x11, 1.01, page3},
                          Case{"57600", 0x15, 1.01, page3}, Case{"9600", 0x11, 0.0, page3},
                          Case{"57600", 0x11, 2.1, "init.bin at address ED00", 100},
                          Case{"9600", 0x11, 0.4, page3, 200}, Case{"57600", 0x15, 2.1, page3, 100},
                          Case{"57600", 0x11, 1.5, "Page.bin at address 0080", 30, 50}}) {
        SCOPED_TRACE(std::string(c.rate) + " " + std::to_string(c.repeat) + " " + std::to_string(c.delayFrames) +
                     " late " + std::to_string(c.lateMs) + "+" + std::to_string(c.lateByTurnsMs));
        SimulatedDisplay d;
        d.baud = std::stoi(c.rate);
        d.repeatedAnswerFrames = {3};
        d.repeatByte = c.repeat;
        const double frameMs = 133 * 10 * 1000.0 / d.baud;
        d.repeatDelayMs = static_cast<int>(c.delayFrames * frameMs + 0.5);
        d.nakFrames = {6};
        auto p = InstallFakePort(&d);
        int answers = 0;
        if (c.lateMs > 0)
            p->turnaround = [&] {
                return std::chrono::nanoseconds(std::chrono::milliseconds(c.lateMs + (++answers % 2) * c.lateByTurnsMs));
            };
        TestClock().passesPerTick = 1000;   // the waits look at the line every millisecond
        TestUi().messages.clear();
        SendFromWindow(DownloadKind::Last);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                      "The device gave an answer for which no frame was waiting: its memory cannot "
                                      "be trusted from " + c.from + " on. Please download again."});
        // Nothing was sent once the answers were seen out of step.
        if (c.lateMs == 0) {
            EXPECT_LE(d.frames.size(), 5u);
        }
        // Everything before the place named landed.
        const size_t named = std::stoul(c.from.substr(c.from.size() - 4), nullptr, 16);
        if (c.from.rfind("Page.bin", 0) == 0) {
            EXPECT_EQ(d.flash.substr(0, named), page.substr(0, named));
        } else {
            EXPECT_EQ(d.flash.substr(0, 300), page);
            const size_t initStart = 0xEFFF - init.size();
            EXPECT_EQ(d.flash.substr(initStart, named - initStart), init.substr(0, named - initStart));
        }
    }
}

TEST_F(DownloadTest, ASlowDeviceWithoutASurplusAnswerIsNoFailure) {
    // Answers 200 ms late, some 80 ms later still, a refusal among them: exact, no message.
    for (const char* rate : {"9600", "57600"}) {
        SCOPED_TRACE(rate);
        SimulatedDisplay d;
        d.baud = std::stoi(rate);
        d.nakFrames = {6};
        auto p = InstallFakePort(&d);
        int answers = 0;
        p->turnaround = [&] { return std::chrono::nanoseconds(std::chrono::milliseconds(200 + (++answers % 3 == 0) * 80)); };
        TestClock().passesPerTick = 1000;
        TestUi().messages.clear();
        SendFromWindow(DownloadKind::Last);
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(d.flash.substr(0, 300), page);
        EXPECT_EQ(d.flash.substr(0xEFFF - 1000, 1000), init);
        EXPECT_EQ(d.flash.substr(0xF000, 256), bitmap);
        EXPECT_EQ(d.endFrames, 1);
    }
}

TEST_F(DownloadTest, ACancelWhileASurplusAnswerIsAwaitedIsNoSuccess) {
    // Every answer comes 3 s late, so the last frame's is followed by a wait
    // of over 3 s for a surplus answer; Cancel ends it.
    display.baud = 9600;
    const size_t frames = 3 + 8 + 3;   // the bitmaps' last frame holds only blanks
    port->turnaround = [this] {
        return std::chrono::nanoseconds(display.frames.empty() ? std::chrono::seconds(0) : std::chrono::seconds(3));
    };
    int lastFrameAt = -1;
    TestClock().onTick.push_back([&] {
        if (display.frames.size() == frames && lastFrameAt < 0) lastFrameAt = TestClock().ticks;
        if (lastFrameAt >= 0 && TestClock().ticks == lastFrameAt + 5) CancelWaits();
    });
    SendFromWindow(DownloadKind::Last);
    TestClock().onTick.pop_back();
    EXPECT_EQ(display.frames.size(), frames);
    EXPECT_EQ(display.flash.substr(0xF000, 256), bitmap);
    EXPECT_EQ(display.endFrames, 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Download cancelled while sending bitmap.bin at address F100."});
    EXPECT_EQ(gWaitStop, WaitStop::None);
}

TEST_F(DownloadTest, TheLineIsListenedToBeforeTheEndFrameOrTheClosingReset) {
    // From the last data frame to what tells the device that the download is
    // over (the end frame; the closing reset where no end frame is sent): its
    // answer and 2 s, or the slowest answer and 100 ms when that is longer.
    UseTempProgramFolderWithCharGenerator();
    gGenerationHooks.SaveTempProject = [] { return true; };
    gGenerationHooks.ReloadTempProject = [] { return true; };
    struct Case {
        DownloadKind kind;
        int lateMs;              // every frame's answer leaves this much after its frame has crossed
        double atLeast, below;   // seconds from the last data frame
    };
    // At 9600 baud a frame crosses in 139 ms; the closing reset follows the
    // closing wait of 3 ticks (2 to 3 s).
    for (const Case& c : {Case{DownloadKind::Last, 0, 2.14, 2.5}, Case{DownloadKind::Page, 0, 2.14 + 2, 2.5 + 3},
                          Case{DownloadKind::Last, 2500, 2.64 + 2.74, 6.0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " late " + std::to_string(c.lateMs));
        SimulatedDisplay d;
        d.restartTicks = 0;
        auto p = InstallFakePort(&d);
        p->turnaround = [&] {
            return std::chrono::nanoseconds(d.frames.empty() ? std::chrono::milliseconds(0) : std::chrono::milliseconds(c.lateMs));
        };
        std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> writes;
        p->afterWrite = [&] { writes.emplace_back(p->writes.back(), TestClock().steady); };
        TestClock().passesPerTick = 100;
        TestUi().messages.clear();
        SendFromWindow(c.kind);
        EXPECT_TRUE(MessageTexts().empty());
        // The last data frame, and the first write after it.
        size_t last = 0;
        for (size_t i = 0; i < writes.size(); ++i)
            if (writes[i].first.size() == 134 && writes[i].first[0] == 'M' && writes[i].first[133] == '\xA5') last = i;
        ASSERT_LT(last + 1, writes.size());
        const std::string& next = writes[last + 1].first;
        EXPECT_EQ(next, c.kind == DownloadKind::Page ? std::string("\x11") : EndFrame("M", 128));
        const double seconds = std::chrono::duration<double>(writes[last + 1].second - writes[last].second).count();
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LT(seconds, c.below);
    }
}

// The parts are made in memory and judged before the port; without a device
// none of them is written.
TEST_F(DownloadTest, WithoutADeviceNothingIsWrittenOrSent) {
    UseTempProgramFolderWithCharGenerator();
    gGenerationHooks.SaveTempProject = [] { return true; };
    gGenerationHooks.ReloadTempProject = [] { return true; };
    display.silent = true;
    SendFromWindow(DownloadKind::All);
    // The version request (three probes, 12 below 10, then "V", 40 below 20) and nothing more.
    EXPECT_EQ(TestClock().ticks, 9 + 21);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No Tavrolux via serial-interface connected"});
    EXPECT_EQ(port->writes, (std::vector<std::string>{"\x11", "\x11", "\x11", "V"}));
    for (const auto& [file, bytes] : {std::pair{"Page.bin", page}, std::pair{"init.bin", init}, std::pair{"bitmap.bin", bitmap}})
        EXPECT_EQ(ReadFileBytes(work + file), bytes) << file;
    EXPECT_FALSE(std::filesystem::exists(work + "neuron.exp"));
    EXPECT_TRUE(view.menus);
    EXPECT_TRUE(view.linkTree);
    EXPECT_FALSE(view.panel);
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(DownloadTest, OlderDevicesGetNoPrefixAndTheSmallDisplay64ByteFrames) {
    gSerial = 1;
    gVersion = 1;
    display.framePrefix = false;
    display.frameSize = 64;
    SendFromWindow(DownloadKind::Last);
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
    // The project lives only in memory: no temporary save and reload.
    gGenerationHooks.SaveTempProject = [] { return true; };
    gGenerationHooks.ReloadTempProject = [] { return true; };
    struct Case {
        DownloadKind kind;
        std::string file;
        int ends;
    };
    for (const Case& c : {Case{DownloadKind::Page, "Page.bin", 0}, Case{DownloadKind::Init, "init.bin", 0},
                          Case{DownloadKind::Bitmap, "bitmap.bin", 1}}) {
        SCOPED_TRACE(c.file);
        SimulatedDisplay d;
        d.restartTicks = 0;
        auto p = InstallFakePort(&d);
        std::filesystem::remove(work + c.file);
        SendFromWindow(c.kind);
        const std::string part = ReadFileBytes(work + c.file);
        ASSERT_FALSE(part.empty());
        int pad = 0;
        const int32_t first = c.kind == DownloadKind::Page     ? 0
                              : c.kind == DownloadKind::Bitmap ? 0xF000
                                                               : InitPartStart(static_cast<int64_t>(part.size()), 128, pad) + pad;
        EXPECT_EQ(d.flash.substr(static_cast<size_t>(first), part.size()), part);
        std::set<int32_t> parts;
        for (const std::string& f : d.frames) {
            const int32_t a = (static_cast<unsigned char>(f[0]) << 8) | static_cast<unsigned char>(f[1]);
            parts.insert(a < 0x8000 ? 1 : a < 0xF000 ? 2 : 3);
        }
        EXPECT_EQ(parts, std::set<int32_t>{static_cast<int32_t>(c.kind)});
        EXPECT_EQ(d.endFrames, c.ends);
        EXPECT_EQ(d.resets, 3);   // before and after the generation, and at the end
    }
    EXPECT_TRUE(std::filesystem::exists(work + "neuron.exp"));
    EXPECT_TRUE(std::filesystem::exists(work + "Page.exp"));
    EXPECT_TRUE(std::filesystem::exists(work + "bitmap.exp"));
    EXPECT_EQ(gPageExp, work + "Page.exp");
    EXPECT_EQ(gBiblioFile, work + "bitmap.exp");
}

// A kind that generates runs every check its generation refuses a project by
// before the port is opened or a number dialled: refused with one message, the
// same on a direct line and over a modem, nothing on the line, the display's
// memory and the parts as they were, no Neuron C file. Mended, each kind sends
// exactly the parts it generated.
TEST_F(DownloadTest, AProjectItsGenerationRefusesIsRefusedBeforeThePortThenSentOnceMended) {
    UseTempProgramFolderWithCharGenerator();
    gGenerationHooks.SaveTempProject = [] { return true; };
    gGenerationHooks.ReloadTempProject = [] { return true; };
    TemperatureOutput();
    struct Case {
        const char* name;
        std::function<void()> spoil, mend;
        std::string message;   // "" for SchedulerSendRefusal's
        bool startsWith = false;
    };
    const std::vector<Case> cases = {
        {"a variable named as a network variable", [] { tabletest::Var(1, "nvoTemp", 5, 0x3002).Bytes = 2; },
         [] { gVar[1].Name = "Temp2"; },
         "Nothing was sent to the device: a name would be declared twice.\r\n" + work +
             "neuron.exp.old: \"nvoTemp\" of the variable \"nvoTemp\" and of the network variable \"nvoTemp\""},
        {"two names declared twice",
         [] {
             tabletest::Var(1, "nvoTemp", 5, 0x3002).Bytes = 2;
             tabletest::Var(2, "Out1", 5, 0x3004).Bytes = 2;
         },
         [] { gVar[1] = gVar[2] = tVariable{}; },
         "Nothing was sent to the device: a name would be declared twice.\r\n" + work +
             "neuron.exp.old: \"Out1\" of the variable \"Out1\" and of the variable \"Out1\"\r\n" + work +
             "neuron.exp.old: \"nvoTemp\" of the variable \"nvoTemp\" and of the network variable \"nvoTemp\""},
        {"an element alias past its array",
         [] {
             tabletest::Var(1, "Hist", 5, 0x3002).Bytes = 2;
             gVar[1].Array = 3;
             tabletest::Var(2, "Hist<3>", 5, 0x3008).Bytes = 2;
         },
         [] { gVar[1] = gVar[2] = tVariable{}; },
         "Nothing was sent to the device: these element aliases name no element of an array:\r\nHist<3>: Hist has 3 "
         "elements, so the index must be below 3",
         true},
        {"a scheduler without its variables", [] { gScheduler[0].Name = "Scheduler1"; },
         [] { gScheduler[0].Name.clear(); }, ""},
        {"network variables beyond the element table",
         [] {
             tabletest::Row(1, 7, "SNVT_big", 1, 0, 2, "unsigned long");
             gSNVT[1].Array = 100;
             for (int n = 1; n <= 21; ++n) tabletest::NV(n, "nvoBig" + std::to_string(n), "output", 7, "SNVT_big");
         },
         [] {
             for (int n = 1; n <= 21; ++n) gNV[static_cast<size_t>(n)] = tNV{};
         },
         "Nothing was sent to the device: The network variables have more than ", true},
    };
    const DownloadKind generating[] = {DownloadKind::All, DownloadKind::Page, DownloadKind::Init, DownloadKind::Bitmap};
    const auto files = [this] {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(work))
            all += entry.path().filename().string() + "=" + ReadFileBytes(entry.path().string()) + "\n";
        return all;
    };
    for (const Case& c : cases) {
        c.spoil();
        const std::string message = c.message.empty() ? SchedulerSendRefusal() : c.message;
        ASSERT_FALSE(message.empty());
        const std::string before = files();
        for (const bool modem : {false, true}) {
            for (const DownloadKind kind : generating) {
                SCOPED_TRACE(std::string(c.name) + (modem ? " over a modem, kind " : " direct, kind ") +
                             std::to_string(static_cast<int>(kind)));
                SimulatedDisplay d;
                d.modem = modem;
                auto p = InstallFakePort(&d);
                gVerbindung = modem ? 1 : 0;
                gPhone = "0815";
                TestUi().messages.clear();
                SendFromWindow(kind);
                ASSERT_EQ(MessageTexts().size(), 1u);
                if (c.startsWith) {
                    EXPECT_EQ(MessageTexts()[0].rfind(message, 0), 0u) << MessageTexts()[0];
                } else {
                    EXPECT_EQ(MessageTexts()[0], message);
                }
                EXPECT_EQ(p->opens, 0);
                EXPECT_TRUE(p->writes.empty());
                EXPECT_TRUE(d.log.empty());
                EXPECT_EQ(d.flash, SimulatedDisplay{}.flash);
                EXPECT_EQ(files(), before);
                EXPECT_TRUE(view.menus);
            }
        }
        c.mend();
        for (const bool modem : {false, true}) {
            for (const DownloadKind kind : generating) {
                SCOPED_TRACE(std::string(c.name) + " mended" + (modem ? " over a modem, kind " : " direct, kind ") +
                             std::to_string(static_cast<int>(kind)));
                SimulatedDisplay d;
                d.modem = modem;
                d.restartTicks = 0;
                auto p = InstallFakePort(&d);
                gVerbindung = modem ? 1 : 0;
                TestUi().messages.clear();
                SendFromWindow(kind);
                EXPECT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
                ExpectOnlyTheParts(d.flash, work, kind);
                EXPECT_TRUE(std::filesystem::exists(work + "neuron.exp"));
            }
        }
        std::filesystem::remove(work + "neuron.exp");
        std::filesystem::remove(work + "neuron.exp.old");
    }
}

// "Last Data" generates nothing: after a generating kind was refused, it sends
// exactly the files the last good run wrote.
TEST_F(DownloadTest, LastDataAfterARefusedGenerationSendsTheLastGoodRunsFiles) {
    UseTempProgramFolderWithCharGenerator();
    gGenerationHooks.SaveTempProject = [] { return true; };
    gGenerationHooks.ReloadTempProject = [] { return true; };
    TemperatureOutput();
    display.restartTicks = 0;
    SendFromWindow(DownloadKind::All);
    ASSERT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
    std::map<std::string, std::string> good;
    for (const char* file : {"Page.bin", "init.bin", "bitmap.bin"}) good[file] = ReadFileBytes(work + file);

    tabletest::Var(1, "nvoTemp", 5, 0x3002).Bytes = 2;
    TestUi().messages.clear();
    SendFromWindow(DownloadKind::All);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("Nothing was sent to the device: a name would be declared twice.", 0), 0u);

    SimulatedDisplay d;
    d.restartTicks = 0;
    auto p = InstallFakePort(&d);
    TestUi().messages.clear();
    SendFromWindow(DownloadKind::Last);
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
    for (const auto& [file, bytes] : good) {
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(ReadFileBytes(work + file), bytes) << file;
        EXPECT_EQ(d.flash.substr(PartAddress(file, bytes.size()), bytes.size()), bytes) << file;
    }
}

// The names a run that makes an image only warns of (here a keyword and a
// destination that names no network variable): every kind that generates says
// so once, before anything goes on the line, and then sends exactly its parts.
TEST_F(DownloadTest, AWarnedProjectIsWarnedOnceBeforeThePortThenSentExactly) {
    UseTempProgramFolderWithCharGenerator();
    // The project's own save and reload: the check before the port judges the
    // tables as they stand, the run after it those read back from the copy
    // (a project file holds at least one page).
    gGenerationHooks = ProjectGenerationHooks();
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, "noname", 0, 0, 239, 127, 0);
    TemperatureOutput();
    tabletest::Var(1, "while", 5, 0x3002).Bytes = 2;
    tVariable& lost = tabletest::Var(2, "Out2", 5, 0x3004);
    lost.Bytes = 2;
    lost.Backup = "nvoNobody";
    const std::string warning =
        "These names would not be taken by a C compiler; the image holds addresses only and is made all the same:"
        "\r\n\"while\" of the variable \"while\" is a keyword of C"
        "\r\n\"nvoNobody\" of the variable \"Out2\" is a destination the older file cannot assign to: it names no "
        "network variable";
    for (const bool modem : {false, true}) {
        for (const DownloadKind kind : {DownloadKind::All, DownloadKind::Page, DownloadKind::Init, DownloadKind::Bitmap}) {
            SCOPED_TRACE(std::string(modem ? "over a modem, kind " : "direct, kind ") + std::to_string(static_cast<int>(kind)));
            SimulatedDisplay d;
            d.modem = modem;
            d.restartTicks = 0;
            auto p = InstallFakePort(&d);
            gVerbindung = modem ? 1 : 0;
            gPhone = "0815";
            size_t saidBeforeTheLine = 99;
            p->afterWrite = [&] {
                if (saidBeforeTheLine == 99) saidBeforeTheLine = TestUi().messages.size();
            };
            TestUi().messages.clear();
            SendFromWindow(kind);
            p->afterWrite = nullptr;
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{warning});
            EXPECT_EQ(saidBeforeTheLine, 1u);
            ExpectOnlyTheParts(d.flash, work, kind);
        }
    }
}

TEST_F(DownloadTest, ANeverSavedProjectIsNotSent) {
    gProjectFile = "noname";
    SendFromWindow(DownloadKind::All);
    EXPECT_TRUE(port->writes.empty());
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(DownloadTest, PartsThatDoNotFitAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string pageBytes, initBytes, bitmapBytes;
        bool removeInit;
        std::string message;
    };
    const std::string missing = "Nothing was sent to the device: " + work +
                                "init.bin is missing: it belongs to the last whole set made. \"All Data\" sends a whole set.";
    const std::vector<Case> cases = {
        {"init.bin removed", page, init, bitmap, true, missing},
        {"pages over the initial data", Pattern(50000, 1), Pattern(20000, 2), bitmap, false,
         "Nothing was sent to the device: The page data (Page.bin, 50000 bytes) reach the initial data at address A180: "
         "the project does not fit the device."},
        {"pages up to the initial data's first frame", Pattern(0xA17F, 1), Pattern(20000, 2), bitmap, false, ""},
        {"initial data too long", page, Pattern(61440, 2), bitmap, false, "Nothing was sent to the device: init.bin is too long for the device (61440 bytes)"},
        {"initial data of 0xEFFF bytes", "", Pattern(0xEFFF, 2), bitmap, false, "Nothing was sent to the device: init.bin is too long for the device (61439 bytes)"},
        {"bitmaps one byte too long", page, init, Pattern(4097, 3), false,
         "Nothing was sent to the device: bitmap.bin holds 4097 bytes; the device takes at most 4096 bytes of bitmaps."},
        {"bitmaps with their block padding", page, init, Pattern(4096, 3) + std::string(128, '\0'), false, ""},
        {"padding of 129 bytes", page, init, Pattern(4096, 3) + std::string(129, '\0'), false,
         "Nothing was sent to the device: bitmap.bin holds 4225 bytes; the device takes at most 4096 bytes of bitmaps."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDisplay d;
        auto p = InstallFakePort(&d);
        TestUi().messages.clear();
        WriteFileBytes(work + "Page.bin", c.pageBytes);
        WriteFileBytes(work + "init.bin", c.initBytes);
        WriteFileBytes(work + "bitmap.bin", c.bitmapBytes);
        RecordImagePartFiles(work);
        if (c.removeInit) std::filesystem::remove(work + "init.bin");
        SendFromWindow(DownloadKind::Last);
        if (c.message.empty()) {
            EXPECT_TRUE(MessageTexts().empty());
            EXPECT_EQ(d.endFrames, 1);
            EXPECT_EQ(d.flash.substr(0xF000, std::min<size_t>(c.bitmapBytes.size(), 4096)), c.bitmapBytes.substr(0, 4096));
            continue;
        }
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(p->writes.empty());
        EXPECT_TRUE(view.menus);
        EXPECT_TRUE(view.linkTree);
        EXPECT_FALSE(view.panel);
    }
}

TEST_F(DownloadTest, LoggedErrorsAreAnnouncedAtTheEnd) {
    gErrorsLogged = true;
    SendFromWindow(DownloadKind::Last);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Errors occured. Please see File ERROR.TXT for details.\n" + ErrorLogPath()});
}

TEST_F(DownloadTest, OverAModemLineDialsAndHangsUp) {
    display.modem = true;
    gVerbindung = 1;
    gPhone = "0815";
    SendFromWindow(DownloadKind::Last);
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
    SendFromWindow(DownloadKind::Last);
    EXPECT_TRUE(display.frames.empty());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Keine Modemverbindung"});
    EXPECT_TRUE(view.menus);
    EXPECT_TRUE(view.linkTree);
    EXPECT_FALSE(view.panel);
}

TEST_F(DownloadTest, AStoppedGenerationSendsNothing) {
    // The temporary save is cancelled: no new image, so the old parts are not sent
    // (their tables would be appended to the previous initial data).
    UseTempProgramFolderWithCharGenerator();
    gGenerationHooks.SaveTempProject = [] { return false; };
    SendFromWindow(DownloadKind::All);
    EXPECT_TRUE(display.frames.empty());
    EXPECT_EQ(ReadFileBytes(work + "init.bin"), init);
    EXPECT_TRUE(view.menus);
    EXPECT_TRUE(view.linkTree);
    EXPECT_FALSE(view.panel);
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST_F(DownloadTest, InjectedFaultsEndTheDownloadWithAMessageNamingPartAndAddress) {
    struct Case {
        const char* name;
        std::function<void(SimulatedDisplay&, FakeSerialPort&)> fault;
        std::string message;     // "" for a download that succeeds
        size_t dataFrames;       // data frames written (repeats included)
        bool endFrame;
    };
    const auto dataFrames = [](const FakeSerialPort& p) {
        size_t n = 0;
        for (const std::string& w : p.writes) n += w.size() == 134 && w != EndFrame("M", 128);
        return n;
    };
    const std::vector<Case> cases = {
        {"silence after frame 3", [](SimulatedDisplay& d, FakeSerialPort&) { d.silentAfterFrames = 3; },
         "No answer from the device to init.bin at address EC00. The download was ended.", 4, true},
        {"endless NAK", [](SimulatedDisplay& d, FakeSerialPort&) { d.nakEveryFrame = true; },
         "The device refused Page.bin at address 0000 10 times. The download was ended.", 10, true},
        {"a byte dropped from frame 2", [](SimulatedDisplay& d, FakeSerialPort&) { d.dropFrames = {2}; },
         "No answer from the device to Page.bin at address 0080. The download was ended.", 2, true},
        {"a byte corrupted in frame 5", [](SimulatedDisplay& d, FakeSerialPort&) { d.corruptFrames = {5}; }, "", 15, true},
        {"the adapter pulled after frame 2",
         [&](SimulatedDisplay&, FakeSerialPort& p) {
             p.afterWrite = [&p, &dataFrames] {
                 if (dataFrames(p) == 2) p.Vanish();
             };
         },
         "The port /dev/ttyS1 is no longer available. The download was ended while sending Page.bin at address 0080.",
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDisplay d;
        auto p = InstallFakePort(&d);
        RecordingView v;
        SetDeviceView(&v);
        TestUi().messages.clear();
        c.fault(d, *p);
        SendFromWindow(DownloadKind::Last);
        p->afterWrite = nullptr;
        EXPECT_EQ(dataFrames(*p), c.dataFrames);
        const bool ended = std::find(p->writes.begin(), p->writes.end(), EndFrame("M", 128)) != p->writes.end();
        EXPECT_EQ(ended, c.endFrame);
        if (c.message.empty()) {
            EXPECT_TRUE(MessageTexts().empty());
            EXPECT_EQ(d.flash.substr(0, 300), page);
            EXPECT_EQ(d.flash.substr(0xEFFF - 1000, 1000), init);
            EXPECT_EQ(d.flash.substr(0xF000, 256), bitmap);
        } else {
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        }
        EXPECT_TRUE(v.menus);
        EXPECT_TRUE(v.linkTree);
        EXPECT_FALSE(v.panel);
        EXPECT_FALSE(p->IsOpen());
        SetDeviceView(&view);
    }
}

TEST_F(DownloadTest, AModemThatLosesItsCarrierEndsTheDownloadAtOnce) {
    display.modem = true;
    display.carrierLostAtFrame = 4;
    gVerbindung = 1;
    gPhone = "0815";
    SendFromWindow(DownloadKind::Last);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The modem connection was lost while sending init.bin at address EC00."});
    EXPECT_EQ(display.frames.size(), 4u);   // the fourth is answered by the modem alone
    EXPECT_EQ(std::find(port->writes.begin(), port->writes.end(), EndFrame("M", 128)), port->writes.end());
    EXPECT_EQ(display.log.back(), "hangup");
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(view.menus);
}

TEST_F(DownloadTest, AModemWhoseCarrierDropsEndsTheDownloadAtOnce) {
    display.modem = true;
    gVerbindung = 1;
    port->carrier = 1;
    size_t frames = 0;
    port->afterWrite = [&] {
        if (port->writes.back().size() == 134 && ++frames == 2) port->carrier = 0;
    };
    SendFromWindow(DownloadKind::Last);
    port->afterWrite = nullptr;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The modem connection was lost while sending Page.bin at address 0080."});
    EXPECT_EQ(frames, 2u);
    EXPECT_EQ(display.log.back(), "hangup");
    EXPECT_FALSE(gConnected);
}
