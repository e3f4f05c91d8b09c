// The device's replies to the version query and the memory reads: a port that
// answers with the input, a clock on which no real time passes.
#include <algorithm>

#include "FuzzSupport.h"
#include "device/DeviceCommands.h"
#include "device/LinkState.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

namespace {

// Hands out its reply bytes, up to `chunk` of them per read.
class ReplyPort : public NoSerialPort {
public:
    std::string reply;
    size_t chunk = 1;
    bool open = false;
    void Open() override { open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Write(const std::string&) override {}
    int BytesWaiting() override { return static_cast<int>(std::min(reply.size(), chunk)); }
    std::string Read() override {
        const std::string part = reply.substr(0, chunk);
        reply.erase(0, part.size());
        return part;
    }
    std::string ReadByte() override {
        const std::string part = reply.substr(0, 1);
        reply.erase(0, part.size());
        return part;
    }
};

// One pass a tick, a second of steady time each: the waits for a quiet line
// and the countdown both run on this clock, never on the real one.
class TickClock : public Clock {
public:
    void LetEventsRun() override {
        steady_ += std::chrono::seconds(1);
        TickTimeout();
    }
    std::chrono::steady_clock::time_point Steady() const override { return steady_; }

private:
    std::chrono::steady_clock::time_point steady_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReset();
    static auto port = std::make_shared<ReplyPort>();
    static auto clock = std::make_shared<TickClock>();
    ThePlatform().serial = port;
    ThePlatform().clock = clock;
    if (size < 2) return 0;
    // The first byte: how many bytes a read gets; the second: which command.
    port->chunk = 1 + data[0] % 64;
    const int command = data[1] % 4;
    port->reply.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    port->open = false;
    gConnected = false;
    try {
        switch (command) {
        case 0: ReadVersionInfo(); break;
        case 1: ReadVariable(1, 16, 4, false); break;
        case 2: ReadData(2, 0, 32, true); break;
        default: VersionText(port->reply); break;
        }
    } catch (const std::exception&) {   // shown by the caller
    }
    return 0;
}
