#pragma once
// The serial link shared by every device procedure: the presence test with its
// rate search, closing, the fixed-rate set-up, the XON handshake, the waits
// "S, below L" on the one-second countdown gTimeout, and the menu lock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- Procedures ----------------------------------------------------------

// Looks for the device at 9600, 57600 and 19200 baud (one XON each, answered by
// XON or NAK). False when a port failure ended the search (it has been shown).
bool OpenComPort();
// The same search starting at the given rate and going round the same cycle
// (9600, 57600, 19200).
bool OpenComPort(const std::string& startRate);
// The rate at which the last presence test found the device ("9600" before any).
std::string LastFoundRate();
// Clears gConnected, closes the port when it is open; false when closing failed
// (the failure has been shown).
bool CloseComPort();
// The menu lock of long device operations.
void DisableMenus();
void EnableMenus();

// ---- Helpers of the device procedures ------------------------------------

// Opens the program's port. A port that cannot be opened fails with its own
// number and a description that names the port as the user chose it ("COM 2"),
// the device behind it, the cause in plain words and where another port is
// chosen (PortOpenFailure).
void OpenPort();
std::string PortOpenFailure(int port, const std::string& device, int32_t number, const std::string& systemText);

// The port at gCommPort with gBaud ",n,8,1", opened when closed. The port is
// selected only while it is closed (an open modem line keeps its port).
void FixedRateSetup();
// Sets gTimeout to start, sends one XON and reads one byte per pass until XON or
// NAK arrives (true) or gTimeout falls below 10 (false).
bool XonHandshake(int start);

// The waits: gTimeout set to start (WaitFrom) or left as it is (WaitBelow); events
// run until done() holds (true) or gTimeout has fallen below limit (false). The
// closing of the main window (gTerminate) ends the program from any wait.
bool WaitFrom(int start, int limit, const std::function<bool()>& done);
bool WaitBelow(int limit, const std::function<bool()>& done);
// A wait that looks for no answer: start, below limit.
void PassTime(int start, int limit);
// A wait bounded by the steady time (WaitUntil): events run until done() holds
// (true) or until has been reached (false); the countdown is left alone. The
// closing of the main window ends the program as in WaitBelow.
bool WaitUntilTime(std::chrono::steady_clock::time_point until, const std::function<bool()>& done);

// How many ticks an answer wait must span so that the given number of bytes
// (request and answer) can cross the line at gBaud: at least one full tick, so
// the wait "S, below S - AnswerTicks" never ends before its answer can be there.
int AnswerTicks(int bytes);
// How long the given number of bytes takes on the line at gBaud (ten bits a
// byte): nothing can answer bytes sent at T before T plus this time.
std::chrono::nanoseconds LineTime(int64_t bytes);

// Closes the port when it is open, tells the window and throws ProgramEnd.
[[noreturn]] void EndProgram();

// Two upper-case hexadecimal digits of a byte.
std::string Hex2(unsigned char byte);
// Every byte of a byte string as Hex2, without separators.
std::string HexBytes(const std::string& bytes);
// The high and low byte of a 16-bit value.
std::string Word(int32_t value);

// The serial control's failure numbers.
constexpr int32_t PortInvalid = 8002;
constexpr int32_t PortAlreadyOpen = 8005;
constexpr int32_t PortNotOpen = 8018;

// The statements of one device procedure: each runs through Step, which shows a
// failing statement's description in a message box without a title of its own and
// goes on with the next one, unless the procedure's rules say otherwise.
enum class OnFailure { ShowAndGoOn, ShowAndEnd, EndSilently, GoOnSilently };
struct StatementRules {
    OnFailure notOpen = OnFailure::ShowAndGoOn;   // the port is not open (8018)
    OnFailure inUse = OnFailure::ShowAndGoOn;     // the port is in use (8005)
    bool terminateFirst = false;                  // a failure with gTerminate set ends the program
};
// Thrown by Step to end the procedure; the procedure catches it at its top.
struct EndProcedure {};
class Statements {
public:
    explicit Statements(StatementRules rules = {}) : rules_(rules) {}
    // Runs one statement; true when it did not fail.
    bool Step(const std::function<void()>& statement);
    bool failed = false;       // a statement has failed
    int32_t lastError = 0;     // number of the last failure
    bool portFailed = false;   // a failure of the port itself has been shown

private:
    StatementRules rules_;
    std::vector<std::string> shown_;   // a failure is shown once per procedure
};

// A wait whose poll is a statement of the procedure: a failing poll is shown once
// and ends the wait as a time-out (false).
bool PollFrom(Statements& s, int start, int limit, const std::function<bool()>& poll);
bool PollBelow(Statements& s, int limit, const std::function<bool()>& poll);
// After a request went unanswered: waits until the line has been quiet for a
// full tick (a late answer is thrown away as it arrives, up to five times), so
// that it is never taken for the answer to the next request.
void AwaitQuietLine(Statements& s);
// Answers may come in packets: a serial adapter on USB hands received bytes on
// in packets up to this far apart (its latency timer).
constexpr std::chrono::milliseconds kPacketGap{20};
// How long the line must stay quiet before an answer counts as complete: longer
// than the packet gap, with two byte times at gBaud to spare.
std::chrono::nanoseconds QuietSpan();
// Waits until no byte has arrived for longer than QuietSpan and returns how many
// are waiting then; -1 when the port failed, gTimeout fell below limit or the
// wait was ended (Cancel, closing). An answer is taken only when this count is
// exactly what its command asks for: a stray byte or a lost one changes it.
int CountWhenQuiet(Statements& s, int limit);
// After the bytes an answer needs at least are waiting: waits while further
// bytes of it keep coming (until the line is quiet as above, or gTimeout falls
// below limit), so that an answer longer than its minimum is read whole.
void AwaitAnswerEnd(Statements& s, int limit);
// The message of a modem line that dropped during a device operation: "The
// modem connection was lost while " and what was under way, with a full stop.
std::string CarrierLostMessage(const std::string& during);
// A read's answer that is not exactly what was asked for, naming the device
// address: "The device's answer to the read of address 1EF00 ...".
std::string ReadAnswerFault(int32_t address, int got, int wanted);

// The busy pointer for the lifetime of the object.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
