#include "device/DeviceCommands.h"

#include "device/LinkState.h"
#include "device/Modem.h"
#include "device/SerialLink.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

namespace {

const char* const kNoDevice = "No Tavrolux via serial-interface connected";
const char* const kWriteError = "Error in datatransfer !";

// Closes the port when it is open (shown failures, nothing more).
void CloseIfOpen(Statements& s) {
    s.Step([] {
        if (ThePort().IsOpen()) ThePort().Close();
    });
}

// A modem line whose far end stopped answering is hung up (break, "ATH"), so
// the next command dials afresh instead of talking into a dead line.
void HangUpSilentLine() {
    if (gVerbindung == 1 && gConnected) HangUp(true);
}

// Closes the port at the end of a command on a direct line.
void CloseOnDirectLine(Statements& s) {
    if (gVerbindung == 0) CloseIfOpen(s);
}

// The port opening of ReadVariable and WriteVariable: a modem connection is
// reused, otherwise the presence test runs. False when the command must end.
bool OpenForCommand(Statements& s) {
    if (gConnected) {
        s.Step([] {
            if (!ThePort().IsOpen()) OpenPort();
        });
        return true;
    }
    return OpenComPort();
}

// All received bytes but the last two, as text or as hexadecimal digits.
std::string ReadResult(const std::string& answer, bool asText) {
    const std::string data = answer.size() >= 2 ? answer.substr(0, answer.size() - 2) : std::string();
    return asText ? data : HexBytes(data);
}

int32_t DeviceAddress(int16_t page, int16_t offset) {
    return static_cast<int32_t>(page & 0xFF) * 4096 + static_cast<uint16_t>(offset);
}

// Bytes from a modem line that tell of its dropped carrier.
bool CarrierLost(const std::string& answer) { return gVerbindung == 1 && ContainsNoCase(answer, "NO CARRIER"); }

// The modem line dropped during a command: it is hung up, the command ends.
void EndOnLostCarrier(Statements& s, const std::string& during) {
    MsgBox(CarrierLostMessage(during));
    gConnected = false;
    CloseIfOpen(s);
}

// "C" and "W": frame, one answer byte, NAK = refused.
void WriteCommand(Statements& s, char command, int16_t page, int16_t offset, int16_t length,
                  const std::string& data) {
    SerialPort& port = ThePort();
    std::string frame;
    s.Step([&] { frame = WriteFrame(command, page, offset, length, data); });
    s.Step([&] { port.ClearInput(); });
    s.Step([&] { port.Write(frame); });
    std::string answer;
    const bool answered = PollFrom(s, 25, 20, [&] { return port.BytesWaiting() >= 1; });
    // The answer is one byte: it counts only once the line has stayed quiet
    // behind it, so a stray byte before it is never taken for it.
    const int count = answered ? CountWhenQuiet(s, 20) : -1;
    s.Step([&] { answer = port.Read(); });
    s.Step([&] { port.ClearInput(); });
    const std::string where = "writing address " + HexText32(DeviceAddress(page, offset));
    if (CarrierLost(answer)) {
        EndOnLostCarrier(s, where);
        return;
    }
    CloseOnDirectLine(s);
    const bool single = answered && count == 1 && answer.size() == 1;
    if (single && answer[0] == NAK) {
        MsgBox(kWriteError, MsgButtons::OK, MsgIcon::Information, "Variable writing");
        CloseIfOpen(s);
    } else if (!answered && !s.failed) {
        // Silence is no success: the user learns that nothing was written.
        MsgBox(kNoDevice, MsgButtons::OK, MsgIcon::Information, "Variable writing");
        HangUpSilentLine();
        CloseIfOpen(s);
    } else if (!single && !s.failed) {
        // An answer of other bytes than the one asked for tells nothing sure.
        MsgBox("The device's answer to " + where + " was " + std::to_string(answer.size()) +
                   " bytes where one belongs to it: the data may not have been written. Please write again.",
               MsgButtons::OK, MsgIcon::Information, "Variable writing");
        CloseIfOpen(s);
    }
}

}  // namespace

