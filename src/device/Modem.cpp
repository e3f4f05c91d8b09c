#include "device/Modem.h"

#include <algorithm>
#include <cctype>

#include "device/LinkState.h"
#include "device/SerialLink.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"

namespace {

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void Failed(Statements& s) {
    MsgBox("Keine Modemverbindung", MsgButtons::OK, MsgIcon::Information, "ModemConnect");
    s.Step([] {
        if (ThePort().IsOpen()) ThePort().Close();
    });
    gConnected = false;
}

}  // namespace

bool ContainsNoCase(const std::string& text, const std::string& what) {
    return Upper(text).find(Upper(what)) != std::string::npos;
}

void ModemConnect() {
    BusyPointer busy;
    Statements s({.notOpen = OnFailure::EndSilently, .inUse = OnFailure::EndSilently});
    SerialPort& port = ThePort();
    try {
        bool closed = false;
        s.Step([&] { closed = !port.IsOpen(); });
        if (closed) {
            s.Step([&] { port.SetPortNumber(gCommPort); });
            s.Step([&] { port.SetSettings(gBaud + ",n,8,1"); });
            s.Step([&] { port.Open(); });
        }
        gTimeout = 12;
        s.Step([&] { port.ClearInput(); });
        std::string answer;
        s.Step([&] { port.Write(gModemInit + "\r\n"); });
        bool ok = PollBelow(s, 10, [&] {
            answer += port.ReadByte();
            return ContainsNoCase(answer, "OK");
        });
        if (ContainsNoCase(answer, "NO CARRIER") || !ok) {
            Failed(s);
            return;
        }
        gTimeout = 60;
        s.Step([&] { port.ClearInput(); });
        answer.clear();
        s.Step([&] { port.Write("ATDT" + gPhone + "\r\n"); });
        ok = PollBelow(s, 10, [&] {
            answer += port.Read();
            return ContainsNoCase(answer, "CONNECT") || ContainsNoCase(answer, "NO CARRIER");
        });
        if (ContainsNoCase(answer, "NO CARRIER") || !ok) {
            Failed(s);
            return;
        }
        PassTime(20, 19);
        gConnected = true;
    } catch (const EndProcedure&) {
    }
}

void HangUp() {
    Statements s;
    SerialPort& port = ThePort();
    s.Step([&] {
        if (!port.IsOpen()) port.Open();
    });
    s.Step([&] { port.Break(10); });
    s.Step([&] { port.Write("ATH\r\n"); });
    gConnected = false;
    TheClock().LetEventsRun();
    s.Step([&] { port.Close(); });
}
