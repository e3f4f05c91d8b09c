// The device link over the program's real serial port (QSerialPort) on a
// pseudo-terminal, with the simulated display answering on the other end.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "device/DeviceTestSupport.h"
#include "platform/qt/QtSerialPort.h"
#include "device/MemoryImages.h"
#include "device/ui/frmBootloader.h"
#include "store/ProjectState.h"

namespace {

// The port of the test: the pseudo-terminal's slave, whatever port number the
// link selects.
class PtyPort : public QtSerialPort {
public:
    void SetPortNumber(int) override {}
};

// A clock that passes real time: a pass sleeps a millisecond, a tick is 100
// passes, so the waits end in about a tenth of their seconds.
class QuickClock : public Clock {
public:
    void LetEventsRun() override {
        usleep(1000);
        if (++passes_ % 100 == 0) TickTimeout();
    }

private:
    int passes_ = 0;
};

// QuickClock whose ticks are never shorter than a quarter of a second of real
// time: on an idle machine a hundred passes take barely 100 ms, less than the
// slow devices below take to answer the opening questions (the version, the
// modem's dial), whose waits are counted in ticks.
class QuarterSecondClock : public Clock {
public:
    void LetEventsRun() override {
        usleep(1000);
        const auto now = std::chrono::steady_clock::now();
        if (++passes_ >= 100 && now - last_ >= std::chrono::milliseconds(250)) {
            passes_ = 0;
            last_ = now;
            TickTimeout();
        }
    }

private:
    int passes_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// The simulated display on the master side of a pseudo-terminal, run by a
// thread of its own: what the program sends reaches the display, the display's
// answers go back, and its own time passes a tick every 100 ms. Like a line at
// the given rate, an answer leaves only once the request has crossed; when
// paced, its bytes follow one another a byte time apart. It can hang up the
// line (the adapter pulled out) once a number of frames has come.
class PtyDisplay {
public:
    using Deliver = std::function<std::vector<FakeSerialPort::Packet>(const std::string&, std::chrono::nanoseconds)>;
    // deliver, when given, hands the answers on as a USB adapter does: in packets.
    explicit PtyDisplay(SimulatedDisplay& display, int hangUpAfterFrames = -1, int baud = 9600, bool paced = false,
                        Deliver deliver = nullptr)
        : display_(display), hangUpAfterFrames_(hangUpAfterFrames), baud_(baud), paced_(paced),
          deliver_(std::move(deliver)) {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        slaveName_ = name;
        thread_ = std::thread([this] { Run(); });
    }
    ~PtyDisplay() {
        Stop();
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    bool Ok() const { return !slaveName_.empty(); }
    const std::string& SlaveName() const { return slaveName_; }
    // Stops the display's thread so that the test may look at the display.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Everything the display received (read after Stop).
    const std::string& Received() const { return received_; }
    // The download frames the display has taken so far.
    int FramesTaken() const { return framesTaken_; }
    // Every answer leaves this many milliseconds after it could (a modem's round trip).
    std::atomic<int> lateMs{0};
    // When each write of the display's answers went onto the line, and its size
    // (read after Stop): what the line delivered, whatever was planned.
    struct Write {
        std::chrono::steady_clock::time_point at;
        size_t bytes;
    };
    const std::vector<Write>& Writes() const { return writes_; }

private:
    // The rate the program set on its end of the line. Once the program has
    // closed its port, the line's first settings are back (at none of the
    // program's rates): what it sent before closing came at the rate it had,
    // taken here as the display's own.
    int LineRate(int own) const {
        termios t{};
        if (tcgetattr(master_, &t) != 0) return own;
        const speed_t speed = cfgetospeed(&t);
        return speed == B9600 ? 9600 : speed == B19200 ? 19200 : speed == B57600 ? 57600 : own;
    }
    void Run() {
        FakeSerialPort sink;   // the display's end of the line: its answers follow the requests
        sink.SetSettings(std::to_string(baud_) + ",n,8,1");
        sink.steady = [] { return std::chrono::steady_clock::now(); };
        sink.deliver = deliver_;
        sink.turnaround = [this] { return std::chrono::nanoseconds(std::chrono::milliseconds(lateMs.load())); };
        auto lastTick = std::chrono::steady_clock::now();
        while (!stop_) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastTick >= std::chrono::milliseconds(100)) {
                lastTick = now;
                display_.Tick(sink);
            }
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) {
                    received_.append(buf, static_cast<size_t>(n));
                    // A display with a rate of its own hears only a line set to it (the master
                    // side sees the slave's settings); one without takes any.
                    const int rate = display_.baud != 0 ? LineRate(display_.baud) : 0;
                    sink.TakeIn(static_cast<size_t>(n), [&] { display_.Receive(std::string(buf, static_cast<size_t>(n)), rate, sink); });
                    framesTaken_ = static_cast<int>(display_.frames.size());
                }
            }
            if (hangUpAfterFrames_ >= 0 && display_.frames.size() >= static_cast<size_t>(hangUpAfterFrames_)) {
                // The line goes away: both ends of the pseudo-terminal are shut.
                close(master_);
                master_ = -1;
                close(slave_);
                slave_ = -1;
                return;
            }
            const std::string out = sink.TakeAnswers(!paced_);
            if (!out.empty()) writes_.push_back({std::chrono::steady_clock::now(), out.size()});
            size_t done = 0;
            while (done < out.size()) {
                const ssize_t w = ::write(master_, out.data() + done, out.size() - done);
                if (w <= 0) break;
                done += static_cast<size_t>(w);
            }
        }
    }

    SimulatedDisplay& display_;
    int hangUpAfterFrames_;
    int baud_;
    bool paced_;
    Deliver deliver_;
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::string received_;
    std::vector<Write> writes_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> framesTaken_{0};
};

