// The device link over random fault schedules: the display's answers come in
// the packets of a USB adapter, with stray bytes before, inside and after them,
// lost bytes, repeated answers, refusals in runs, a port that goes away and a
// modem line that drops; most schedules have a device or line that answers
// late (a turnaround of its own and a jitter on each answer), half of them a
// download whose last answer comes later still (by up to the smaller of 3 x
// the longest answer of the run and 1.5 s), some an opening XON answered
// twice. Whatever the schedule, every operation ends with a
// message or with an exact result, no bootloader step is green after the port
// failed, and a port failure is reported once.
//
// The suite runs a fixed set of schedules. MORVELAN_FAULT_SCHEDULES=<count>
// (and MORVELAN_FAULT_SEED=<first seed>) runs that many more; a failing
// schedule is shrunk to the fewest faults and operations that still fail, and
// printed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <iostream>
#include <random>
#include <sstream>

#include "DeviceTestSupport.h"
#include "device/BootloaderSteps.h"
#include "device/MemoryImages.h"
#include "store/ProjectState.h"

namespace {

enum class Op { Download, MemoryImage, CardImage, ReadVar, WriteVar, Bootloader };
const char* OpName(Op op) {
    switch (op) {
        case Op::Download: return "download";
        case Op::MemoryImage: return "memory image";
        case Op::CardImage: return "card image";
        case Op::ReadVar: return "variable read";
        case Op::WriteVar: return "variable write";
        case Op::Bootloader: return "bootloader run";
    }
    return "";
}

enum class FaultKind { StrayBefore, StrayInside, StrayAfter, Drop, Repeat, NoCarrier };
const char* FaultName(FaultKind k) {
    switch (k) {
        case FaultKind::StrayBefore: return "stray byte before";
        case FaultKind::StrayInside: return "stray byte inside";
        case FaultKind::StrayAfter: return "stray byte after";
        case FaultKind::Drop: return "byte lost from";
        case FaultKind::Repeat: return "repeated";
        case FaultKind::NoCarrier: return "NO CARRIER in place of";
    }
    return "";
}

// One fault on the answer numbered `answer` (from 1, over the whole schedule).
struct Fault {
    int answer = 1;
    FaultKind kind = FaultKind::StrayBefore;
    int value = 0;   // the stray byte, the lost byte's place, the repeat's delay in tenths of a frame time
};

struct Schedule {
    uint32_t seed = 0;
    bool modem = false;
    int baud = 57600;
    bool packets = true;            // answers in USB packets
    uint32_t packetSeed = 0;
    std::vector<Op> ops;
    std::vector<Fault> faults;
    std::set<int> nakFrames;        // download frames refused once
    int portGoneAtWrite = -1;       // the adapter is pulled out after this write (from 1)
    // A device or line that answers late: every answer leaves turnaroundMs
    // plus 0 to jitterMs (drawn for each answer) after it could.
    int turnaroundMs = 0;
    int jitterMs = 0;
    // The download's last answer (the XON to its last data frame) comes late
    // by this share, in thousandths, of the smaller of 3 x the longest answer
    // of the run so far and 1.5 s: a device that writes its memory at the
    // end, a modem that retransmits. 0: on time.
    int lastAnswerLatePermille = 0;
    // The first XON after a restart or after the modem line came up (a
    // download's opening XON) is answered twice, this many tenths of a frame
    // time apart; -1: once.
    int firstXonRepeat = -1;

