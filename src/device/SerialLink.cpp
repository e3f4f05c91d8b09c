/*
 * Opens and closes the serial port, finds the rate at which the device answers, and supplies the
 * waits and failure handling that device exchanges are built from. Statements::Step turns
 * exceptions into messages or an early end, and the Poll functions run each pass through it on top
 * of WaitBelow, which watches gTimeout. gBaud is shared state: the search changes it, and the line
 * settings and time estimates are derived from it. Once gTerminate is set, the waits end the
 * program by exception.
 */
#include "device/SerialLink.h"

#include <algorithm>

#include "device/LinkState.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

namespace {
std::string LineSettings() { return gBaud + ",n,8,1"; }

// The rate gBaud names; 9600 when it names none.
int LineRate() {
    // Only leading digits count, so an empty or non-numeric gBaud gives 9600. The result is never
    // zero, which the divisions in AnswerTicks and LineTime rely on.
    int rate = 0;
    for (char c : gBaud) {
        if (c < '0' || c > '9') break;
        rate = rate * 10 + (c - '0');
    }
    return rate > 0 ? rate : 9600;
}
}  // namespace

std::string Hex2(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[byte >> 4], digits[byte & 15]};
}

std::string HexBytes(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) out += Hex2(static_cast<unsigned char>(c));
    return out;
}

