#include "support/FakeSerialPort.h"

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

namespace {
[[noreturn]] void NotOpen() { throw ProgramError(8018, "MSComm", "Operation valid only when the port is open"); }
}  // namespace

void FakeSerialPort::SetPortNumber(int port) { name_ = SerialDeviceName(port); }

void FakeSerialPort::Open() {
    if (open_ || inUse) throw ProgramError(8005, "MSComm", "Port already open");
    open_ = true;
    ++opens;
    events.push_back("open " + name_ + " " + settings_);
}

void FakeSerialPort::Close() {
    if (!open_) return;
    open_ = false;
    ++closes;
    input.clear();
    events.push_back("close");
}

void FakeSerialPort::Write(const std::string& bytes) {
    if (!open_) NotOpen();
    written += bytes;
    writes.push_back(bytes);
    settingsAtWrite.push_back(settings_);
    if (display_) display_->Receive(bytes, Baud(), *this);
}

int FakeSerialPort::BytesWaiting() {
    if (!open_) NotOpen();
    return static_cast<int>(input.size());
}

std::string FakeSerialPort::Read() {
    if (!open_) NotOpen();
    std::string out;
    out.swap(input);
    return out;
}

std::string FakeSerialPort::ReadByte() {
    if (!open_) NotOpen();
    if (input.empty()) return "";
    std::string out = input.substr(0, 1);
    input.erase(0, 1);
    return out;
}

void FakeSerialPort::ClearInput() { input.clear(); }

void FakeSerialPort::Break(int) {
    if (!open_) NotOpen();
    ++breaks;
    events.push_back("break");
    if (display_) display_->Break();
}

void FakeSerialPort::Tick() {
    if (display_) display_->Tick(*this);
    if (open_) input += pending;
    pending.clear();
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