    std::string Text() const {
        std::ostringstream o;
        o << "seed " << seed << (modem ? ", modem line" : ", direct line") << ", " << baud << " baud"
          << (packets ? ", packets (seed " + std::to_string(packetSeed) + ")" : ", byte by byte") << "\n  operations:";
        for (Op op : ops) o << " " << OpName(op) << ";";
        for (const Fault& f : faults)
            o << "\n  " << FaultName(f.kind) << " answer " << f.answer << " (" << f.value << ")";
        if (!nakFrames.empty()) {
            o << "\n  frames refused:";
            for (int f : nakFrames) o << " " << f;
        }
        if (portGoneAtWrite > 0) o << "\n  port gone after write " << portGoneAtWrite;
        if (turnaroundMs > 0 || jitterMs > 0)
            o << "\n  answers " << turnaroundMs << " ms late, plus 0 to " << jitterMs << " ms each";
        if (lastAnswerLatePermille > 0)
            o << "\n  the last answer late by " << lastAnswerLatePermille << "/1000 of min(3 x the longest, 1.5 s)";
        if (firstXonRepeat >= 0) o << "\n  the opening XON answered twice (" << firstXonRepeat << ")";
        return o.str();
    }
};

Schedule Draw(uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Schedule s;
    s.seed = seed;
    s.modem = pick(0, 4) == 0;
    s.baud = s.modem ? 9600 : (pick(0, 3) == 0 ? 9600 : 57600);
    s.packets = pick(0, 5) != 0;
    s.packetSeed = static_cast<uint32_t>(pick(1, 1 << 30));
    const int ops = pick(1, 3);
    for (int i = 0; i < ops; ++i) {
        Op op = static_cast<Op>(pick(0, 5));
        // The bootloader and the card take a direct line here.
        if (s.modem && (op == Op::Bootloader || op == Op::CardImage || op == Op::MemoryImage)) op = Op::ReadVar;
        s.ops.push_back(op);
        // The display stays in its bootloader until it is restarted: nothing follows that run.
        if (op == Op::Bootloader) break;
    }
    const int faults = pick(0, 5);
    for (int i = 0; i < faults; ++i) {
        Fault f;
        f.answer = pick(1, 40);
        f.kind = static_cast<FaultKind>(pick(0, s.modem ? 5 : 4));
        f.value = f.kind == FaultKind::Repeat ? pick(0, 30) : pick(0, 255);
        s.faults.push_back(f);
    }
    // A byte added (a stray byte, a repeated answer) and one lost leave the
    // count the program sees as it was: such a pair is beyond what the
    // protocol lets it see, so a schedule either adds bytes or loses them.
    if (!s.faults.empty()) {
        const bool losing = s.faults.front().kind == FaultKind::Drop;
        std::erase_if(s.faults, [&](const Fault& f) {
            const bool adds = f.kind != FaultKind::Drop && f.kind != FaultKind::NoCarrier;
            return losing ? adds : f.kind == FaultKind::Drop;
        });
    }
    if (pick(0, 2) == 0) {
        const int first = pick(1, 8), run = pick(1, 11);
        for (int i = 0; i < run; ++i) s.nakFrames.insert(first + i);
    }
    if (pick(0, 7) == 0) s.portGoneAtWrite = pick(1, 40);
    // Drawn last, so that the rest of a seed's schedule is what it was before
    // slow lines were drawn. A modem's round trip, a busy device: up to 200 ms.
    if (pick(0, 3) != 0) {
        s.turnaroundMs = pick(0, 200);
        s.jitterMs = 80;
    }
    // Drawn after those for the same reason: a last answer that comes late,
    // and an opening XON answered twice.
    if (pick(0, 1) == 0) s.lastAnswerLatePermille = pick(1, 1000);
    if (pick(0, 4) == 0) s.firstXonRepeat = pick(0, 30);
    // The repeat adds an answer: not beside a lost byte, as above.
    if (std::any_of(s.faults.begin(), s.faults.end(), [](const Fault& f) { return f.kind == FaultKind::Drop; }))
        s.firstXonRepeat = -1;
    return s;
}

// What went wrong in a schedule ("" when nothing did).
class ScheduleRun {
public:
    explicit ScheduleRun(const Schedule& s) : s_(s) {}
    std::string Run();

private:
    std::string Fail(const std::string& what) {
        if (failure_.empty()) failure_ = what;
        return failure_;
    }
    size_t Messages() const { return TestUi().messages.size(); }
    std::vector<FakeSerialPort::Packet> Deliver(const std::string& bytes, std::chrono::nanoseconds byteTime);
    void CheckOne(Op op, int index);