// A "Last Data" download of small parts: Page.bin 200 bytes (frames 0000 and
// 0080), init.bin 100 bytes (EF80), bitmap.bin 64 bytes (F000).
struct SmallProject {
    std::string page = std::string(200, 'P'), init = std::string(100, 'I'), bitmap = std::string(64, 'B');
    SmallProject() {
        const std::string work = TempDir() + "/";
        gWorkDir = work;
        gProjectFile = work + "p.mvl";
        WriteFileBytes(work + "Page.bin", page);
        WriteFileBytes(work + "init.bin", init);
        WriteFileBytes(work + "bitmap.bin", bitmap);
        RecordImagePartFiles(work);
    }
    // A page of 1000 bytes, no two neighbours alike, so a frame landed twice or
    // not at all shows.
    void VariedPage() {
        page.clear();
        for (int i = 0; i < 1000; ++i) page += static_cast<char>(i * 7 + 1);
        WriteFileBytes(gWorkDir + "Page.bin", page);
        RecordImagePartFiles(gWorkDir);
    }
};

// How the message of answers out of step begins, up to the address it names.
const std::string kOutOfStepFromPage =
    "The device gave an answer for which no frame was waiting: its memory cannot be trusted from Page.bin at address ";

std::string Log(const SimulatedDisplay& display) {
    std::string log;
    for (const auto& e : display.log) log += e + "|";
    return log;
}

// The program's own port on the line's other end, with the given clock.
std::shared_ptr<PtyPort> UseLine(const PtyDisplay& line, std::shared_ptr<Clock> clock) {
    auto port = std::make_shared<PtyPort>();
    port->SetPortName(line.SlaveName());
    ThePlatform().serial = port;
    ThePlatform().clock = std::move(clock);
    return port;
}

}  // namespace

TEST(PseudoTerminal, CommandsAndDownloadOverTheRealPort) {
    SimulatedDisplay display;
    display.baud = 0;
    display.restartTicks = 0;
    PtyDisplay line(display);
    ASSERT_TRUE(line.Ok());
    auto port = UseLine(line, std::make_shared<QuickClock>());

    // The presence test finds the display at once; the write and the read come back.
    WriteVariable(0x12, 0x345, 4, "\x01\x02\x11\x15");
    EXPECT_EQ(gBaud, "9600");
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(ReadVariable(0x12, 0x345, 4, false), "01021115");

    // A short "Last Data" download.
    const std::string work = TempDir() + "/";
    gWorkDir = work;
    gProjectFile = work + "p.mvl";
    const std::string page(200, 'P'), init(100, 'I'), bitmap(64, 'B');
    WriteFileBytes(work + "Page.bin", page);
    WriteFileBytes(work + "init.bin", init);
    WriteFileBytes(work + "bitmap.bin", bitmap);
    RecordImagePartFiles(work);
    SendFromWindow(DownloadKind::Last);
    line.Stop();
    EXPECT_EQ(display.flash.substr(0, 200), page);
    EXPECT_EQ(display.flash.substr(0xEFFF - 100, 100), init);
    EXPECT_EQ(display.flash.substr(0xF000, 64), bitmap);
    std::string log;
    for (const auto& e : display.log) log += e + "|";
    EXPECT_EQ(display.endFrames, 1) << log;
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_FALSE(port->IsOpen());
}

