#pragma once
#include <QByteArray>
#include <memory>

#include "platform/SerialPort.h"

class QSerialPort;

// The serial port over QSerialPort. The port is closed when it reports a read or
// resource error (Qt would otherwise repeat the error endlessly once the other end
// has gone); from then on every access fails and names the device that went
// away. DTR/RTS failures on a pseudo-terminal are not fatal.
class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    void SetPortNumber(int port) override;
    void SetPortName(const std::string& name) override;
    std::string PortName() const override { return name_; }
    void SetSettings(const std::string& settings) override;
    std::string Settings() const override { return settings_; }
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Write(const std::string& bytes) override;
    int BytesWaiting() override;
    std::string Read() override;
    std::string ReadByte() override;
    void ClearInput() override;
    void ClearOutput() override;
    void Break(int milliseconds) override;
    void AwaitInput(int milliseconds) override;
    int Carrier() override;
    std::vector<std::string> SystemDevices() const override;

private:
    // Reads and writes need an open port; one that went away names its device.
    void RequireOpen() const;
    void Pump();
    [[noreturn]] void Fail(const std::string& what) const;
    QSerialPort& Port() const;
    mutable std::unique_ptr<QSerialPort> port_;
    std::string name_ = "/dev/ttyS1";
    std::string settings_ = "57600,n,8,1";
    QByteArray input_;
    mutable bool gone_ = false;   // closed by a read or resource error, not by the program
};
