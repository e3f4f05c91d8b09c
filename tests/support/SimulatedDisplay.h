#pragma once
// A byte-level simulation of the display device behind a serial port: the
// presence test (XON answered by XON or NAK), the commands "V", "R", "C", "W" and
// "Ireset", download frames, the memory card ("6:~%.MMC1", "or", "ow",
// "6:~%.MMC0"), the user's modem and the remote modem in front of the device, and
// the controller's ISP bootloader ("6:~%.0F@", "U" autobaud, HEX records echoed
// and answered with "."). It listens only at its own rate; its answers follow
// the request over the line (or come a number of ticks late).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeSerialPort;

class SimulatedDisplay {
public:
    SimulatedDisplay();

    // ---- Configuration ----
    int baud = 9600;                  // the display's rate, 0 for any (the bootloader follows any rate)
    bool silent = false;              // answers nothing at all
    bool presenceNak = false;         // the presence XON is answered with NAK
    std::string versionAnswer;        // the "V" answer (default: junk, "N-ID", ID 001A2B3C4D5E, version 0105)
    bool refuseWrites = false;        // "C" and "W" answered with NAK
    std::string readTrailer = "\x5A\xA5";   // the two bytes behind an "R" answer
    int frameSize = 128;              // download frame data size
    bool framePrefix = true;          // frames begin with "M"
    std::set<int> nakFrames;          // frames (numbered from 1 as received) answered NAK once
    bool answerFrames = true;         // frames are answered (false: a silent download)
    bool nakEveryFrame = false;       // every frame is refused
    int silentAfterFrames = -1;       // falls silent for good once this many frames have come
    std::set<int> corruptFrames;      // "M" frames (numbered from 1 as they begin) with one byte changed on the line
    std::set<int> dropFrames;         // "M" frames that lose one byte on the line
    int carrierLostAtFrame = -1;      // the modem line drops with "NO CARRIER" in place of this frame's answer
    // Answers to "R" and card "or" requests (numbered from 1 as received) that
    // come lateTicks late; all of them when lateReads is empty.
    int lateTicks = 0;
    std::set<int> lateReads;
    // Answers to "R" and card "or" requests (numbered as above) that one stray
    // byte precedes on the line.
    std::set<int> strayBeforeReads;
    // Frames (numbered from 1 as received) whose XON is followed by a second
    // answer byte (repeatByte), repeatDelayMs after the first.
    std::set<int> repeatedAnswerFrames;
    int repeatDelayMs = 10;
    char repeatByte = 0x11;
    // The first XON after a restart or after the modem line came up (the
    // opening XON of a "Last Data" download) is answered a second time this
    // many ms after the first; -1: once.
    int repeatFirstXonMs = -1;
    // Frames (numbered from 1 as received) whose XON leaves this many ms later
    // than it could (a device that writes its memory at the end, a modem that
    // retransmits).
    std::map<int, int> lateAnswerFrames;
    int restartTicks = 2;             // input ignored after "Ireset"
    bool cardSilent = false;          // card commands get no answer
    bool cardRefuse = false;          // card writes answered with "E"
    std::set<int> refuseCardWrites;   // card writes (numbered from 1) answered with "E"
    // The user's modem in front of the line (the display is reached when online).
    bool modem = false;
    std::string modemInitAnswer = "\r\nOK\r\n";
    std::string dialAnswer = "\r\nCONNECT 9600\r\n";
    int dialTicks = 3;
    // The remote modem at the device: "****" gets "REMOTE PASSWORD:" (or the
    // stars back when false), "GRAVUK" CR gets ">".
    bool remotePrompt = true;
    // The chip bootloader's registers (the two data bytes of a read record, as
    // 4 hex digits → 2 answer characters).
    std::map<std::string, std::string> registers;

    // ---- What happened ----
    std::vector<std::string> log;     // "XON", "V", "R 1E0F00 4", "C ...", "W ...", "Ireset", "frame F000",
                                      // "nak F000", "end", "MMC1", "MMC0", "or ...", "ow ...", "boot", "U",
                                      // "modem init", "dial 0123", "hangup", "****", "GRAVUK", record texts
    std::map<int32_t, uint8_t> memory;   // page * 4096 + offset
    std::string flash;                   // the 64 KB download image (0xFF where nothing came)
    std::vector<std::string> frames;     // every download frame as received (without the prefix)
    std::map<int32_t, uint8_t> card;     // memory card bytes
    std::vector<uint8_t> chip;           // the controller's code memory (0xFF erased)
    int resets = 0;
    int endFrames = 0;
    bool online = false;                 // the modem connection stands

    // Memory helpers.
    void Poke(int32_t address, const std::string& bytes);
    std::string Peek(int32_t address, int count) const;

    // ---- The line ----
    void Receive(const std::string& bytes, int rate, FakeSerialPort& port);
    void Tick(FakeSerialPort& port);
    void Break();

private:
    enum class Mode { Normal, Restarting, RawFrames, Card, BootAutobaud, Boot, RemotePassword, RemoteCommand };
    void Byte(unsigned char c, FakeSerialPort& port);
    void Display(unsigned char c, FakeSerialPort& port);
    void Command(FakeSerialPort& port);
    void Frame(const std::string& frame, FakeSerialPort& port);
    void CardLine(const std::string& line, FakeSerialPort& port);
    void BootRecord(const std::string& record, FakeSerialPort& port);
    void ModemLine(const std::string& line, FakeSerialPort& port);
    void Say(const std::string& bytes, FakeSerialPort& port);

    Mode mode_ = Mode::Normal;
    std::string buf_;        // the command being received
    size_t need_ = 0;        // its full length, 0 while unknown
    bool line_ = false;      // collecting a line up to CR
    bool fresh_ = false;     // restarted, no XON since
    bool firstXon_ = false;  // restarted or the modem line came up, no XON since
    int restart_ = 0;
    int framesReceived_ = 0;
    std::set<int> naked_;
    int stars_ = 0;
    std::string modemLine_;
    int dialing_ = 0;
    bool commandMode_ = true;   // the user's modem takes AT commands
    int rate_ = 0;
    int frameWrites_ = 0;
    bool dropped_ = false;
    int reads_ = 0;
    int cardWrites_ = 0;
    void SayRead(const std::string& bytes, FakeSerialPort& port);
};