TEST(PseudoTerminal, DownloadFaultsOverTheRealPort) {
    struct Case {
        const char* name;
        std::function<void(SimulatedDisplay&)> fault;
        int hangUpAfterFrames;
        std::string message;   // "" for a download that succeeds
        std::string lastFrame; // the last data frame the display took in
        int endFrames;
    };
    const std::vector<Case> cases = {
        {"silence after frame 2", [](SimulatedDisplay& d) { d.silentAfterFrames = 2; }, -1,
         "No answer from the device to init.bin at address EF80. The download was ended.", "frame 0080", 0},
        {"NAK on the last frame of each part", [](SimulatedDisplay& d) { d.nakFrames = {2, 4, 6}; }, -1, "",
         "frame F000", 1},
        {"endless NAK", [](SimulatedDisplay& d) { d.nakEveryFrame = true; }, -1,
         "The device refused Page.bin at address 0000 10 times. The download was ended.", "nak 0000", 1},
        {"a byte dropped from frame 2", [](SimulatedDisplay& d) { d.dropFrames = {2}; }, -1,
         "No answer from the device to Page.bin at address 0080. The download was ended.", "nak 0080", 0},   // the end frame completes the short frame
        {"a byte corrupted in frame 3", [](SimulatedDisplay& d) { d.corruptFrames = {3}; }, -1, "", "frame F000", 1},
        {"the line gone after frame 2", [](SimulatedDisplay&) {}, 2, "gone", "frame 0080", 0},
        {"no device", [](SimulatedDisplay& d) { d.silent = true; }, -1, "No Tavrolux via serial-interface connected", "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDisplay display;
        display.baud = 0;
        display.restartTicks = 0;
        c.fault(display);
        PtyDisplay line(display, c.hangUpAfterFrames);
        ASSERT_TRUE(line.Ok());
        auto port = UseLine(line, std::make_shared<QuickClock>());
        RecordingView view;
        SetDeviceView(&view);
        TestUi().messages.clear();
        SmallProject project;
        SendFromWindow(DownloadKind::Last);
        line.Stop();
        SetDeviceView(nullptr);
        std::string last;
        for (const auto& e : display.log)
            if (e.rfind("frame ", 0) == 0 || e.rfind("nak ", 0) == 0) last = e;
        EXPECT_EQ(last, c.lastFrame) << Log(display);
        EXPECT_EQ(display.endFrames, c.endFrames) << Log(display);
        if (c.message.empty()) {
            EXPECT_TRUE(TestUi().Texts().empty());
            EXPECT_EQ(display.flash.substr(0, 200), project.page);
            EXPECT_EQ(display.flash.substr(0xEFFF - 100, 100), project.init);
            EXPECT_EQ(display.flash.substr(0xF000, 64), project.bitmap);
        } else if (c.message == "gone") {
            EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The port " + line.SlaveName() +
                                                                 " is no longer available. The download was ended "
                                                                 "while sending Page.bin at address 0080."});
        } else {
            EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{c.message});
        }
        // The end frame goes out unless the line is gone or there was nothing to end.
        const bool endSent = line.Received().find("M" + std::string(133, '\0')) != std::string::npos;
        EXPECT_EQ(endSent, c.message != "gone" && c.lastFrame != "") << c.name;
        EXPECT_TRUE(view.menus);
        EXPECT_FALSE(view.panel);
        EXPECT_FALSE(port->IsOpen());
    }
}

