/*
 * Picks the device name for a port number from the settings and the system's device list, and
 * supplies the port that cannot be opened. The short SerialDeviceName gathers both inputs and
 * passes them to the longer one, which needs no installed service.
 */
#include "platform/SerialPort.h"

#include <algorithm>
#include <thread>

#include "platform/ProgramError.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"

namespace {

// USB and ACM adapters are the serial lines people plug in: they come first.
bool IsAdapter(const std::string& device) {
    const size_t slash = device.find_last_of('/');
    const std::string name = slash == std::string::npos ? device : device.substr(slash + 1);
    // rfind from position 0 is a test for the prefix.
    return name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
}

}  // namespace

void ThrowPortNotOpen() { throw ProgramError(8018, "MSComm", "Operation valid only when the port is open"); }

void ThrowPortGone(const std::string& device) {
    throw ProgramError(8018, "MSComm", "The port " + device + " is no longer available");
}

void SerialPort::AwaitInput(int milliseconds) {
    // The base version cannot notice input, so it sleeps the full time.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::vector<std::string> OrderedSerialDevices(std::vector<std::string> devices) {
    std::sort(devices.begin(), devices.end());
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    // The stable partition keeps the sorted order within both groups: ttyACM0, ttyS0, ttyUSB0
    // becomes ttyACM0, ttyUSB0, ttyS0.
    std::stable_partition(devices.begin(), devices.end(), IsAdapter);
    return devices;
}

std::string SerialDeviceName(int port, const std::string& configured, const std::vector<std::string>& systemPorts) {
    if (!configured.empty()) return configured;
    const std::vector<std::string> ordered = OrderedSerialDevices(systemPorts);
    // The lower bound is checked before the cast, as a negative port would turn into a huge
    // number.
    if (port >= 1 && static_cast<size_t>(port) <= ordered.size()) return ordered[static_cast<size_t>(port - 1)];
    // With two devices listed, port 3 ends here as /dev/ttyS2.
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string SerialDeviceName(int port) {
    const std::string configured = TheSettings().GetSetting("Comm", "Device" + std::to_string(port));
    return SerialDeviceName(port, configured, ThePort().SystemDevices());
}

void NoSerialPort::SetPortNumber(int port) { name_ = "/dev/ttyS" + std::to_string(port - 1); }

void NoSerialPort::Open() { throw ProgramError(8002, "MSComm", "Invalid port number"); }

// This port is never open, so every access that needs an open one throws.
void NoSerialPort::Write(const std::string&) { ThrowPortNotOpen(); }
int NoSerialPort::BytesWaiting() { ThrowPortNotOpen(); }
std::string NoSerialPort::Read() { ThrowPortNotOpen(); }
std::string NoSerialPort::ReadByte() { ThrowPortNotOpen(); }
