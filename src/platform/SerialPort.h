#pragma once
// The program's one serial port: 8 data bits, no parity, one stop bit, no
// handshake. Bytes are passed as byte strings (every char one byte, NUL kept).
// Failures throw ProgramError with the port's own description. Writes, reads and
// the bytes-waiting query on a port that is closed, or that went away while it
// was open (an adapter pulled out), fail alike.
#include <memory>
#include <string>
#include <vector>

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Port 1..4 names the platform's serial device; SetPortName overrides it
    // (a pseudo-terminal in tests, any device the user configured).
    virtual void SetPortNumber(int port) = 0;
    virtual void SetPortName(const std::string& name) = 0;
    virtual std::string PortName() const = 0;
    // "57600,n,8,1" as the settings text; only the rate is variable.
    virtual void SetSettings(const std::string& settings) = 0;
    virtual std::string Settings() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Write(const std::string& bytes) = 0;
    virtual int BytesWaiting() = 0;
    virtual std::string Read() = 0;       // everything waiting
    virtual std::string ReadByte() = 0;   // one byte, or "" when nothing waits
    virtual void ClearInput() = 0;
    virtual void ClearOutput() = 0;
    virtual void Break(int milliseconds) = 0;
    // Returns as soon as bytes are waiting, or after the given time at the latest;
    // a closed port only lets the time pass. Waits call it so that they wake
    // when an answer arrives.
    virtual void AwaitInput(int milliseconds);
    // The modem's carrier: 1 while it reports one, 0 when it reports none, -1
    // when the line cannot tell (no modem lines, a pseudo-terminal).
    virtual int Carrier() { return -1; }
    // The serial devices the system offers ("/dev/ttyUSB0", ...), in no order.
    virtual std::vector<std::string> SystemDevices() const { return {}; }
};

// The port of a machine without serial lines: opening fails.
class NoSerialPort : public SerialPort {
public:
    void SetPortNumber(int port) override;
    void SetPortName(const std::string& name) override { name_ = name; }
    std::string PortName() const override { return name_; }
    void SetSettings(const std::string& s) override { settings_ = s; }
    std::string Settings() const override { return settings_; }
    void Open() override;
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Write(const std::string&) override;
    int BytesWaiting() override;
    std::string Read() override;
    std::string ReadByte() override;
    void ClearInput() override {}
    void ClearOutput() override {}
    void Break(int) override {}

private:
    std::string name_ = "/dev/ttyS1";
    std::string settings_ = "57600,n,8,1";
};

// The device that port 1..4 opens: the per-user setting "Comm" "Device<n>" when
// it is set; otherwise the n-th of the system's serial ports, USB and ACM
// adapters first, then the others, each group in the order of their names;
// otherwise "/dev/ttyS<n-1>".
std::string SerialDeviceName(int port);
// The same choice over a given list of the system's serial devices.
std::string SerialDeviceName(int port, const std::string& configured, const std::vector<std::string>& systemPorts);
// The system's serial devices in the order ports 1..4 take them.
std::vector<std::string> OrderedSerialDevices(std::vector<std::string> devices);
// The failures of a port access, as the serial control numbers them.
[[noreturn]] void ThrowPortNotOpen();
[[noreturn]] void ThrowPortGone(const std::string& device);