TEST(PseudoTerminal, AModemThatDropsTheCarrierEndsTheDownload) {
    SimulatedDisplay display;
    display.baud = 0;
    display.restartTicks = 0;
    display.modem = true;
    display.dialTicks = 1;
    display.carrierLostAtFrame = 3;
    PtyDisplay line(display);
    ASSERT_TRUE(line.Ok());
    auto port = UseLine(line, std::make_shared<QuickClock>());
    gVerbindung = 1;
    SmallProject project;
    SendFromWindow(DownloadKind::Last);
    line.Stop();
    EXPECT_EQ(TestUi().Texts(),
              std::vector<std::string>{"The modem connection was lost while sending init.bin at address EF80."});
    EXPECT_EQ(display.log.back(), "hangup") << Log(display);
    EXPECT_EQ(display.endFrames, 0);
    EXPECT_FALSE(gConnected);
    EXPECT_FALSE(port->IsOpen());
}

TEST(PseudoTerminal, ImagesAreByteExactAtTheRealTickLength) {
    SimulatedDisplay display;
    display.baud = 0;
    std::string card, flash;
    for (int i = 0; i < 8 * 128; ++i) {
        display.card[0x200000 + i] = static_cast<uint8_t>(i * 31 + 7);
        card += static_cast<char>(i * 31 + 7);
    }
    for (int i = 0; i < 65536; ++i) flash += static_cast<char>((i * 17) >> 3);
    display.Poke(0x80000, flash);
    PtyDisplay line(display, -1, 57600);
    ASSERT_TRUE(line.Ok());
    auto port = UseLine(line, std::make_shared<SteadyClock>());   // one tick a second
    gBaud = "57600";
    const std::string dir = TempDir();
    TestUi().files = {dir + "/logger.bin", dir + "/flash.bin"};
    int chunks = 0;
    EXPECT_EQ(SaveCardImage(CardImageKind::Logger, [&] { return chunks >= 8; }, [&](const std::string&) { ++chunks; }),
              ImageOutcome::Ended);
    EXPECT_EQ(ReadFileBytes(dir + "/logger.bin"), card);
    EXPECT_EQ(SaveMemoryImage(MemoryImageKind::Flash, [](const std::string&) {}), ImageOutcome::Complete);
    line.Stop();
    EXPECT_EQ(ReadFileBytes(dir + "/flash.bin"), flash);
    EXPECT_TRUE(TestUi().Texts().empty());
    EXPECT_FALSE(port->IsOpen());
}

TEST(PseudoTerminal, StrayBytesNeverShiftAnImageAtTheRealTickLength) {
    // At 9600 baud the display sends its answers byte by byte; one stray byte
    // comes before the data of the second read. The image files hold every byte
    // at its own address, without a message.
    std::string bytes;
    for (int i = 0; i < 3 * 128; ++i) bytes += static_cast<char>(i * 37 + 11);
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "card" : "memory");
        SimulatedDisplay display;
        display.baud = 0;
        display.Poke(0x80000, bytes);
        for (size_t i = 0; i < bytes.size(); ++i) display.card[0x200000 + static_cast<int32_t>(i)] = static_cast<uint8_t>(bytes[i]);
        display.strayBeforeReads = {2};
        PtyDisplay line(display, -1, 9600, true);
        ASSERT_TRUE(line.Ok());
        auto port = UseLine(line, std::make_shared<SteadyClock>());
        gBaud = "9600";
        TestUi().messages.clear();
        const std::string path = TempDir() + "/image.bin";
        TestUi().files = {path};
        int chunks = 0;
        const auto count = [&](const std::string&) { ++chunks; };
        const auto enough = [&] { return chunks >= 3; };
        if (card) SaveCardImage(CardImageKind::Logger, enough, count);
        else SaveMemoryImage(MemoryImageKind::Flash, count, enough);
        line.Stop();
        EXPECT_EQ(ReadFileBytes(path), bytes) << Log(display);
        EXPECT_TRUE(TestUi().Texts().empty());
        EXPECT_FALSE(port->IsOpen());
    }
}