    const Schedule& s_;
    SimulatedDisplay display_;
    std::shared_ptr<FakeSerialPort> port_;
    std::mt19937 packetRng_;
    std::mt19937 lateRng_;
    int answers_ = 0;
    // The longest answer so far (its frame's time on the line and its
    // lateness), and the frames whose answer has been made late.
    std::chrono::nanoseconds longest_{0};
    size_t lateFrame_ = 0;
    bool carrierDropped_ = false;
    std::string failure_;
    std::string work_;
};

std::vector<FakeSerialPort::Packet> ScheduleRun::Deliver(const std::string& original, std::chrono::nanoseconds byteTime) {
    ++answers_;
    std::string bytes = original;
    std::vector<std::pair<std::chrono::nanoseconds, std::string>> extra;
    // A stray byte and a lost one in the same answer are beyond what the
    // protocol lets the program see: only the first of them is applied.
    bool added = false, lost = false;
    const auto frameTime = byteTime * 133;
    for (const Fault& f : s_.faults) {
        if (f.answer != answers_) continue;
        switch (f.kind) {
            case FaultKind::StrayBefore:
                if (!lost) bytes.insert(bytes.begin(), static_cast<char>(f.value)), added = true;
                break;
            case FaultKind::StrayInside:
                if (!lost) bytes.insert(bytes.begin() + static_cast<long>(bytes.size() / 2), static_cast<char>(f.value)), added = true;
                break;
            case FaultKind::StrayAfter:
                if (!lost) bytes += static_cast<char>(f.value), added = true;
                break;
            case FaultKind::Drop:
                if (!added && !bytes.empty()) bytes.erase(static_cast<size_t>(f.value) % bytes.size(), 1), lost = true;
                break;
            case FaultKind::Repeat:
                // An answer of one byte (XON, NAK, an acknowledgement) comes twice.
                if (original.size() == 1) extra.emplace_back(frameTime * f.value / 10, original);
                break;
            case FaultKind::NoCarrier:
                if (s_.modem && display_.online) {
                    bytes = "\r\nNO CARRIER\r\n";
                    display_.online = false;
                    carrierDropped_ = true;
                }
                break;
        }
    }
    std::vector<FakeSerialPort::Packet> out;
    if (!s_.packets) {
        // Byte by byte as the line carries them.
        for (size_t i = 0; i < bytes.size(); ++i) out.push_back({byteTime * static_cast<int64_t>(i + 1), bytes.substr(i, 1)});
    } else {
        // Packets of 1 to 64 bytes, each handed on once its last byte is in
        // and 1 to 20 ms after the one before.
        std::chrono::nanoseconds at{0};
        size_t i = 0;
        while (i < bytes.size()) {
            const size_t n = std::min<size_t>(bytes.size() - i, std::uniform_int_distribution<size_t>(1, 64)(packetRng_));
            const auto gap = std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 20)(packetRng_));
            at = std::max(byteTime * static_cast<int64_t>(i + n), out.empty() ? std::chrono::nanoseconds(0) : at + gap);
            out.push_back({at, bytes.substr(i, n)});
            i += n;
        }
    }
    const auto end = out.empty() ? std::chrono::nanoseconds(0) : out.back().at;
    std::sort(extra.begin(), extra.end());
    for (auto& [delay, b] : extra) out.push_back({std::max(end, (out.empty() ? end : out.front().at) + delay), b});
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    return out;
}

std::string Pattern(size_t n, int seed) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 13 + static_cast<size_t>(seed) * 5 + 1) & 0xFF);
    return s;
}

// The sample panel of the bootloader steps: the marks as they come.
struct Panel : BootloaderPanel {
    std::vector<std::pair<BootStep, bool>> marks;
    void SetRegister(RegisterBox, const std::string&) override {}
    bool IsRC2() const override { return false; }
    void SelectRC2(bool) override {}
    void MarkStep(BootStep step, bool ok) override { marks.emplace_back(step, ok); }
};

size_t PortGoneMessages(size_t from) {
    size_t n = 0;
    for (size_t i = from; i < TestUi().messages.size(); ++i)
        if (TestUi().messages[i].text.find("is no longer available") != std::string::npos) ++n;
    return n;
}