std::string ReadFrame(int16_t page, int16_t offset, int16_t length, bool padded) {
    std::string frame = "R";
    frame += static_cast<char>(page & 0xFF);
    frame += Word(offset);
    frame += Word(length);
    if (padded) frame.append(58, ' ');
    return frame;
}

std::string WriteFrame(char command, int16_t page, int16_t offset, int16_t length, const std::string& data) {
    int32_t sum = 0;
    for (char c : data) sum += static_cast<unsigned char>(c);
    if (sum > 0xFFFF) RaiseError(err::Overflow);
    std::string frame(1, command);
    frame += static_cast<char>(page & 0xFF);
    frame += Word(offset);
    frame += Word(length);
    frame += data;
    frame += Word(sum);
    return frame;
}

std::string VersionText(const std::string& answer) {
    size_t at = answer.find("N-ID");
    bool complete = true;
    if (at == std::string::npos) {
        at = 0;
        complete = false;
    }
    std::string id;
    for (size_t i = at + 5; i < at + 11; ++i) {
        if (i < answer.size()) id += Hex2(static_cast<unsigned char>(answer[i]));
        else complete = false;
    }
    std::string version;
    if (at + 17 < answer.size()) {
        // The version as the unsigned 16-bit value it is.
        const unsigned value = static_cast<unsigned char>(answer[at + 16]) * 256u +
                               static_cast<unsigned char>(answer[at + 17]);
        static const char digits[] = "0123456789ABCDEF";
        unsigned v = value;
        do {
            version.insert(version.begin(), digits[v & 15]);
            v >>= 4;
        } while (v);
    } else {
        complete = false;
    }
    if (!complete) MsgBox(ErrorDescription(err::InvalidProcedureCall));
    return id + " " + version;
}

std::string ReadVersionInfo() {
    BusyPointer busy;
    Statements s({.terminateFirst = true});
    SerialPort& port = ThePort();
    if (!gConnected && gVerbindung == 1) {
        ModemConnect();
        if (!gConnected) {
            CloseIfOpen(s);
            return "";
        }
    } else if (!OpenComPort()) {
        CloseIfOpen(s);
        return "";
    }
    s.Step([&] { port.ClearInput(); });
    s.Step([&] { port.Write("V"); });
    const bool answered = PollFrom(s, 40, 20, [&] { return port.BytesWaiting() >= 18; });
    // Bytes in front of "N-ID" make the answer longer than 18: the rest of it
    // still on the line is waited for, so the fields are never cut short.
    if (answered) AwaitAnswerEnd(s, 20);
    std::string answer;
    s.Step([&] { answer = port.Read(); });
    s.Step([&] { port.ClearInput(); });
    CloseOnDirectLine(s);
    if (!answered) {
        // A port that went away has said so already.
        if (!s.portFailed) MsgBox(kNoDevice, MsgButtons::OK, MsgIcon::Information, "Version-Info");
        HangUpSilentLine();
        gConnected = false;
        CloseIfOpen(s);
        return "";
    }
    std::string result;
    s.Step([&] { result = VersionText(answer); });
    CloseOnDirectLine(s);
    return result;
}

