// The frame phase of a project download over the program's real serial port
// (QSerialPort on a pseudo-terminal) against a display that answers at wire
// speed: each frame is taken in as fast as the line can carry it, and its XON
// comes back one byte time later. Reported as the share of the wire limit
// (bytes both ways x 10 / baud) that the download reaches, for the wait that
// wakes when bytes arrive and for a wait that sleeps 2 ms a pass; and the
// whole download from the menu command to its end, at the one-second tick.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "device/Download.h"
#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "generator/ImageParts.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/qt/QtSerialPort.h"
#include "store/ProjectState.h"

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// The pseudo-terminal's slave whatever port number the link selects.
class PtyPort : public QtSerialPort {
public:
    void SetPortNumber(int) override {}
};

// The program's wait pass, with a short tick so that the fixed waits of the
// download (restart, closing) cost little; either it wakes when bytes arrive
// or it sleeps a fixed 2 ms.
class BenchClock : public Clock {
public:
    explicit BenchClock(bool wakeOnArrival, std::chrono::milliseconds tick = std::chrono::milliseconds(50))
        : wake_(wakeOnArrival), tick_(tick) {}
    void LetEventsRun() override {
        if (wake_) ThePort().AwaitInput(2);
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= tick_) {
            last_ = now;
            TickTimeout();
        }
    }

private:
    bool wake_;
    std::chrono::milliseconds tick_;
    SteadyTime last_ = std::chrono::steady_clock::now();
};

// A display on the master side: presence XON (at its own rate only), "V",
// "Ireset", and frames answered at wire speed. Records the frame phase: from the first byte of the
// first frame to the answer of the last data frame.
class WireSpeedDisplay {
public:
    WireSpeedDisplay(int baud, int frameSize) : baud_(baud), frameBytes_(static_cast<size_t>(frameSize) + 6) {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        name_ = name;
        thread_ = std::thread([this] { Run(); });
    }
    ~WireSpeedDisplay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(master_);
        close(slave_);
    }
    const std::string& Name() const { return name_; }
    double PhaseSeconds() const { return std::chrono::duration<double>(lastAnswer_ - firstFrame_).count(); }
    // The wire limit of the phase: every frame and its answer at the line rate.
    double WireSeconds() const { return static_cast<double>(frames_ * (frameBytes_ + 1)) * 10.0 / baud_; }
    int Frames() const { return frames_; }

private:
    void Say(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
    }
    // The rate the program set on its end of the pseudo-terminal (the master
    // side sees the slave's settings).
    bool LineAtRate() const {
        termios t{};
        if (tcgetattr(master_, &t) != 0) return true;
        const speed_t speed = baud_ == 9600 ? B9600 : baud_ == 19200 ? B19200 : B57600;
        return cfgetospeed(&t) == speed;
    }
    std::chrono::duration<double> ByteTimes(size_t bytes) const {
        return std::chrono::duration<double>(static_cast<double>(bytes) * 10.0 / baud_);
    }
    void Run() {
        std::string frame;
        size_t skip = 0;   // bytes of "Ireset" still to come
        SteadyTime frameStart;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            const auto now = std::chrono::steady_clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buf[i];
                if (!frame.empty()) {
                    frame += c;
                    if (frame.size() < frameBytes_) continue;
                    const bool end = frame.find_first_not_of('\0', 1) == std::string::npos;
                    frame.clear();
                    // The end frame follows the listening after the last answer,
                    // which is the download's own wait, not the program's turn.
                    if (end) continue;
                    gapSum_ += pendingGap_;
                    // The frame has crossed the line; its answer follows one byte time later.
                    const SteadyTime due =
                        frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(ByteTimes(frameBytes_ + 1));
                    std::this_thread::sleep_until(due);
                    Say("\x11");
                    lastAnswer_ = std::chrono::steady_clock::now();
                    // What the display itself lost (a sleep that overshoots): not the program's time.
                    lateSum_ += std::chrono::duration<double>(lastAnswer_ - due).count();
                    ++frames_;
                    continue;
                }
                if (skip > 0) {
                    --skip;
                } else if (c == 'M') {
                    frame = "M";
                    // A frame that follows at once starts when the line is free.
                    frameStart = frames_ > 0 && now < lastAnswer_ ? lastAnswer_ : now;
                    pendingGap_ = frames_ > 0 ? std::chrono::duration<double>(now - lastAnswer_).count() : 0;
                    if (frames_ == 0) firstFrame_ = now;
                } else if (c == 0x11) {
                    // Like a display at its own rate, it answers only a line set to that
                    // rate, and no sooner than the XON and its answer can cross it.
                    if (LineAtRate()) {
                        std::this_thread::sleep_until(
                            now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(ByteTimes(2)));
                        Say("\x11");
                    }
                } else if (c == 'V') {
                    Say(std::string("\x00\x07N-ID\x01\x00\x1A\x2B\x3C\x4D\x5E\x00\x00\x00\x00\x00\x01\x05", 20));
                } else if (c == 'I') {
                    skip = 5;
                }
            }
        }
    }

    int baud_;
    size_t frameBytes_;
    int master_ = -1, slave_ = -1;
    std::string name_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    SteadyTime firstFrame_, lastAnswer_;
    int frames_ = 0;
    double pendingGap_ = 0;   // the gap before the frame coming in, counted once it is a data frame