void ScheduleRun::CheckOne(Op op, int index) {
    const size_t before = Messages();
    const std::string tag = std::string(OpName(op)) + " (operation " + std::to_string(index + 1) + "): ";
    switch (op) {
        case Op::Download: {
            const std::string page = Pattern(300, index), init = Pattern(200, index + 1), bitmap = Pattern(100, index + 2);
            WriteFileBytes(work_ + "Page.bin", page);
            WriteFileBytes(work_ + "init.bin", init);
            WriteFileBytes(work_ + "bitmap.bin", bitmap);
            RecordImagePartFiles(work_);
            display_.flash.assign(65536, static_cast<char>(0xFF));
            const DeviceResult r = SendProject(DownloadKind::Last);
            ShowDeviceResult(r);
            if (Messages() == before) {
                if (!r.Done()) Fail(tag + "ended without a message");
                if (display_.flash.substr(0, page.size()) != page || display_.flash.substr(0xEFFF - init.size(), init.size()) != init ||
                    display_.flash.substr(0xF000, bitmap.size()) != bitmap)
                    Fail(tag + "reported done, but the device's memory differs from the image");
            }
            break;
        }
        case Op::MemoryImage:
        case Op::CardImage: {
            const std::string path = work_ + "image" + std::to_string(index) + ".bin";
            std::filesystem::remove(path);
            TestUi().files = {path};
            int chunks = 0;
            const int wanted = 3;
            const auto progress = [&](const std::string&) { ++chunks; };
            const auto enough = [&] { return chunks >= wanted; };
            const int chunk = ImageChunkSize();
            std::string device;
            if (op == Op::MemoryImage) {
                SaveMemoryImage(MemoryImageKind::Flash, progress, enough);
                device = display_.Peek(0x80000, chunk * wanted);
            } else {
                SaveCardImage(CardImageKind::Card, enough, progress);
                for (int i = 0; i < chunk * wanted; ++i) {
                    const auto it = display_.card.find(i);
                    device += static_cast<char>(it == display_.card.end() ? 0xFF : it->second);
                }
            }
            const std::string file = ReadFileBytes(path);
            // The file never holds a byte the device does not hold there.
            if (device.compare(0, file.size(), file) != 0 || file.size() > device.size())
                Fail(tag + "the image file differs from the device's bytes");
            if (Messages() == before && file.size() != device.size())
                Fail(tag + "ended after " + std::to_string(file.size()) + " bytes without a message");
            break;
        }
        case Op::ReadVar: {
            const std::string value = ReadVariable(0x1E, 0xF00, 6, false);
            if (value.empty() && Messages() == before) Fail(tag + "nothing shown and no message");
            if (!value.empty() && value != HexBytes(display_.Peek(0x1EF00, 6)))
                Fail(tag + "shows " + value + " where the device holds " + HexBytes(display_.Peek(0x1EF00, 6)));
            if (!value.empty() && Messages() != before) Fail(tag + "a value and a message");
            break;
        }
        case Op::WriteVar: {
            const std::string data = Pattern(4, index + 7);
            display_.Poke(0x1EF10, std::string(4, '\0'));
            WriteVariable(0x1E, 0xF10, 4, data);
            if (Messages() == before && display_.Peek(0x1EF10, 4) != data)
                Fail(tag + "no message, but the device does not hold the value");
            break;
        }
        case Op::Bootloader: {
            if (!OpenComPortHex()) {
                if (Messages() == before) Fail(tag + "the port did not open and nothing said so");
                break;
            }
            display_.Receive(std::string("6:~%.0F@\r"), display_.baud, *port_);
            if (!AutoBauding()) {
                CloseComPort();
                break;
            }
            HexImage image;
            const std::string hex = work_ + "app.hex";
            WriteFileBytes(hex, ":10001000000102030405060708090A0B0C0D0E0F68\r\n:00000001FF\r\n");
            ReadHexFile(hex, image);
            Panel panel;
            BootExchanges exchanges;
            const size_t runBefore = Messages();
            RunBootSteps(
                panel, image, BootRunChoice{true, true, true, true},
                [&](const std::string& r, int16_t n) { return exchanges(r, n); }, [&] { return exchanges.PortFailed(); },
                [](const DeviceResult& r) { ShowDeviceResult(r); });
            CloseComPort();
            if (exchanges.PortFailed()) {
                // The step the port failed in is red and the last to run; one message of it.
                if (panel.marks.empty() || panel.marks.back().second) Fail(tag + "a step is green after the port failed");
                if (PortGoneMessages(runBefore) != 1) Fail(tag + "the port failure was not reported exactly once");
            }
            for (const auto& [step, ok] : panel.marks) {
                if (!ok || (step != BootStep::Program && step != BootStep::Verify)) continue;
                for (int a = 0x10; a < 0x20; ++a)
                    if (display_.chip.size() > static_cast<size_t>(a) && display_.chip[static_cast<size_t>(a)] != image.HexBuffer[static_cast<size_t>(a)])
                        Fail(tag + "a green program or verify step, but the chip differs at " + std::to_string(a));
            }
            break;
        }
    }
    if (PortGoneMessages(before) > 1) Fail(tag + "the port failure was reported " + std::to_string(PortGoneMessages(before)) + " times");
}

