#include "platform/SerialPort.h"

#include "platform/ProgramError.h"

std::string SerialDeviceName(int port) { return "/dev/ttyS" + std::to_string(port - 1); }

void NoSerialPort::SetPortNumber(int port) { name_ = SerialDeviceName(port); }

void NoSerialPort::Open() { throw ProgramError(8002, "MSComm", "Invalid port number"); }

void NoSerialPort::Write(const std::string&) { throw ProgramError(8018, "MSComm", "Operation valid only when the port is open"); }