TEST(PseudoTerminal, AStrayByteBeforeAChunkInUsbPacketsNeverShiftsTheImage) {
    // A stray byte comes before the second chunk, delivered as a USB adapter
    // does: the stray byte and all but the last byte of the answer in one
    // packet, the last byte 16 ms later (12 ms, 19 ms alike), inside the
    // program's quiet window of 20 ms. On a busy machine the line may deliver
    // the last byte later than planned: the gap it delivered is measured, and
    // a run whose gap reached the window is no run of this case; it is run
    // again (at most five times) and the output says so.
    constexpr int kQuietWindowMs = 20;
    constexpr int kRuns = 5;
    int judged = 0;
    for (int lateMs : {12, 16, 19}) {
        SCOPED_TRACE(lateMs);
        for (int run = 1; run <= kRuns; ++run) {
            std::string bytes;
            for (int i = 0; i < 3 * 128; ++i) bytes += static_cast<char>(i * 37 + 11);
            SimulatedDisplay display;
            display.baud = 0;
            display.Poke(0x80000, bytes);
            display.strayBeforeReads = {2};
            const auto deliver = [lateMs](const std::string& answer, std::chrono::nanoseconds byteTime) {
                std::vector<FakeSerialPort::Packet> packets;
                const auto all = byteTime * static_cast<int64_t>(answer.size());
                if (answer.size() < 100) return std::vector<FakeSerialPort::Packet>{{all, answer}};
                packets.push_back({all - byteTime, answer.substr(0, answer.size() - 1)});
                packets.push_back({all - byteTime + std::chrono::milliseconds(lateMs), answer.substr(answer.size() - 1)});
                return packets;
            };
            PtyDisplay line(display, -1, 57600, true, deliver);
            ASSERT_TRUE(line.Ok());
            auto port = UseLine(line, std::make_shared<SteadyClock>());
            gBaud = "57600";
            TestUi().messages.clear();
            const std::string path = TempDir() + "/image.bin";
            TestUi().files = {path};
            int chunks = 0;
            SaveMemoryImage(MemoryImageKind::Flash, [&](const std::string&) { ++chunks; }, [&] { return chunks >= 3; });
            line.Stop();
            // The longest gap the line left after the first packet of an answer
            // before its next bytes.
            std::chrono::steady_clock::duration gap{};
            const auto& writes = line.Writes();
            for (size_t i = 0; i + 1 < writes.size(); ++i)
                if (writes[i].bytes >= 99) gap = std::max(gap, writes[i + 1].at - writes[i].at);
            const double gapMs = std::chrono::duration<double, std::milli>(gap).count();
            if (gapMs >= kQuietWindowMs) {
                std::cout << "[   NOTE   ] planned " << lateMs << " ms, the line delivered the last byte " << gapMs
                          << " ms after the rest, past the quiet window of " << kQuietWindowMs << " ms: "
                          << (run < kRuns ? "not judged, run again" : "not judged; the machine is too busy") << "\n";
                continue;
            }
            std::cout << "[   NOTE   ] planned " << lateMs << " ms, the line delivered the last byte " << gapMs
                      << " ms after the rest: judged\n";
            ++judged;
            EXPECT_EQ(ReadFileBytes(path), bytes) << Log(display);
            EXPECT_TRUE(TestUi().Texts().empty());
            // The chunk with the stray byte was asked for again.
            EXPECT_EQ(std::count(display.log.begin(), display.log.end(), "R 80080 128"), 2) << Log(display);
            break;
        }
    }
    if (judged == 0) GTEST_SKIP() << "the line never delivered a gap inside the quiet window";
}

TEST(PseudoTerminal, ARepeatedAnswerEndsTheDownloadWithItsPlace) {
    // Frame 3 is answered with XON twice, the second 10 ms later (while frame
    // 4 is on the line) or one frame time later (once it has crossed, where it
    // passes for frame 4's answer); frame 6 is refused once. The device gave
    // one answer more than frames asked for: never a success.
    for (int delayMs : {10, 140}) {
        SCOPED_TRACE(delayMs);
        SimulatedDisplay display;
        display.baud = 0;
        display.restartTicks = 0;
        display.repeatedAnswerFrames = {3};
        display.repeatDelayMs = delayMs;
        display.nakFrames = {6};
        PtyDisplay line(display, -1, 9600, true);
        ASSERT_TRUE(line.Ok());
        auto port = UseLine(line, std::make_shared<QuickClock>());
        SmallProject project;
        project.VariedPage();
        TestUi().messages.clear();
        SendFromWindow(DownloadKind::Last);
        line.Stop();
        const std::vector<std::string> texts = TestUi().Texts();
        ASSERT_EQ(texts.size(), 1u) << Log(display);
        EXPECT_EQ(texts[0].rfind(kOutOfStepFromPage, 0), 0u) << texts[0];
        EXPECT_NE(texts[0].find("Please download again."), std::string::npos);
    }
}