std::string ScheduleRun::Run() {
    ResetLinkState();
    TestUi().messages.clear();
    packetRng_.seed(s_.packetSeed);
    lateRng_.seed(s_.packetSeed ^ 0x9E3779B9u);
    display_.baud = s_.baud;
    display_.restartTicks = 0;
    display_.nakFrames = s_.nakFrames;
    display_.readTrailer = "\x5A\xA5";
    display_.registers["0800"] = "2A";
    display_.modem = s_.modem;
    for (int i = 0; i < 64; ++i) {
        display_.memory[0x80000 + i * 7] = static_cast<uint8_t>(i * 3 + 1);
        display_.card[i * 5] = static_cast<uint8_t>(i + 9);
    }
    display_.Poke(0x1EF00, Pattern(6, 40));
    const size_t tickHooks = TestClock().onTick.size();
    port_ = InstallFakePort(&display_);
    port_->deliver = [this](const std::string& b, std::chrono::nanoseconds t) { return Deliver(b, t); };
    if (s_.turnaroundMs > 0 || s_.jitterMs > 0 || s_.lastAnswerLatePermille > 0)
        port_->turnaround = [this] {
            std::chrono::nanoseconds late{0};
            if (s_.turnaroundMs > 0 || s_.jitterMs > 0)
                late = std::chrono::milliseconds(s_.turnaroundMs + std::uniform_int_distribution<int>(0, s_.jitterMs)(lateRng_));
            const auto frameTime = std::chrono::nanoseconds(134 * 10'000'000'000LL / s_.baud);
            longest_ = std::max(longest_, late + frameTime);
            // The XON to the download's last data frame (bitmap.bin's only one).
            if (s_.lastAnswerLatePermille > 0 && !display_.log.empty() && display_.log.back() == "frame F000" &&
                display_.frames.size() != lateFrame_) {
                lateFrame_ = display_.frames.size();
                const auto most = std::min<std::chrono::nanoseconds>(longest_ * 3, std::chrono::milliseconds(1500));
                late += most * s_.lastAnswerLatePermille / 1000;
            }
            return late;
        };
    int writes = 0;
    port_->afterWrite = [this, &writes] {
        if (++writes == s_.portGoneAtWrite) port_->Vanish();
    };
    // The waits look at the line every 5 ms, as the program's own wait pass
    // does; while nothing is on its way they go straight to the next tick.
    TestClock().passesPerTick = 200;
    TestClock().idle = [this] { return port_->LineEmpty(); };
    // One folder for every schedule of the run: each writes its files afresh.
    static const std::string work = TempDir() + "/";
    work_ = work;
    gWorkDir = work_;
    gProjectFile = work_ + "p.mvl";
    gBaud = std::to_string(s_.baud);
    gVerbindung = s_.modem ? 1 : 0;
    gPhone = "0815";
    for (size_t i = 0; i < s_.ops.size() && failure_.empty(); ++i) {
        // The modem line dials afresh once it dropped.
        if (carrierDropped_) {
            carrierDropped_ = false;
            gConnected = false;
        }
        // The repeated opening XON belongs to the downloads.
        const double frameMs = 134 * 10 * 1000.0 / s_.baud;
        display_.repeatFirstXonMs =
            s_.ops[i] == Op::Download && s_.firstXonRepeat >= 0 ? static_cast<int>(frameMs * s_.firstXonRepeat / 10) : -1;
        try {
            CheckOne(s_.ops[i], static_cast<int>(i));
        } catch (const std::exception& e) {
            Fail(std::string(OpName(s_.ops[i])) + ": ended by " + e.what());
        }
    }
    if (std::getenv("MORVELAN_FAULT_TRACE")) {
        for (const auto& l : display_.log) std::cout << "  display: " << l.substr(0, 60) << "\n";
        for (const auto& w : port_->writes) std::cout << "  write: " << HexBytes(w.substr(0, 30)) << "\n";
    }
    TestClock().idle = nullptr;
    TestClock().onTick.resize(tickHooks);   // this schedule's port no longer ticks
    port_->deliver = nullptr;
    port_->turnaround = nullptr;
    port_->afterWrite = nullptr;
    return failure_;
}

std::string RunSchedule(const Schedule& s) { return ScheduleRun(s).Run(); }

// The fewest faults, refusals and operations that still fail.
Schedule Shrink(Schedule s) {
    for (bool progress = true; progress;) {
        progress = false;
        const auto tryWith = [&](Schedule t) {
            if (RunSchedule(t).empty()) return false;
            s = std::move(t);
            progress = true;
            return true;
        };
        for (size_t i = 0; i < s.faults.size(); ++i) {
            Schedule t = s;
            t.faults.erase(t.faults.begin() + static_cast<long>(i));
            if (tryWith(t)) break;
        }
        for (size_t i = 0; !progress && s.ops.size() > 1 && i < s.ops.size(); ++i) {
            Schedule t = s;
            t.ops.erase(t.ops.begin() + static_cast<long>(i));
            if (tryWith(t)) break;
        }
        if (!progress && !s.nakFrames.empty()) {
            Schedule t = s;
            t.nakFrames.clear();
            tryWith(t);
        }
        if (!progress && s.portGoneAtWrite > 0) {
            Schedule t = s;
            t.portGoneAtWrite = -1;
            tryWith(t);
        }
        if (!progress && s.packets) {
            Schedule t = s;
            t.packets = false;
            tryWith(t);
        }
        if (!progress && s.jitterMs > 0) {
            Schedule t = s;
            t.jitterMs = 0;
            tryWith(t);
        }
        if (!progress && s.turnaroundMs > 0) {
            Schedule t = s;
            t.turnaroundMs = 0;
            tryWith(t);
        }
        if (!progress && s.lastAnswerLatePermille > 0) {
            Schedule t = s;
            t.lastAnswerLatePermille = 0;
            tryWith(t);
        }
        if (!progress && s.firstXonRepeat >= 0) {
            Schedule t = s;
            t.firstXonRepeat = -1;
            tryWith(t);
        }
    }
    return s;
}

class FaultSchedules : public DeviceTest {};

// The schedule of a seed with every answer on time.
Schedule OnTime(Schedule s) {
    s.turnaroundMs = 0;
    s.jitterMs = 0;
    s.lastAnswerLatePermille = 0;
    s.firstXonRepeat = -1;
    return s;
}

int RunMany(uint32_t first, uint64_t count, const std::function<Schedule(Schedule)>& change = nullptr) {
    int failures = 0;
    for (uint64_t i = 0; i < count; ++i) {
        Schedule s = Draw(first + static_cast<uint32_t>(i));
        if (change) s = change(std::move(s));
        const std::string failure = RunSchedule(s);
        if (failure.empty()) continue;
        ++failures;
        const Schedule small = Shrink(s);
        const std::string why = RunSchedule(small);
        std::string shown;
        for (const auto& m : TestUi().messages) shown += "\n    message: " + m.text;
        ADD_FAILURE() << "Schedule fails: " << why << "\n  " << small.Text() << shown;
        if (failures >= 3) break;
    }
    return failures;
}

}  // namespace