std::string ReadVariable(int16_t page, int16_t offset, int16_t length, bool asText) {
    BusyPointer busy;
    Statements s({.terminateFirst = true});
    SerialPort& port = ThePort();
    if (!OpenForCommand(s)) return "";
    const int want = length + 2;
    const int32_t address = DeviceAddress(page, offset);
    s.Step([&] { port.ClearInput(); });
    s.Step([&] { port.Write(ReadFrame(page, offset, length, true)); });
    std::string answer;
    const bool answered = PollFrom(s, 30, 20, [&] {
        answer += port.Read();
        return CarrierLost(answer) || static_cast<int>(answer.size()) >= want;
    });
    // The data and the two bytes behind them, and nothing more once the line
    // has stayed quiet: a stray byte shows as one byte too many.
    int more = 0;
    if (answered && !CarrierLost(answer)) {
        more = CountWhenQuiet(s, 20);
        s.Step([&] { answer += port.Read(); });
    }
    s.Step([&] { port.ClearInput(); });
    if (CarrierLost(answer)) {
        EndOnLostCarrier(s, "reading address " + HexText32(address));
        return "";
    }
    CloseOnDirectLine(s);
    if (!answered) {
        // A port that went away has said so already.
        if (!s.failed) MsgBox(kNoDevice, MsgButtons::OK, MsgIcon::Information, "Variable reading");
        HangUpSilentLine();
        CloseIfOpen(s);
        return "";
    }
    if (s.failed) return "";
    if (more < 0 || static_cast<int>(answer.size()) != want) {
        MsgBox(ReadAnswerFault(address, static_cast<int>(answer.size()), want), MsgButtons::OK,
               MsgIcon::Information, "Variable reading");
        return "";
    }
    return ReadResult(answer, asText);
}

std::string ReadData(int16_t page, int16_t offset, int16_t length, bool asText) {
    Statements s;
    SerialPort& port = ThePort();
    s.Step([&] { port.ClearInput(); });
    // A port that failed has been shown once: nothing more is tried on it.
    if (!s.Step([&] { port.Write(ReadFrame(page, offset, length, false)); })) return "";
    const bool answered = PollFrom(s, 30, 20, [&] { return port.BytesWaiting() >= length + 2; });
    if (s.failed) return "";
    // The count alone does not make the answer: it must still be exactly the
    // data and the two bytes behind them once the line has stayed quiet, as
    // the last packet of an adapter may follow the others by milliseconds.
    const int count = answered ? CountWhenQuiet(s, 20) : -1;
    if (s.failed) return "";
    std::string answer;
    s.Step([&] { answer = port.Read(); });
    s.Step([&] { port.ClearInput(); });
    // An answer that ran late is never taken for the next request's; one with
    // more bytes than asked for holds a byte that is not part of the data, and
    // what is left of it on the line must not reach the next request either.
    if (count != length + 2 || static_cast<int>(answer.size()) != length + 2) {
        if (!s.failed) AwaitQuietLine(s);
        return "";
    }
    return ReadResult(answer, asText);
}

void WriteVariable(int16_t page, int16_t offset, int16_t length, const std::string& data) {
    BusyPointer busy;
    Statements s({.notOpen = OnFailure::ShowAndEnd, .terminateFirst = true});
    try {
        if (!OpenForCommand(s)) return;
        WriteCommand(s, 'C', page, offset, length, data);
    } catch (const EndProcedure&) {
        Statements closing;
        CloseOnDirectLine(closing);
    }
}

void WriteData(int16_t page, int16_t offset, int16_t length, const std::string& data) {
    BusyPointer busy;
    Statements s;
    s.Step([] { FixedRateSetup(); });
    bool present = false;
    s.Step([&] { present = XonHandshake(30); });
    if (!present) {
        if (!s.portFailed) MsgBox(kNoDevice, MsgButtons::OK, MsgIcon::Information, "Version-Info");
        CloseIfOpen(s);
        return;
    }
    WriteCommand(s, 'W', page, offset, length, data);
}

void ResetTavrolux() {
    BusyPointer busy;
    Statements s({.notOpen = OnFailure::EndSilently, .inUse = OnFailure::EndSilently});
    SerialPort& port = ThePort();
    try {
        s.Step([] { FixedRateSetup(); });
        bool present = false;
        s.Step([&] { present = XonHandshake(20); });
        if (!present) {
            CloseIfOpen(s);
            return;
        }
        s.Step([&] { port.ClearInput(); });
        s.Step([&] { port.Write("Ireset"); });
        CloseOnDirectLine(s);
    } catch (const EndProcedure&) {
    }
}

void InitTavrolux() {
    WriteVariable(0x1E, 0xF00, 8, "00000000");
    WriteVariable(0x3F, 0xF00, 8, "00000000");
    ResetTavrolux();
}
