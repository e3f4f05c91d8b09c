/*
 * Models a serial line with time stamps instead of threads. Write works out when its last byte has
 * left (outFree_) and lets the display answer at once; Send queues that answer in line_ with a
 * start time, and Arrive, run before the program reads, counts or clears input, moves over what is
 * due. Without a deliver hook, bytes given to Answer outside a write skip the queue and land in
 * input directly.
 */
#include "support/FakeSerialPort.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

void FakeSerialPort::RequireOpen() const {
    if (open_) return;
    if (gone_) ThrowPortGone(name_);
    ThrowPortNotOpen();
}

std::chrono::nanoseconds FakeSerialPort::ByteTime() const {
    const int rate = Baud();
    // Ten bits a byte: start bit, eight data bits, stop bit.
    return rate > 0 ? std::chrono::nanoseconds(10'000'000'000LL / rate) : std::chrono::nanoseconds(0);
}

FakeSerialPort::Time FakeSerialPort::Now() const { return steady ? steady() : TheClock().Steady(); }

void FakeSerialPort::Send(Time start, const std::string& bytes) {
    if (bytes.empty()) return;
    if (turnaround) start += turnaround();
    // An answer waits until the one ahead of it is through, so line_ stays in time order; Arrive
    // relies on this when it stops at the first entry not yet due.
    start = std::max(start, inFree_);
    if (deliver) {
        Time last = start + ByteTime() * static_cast<int64_t>(bytes.size());
        for (Packet& packet : deliver(bytes, ByteTime())) {
            if (packet.bytes.empty()) continue;
            line_.push_back({start + packet.at, std::move(packet.bytes), true});
            last = std::max(last, line_.back().start);
        }
        inFree_ = last;
        return;
    }
    inFree_ = start + ByteTime() * static_cast<int64_t>(bytes.size());
    line_.push_back({start, bytes});
}

void FakeSerialPort::Answer(const std::string& bytes) {
    if (answering_) Send(outFree_, bytes);
    else if (deliver) Send(Now(), bytes);
    else input += bytes;
}

void FakeSerialPort::AnswerAfterMs(int milliseconds, const std::string& bytes) {
    const Time from = answering_ ? outFree_ : Now();
    Send(from + std::chrono::milliseconds(milliseconds), bytes);
}

void FakeSerialPort::Arrive(bool evenClosed, bool whole) {
    const Time now = Now();
    const auto byteTime = whole ? std::chrono::nanoseconds(0) : ByteTime();
    while (!line_.empty()) {
        OnTheLine& next = line_.front();
        if (next.start > now) break;
        size_t arrived = next.bytes.size();
        // At 9600 baud a byte takes 1041666 ns, so 2.5 ms after start two bytes have arrived and a
        // three-byte answer leaves one behind.
        if (byteTime.count() > 0 && !next.whole)
            arrived = std::min<size_t>(arrived, static_cast<size_t>((now - next.start) / byteTime));
        // On a closed port, due bytes leave the line and are lost, unless evenClosed is set as
        // TakeAnswers does.
        if (open_ || evenClosed) input += next.bytes.substr(0, arrived);
        next.bytes.erase(0, arrived);
        // Moving start by whole byte times keeps the part of a byte time already passed; setting
        // it to now would slow the line with frequent polls.
        next.start += byteTime * static_cast<int64_t>(arrived);
        if (!next.bytes.empty()) break;
        line_.pop_front();
    }
}

void FakeSerialPort::TakeIn(size_t bytes, const std::function<void()>& deliver) {
    outFree_ = std::max(outFree_, Now()) + ByteTime() * static_cast<int64_t>(bytes);
    answering_ = true;
    deliver();
    answering_ = false;
}

std::string FakeSerialPort::TakeAnswers(bool whole) {
    Arrive(true, whole);
    std::string out;
    out.swap(input);
    return out;
}

void FakeSerialPort::Vanish() {
    open_ = false;
    gone_ = true;
    input.clear();
    line_.clear();
    events.push_back("gone");
}

void FakeSerialPort::AnswerAfter(int ticks, const std::string& bytes) {
    if (ticks <= 0) input += bytes;
    else delayed.emplace_back(ticks, bytes);
}

void FakeSerialPort::SetPortNumber(int port) { name_ = SerialDeviceName(port); }

void FakeSerialPort::Open() {
    if (open_ || inUse) throw ProgramError(8005, "MSComm", "Port already open");
    open_ = true;
    gone_ = false;
    ++opens;
    events.push_back("open " + name_ + " " + settings_);
}

void FakeSerialPort::Close() {
    // Cleared before the early return, so that after Close a vanished port reports not open
    // instead of gone.
    gone_ = false;
    if (!open_) return;
    open_ = false;
    ++closes;
    input.clear();
    line_.clear();
    events.push_back("close");
}

void FakeSerialPort::Write(const std::string& bytes) {
    RequireOpen();
    written += bytes;
    writes.push_back(bytes);
    settingsAtWrite.push_back(settings_);
    outFree_ = std::max(outFree_, Now()) + ByteTime() * static_cast<int64_t>(bytes.size());
    // The display answers from within Receive; the flag makes Answer count from outFree_, the end
    // of this write.
    answering_ = true;
    if (display_) display_->Receive(bytes, Baud(), *this);
    answering_ = false;
    if (afterWrite) afterWrite();
}

int FakeSerialPort::BytesWaiting() {
    RequireOpen();
    Arrive();
    return static_cast<int>(input.size());
}

std::string FakeSerialPort::Read() {
    RequireOpen();
    Arrive();
    std::string out;
    out.swap(input);
    return out;
}

std::string FakeSerialPort::ReadByte() {
    RequireOpen();
    Arrive();
    if (input.empty()) return "";
    std::string out = input.substr(0, 1);
    input.erase(0, 1);
    return out;
}

void FakeSerialPort::ClearInput() {
    // What is still on its way arrives later.
    Arrive();
    input.clear();
}

void FakeSerialPort::Break(int) {
    RequireOpen();
    ++breaks;
    events.push_back("break");
    if (display_) display_->Break();
}

void FakeSerialPort::Tick() {
    Arrive();
    if (display_) display_->Tick(*this);
    // Pending and delayed bytes whose tick comes while the port is closed are dropped, not kept
    // for the next Open.
    if (open_) input += pending;
    pending.clear();
    for (auto it = delayed.begin(); it != delayed.end();) {
        if (--it->first > 0) {
            ++it;
            continue;
        }
        if (open_) input += it->second;
        it = delayed.erase(it);
    }
}

// Reads the leading digits; settings that start with none give 0, which makes ByteTime zero, so an
// answer arrives whole.
int FakeSerialPort::Baud() const {
    int rate = 0;
    for (char c : settings_) {
        if (c < '0' || c > '9') break;
        rate = rate * 10 + (c - '0');
    }
    return rate;
}

std::shared_ptr<FakeSerialPort> InstallFakePort(SimulatedDisplay* display) {
    auto port = std::make_shared<FakeSerialPort>(display);
    ThePlatform().serial = port;
    // The clock's callback holds a weak pointer, so it does not keep the port alive and does
    // nothing once the port is gone.
    std::weak_ptr<FakeSerialPort> weak = port;
    TestClock().onTick.push_back([weak] {
        if (auto p = weak.lock()) p->Tick();
    });
    return port;
}
