/*
 * Brings up a dial-up line on the shared serial port and takes it down again. Connecting is two
 * exchanges, initialising and then dialling: each clears the input, sends its command and gathers
 * the reply until a known word turns up or the countdown runs out. A missing or refusing reply
 * leads to the hang-up, which also resets the shared link flags.
 */
#include "device/Modem.h"

#include <algorithm>
#include <cctype>

#include "device/LinkState.h"
#include "device/SerialLink.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"

namespace {

std::string Upper(std::string s) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // characters above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void Failed() {
    MsgBox("Keine Modemverbindung", MsgButtons::OK, MsgIcon::Information, "ModemConnect");
    // The modem may still be dialling or online: it is told to hang up.
    HangUp(true);
}

}  // namespace

bool ContainsNoCase(const std::string& text, const std::string& what) {
    return Upper(text).find(Upper(what)) != std::string::npos;
}

void ModemConnect() {
    BusyPointer busy;
    // With these rules a port that is not open or is in use leaves through EndProcedure, past
    // Failed and so without a hang-up.
    Statements s({.notOpen = OnFailure::EndSilently, .inUse = OnFailure::EndSilently});
    SerialPort& port = ThePort();
    try {
        bool closed = false;
        s.Step([&] { closed = !port.IsOpen(); });
        if (closed) {
            s.Step([&] { port.SetPortNumber(gCommPort); });
            s.Step([&] { port.SetSettings(gBaud + ",n,8,1"); });
            s.Step([&] { OpenPort(); });
        }
        gTimeout = 12;
        s.Step([&] { port.ClearInput(); });
        std::string answer;
        s.Step([&] { port.Write(gModemInit + "\r\n"); });
        // The countdown goes from 12 to 9, so two to three seconds; the reply is gathered across
        // passes because it arrives in pieces.
        bool ok = PollBelow(s, 10, [&] {
            answer += port.ReadByte();
            return ContainsNoCase(answer, "OK");
        });
        if (ContainsNoCase(answer, "NO CARRIER") || !ok) {
            Failed();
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
        // "NO CARRIER" also ends the wait with true, so the text has to be tested besides ok.
        if (ContainsNoCase(answer, "NO CARRIER") || !ok) {
            Failed();
            return;
        }
        PassTime(20, 19);
        gConnected = true;
    } catch (const EndProcedure&) {
    }
}

void HangUp(bool quietly) {
    Statements s;
    SerialPort& port = ThePort();
    const auto step = [&](const std::function<void()>& statement) {
        if (!quietly) {
            s.Step(statement);
            return;
        }
        try {
            statement();
        } catch (const std::exception&) {
        }
    };
    step([&] {
        if (!port.IsOpen()) OpenPort();
    });
    step([&] { port.Break(10); });
    step([&] { port.Write("ATH\r\n"); });
    // Cleared before events run, so handlers called there already see the line as down.
    gConnected = false;
    gBootActive = false;
    TheClock().LetEventsRun();
    step([&] {
        if (port.IsOpen()) port.Close();
    });
}