TEST(PseudoTerminal, ASlowDeviceNeverHidesASurplusAnswerDirectOrOverTheModem) {
    // At 57600 baud every answer comes 100 ms after its frame has crossed (a
    // modem's round trip); frame 3 is answered with XON twice, 50 ms apart
    // (once frame 4 has crossed: taken for its answer, so that every later
    // answer is taken for the frame after its own and the surplus one comes
    // only after the last frame's), and frame 6 is refused once. The download
    // never ends in success, and names a place before which every byte
    // landed. Without the repeat the same slow line gives an exact image.
    for (const bool modem : {false, true}) {
        for (const bool repeat : {true, false}) {
            SCOPED_TRACE(std::string(modem ? "modem" : "direct") + (repeat ? ", repeated answer" : ", clean"));
            SimulatedDisplay display;
            display.baud = 57600;
            display.restartTicks = 0;
            if (repeat) {
                display.repeatedAnswerFrames = {3};
                display.repeatDelayMs = 50;
                display.nakFrames = {6};
            }
            display.modem = modem;
            display.dialTicks = 1;
            PtyDisplay line(display, -1, 57600, true);
            ASSERT_TRUE(line.Ok());
            line.lateMs = 100;
            auto port = UseLine(line, std::make_shared<QuickClock>());
            // The direct line's presence test finds the display's rate; the modem line is set to it.
            gBaud = "57600";
            gVerbindung = modem ? 1 : 0;
            gConnected = false;
            SmallProject project;
            project.VariedPage();
            TestUi().messages.clear();
            SendFromWindow(DownloadKind::Last);
            line.Stop();
            const std::vector<std::string> texts = TestUi().Texts();
            if (!repeat) {
                EXPECT_TRUE(texts.empty()) << texts[0];
                EXPECT_EQ(display.flash.substr(0, 1000), project.page);
                EXPECT_EQ(display.flash.substr(0xEFFF - 100, 100), project.init);
                EXPECT_EQ(display.flash.substr(0xF000, 64), project.bitmap);
            } else {
                const std::string& start = kOutOfStepFromPage;
                EXPECT_EQ(texts.size(), 1u) << Log(display);
                if (texts.size() == 1 && texts[0].rfind(start, 0) == 0) {
                    const size_t named = std::stoul(texts[0].substr(start.size(), 4), nullptr, 16);
                    EXPECT_EQ(display.flash.substr(0, named), project.page.substr(0, named)) << texts[0];
                } else {
                    ADD_FAILURE() << "not the message of answers out of step" << (texts.empty() ? "" : ": " + texts[0]);
                }
            }
            EXPECT_EQ(display.endFrames, 1) << Log(display);
            EXPECT_FALSE(gConnected);
            EXPECT_FALSE(port->IsOpen());
        }
    }
}