public:
    double gapSum_ = 0;    // from an answer to the next frame's first byte: the program's turn
    double lateSum_ = 0;   // the display's own lateness
};

void WriteFile(const std::string& path, size_t size, int seed) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The parts of a "Last Data" download, 6000 + 3000 + 2000 bytes, in a fresh
// folder that is the work directory; "" when no folder could be made.
std::string WriteParts(bool large) {
    char dir[] = "/tmp/morvelan-bench-XXXXXX";
    if (!mkdtemp(dir)) return "";
    const std::string work = std::string(dir) + "/";
    WriteFile(work + "Page.bin", 6000, 1);
    WriteFile(work + "init.bin", 3000, 2);
    WriteFile(work + "bitmap.bin", 2000, 3);
    // Parts written by hand are sent as "Last Data" once recorded.
    RecordImagePartFiles(work);
    gWorkDir = work;
    gProjectFile = work + "p.mvl";
    gVersion = large ? 2 : 1;
    gSerial = 2;
    gVerbindung = 0;
    return work;
}

// "Last Data" of 6000 + 3000 + 2000 bytes at 57600 baud.
// range(0): 1 the large display (128-byte frames), 0 the small one (64);
// range(1): 1 the wait wakes on arrival, 0 it sleeps 2 ms a pass.
void BM_DownloadFramePhase(benchmark::State& state) {
    const bool large = state.range(0) == 1;
    const int frameSize = large ? 128 : 64;
    const std::string work = WriteParts(large);
    if (work.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double share = 0, phase = 0, wire = 0;
    int frames = 0;
    for (auto _ : state) {
        WireSpeedDisplay display(57600, frameSize);
        auto port = std::make_shared<PtyPort>();
        port->SetPortName(display.Name());
        ThePlatform().serial = port;
        ThePlatform().clock = std::make_shared<BenchClock>(state.range(1) == 1);
        SendProject(DownloadKind::Last);
        phase = display.PhaseSeconds();
        wire = display.WireSeconds();
        share = wire / phase;
        frames = display.Frames();
        state.counters["turn_ms"] = display.gapSum_ * 1000 / frames;
        state.counters["share_without_display_lateness_%"] = wire / (phase - display.lateSum_) * 100;
        state.SetIterationTime(phase);
    }
    state.counters["frames"] = frames;
    state.counters["wire_ms"] = wire * 1000;
    state.counters["phase_ms"] = phase * 1000;
    state.counters["share_%"] = share * 100;
    std::system(("rm -rf " + work).c_str());
}

// The whole download as the user waits for it: the same "Last Data" on the
// large display, from the menu command to its end, at the program's
// one-second tick (the restart wait, the frames, the listening for a surplus
// answer, the end frame, the closing waits and reset). "All Data" adds the
// generation and a reset in front. Under MORVELAN_BENCH_ONCE the tick is
// 50 ms, so that the tests' single run stays short.
void BM_WholeDownload(benchmark::State& state) {
    const std::string work = WriteParts(true);
    if (work.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const char* once = std::getenv("MORVELAN_BENCH_ONCE");
    const auto tick = std::chrono::milliseconds(once && *once ? 50 : 1000);
    double whole = 0;
    for (auto _ : state) {
        WireSpeedDisplay display(57600, 128);
        auto port = std::make_shared<PtyPort>();
        port->SetPortName(display.Name());
        ThePlatform().serial = port;
        ThePlatform().clock = std::make_shared<BenchClock>(true, tick);
        const auto start = std::chrono::steady_clock::now();
        const DeviceResult result = SendProject(DownloadKind::Last);
        whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.messages.empty()) state.SkipWithError(result.messages.front().c_str());
        state.counters["phase_ms"] = display.PhaseSeconds() * 1000;
        state.SetIterationTime(whole);
    }
    state.counters["tick_ms"] = static_cast<double>(tick.count());
    state.counters["whole_s"] = whole;
    std::system(("rm -rf " + work).c_str());
}
}  // namespace

int main(int argc, char** argv) {
    // The serial port's notifiers want an application object.
    QCoreApplication app(argc, argv);
    // Three downloads a figure; one when the tests run every benchmark once
    // (bench/run_once.py sets MORVELAN_BENCH_ONCE).
    const char* once = std::getenv("MORVELAN_BENCH_ONCE");
    benchmark::RegisterBenchmark("BM_DownloadFramePhase", BM_DownloadFramePhase)
        ->ArgsProduct({{1, 0}, {1, 0}})
        ->ArgNames({"large", "wake"})
        ->UseManualTime()
        ->Iterations(once && *once ? 1 : 3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeDownload", BM_WholeDownload)
        ->UseManualTime()
        ->Iterations(once && *once ? 1 : 3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
