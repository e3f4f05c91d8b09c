#include "platform/qt/QtSerialPort.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>

#include "platform/Legacy.h"
#include "platform/ProgramError.h"
#include "platform/qt/Win1252.h"

namespace {
// The rate of a settings text such as "57600,n,8,1"; 0 when it names none.
qint32 BaudOf(const std::string& settings) {
    const double rate = LeadingNumber(settings);
    return rate >= 1 && rate <= 4000000 ? static_cast<qint32>(rate) : 0;
}
}  // namespace

QtSerialPort::QtSerialPort() = default;

QtSerialPort::~QtSerialPort() {
    if (port_ && port_->isOpen()) port_->close();
}

QSerialPort& QtSerialPort::Port() const {
    // Made on first use: a run that never touches the line (the batch build)
    // starts nothing of Qt's serial port.
    if (!port_) {
        port_ = std::make_unique<QSerialPort>();
        QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
            if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && port_->isOpen()) {
                port_->close();
                gone_ = true;
            }
        });
    }
    return *port_;
}

void QtSerialPort::SetPortNumber(int port) { name_ = SerialDeviceName(port); }
void QtSerialPort::SetPortName(const std::string& name) { name_ = name; }
void QtSerialPort::SetSettings(const std::string& settings) {
    settings_ = settings;
    const qint32 baud = BaudOf(settings_);
    if (Port().isOpen() && baud > 0) Port().setBaudRate(baud);
}

void QtSerialPort::Fail(const std::string& what) const {
    throw ProgramError(8000, "MSComm", what + " (" + name_ + ": " + FromQString(Port().errorString()) + ")");
}

void QtSerialPort::Open() {
    if (Port().isOpen()) throw ProgramError(8005, "MSComm", "Port already open");
    Port().setPortName(ToQString(name_));
    if (!Port().open(QIODevice::ReadWrite)) {
        // The numbers the program's serial control gave for these failures.
        const std::string reason = " (" + name_ + ": " + FromQString(Port().errorString()) + ")";
        if (Port().error() == QSerialPort::DeviceNotFoundError)
            throw ProgramError(8002, "MSComm", "Invalid port number" + reason);
        if (Port().error() == QSerialPort::PermissionError)
            throw ProgramError(8005, "MSComm", "Port already open" + reason);
        Fail("Port open");
    }
    qint32 baud = BaudOf(settings_);
    if (baud <= 0) baud = 57600;
    Port().setBaudRate(baud);
    Port().setDataBits(QSerialPort::Data8);
    Port().setParity(QSerialPort::NoParity);
    Port().setStopBits(QSerialPort::OneStop);
    Port().setFlowControl(QSerialPort::NoFlowControl);
    // A pseudo-terminal has no modem lines: failures here are not fatal.
    Port().setDataTerminalReady(true);
    Port().setRequestToSend(true);
    Port().clearError();
    input_.clear();
    gone_ = false;
}

void QtSerialPort::Close() {
    if (Port().isOpen()) Port().close();
    input_.clear();
    gone_ = false;
}

void QtSerialPort::RequireOpen() const {
    if (Port().isOpen()) return;
    if (gone_) ThrowPortGone(name_);
    ThrowPortNotOpen();
}

bool QtSerialPort::IsOpen() const { return port_ && port_->isOpen(); }

void QtSerialPort::Write(const std::string& bytes) {
    RequireOpen();
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (Port().write(data) != data.size()) Fail("Write");
    // Push the bytes out while the line takes them; what it cannot take yet stays
    // queued, as in the output buffer of a serial driver.
    while (Port().isOpen() && Port().bytesToWrite() > 0 && Port().waitForBytesWritten(1000)) {
    }
    RequireOpen();
}

void QtSerialPort::Pump() {
    RequireOpen();
    // Bytes the last wait already took in need no further look at the line.
    if (Port().bytesAvailable() == 0) Port().waitForReadyRead(0);
    if (Port().isOpen()) input_.append(Port().readAll());
}

void QtSerialPort::AwaitInput(int milliseconds) {
    if (!Port().isOpen()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    // Wakes as soon as the line delivers something new; bytes already taken in
    // but not yet read do not end it, so a wait that leaves them never spins.
    if (!Port().waitForReadyRead(milliseconds) && Port().isOpen() && Port().error() == QSerialPort::TimeoutError)
        Port().clearError();
}

int QtSerialPort::Carrier() {
    if (!Port().isOpen()) return -1;
    Port().clearError();
    const QSerialPort::PinoutSignals lines = Port().pinoutSignals();
    // A line without modem signals (a pseudo-terminal) cannot tell.
    if (Port().error() != QSerialPort::NoError) {
        Port().clearError();
        return -1;
    }
    return (lines & QSerialPort::DataCarrierDetectSignal) ? 1 : 0;
}

std::vector<std::string> QtSerialPort::SystemDevices() const {
    std::vector<std::string> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) out.push_back(FromQString(info.systemLocation()));
    return out;
}

int QtSerialPort::BytesWaiting() {
    Pump();
    return static_cast<int>(input_.size());
}

std::string QtSerialPort::Read() {
    Pump();
    std::string out(input_.constData(), static_cast<size_t>(input_.size()));
    input_.clear();
    return out;
}

std::string QtSerialPort::ReadByte() {
    Pump();
    if (input_.isEmpty()) return "";
    std::string out(1, input_.at(0));
    input_.remove(0, 1);
    return out;
}

void QtSerialPort::ClearInput() {
    if (Port().isOpen()) {
        Port().waitForReadyRead(0);
        if (Port().isOpen()) Port().clear(QSerialPort::Input);
    }
    input_.clear();
}

void QtSerialPort::ClearOutput() {
    if (Port().isOpen()) Port().clear(QSerialPort::Output);
}

void QtSerialPort::Break(int milliseconds) {
    if (!Port().isOpen()) return;
    Port().setBreakEnabled(true);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    Port().setBreakEnabled(false);
}