namespace {

// A download out of step by one answer whose last answer comes late: the
// device answers a frame (or the opening XON) twice, after the next frame has
// crossed, so that every later answer is taken for the frame after its own;
// then it refuses the third frame it takes (the refusal is taken for the
// bitmap frame, and init.bin's frame never lands). The surplus answer is the
// one to the fifth and last frame it takes, and comes late.
struct SlowLastAnswer {
    int turnaroundMs;     // every answer leaves this much after its frame has crossed
    int lastLateMs;       // and the last one this much later still
    bool repeatOpeningXon;   // the opening XON is answered twice (else the first frame is)
    int repeatDelayMs;
};

// Runs the case "Last Data" at 57600 baud, direct and over the modem. With
// faults the download ends with the message of answers out of step and names
// a place before which every byte landed; without, the image is exact and
// nothing is said.
void RunSlowLastAnswer(const SlowLastAnswer& c, bool faults) {
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(std::string(modem ? "modem" : "direct") + (faults ? "" : ", clean"));
        SimulatedDisplay display;
        display.baud = 57600;
        display.restartTicks = 0;
        display.modem = modem;
        display.dialTicks = 1;
        display.lateAnswerFrames = {{faults ? 5 : 4, c.lastLateMs}};
        if (faults) {
            if (c.repeatOpeningXon) display.repeatFirstXonMs = c.repeatDelayMs;
            else display.repeatedAnswerFrames = {1};
            display.repeatDelayMs = c.repeatDelayMs;
            display.nakFrames = {3};
        }
        PtyDisplay line(display, -1, 57600, true);
        ASSERT_TRUE(line.Ok());
        line.lateMs = c.turnaroundMs;
        auto port = UseLine(line, std::make_shared<QuarterSecondClock>());
        gBaud = "57600";
        gVerbindung = modem ? 1 : 0;
        gConnected = false;
        SmallProject project;
        TestUi().messages.clear();
        SendFromWindow(DownloadKind::Last);
        line.Stop();
        const std::vector<std::string> texts = TestUi().Texts();
        const std::string flash = display.flash;
        const std::string image = flash.substr(0, 200) + flash.substr(0xEFFF - 100, 100) + flash.substr(0xF000, 64);
        const std::string sent = project.page + project.init + project.bitmap;
        if (!faults) {
            EXPECT_TRUE(texts.empty()) << texts[0];
            EXPECT_EQ(image, sent) << Log(display);
        } else {
            const std::string start =
                "The device gave an answer for which no frame was waiting: its memory cannot be trusted from ";
            ASSERT_EQ(texts.size(), 1u) << Log(display);
            ASSERT_EQ(texts[0].rfind(start, 0), 0u) << texts[0] << "\n" << Log(display);
            // "init.bin at address EF80 on. ...": what came before it landed.
            const std::string part = texts[0].substr(start.size(), texts[0].find(' ', start.size()) - start.size());
            const size_t at = texts[0].find("at address ", start.size()) + 11;
            const long named = std::stol(texts[0].substr(at, 4), nullptr, 16);
            const long landed = part == "Page.bin"   ? named
                                : part == "init.bin" ? 200 + std::max(0L, named - (0xEFFF - 100))
                                                     : 300 + named - 0xF000;
            EXPECT_EQ(image.substr(0, static_cast<size_t>(landed)), sent.substr(0, static_cast<size_t>(landed))) << texts[0];
        }
        EXPECT_EQ(display.endFrames, 1) << Log(display);
        EXPECT_FALSE(gConnected);
        EXPECT_FALSE(port->IsOpen());
    }
}

}  // namespace

// The cases of devices and lines whose last answer is slower than every other:
// 380 ms a frame with the last answer 1.5 x and 3 x as long; an 80 ms round
// trip with the last answer held 500 ms (a modem's retransmission); a 100 ms
// round trip with the opening XON answered twice 60 ms apart and the last
// answer 150 ms late. The line is listened to for 2 s after the last answer
// taken, so the surplus answer is heard.
TEST(PseudoTerminal, ALastAnswerOneAndAHalfTimesTheLongestIsHeard) {
    // The repeat 330 ms after the first answer: the surplus one comes 520 ms
    // after the last answer taken, more than the slowest answer taken and 100 ms.
    RunSlowLastAnswer({357, 190, false, 330}, true);
}

TEST(PseudoTerminal, ALastAnswerThreeTimesTheLongestIsHeardAndWithoutAFaultIsNone) {
    RunSlowLastAnswer({357, 760, false, 50}, true);
    // The same slow last answer without a repeat: no false alarm.
    RunSlowLastAnswer({357, 760, false, 50}, false);
}

TEST(PseudoTerminal, ALastAnswerHeldByTheModemIsHeard) {
    RunSlowLastAnswer({80, 500, false, 50}, true);
}

TEST(PseudoTerminal, AnOpeningXonAnsweredTwiceIsHeardAfterALateLastAnswer) {
    RunSlowLastAnswer({100, 150, true, 60}, true);
}

namespace {
// The real-time clock of QuickClock that presses "Cancel" half a second after
// the display has taken the given number of frames.
class CancellingClock : public QuickClock {
public:
    CancellingClock(const PtyDisplay& line, int frames) : line_(line), frames_(frames) {}
    void LetEventsRun() override {
        QuickClock::LetEventsRun();
        if (line_.FramesTaken() >= frames_ && ++after_ == 500) CancelWaits();
    }

private:
    const PtyDisplay& line_;
    int frames_;
    int after_ = 0;
};
}  // namespace

