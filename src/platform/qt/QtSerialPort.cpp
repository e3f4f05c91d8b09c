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

QtSerialPort::QtSerialPort() : port_(std::make_unique<QSerialPort>()) {
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && port_->isOpen()) {
            port_->close();
            gone_ = true;
        }
    });
}

QtSerialPort::~QtSerialPort() {
    if (port_->isOpen()) port_->close();
}

void QtSerialPort::SetPortNumber(int port) { name_ = SerialDeviceName(port); }
void QtSerialPort::SetPortName(const std::string& name) { name_ = name; }
void QtSerialPort::SetSettings(const std::string& settings) {
    settings_ = settings;
    const qint32 baud = BaudOf(settings_);
    if (port_->isOpen() && baud > 0) port_->setBaudRate(baud);
}

void QtSerialPort::Fail(const std::string& what) const {
    throw ProgramError(8000, "MSComm", what + " (" + name_ + ": " + FromQString(port_->errorString()) + ")");
}

void QtSerialPort::Open() {
    if (port_->isOpen()) throw ProgramError(8005, "MSComm", "Port already open");
    port_->setPortName(ToQString(name_));
    if (!port_->open(QIODevice::ReadWrite)) {
        // The numbers the program's serial control gave for these failures.
        const std::string reason = " (" + name_ + ": " + FromQString(port_->errorString()) + ")";
        if (port_->error() == QSerialPort::DeviceNotFoundError)
            throw ProgramError(8002, "MSComm", "Invalid port number" + reason);
        if (port_->error() == QSerialPort::PermissionError)
            throw ProgramError(8005, "MSComm", "Port already open" + reason);
        Fail("Port open");
    }
    qint32 baud = BaudOf(settings_);
    if (baud <= 0) baud = 57600;
    port_->setBaudRate(baud);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    // A pseudo-terminal has no modem lines: failures here are not fatal.
    port_->setDataTerminalReady(true);
    port_->setRequestToSend(true);
    port_->clearError();
    input_.clear();
    gone_ = false;
}

void QtSerialPort::Close() {
    if (port_->isOpen()) port_->close();
    input_.clear();
    gone_ = false;
}

void QtSerialPort::RequireOpen() const {
    if (port_->isOpen()) return;
    if (gone_) ThrowPortGone(name_);
    ThrowPortNotOpen();
}

bool QtSerialPort::IsOpen() const { return port_->isOpen(); }

void QtSerialPort::Write(const std::string& bytes) {
    RequireOpen();
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (port_->write(data) != data.size()) Fail("Write");
    // Push the bytes out while the line takes them; what it cannot take yet stays
    // queued, as in the output buffer of a serial driver.
    while (port_->isOpen() && port_->bytesToWrite() > 0 && port_->waitForBytesWritten(1000)) {
    }
    RequireOpen();
}

void QtSerialPort::Pump() {
    RequireOpen();
    // Bytes the last wait already took in need no further look at the line.
    if (port_->bytesAvailable() == 0) port_->waitForReadyRead(0);
    if (port_->isOpen()) input_.append(port_->readAll());
}

void QtSerialPort::AwaitInput(int milliseconds) {
    if (!port_->isOpen()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    // Wakes as soon as the line delivers something new; bytes already taken in
    // but not yet read do not end it, so a wait that leaves them never spins.
    if (!port_->waitForReadyRead(milliseconds) && port_->isOpen() && port_->error() == QSerialPort::TimeoutError)
        port_->clearError();
}

int QtSerialPort::Carrier() {
    if (!port_->isOpen()) return -1;
    port_->clearError();
    const QSerialPort::PinoutSignals lines = port_->pinoutSignals();
    // A line without modem signals (a pseudo-terminal) cannot tell.
    if (port_->error() != QSerialPort::NoError) {
        port_->clearError();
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
    if (port_->isOpen()) {
        port_->waitForReadyRead(0);
        if (port_->isOpen()) port_->clear(QSerialPort::Input);
    }
    input_.clear();
}

void QtSerialPort::ClearOutput() {
    if (port_->isOpen()) port_->clear(QSerialPort::Output);
}

void QtSerialPort::Break(int milliseconds) {
    if (!port_->isOpen()) return;
    port_->setBreakEnabled(true);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    port_->setBreakEnabled(false);
}
