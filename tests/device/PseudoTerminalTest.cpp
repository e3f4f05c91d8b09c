// The device link over the program's real serial port (QSerialPort) on a
// pseudo-terminal, with the simulated display answering on the other end.
#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "DeviceTestSupport.h"
#include "platform/qt/QtSerialPort.h"
#include "store/ProjectState.h"

namespace {

// The port of the test: the pseudo-terminal's slave, whatever port number the
// link selects.
class PtyPort : public QtSerialPort {
public:
    void SetPortNumber(int) override {}
};

// A clock that passes real time: a pass sleeps a millisecond, a tick is 100
// passes, so the waits end in a fifth of their seconds.
class QuickClock : public Clock {
public:
    void LetEventsRun() override {
        usleep(1000);
        if (++passes_ % 200 == 0) TickTimeout();
    }

private:
    int passes_ = 0;
};

// The simulated display on the master side of a pseudo-terminal, run by a
// thread of its own: what the program sends reaches the display, the display's
// answers go back.
class PtyDisplay {
public:
    explicit PtyDisplay(SimulatedDisplay& display) : display_(display) {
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
        stop_ = true;
        if (thread_.joinable()) thread_.join();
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

private:
    void Run() {
        FakeSerialPort sink;   // collects the display's answers
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            // (The line's rate cannot be told reliably from this side: the display takes any.)
            display_.Receive(std::string(buf, static_cast<size_t>(n)), 0, sink);
            size_t done = 0;
            while (done < sink.input.size()) {
                const ssize_t w = ::write(master_, sink.input.data() + done, sink.input.size() - done);
                if (w <= 0) break;
                done += static_cast<size_t>(w);
            }
            sink.input.clear();
        }
    }

    SimulatedDisplay& display_;
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace

TEST(PseudoTerminal, CommandsAndDownloadOverTheRealPort) {
    SimulatedDisplay display;
    display.baud = 0;
    display.restartTicks = 0;
    PtyDisplay line(display);
    ASSERT_TRUE(line.Ok());
    auto port = std::make_shared<PtyPort>();
    port->SetPortName(line.SlaveName());
    ThePlatform().serial = port;
    ThePlatform().clock = std::make_shared<QuickClock>();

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
    SendProject(-1);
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