std::string Word(int32_t value) {
    // Higher bits are dropped: 0x1EF00 becomes 0xEF00 and gives the bytes EF and 00.
    const auto v = static_cast<uint16_t>(value);
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

BusyPointer::BusyPointer() { TheUi().SetWaitCursor(true); }
BusyPointer::~BusyPointer() { TheUi().SetWaitCursor(false); }

bool Statements::Step(const std::function<void()>& statement) {
    try {
        statement();
        return true;
    } catch (const ProgramEnd&) {
        // ProgramEnd and EndProcedure are control flow, not failures: they pass through
        // unrecorded, so nested steps can still end the procedure or the program.
        throw;
    } catch (const EndProcedure&) {
        throw;
    } catch (const ProgramError& e) {
        failed = true;
        lastError = e.Number();
        // Comes before the message, so that no box opens while the program is closing.
        if (rules_.terminateFirst && gTerminate) EndProgram();
        OnFailure reaction = OnFailure::ShowAndGoOn;
        // A port that went away (an adapter pulled out) is no closed port a
        // procedure may pass over quietly: the user hears of it.
        const bool gone = e.Description().find(" is no longer available") != std::string::npos;
        if (e.Number() == PortNotOpen) reaction = gone && rules_.notOpen == OnFailure::EndSilently ? OnFailure::ShowAndEnd : rules_.notOpen;
        else if (e.Number() == PortAlreadyOpen) reaction = rules_.inUse;
        if (reaction == OnFailure::ShowAndGoOn || reaction == OnFailure::ShowAndEnd) {
            // A port that went away fails every later statement alike: the
            // user hears of it once.
            const std::string text = e.Description();
            // Repeats are recognised by their text; a suppressed one still sets the failure fields
            // and still ends the procedure if the rules say so.
            if (std::find(shown_.begin(), shown_.end(), text) == shown_.end()) {
                shown_.push_back(text);
                MsgBox(text);
            }
            if (e.Source() == "MSComm") portFailed = true;
        }
        if (reaction == OnFailure::ShowAndEnd || reaction == OnFailure::EndSilently) throw EndProcedure{};
        return false;
    } catch (const std::exception& e) {
        failed = true;
        lastError = err::InvalidProcedureCall;
        if (rules_.terminateFirst && gTerminate) EndProgram();
        // Exceptions of other kinds carry no port number, so the reactions in rules_ do not apply:
        // each is shown, even a repeated one, and the procedure goes on.
        MsgBox(e.what());
        return false;
    }
}

void EndProgram() {
    try {
        if (ThePort().IsOpen()) ThePort().Close();
    } catch (const std::exception&) {
        // The program ends anyway.
    }
    TheDeviceView().EndProgram();
    throw ProgramEnd{};
}

bool WaitBelow(int limit, const std::function<bool()>& done) {
    const bool result = WaitTimeout(gTimeout, limit, [&] {
        // Tested before done(), so that no poll touches the port once closing has begun.
        if (gTerminate) EndProgram();
        return done();
    });
    // The main window closed while the wait ran (it set the quit flag, ended
    // the waits through EndWaitsForUnload and closed the port): the program
    // ends here.
    if (gTerminate) EndProgram();
    return result;
}

bool WaitUntilTime(std::chrono::steady_clock::time_point until, const std::function<bool()>& done) {
    const bool result = WaitUntil(until, [&] {
        if (gTerminate) EndProgram();
        return done();
    });
    if (gTerminate) EndProgram();
    return result;
}

bool WaitFrom(int start, int limit, const std::function<bool()>& done) {
    gTimeout = static_cast<int16_t>(start);
    return WaitBelow(limit, done);
}

bool PollBelow(Statements& s, int limit, const std::function<bool()>& poll) {
    bool failed = false;
    const bool done = WaitBelow(limit, [&] {
        bool complete = false;
        // A failed poll has to stop the wait, or it would fail again on each pass. WaitBelow then
        // reports true, which is why the local mark is checked again afterwards; earlier failures
        // recorded in s play no part.
        if (!s.Step([&] { complete = poll(); })) failed = true;
        return complete || failed;
    });
    return done && !failed;
}

bool PollFrom(Statements& s, int start, int limit, const std::function<bool()>& poll) {
    gTimeout = static_cast<int16_t>(start);
    return PollBelow(s, limit, poll);
}

void PassTime(int start, int limit) {
    // The condition never holds, so the span runs out in full: PassTime(20, 19) ends when gTimeout
    // reaches 18.
    WaitFrom(start, limit, [] { return false; });
}

int AnswerTicks(int bytes) {
    const int rate = LineRate();
    // Ten bits a byte on the line, rounded up to whole seconds.
    const int64_t bits = static_cast<int64_t>(bytes) * 10;
    // Adding rate - 1 rounds up: 1000 bytes at 9600 baud are 10000 bits, (10000 + 9599) / 9600 = 2
    // seconds.
    const int seconds = static_cast<int>((bits + rate - 1) / rate);
    return seconds < 1 ? 1 : seconds;
}

std::chrono::nanoseconds LineTime(int64_t bytes) {
    // Multiplies before dividing to keep the fraction: 2 bytes at 9600 baud give 2,083,333 ns, so
    // QuietSpan is about 22 ms at that rate.
    return std::chrono::nanoseconds(bytes * 10'000'000'000LL / LineRate());
}

std::chrono::nanoseconds QuietSpan() { return kPacketGap + LineTime(2); }

int CountWhenQuiet(Statements& s, int limit) {
    SerialPort& port = ThePort();
    // The count is watched until it has stood still for longer than the span:
    // the time a count was first seen is no earlier than its last byte came, so
    // the quiet it measures is never longer than the line's.
    int seen = -1;
    std::chrono::steady_clock::time_point since{};
    int result = -1;
    const bool quiet = PollBelow(s, limit, [&] {
        const int now = port.BytesWaiting();
        const auto at = TheClock().Steady();
        if (now != seen) {
            seen = now;
            since = at;
            return false;
        }
        if (at - since <= QuietSpan()) return false;
        result = now;
        return true;
    });
    return quiet ? result : -1;
}

void AwaitAnswerEnd(Statements& s, int limit) { CountWhenQuiet(s, limit); }

std::string CarrierLostMessage(const std::string& during) { return "The modem connection was lost while " + during + "."; }

std::string ReadAnswerFault(int32_t address, int got, int wanted) {
    return "The device's answer to the read of address " + HexText32(address) + " was " + std::to_string(got) + " bytes where " +
           std::to_string(wanted) + " belong to it: nothing of it is shown. Please read again.";
}

void AwaitQuietLine(Statements& s) {
    SerialPort& port = ThePort();
    for (int round = 0; round < 5; ++round) {
        bool heard = false;
        // The poll never reports success, so each round listens for its whole span, from 30 until
        // below 29. One round without a byte is enough to finish. A failure already recorded in s
        // also stops the loop after the first round.
        PollFrom(s, 30, 29, [&] {
            if (port.BytesWaiting() > 0) {
                heard = true;
                port.ClearInput();
            }
            return false;
        });
        if (!heard || s.failed) return;
    }
}

std::string PortOpenFailure(int port, const std::string& device, int32_t number, const std::string& systemText) {
    std::string cause;
    if (number == PortInvalid) cause = "no such device: is the adapter plugged in?";
    else if (number == PortAlreadyOpen) cause = "it is in use by another program, or this user may not use it.";
    else cause = systemText.empty() ? "the system gave no reason" : systemText;
    return "The port COM " + std::to_string(port) + " (" + device + ") cannot be opened: " + cause +
           " Another port can be chosen under Extras > Options > Comm-Port...";
}

void OpenPort() {
    SerialPort& port = ThePort();
    try {
        port.Open();
    } catch (const ProgramError& e) {
        // A port that this program holds open already is no failure to explain.
        if (e.Number() == PortAlreadyOpen && port.IsOpen()) throw;
        std::string system = e.Description();
        if (!system.empty() && system.back() != '.') system += '.';
        // The number and source are kept, so callers that choose their reaction by number, such as
        // Step and OpenComPort, still recognise the failure.
        throw ProgramError(e.Number(), e.Source(), PortOpenFailure(gCommPort, port.PortName(), e.Number(), system));
    }
}

void DisableMenus() { TheDeviceView().SetMenusEnabled(false); }
void EnableMenus() { TheDeviceView().SetMenusEnabled(true); }

namespace {
// Changed only when a device has answered; an unsuccessful search keeps the earlier rate.
std::string gFoundRate = "9600";
}  // namespace

std::string LastFoundRate() { return gFoundRate; }

bool OpenComPort() { return OpenComPort("9600"); }

bool OpenComPort(const std::string& startRate) {
    SerialPort& port = ThePort();
    bool result = false;
    bool failure = false;
    // A failing port statement sets the failure mark; a port in use says nothing.
    const auto step = [&](const std::function<void()>& statement) {
        // After the first failure the remaining steps do nothing, so one fault gives at most one
        // message before the loop reaches its exit.
        if (failure) return;
        try {
            statement();
        } catch (const ProgramError& e) {
            failure = true;
            if (e.Number() != PortAlreadyOpen) MsgBox(e.Description());
        }
    };
    // Other rates fall back to 9600 because the search stops on coming round to firstRate, which
    // has to be one of the three in the cycle.
    gBaud = startRate == "57600" || startRate == "19200" ? startRate : "9600";
    const std::string firstRate = gBaud;
    bool closed = false;
    step([&] { closed = !port.IsOpen(); });
    if (closed) step([&] { port.SetPortNumber(gCommPort); });
    for (;;) {
        step([&] {
            // In later rounds the port is usually open already, and only its settings change.
            port.SetSettings(LineSettings());
            if (!port.IsOpen()) OpenPort();
        });
        gTimeout = 12;
        step([&] { port.ClearInput(); });
        step([&] { port.Write(std::string(1, XON)); });
        std::string byte;
        WaitBelow(10, [&] {
            // Ends the wait at once; the result is not used, since failure is tested below.
            if (failure) return true;
            step([&] { byte = port.ReadByte(); });
            return byte == std::string(1, XON) || byte == std::string(1, NAK);
        });
        if (!failure && (byte == std::string(1, XON) || byte == std::string(1, NAK))) {
            gFoundRate = gBaud;
            return true;
        }
        if (gBaud == "9600") gBaud = "57600";
        else if (gBaud == "57600") gBaud = "19200";
        else gBaud = "9600";
        bool open = false;
        try {
            open = port.IsOpen();
        } catch (const ProgramError&) {
        }
        // Only a failure closes the port here, and only with gVerbindung at 0. A search that finds
        // nothing leaves it open for the caller to close.
        if (open && gVerbindung == 0 && failure) {
            try {
                port.Close();
            } catch (const ProgramError& e) {
                MsgBox(e.Description());
            }
        }
        // A port that failed has been shown: the caller must not try it again.
        if (failure) return false;
        // Starting at 57600 the cycle is 57600, 19200, 9600. When all three stay silent the result
        // is true with gBaud back at the first rate, so true alone does not show that a device
        // answered.
        if (gBaud == firstRate) return result;
        result = true;
    }
}

bool CloseComPort() {
    try {
        // Cleared before the port is touched, so it stays cleared even when closing fails.
        if (gConnected) gConnected = false;
        if (ThePort().IsOpen()) ThePort().Close();
        return true;
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
        return false;
    }
}

// Port failures are not caught here, nor in XonHandshake: they reach the caller, who needs a Step
// or a handler of its own.
void FixedRateSetup() {
    SerialPort& port = ThePort();
    if (!port.IsOpen()) port.SetPortNumber(gCommPort);
    port.SetSettings(LineSettings());
    if (!port.IsOpen()) OpenPort();
}

bool XonHandshake(int start) {
    SerialPort& port = ThePort();
    gTimeout = static_cast<int16_t>(start);
    // Old input goes first, or a leftover XON or NAK would pass for the answer. Either byte
    // counts, as both show that something is responding.
    port.ClearInput();
    port.Write(std::string(1, XON));
    return WaitBelow(10, [&] {
        const std::string byte = port.ReadByte();
        return byte == std::string(1, XON) || byte == std::string(1, NAK);
    });
}
