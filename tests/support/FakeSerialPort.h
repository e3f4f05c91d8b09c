#pragma once
// An in-memory serial port for tests: what is written goes to a simulated
// display (when one is attached), whose answers come back over the line: the
// answer to a write starts once the write has crossed the line at the port's
// rate and its bytes become readable one byte time apart, on the fake clock's
// steady time. Every tick of the fake clock lets the display's time pass.
// Failures are those of the program's serial control (8005 port in use, 8018
// port not open).
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

class SimulatedDisplay;

class FakeSerialPort : public SerialPort {
public:
    explicit FakeSerialPort(SimulatedDisplay* display = nullptr) : display_(display) {}

    void SetPortNumber(int port) override;
    void SetPortName(const std::string& name) override { name_ = name; }
    std::string PortName() const override { return name_; }
    void SetSettings(const std::string& settings) override { settings_ = settings; }
    std::string Settings() const override { return settings_; }
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void Write(const std::string& bytes) override;
    int BytesWaiting() override;
    std::string Read() override;
    std::string ReadByte() override;
    void ClearInput() override;
    void ClearOutput() override { ++outputClears; }
    void Break(int milliseconds) override;
    std::vector<std::string> SystemDevices() const override { return systemDevices; }
    int Carrier() override { return open_ ? carrier : -1; }

    // The adapter is pulled out: the port is closed, and every access fails
    // naming the device, until it is opened again.
    void Vanish();
    // One second of the fake clock: the display's time passes, then what it
    // answered late becomes readable.
    void Tick();
    // Bytes from the display: while it takes in a write, they follow that write
    // over the line; at any other time they are readable at once.
    void Answer(const std::string& bytes);
    // Bytes that leave the display the given milliseconds after its answer
    // could (after the write it takes in, or after now).
    void AnswerAfterMs(int milliseconds, const std::string& bytes);
    // The display's end of a real line (a pseudo-terminal): deliver lets the
    // display take in bytes that arrived now, and its answers follow them over
    // the line. TakeAnswers gives what has reached the far end by now: byte by
    // byte as the line carries them, or each answer whole once it starts.
    void TakeIn(size_t bytes, const std::function<void()>& deliver);
    std::string TakeAnswers(bool whole);
    // Bytes readable after the next tick.
    void AnswerLater(const std::string& bytes) { pending += bytes; }
    // Bytes readable after the given number of ticks (1 = the next tick).
    void AnswerAfter(int ticks, const std::string& bytes);
    // The rate of the current settings (9600 for "9600,n,8,1").
    int Baud() const;

    bool inUse = false;                 // another program holds the port: Open fails
    std::string written;                // everything sent
    std::vector<std::string> writes;    // each Write
    std::vector<std::string> events;    // "open /dev/ttyS1 9600,n,8,1", "close", "break"
    std::vector<std::string> settingsAtWrite;   // the settings of each Write
    std::string input;                  // readable now
    std::string pending;                // readable after the next tick
    int opens = 0, closes = 0, breaks = 0, outputClears = 0;
    std::vector<std::string> systemDevices;     // what the system lists
    std::function<void()> afterWrite;            // runs after each Write (a fault to inject)
    int carrier = -1;                            // what the modem line reports
    std::vector<std::pair<int, std::string>> delayed;   // ticks to go, bytes
    // How the display's answers reach the program when set (a USB adapter's
    // packets, faults of a schedule): each answer becomes packets, each
    // readable whole at its time after the answer could begin to arrive. The
    // times must not fall.
    struct Packet {
        std::chrono::nanoseconds at;
        std::string bytes;
    };
    std::function<std::vector<Packet>(const std::string& bytes, std::chrono::nanoseconds byteTime)> deliver;
    // A device or line that answers late, when set: each answer leaves this
    // much later than it could (asked once per answer), never before the
    // answer ahead of it is through.
    std::function<std::chrono::nanoseconds()> turnaround;
    // Nothing is on its way from the display.
    bool LineEmpty() const { return line_.empty(); }
    // The steady time of the line: the test clock's unless set (a display on
    // a thread of its own reads the real time).
    std::function<std::chrono::steady_clock::time_point()> steady;

private:
    using Time = std::chrono::steady_clock::time_point;
    // Bytes on their way from the display: the first arrives one byte time
    // after start, each further one a byte time later.
    struct OnTheLine {
        Time start;
        std::string bytes;
        bool whole = false;   // a packet: readable all at once at start
    };
    std::chrono::nanoseconds ByteTime() const;
    Time Now() const;
    // Moves what has arrived by now from the line into the input.
    void Arrive(bool evenClosed = false, bool whole = false);
    void Send(Time start, const std::string& bytes);
    std::deque<OnTheLine> line_;
    Time outFree_{};     // when the last byte written has crossed the line
    Time inFree_{};      // when the last byte on its way back will have arrived
    bool answering_ = false;
    SimulatedDisplay* display_;
    std::string name_ = "/dev/ttyS1";
    std::string settings_ = "57600,n,8,1";
    bool open_ = false;
    bool gone_ = false;
    void RequireOpen() const;
};

// Installs a fake port (attached to the display when given) as the program's
// port and lets the test clock's ticks reach it.
std::shared_ptr<FakeSerialPort> InstallFakePort(SimulatedDisplay* display);
