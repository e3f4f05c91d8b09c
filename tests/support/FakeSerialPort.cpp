#include "support/FakeSerialPort.h"

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

void FakeSerialPort::RequireOpen() const {
    if (open_) return;
    if (gone_) ThrowPortGone(name_);
    ThrowPortNotOpen();
}

void FakeSerialPort::Vanish() {
    open_ = false;
    gone_ = true;
    input.clear();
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
    gone_ = false;
    if (!open_) return;
    open_ = false;
    ++closes;
    input.clear();
    events.push_back("close");
}

void FakeSerialPort::Write(const std::string& bytes) {
    RequireOpen();
    written += bytes;
    writes.push_back(bytes);
    settingsAtWrite.push_back(settings_);
    if (display_) display_->Receive(bytes, Baud(), *this);
    if (afterWrite) afterWrite();
}

int FakeSerialPort::BytesWaiting() {
    RequireOpen();
    return static_cast<int>(input.size());
}

std::string FakeSerialPort::Read() {
    RequireOpen();
    std::string out;
    out.swap(input);
    return out;
}

std::string FakeSerialPort::ReadByte() {
    RequireOpen();
    if (input.empty()) return "";
    std::string out = input.substr(0, 1);
    input.erase(0, 1);
    return out;
}

void FakeSerialPort::ClearInput() { input.clear(); }

void FakeSerialPort::Break(int) {
    RequireOpen();
    ++breaks;
    events.push_back("break");
    if (display_) display_->Break();
}

void FakeSerialPort::Tick() {
    if (display_) display_->Tick(*this);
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
    std::weak_ptr<FakeSerialPort> weak = port;
    TestClock().onTick.push_back([weak] {
        if (auto p = weak.lock()) p->Tick();
    });
    return port;
}