TEST(PseudoTerminal, CancelNamesThePartAndTheAddressReached) {
    SimulatedDisplay display;
    display.baud = 0;
    display.restartTicks = 0;
    display.silentAfterFrames = 3;   // the fourth frame (bitmap.bin) gets no answer
    PtyDisplay line(display);
    ASSERT_TRUE(line.Ok());
    auto port = UseLine(line, std::make_shared<CancellingClock>(line, 3));
    SmallProject project;
    SendFromWindow(DownloadKind::Last);
    line.Stop();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Download cancelled while sending bitmap.bin at address F000."});
    EXPECT_FALSE(port->IsOpen());
}

TEST(PseudoTerminal, AFaultyHexFileNeverReachesTheChip) {
    struct Case {
        std::string text;
        std::string fault;
    };
    for (const Case& c : {
             Case{":020010000102EB\r\n:02002000AABB00\r\n:00000001FF\r\n", "has a fault in line 2 (wrong checksum)"},
             // Its data belong at 0x10000: placed by their 16-bit address they would overwrite the code.
             Case{":020010000102EB\r\n:020000040001F9\r\n:020010000102EB\r\n:00000001FF\r\n",
                  "has a fault in line 2 (extended linear address other than 0)"},
             Case{":020000021000EC\r\n:020010000102EB\r\n:00000001FF\r\n",
                  "has a fault in line 1 (extended segment address other than 0)"},
             // A linear address record of 4 bytes: the 16 bytes after it would be programmed over the code at 0.
             Case{":020010000102EB\r\n:0400000400010000F7\r\n:10000000202122232425262728292A2B2C2D2E2F78\r\n:00000001FF\r\n",
                  "has a fault in line 2 (extended linear address record not 2 bytes long)"},
             Case{":020010000102EB\r\n:020020000102DB\r\n", "has a fault in line 3 (no end-of-file record: the file is cut short)"},
             Case{":080020000102030405060708090A0B0C0D0E0F10B4\r\n:00000001FF\r\n",
                  "has a fault in line 1 (length byte does not match its data)"},
             // A record set in by a blank or a tab: the chip would miss its 16 bytes.
             Case{":020010000102EB\r\n :10002000000102030405060708090A0B0C0D0E0F58\r\n:00000001FF\r\n",
                  "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
             Case{"\t:020010000102EB\r\n\t:00000001FF\r\n",
                  "has a fault in line 1 (record indented: its \":\" is not the first character of the line)"},
             // A whole record behind a next-line or a zero-width space: the same.
             Case{":020010000102EB\r\n\xC2\x85:10002000000102030405060708090A0B0C0D0E0F58\r\n:00000001FF\r\n",
                  "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
             Case{":020010000102EB\r\n\xE2\x80\x8B:020020000304D7\r\n:00000001FF\r\n",
                  "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
             // Behind a next-line character, a record with a wrong checksum: not passed over either.
             Case{":020000000102FB\r\n\xC2\x85:10001000000102030405060708090A0B0C0D0E0F69\r\n:00000001FF\r\n",
                  "has a fault in line 2 (record indented: its \":\" is not the first character of the line)"},
         }) {
        SCOPED_TRACE(c.fault);
        SimulatedDisplay display;
        display.baud = 0;
        display.registers["0002"] = "FC";
        FakeSerialPort starter;
        display.Receive(std::string("6:~%.0F@\r"), 0, starter);   // the bootloader runs
        PtyDisplay line(display);
        ASSERT_TRUE(line.Ok());
        auto port = UseLine(line, std::make_shared<QuickClock>());
        frmBootloader d;
        d.cmdConnect->click();
        ASSERT_EQ(d.cmdConnect->text().toStdString(), "Disconnect");
        const std::string path = TempDir() + "/app.hex";
        WriteFileBytes(path, c.text);
        TestUi().files = {path};
        d.cmdReadFile->click();
        TestUi().messages.clear();
        const size_t before = display.log.size();
        d.cmdRun->click();
        line.Stop();
        EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The HEX file " + path + " " + c.fault +
                                                             ": nothing was erased or written on the chip."});
        EXPECT_EQ(display.log.size(), before);   // not one record went out
        EXPECT_EQ(std::count(display.chip.begin(), display.chip.end(), 0xFF), 65536);
        EXPECT_FALSE(port->IsOpen());
    }
}