TEST_F(FaultSchedules, FixedSeedsEndWithAMessageOrAnExactResult) {
    RunMany(1, 300);
    // Schedules that once went wrong: a refusal taken for another frame's
    // after a stray XON, a modem line's download whose port went away, a
    // stray byte before a memory chunk whose last packet came 10 to 20 ms late;
    // each as it was drawn then (on time) and as it is drawn now.
    for (uint32_t seed : {1314u, 1848u, 2286u}) {
        RunMany(seed, 1, OnTime);
        RunMany(seed, 1);
    }
    // A repeated answer and a later refusal on a device that answers 50 or
    // 118 ms late, or 0 to 80 ms late by turns: the surplus answer came after
    // the last frame's, was taken for the end frame's, and the refused frame
    // never landed.
    for (uint32_t seed : {4548u, 8445u, 8667u}) RunMany(seed, 1);
    // The opening XON answered twice on a device that answers 108 ms late,
    // refusals from the third frame on, and the last answer some 180 ms later
    // still: the surplus answer came after the slowest answer taken and 100
    // ms, and the download was reported done with a frame missing.
    RunMany(2004724, 1);
}

TEST_F(FaultSchedules, OneSchedule) {
    const char* seed = std::getenv("MORVELAN_FAULT_ONE");
    if (!seed) GTEST_SKIP();
    const Schedule s = Shrink(Draw(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10))));
    std::cout << s.Text() << "\n" << RunSchedule(s) << "\n";
    for (const auto& m : TestUi().messages) std::cout << "  message: " << m.text << "\n";
}

TEST_F(FaultSchedules, ManySchedulesFromTheEnvironment) {
    const char* count = std::getenv("MORVELAN_FAULT_SCHEDULES");
    if (!count) GTEST_SKIP() << "MORVELAN_FAULT_SCHEDULES=<count> runs that many random schedules";
    const char* seed = std::getenv("MORVELAN_FAULT_SEED");
    const uint64_t n = std::strtoull(count, nullptr, 10);
    const auto first = static_cast<uint32_t>(seed ? std::strtoul(seed, nullptr, 10) : 1000);
    const auto start = std::chrono::steady_clock::now();
    RunMany(first, n);
    std::cout << n << " schedules from seed " << first << " in "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
}
