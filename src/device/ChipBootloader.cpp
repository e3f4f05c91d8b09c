/*
 * Exchanges checksummed hex records with the chip's bootloader and gets the display to start that
 * bootloader. ReadHexData and BootExchanges both hand a record to Exchange, which frames it, sends
 * it, waits and accepts only an answer that begins with the exact echo. Neither opens the port, so
 * OpenComPortHex has to come first. StartBootloader does its own port setup and shares the line
 * kind, connection and autobaud state with the rest of the program through globals.
 */
#include "device/ChipBootloader.h"

#include "device/HexFile.h"
#include "device/LinkState.h"
#include "device/Modem.h"
#include "device/SerialLink.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

namespace {

const char* const kServiceCommand = "6:~%.0F@\r";

}  // namespace

int HexRecordChecksum(const std::string& record) {
    int sum = 0;
    for (size_t i = 0; i + 1 < record.size(); i += 2) {
        const int hi = HexDigit(record[i]);
        const int lo = HexDigit(record[i + 1]);
        if (hi < 0 || lo < 0) RaiseError(err::InvalidProcedureCall);
        sum += hi * 16 + lo;
    }
    // The record "00000001" sums to 1 and gives 255, sent as "FF". A sum of 512 gives 256, which
    // the outer modulo turns into 0 so that the result fits two digits.
    return (256 - sum % 256) % 256;
}

std::string FrameHexRecord(const std::string& record) {
    return ":" + record + Hex2(static_cast<unsigned char>(HexRecordChecksum(record)));
}

bool OpenComPortHex() {
    BusyPointer busy;
    SerialPort& port = ThePort();
    try {
        // An open port returns here before the settings and the clearing below, so input already
        // waiting on it stays.
        if (port.IsOpen()) return true;
        port.SetPortNumber(gCommPort);
        port.SetSettings("9600,n,8,1");
        OpenPort();
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
        return false;
    }
    Statements s;
    s.Step([&] { port.ClearInput(); });
    return true;
}

bool AutoBauding() {
    Statements s;
    SerialPort& port = ThePort();
    // Without this a "U" left from earlier traffic would pass for the echo.
    s.Step([&] { port.ClearInput(); });
    s.Step([&] { port.Write("U"); });
    const bool answered = PollFrom(s, 30, 20, [&] { return port.BytesWaiting() >= 1; });
    std::string input;
    s.Step([&] { input = port.Read(); });
    s.Step([&] { port.ClearInput(); });
    return answered && !input.empty() && input[0] == 'U';
}

namespace {

std::string Exchange(Statements& s, const std::string& record, int16_t answerLength) {
    SerialPort& port = ThePort();
    try {
        std::string framed;
        if (!s.Step([&] { framed = FrameHexRecord(record); })) return "";
        s.Step([&] { port.ClearInput(); });
        s.Step([&] { port.Write(framed + "\r\n"); });
        // Echo, answer and three more characters: a 12-digit record is framed to 15, so with
        // answerLength 2 the wait is for 20, the data stands at 15 and 16 and the "." must be at
        // 17.
        const size_t want = framed.size() + static_cast<size_t>(std::max<int16_t>(answerLength, 0)) + 3;
        const bool answered = PollFrom(s, 30, 20, [&] { return port.BytesWaiting() >= static_cast<int>(want); });
        std::string input;
        s.Step([&] { input = port.Read(); });
        s.Step([&] { port.ClearInput(); });
        const size_t colon = input.find(':');
        if (colon == std::string::npos || !answered) return "";
        // Noise in front of the echo is dropped, so the offsets below count from the colon.
        input.erase(0, colon);
        if (input.compare(0, framed.size(), framed) != 0) return "";
        const size_t len = static_cast<size_t>(std::max<int16_t>(answerLength, 0));
        if (answerLength < 16) {
            if (input.size() <= framed.size() + len || input[framed.size() + len] != '.') return "";
            return answerLength == 0 ? "OK" : input.substr(framed.size(), len);
        }
        // No "." is checked here. Noise before the colon counted towards the wait, so the text can
        // be shorter than asked; the min keeps substr within the string.
        return input.substr(std::min(input.size(), framed.size() + 2), len);
    } catch (const EndProcedure&) {
        return "";
    }
}

}  // namespace

std::string ReadHexData(const std::string& record, int16_t answerLength) {
    Statements s({.notOpen = OnFailure::ShowAndEnd});
    return Exchange(s, record, answerLength);
}

std::string BootExchanges::operator()(const std::string& record, int16_t answerLength) {
    if (portFailed_) return "";
    Statements s({.notOpen = OnFailure::ShowAndEnd});
    const std::string answer = Exchange(s, record, answerLength);
    // Each call has its own Statements, so the failure is carried over here. An empty answer from
    // a working port does not block later exchanges.
    portFailed_ = s.portFailed;
    return answer;
}

void StartBootloader() {
    BusyPointer busy;
    Statements s({.notOpen = OnFailure::EndSilently, .inUse = OnFailure::EndSilently});
    SerialPort& port = ThePort();
    const auto send = [&](const std::string& text) {
        s.Step([&] { port.ClearInput(); });
        s.Step([&] { port.Write(text); });
    };
    // Waits start, below limit, collecting what arrives; stops early once the
    // answer holds stopAt (when given).
    const auto collect = [&](int start, int limit, const std::string& stopAt) {
        // Pieces are joined before the search, so a prompt that arrives as "REMOTE PASS" and
        // "WORD:" is still found.
        std::string answer;
        PollFrom(s, start, limit, [&] {
            answer += port.Read();
            return !stopAt.empty() && ContainsNoCase(answer, stopAt);
        });
        return answer;
    };
    const auto serviceCommand = [&] {
        send(kServiceCommand);
        collect(12, 10, "");
    };
    try {
        s.Step([] { FixedRateSetup(); });
        if (!gConnected && gVerbindung == 1) {
            ModemConnect();
            if (!gConnected) {
                EnableMenus();
                return;
            }
        }
        // The bootloader's autobaud state counts only on the modem line that found it.
        gBootActive = gVerbindung == 1 && AutoBauding();
        collect(12, 10, "");
        if (gVerbindung == 1) {
            // Three outcomes: a password prompt leads to the login, a bare echo of the asterisks
            // sends nothing more, and any other answer or silence leads straight to the service
            // command.
            send("****");
            const std::string answer = collect(12, 9, "REMOTE PASSWORD:");
            if (ContainsNoCase(answer, "REMOTE PASSWORD:")) {
                send("GRAVUK\r");
                if (ContainsNoCase(collect(12, 10, ">"), ">")) {
                    send("ATQ1\r");
                    collect(11, 10, "");
                    send("AT*E\r");
                    collect(11, 10, "");
                }
                // Sent whether or not the ">" came; only the two modem commands depend on it.
                serviceCommand();
            } else if (!ContainsNoCase(answer, "****")) {
                serviceCommand();
            }
        } else if (!gBootActive) {
            s.Step([&] { port.ClearOutput(); });
            serviceCommand();
        }
        // Only the direct line is closed; a modem connection stays open for later use. An
        // EndProcedure raised above skips this step.
        if (gVerbindung == 0) s.Step([&] {
                if (port.IsOpen()) port.Close();
            });
    } catch (const EndProcedure&) {
    }
}
