/*
 * Plays the display's side of the link as a state machine fed byte by byte. Receive passes a write
 * to Byte, which gives the bytes to the modem while that is offline or in command mode, and
 * otherwise to Display. There mode_ decides whether a byte belongs to a command, a raw frame, a
 * text line or a bootloader record, and buf_ gathers the unfinished piece. Complete pieces go to
 * Command, Frame, CardLine or BootRecord, which log them, change the stored memory and answer
 * through the port. Tick moves restarts and dialing on.
 */
#include "support/SimulatedDisplay.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "support/FakeSerialPort.h"

namespace {

constexpr char kXon = 0x11;
constexpr char kNak = 0x15;

// Pads with zeros to at least the given digits: Hex(0x1A2B, 5) gives "01A2B".
std::string Hex(uint32_t value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

// Stops early at the end of the text. The characters must be hex digits, as others are not
// rejected.
int HexValue(const std::string& text, size_t at, size_t count) {
    int v = 0;
    for (size_t i = at; i < at + count && i < text.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        v = v * 16 + (c >= 'A' ? c - 'A' + 10 : c - '0');
    }
    return v;
}

// Goes through unsigned char so that bytes from 0x80 up do not turn negative in sums and shifts.
unsigned char At(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

SimulatedDisplay::SimulatedDisplay() : flash(65536, '\xFF'), chip(65536, 0xFF) {
    // The explicit length of 20 keeps the zero bytes; without it the string would end at the first
    // one and be empty.
    versionAnswer = std::string("\x00\x07N-ID\x01\x00\x1A\x2B\x3C\x4D\x5E\x00\x00\x00\x00\x00\x01\x05", 20);
}

void SimulatedDisplay::Poke(int32_t address, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) memory[address + static_cast<int32_t>(i)] = At(bytes, i);
}

// Addresses never written read as 0, whereas the card's read as 0xFF.
std::string SimulatedDisplay::Peek(int32_t address, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const auto it = memory.find(address + i);
        out += static_cast<char>(it == memory.end() ? 0 : it->second);
    }
    return out;
}

void SimulatedDisplay::Say(const std::string& bytes, FakeSerialPort& port) { port.Answer(bytes); }

void SimulatedDisplay::SayRead(const std::string& answer, FakeSerialPort& port) {
    ++reads_;
    // reads_ counts from 1 over memory and card reads together, so strayBeforeReads {2} puts an
    // XON ahead of the second read's answer.
    const std::string bytes = (strayBeforeReads.count(reads_) ? std::string(1, kXon) : std::string()) + answer;
    // With lateTicks set, an empty lateReads makes every read late; otherwise just the listed ones
    // are.
    if (lateTicks > 0 && (lateReads.empty() || lateReads.count(reads_))) port.AnswerAfter(lateTicks, bytes);
    else Say(bytes, port);
}

void SimulatedDisplay::Receive(const std::string& bytes, int rate, FakeSerialPort& port) {
    rate_ = rate;
    if (silent) return;
    const std::string& line = bytes;
    for (char c : line) Byte(static_cast<unsigned char>(c), port);
}

void SimulatedDisplay::Byte(unsigned char c, FakeSerialPort& port) {
    // Until a call is connected, and again after a Break, bytes build a modem command that ends at
    // the carriage return; the display sees none of them.
    if (modem && (commandMode_ || !online)) {
        if (c == '\r') {
            const std::string line = modemLine_;
            modemLine_.clear();
            ModemLine(line, port);
        } else if (c != '\n') {
            modemLine_ += static_cast<char>(c);
        }
        return;
    }
    // The bootloader follows any rate; the display's firmware only its own.
    if (!modem && baud != 0 && mode_ != Mode::BootAutobaud && mode_ != Mode::Boot && rate_ != baud) return;
    Display(c, port);
}

void SimulatedDisplay::ModemLine(const std::string& line, FakeSerialPort& port) {
    if (dialing_ > 0) return;
    const std::string upper = Upper(line);
    if (upper.rfind("ATDT", 0) == 0) {
        log.push_back("dial " + line.substr(4));
        // At least one tick, because the dial answer is sent from Tick when the count reaches
        // zero.
        dialing_ = std::max(dialTicks, 1);
    } else if (upper == "ATH") {
        log.push_back("hangup");
        online = false;
        Say("\r\nOK\r\n", port);
    } else {
        log.push_back("modem init " + line);
        Say(modemInitAnswer, port);
    }
}

void SimulatedDisplay::Break() {
    if (modem) commandMode_ = true;
}

void SimulatedDisplay::Tick(FakeSerialPort& port) {
    // With restartTicks 2 the first tick leaves 1 and the second brings the display back. fresh_
    // then marks that the next XON may open a raw frame transfer.
    if (mode_ == Mode::Restarting && --restart_ <= 0) {
        mode_ = Mode::Normal;
        fresh_ = true;
        firstXon_ = true;
    }
    if (dialing_ > 0 && --dialing_ == 0) {
        Say(dialAnswer, port);
        // Both tests are needed: an answer that holds CONNECT as well as NO CARRIER must not count
        // as a connection.
        if (Upper(dialAnswer).find("CONNECT") != std::string::npos &&
            Upper(dialAnswer).find("NO CARRIER") == std::string::npos) {
            online = true;
            commandMode_ = false;
            firstXon_ = true;
        }
    }
}

void SimulatedDisplay::Display(unsigned char c, FakeSerialPort& port) {
    switch (mode_) {
    case Mode::Restarting:
        return;
    case Mode::RawFrames:
        buf_ += static_cast<char>(c);
        // A raw frame is two address bytes, frameSize data bytes, two sum bytes and a closing
        // 0xA5, hence the 5.
        if (buf_.size() == static_cast<size_t>(frameSize + 5)) {
            const std::string f = buf_;
            buf_.clear();
            Frame(f, port);
        }
        return;
    case Mode::Card:
    case Mode::RemotePassword:
    case Mode::RemoteCommand:
        if (c == '\n') return;
        if (c != '\r') {
            buf_ += static_cast<char>(c);
            return;
        }
        {
            const std::string line = buf_;
            buf_.clear();
            if (mode_ == Mode::Card) {
                CardLine(line, port);
            } else if (mode_ == Mode::RemotePassword) {
                log.push_back(line);
                if (line == "GRAVUK") {
                    Say(">", port);
                    mode_ = Mode::RemoteCommand;
                } else {
                    Say("\r\nWRONG\r\n", port);
                    mode_ = Mode::Normal;
                }
            } else {
                log.push_back(line);
                Say("OK\r\n", port);
                if (line == "AT*E") mode_ = Mode::Normal;
            }
        }
        return;
    case Mode::BootAutobaud:
        if (c == 'U') {
            log.push_back("U");
            Say("U", port);
            mode_ = Mode::Boot;
        }
        return;
    case Mode::Boot:
        // A U between records is answered like the first one; inside a record it falls through and
        // is treated as part of it.
        if (c == 'U' && buf_.empty()) {
            log.push_back("U");
            Say("U", port);
            return;
        }
        // A colon starts a new record even in the middle of another, so a broken one cannot hold
        // up the next. Line ends are skipped without an echo.
        if (c == ':') buf_.clear();
        else if (buf_.empty() || c == '\r' || c == '\n') return;
        buf_ += static_cast<char>(c);
        Say(std::string(1, static_cast<char>(c)), port);
        if (buf_.size() >= 3) {
            // The first two digits give the data count; address, type and checksum add four bytes
            // and the count itself one. ":0100000307F5" has count 1, so it is full at 1 + 2 * 6 =
            // 13 characters.
            const size_t full = 1 + 2 * (static_cast<size_t>(HexValue(buf_, 1, 2)) + 5);
            if (buf_.size() == full) {
                const std::string record = buf_.substr(1);
                buf_.clear();
                BootRecord(record, port);
            }
        }
        return;
    case Mode::Normal:
        break;
    }

    // After a 6 everything up to the carriage return is one line; lines other than the two known
    // ones are dropped without an answer.
    if (line_) {
        if (c != '\r') {
            buf_ += static_cast<char>(c);
            return;
        }
        line_ = false;
        const std::string line = buf_;
        buf_.clear();
        if (line == "6:~%.MMC1") {
            log.push_back("MMC1");
            mode_ = Mode::Card;
            Say(std::string(1, kXon), port);
        } else if (line == "6:~%.0F@") {
            log.push_back("boot");
            mode_ = Mode::BootAutobaud;
        }
        return;
    }
    // While need_ is set, bytes are content, so a V or * inside data does not start a command of
    // its own.
    if (need_ > 0) {
        // A frame damaged on the line: a byte lost, or one changed.
        if (buf_[0] == 'M' && dropFrames.count(frameWrites_) && buf_.size() == 10 && !dropped_) {
            // The frame now stays one byte short, so it completes only when a further byte is
            // sent. dropped_ limits the damage to one byte per frame.
            dropped_ = true;
            return;
        }
        if (buf_[0] == 'M' && corruptFrames.count(frameWrites_) && buf_.size() == 10 && !dropped_) {
            dropped_ = true;
            c ^= 0x40;
        }
        buf_ += static_cast<char>(c);
        // Must run before the length check below: need_ is still 6 here, and a write would be
        // carried out without its data. A length of 4 makes it 12: six header bytes, four data
        // bytes, two sum bytes.
        if (buf_.size() == 6 && (buf_[0] == 'C' || buf_[0] == 'W')) need_ = 8 + (At(buf_, 4) << 8) + At(buf_, 5);
        if (buf_.size() == need_) Command(port);
        return;
    }
    // The four stars must follow each other directly; another byte starts the count again.
    if (c != '*') stars_ = 0;
    switch (c) {
    case kXon:
        log.push_back("XON");
        // Without framePrefix, the first XON after a restart makes the following bytes raw frames,
        // with no M ahead of them, until the all-zero frame.
        if (fresh_ && !framePrefix) mode_ = Mode::RawFrames;
        fresh_ = false;
        Say(std::string(1, presenceNak ? kNak : kXon), port);
        if (firstXon_ && repeatFirstXonMs >= 0) port.AnswerAfterMs(repeatFirstXonMs, std::string(1, presenceNak ? kNak : kXon));
        firstXon_ = false;
        break;
    case 'V':
        log.push_back("V");
        Say(versionAnswer, port);
        break;
    case 'R':
    case 'C':
    case 'W':
    case 'I':
        buf_ = std::string(1, static_cast<char>(c));
        need_ = 6;
        break;
    case 'M':
        if (framePrefix) {
            ++frameWrites_;
            dropped_ = false;
            buf_ = "M";
            need_ = static_cast<size_t>(frameSize) + 6;
        }
        break;
    case '6':
        line_ = true;
        buf_ = "6";
        break;
    case '*':
        if (++stars_ == 4) {
            stars_ = 0;
            log.push_back("****");
            if (remotePrompt) {
                Say("\r\nREMOTE PASSWORD:", port);
                mode_ = Mode::RemotePassword;
            } else {
                Say("****", port);
            }
        }
        break;
    default:
        break;
    }
}

void SimulatedDisplay::Command(FakeSerialPort& port) {
    const std::string b = buf_;
    // Cleared before the command is carried out, so that the next byte starts afresh whichever
    // return is taken.
    buf_.clear();
    need_ = 0;
    const char cmd = b[0];
    if (cmd == 'R' || cmd == 'C' || cmd == 'W') {
        const int32_t page = At(b, 1);
        const int32_t offset = (At(b, 2) << 8) + At(b, 3);
        const int32_t length = (At(b, 4) << 8) + At(b, 5);
        // Page 1 with offset 0x0010 gives 0x01010, logged as "01010".
        const int32_t address = page * 4096 + offset;
        const std::string where = std::string(1, cmd) + " " + Hex(static_cast<uint32_t>(address), 5) + " " +
                                  std::to_string(length);
        if (cmd == 'R') {
            log.push_back(where);
            SayRead(Peek(address, length) + readTrailer, port);
            return;
        }
        const std::string data = b.substr(6, static_cast<size_t>(length));
        // The sum covers the data bytes alone, not the header: data 01 02 must be followed by 00
        // 03. On a mismatch memory stays unchanged.
        int32_t sum = 0;
        for (char d : data) sum += static_cast<unsigned char>(d);
        const int32_t sent = (At(b, 6 + static_cast<size_t>(length)) << 8) + At(b, 7 + static_cast<size_t>(length));
        log.push_back(where + " " + data);
        if (refuseWrites || sum != sent) {
            Say(std::string(1, kNak), port);
            return;
        }
        Poke(address, data);
        Say(std::string(1, kXon), port);
    } else if (cmd == 'I') {
        if (b != "Ireset") return;
        log.push_back("Ireset");
        ++resets;
        mode_ = Mode::Restarting;
        restart_ = restartTicks;
        // With no restart ticks the display is back at once, with the same state that Tick would
        // set.
        if (restart_ <= 0) {
            mode_ = Mode::Normal;
            fresh_ = true;
            firstXon_ = true;
        }
    } else if (cmd == 'M') {
        Frame(b.substr(1), port);
    }
}

void SimulatedDisplay::Frame(const std::string& f, FakeSerialPort& port) {
    // Checked ahead of the counting and the sum test: an all-zero frame lacks the closing 0xA5 and
    // would otherwise be refused. It gets no answer and does not use up a frame number.
    if (std::all_of(f.begin(), f.end(), [](char c) { return c == 0; })) {
        log.push_back("end");
        ++endFrames;
        if (mode_ == Mode::RawFrames) mode_ = Mode::Normal;
        return;
    }
    ++framesReceived_;
    // With silentAfterFrames 2, the third frame is neither stored nor answered, and later writes
    // are ignored too. A negative value turns this off.
    if (silentAfterFrames >= 0 && framesReceived_ > silentAfterFrames) {
        silent = true;
        return;
    }
    frames.push_back(f);
    const auto n = static_cast<size_t>(frameSize);
    const int32_t address = (At(f, 0) << 8) + At(f, 1);
    int32_t sum = 0;
    for (size_t i = 0; i < n + 2; ++i) sum += At(f, i);
    const int32_t sent = (At(f, n + 2) << 8) + At(f, n + 3);
    const bool bad = sum != sent || At(f, n + 4) != 0xA5;
    // The frame at which the carrier drops is not stored, and bytes after it go to the modem as
    // commands.
    if (modem && framesReceived_ == carrierLostAtFrame) {
        log.push_back("no carrier");
        online = false;
        commandMode_ = true;
        Say("\r\nNO CARRIER\r\n", port);
        return;
    }
    // Frame numbers count repeats too: with nakFrames {3} the third frame received is refused, and
    // its repeat arrives as the fourth.
    if (bad || nakEveryFrame || (nakFrames.count(framesReceived_) && !naked_.count(framesReceived_))) {
        naked_.insert(framesReceived_);
        log.push_back("nak " + Hex(static_cast<uint32_t>(address), 4));
        if (answerFrames) Say(std::string(1, kNak), port);
        return;
    }
    // Data that would run past the end of flash is cut off there.
    for (size_t i = 0; i < n && address + i < flash.size(); ++i) flash[address + i] = f[2 + i];
    log.push_back("frame " + Hex(static_cast<uint32_t>(address), 4));
    if (!answerFrames) return;
    const auto late = lateAnswerFrames.find(framesReceived_);
    if (late != lateAnswerFrames.end()) port.AnswerAfterMs(late->second, std::string(1, kXon));
    else Say(std::string(1, kXon), port);
    // This answer comes in addition to the normal one, as a duplicate or stray byte after
    // repeatDelayMs.
    if (repeatedAnswerFrames.count(framesReceived_)) port.AnswerAfterMs(repeatDelayMs, std::string(1, repeatByte));
}

void SimulatedDisplay::CardLine(const std::string& line, FakeSerialPort& port) {
    if (line == "6:~%.MMC0") {
        log.push_back("MMC0");
        mode_ = Mode::Normal;
        Say(std::string(1, kXon), port);
        return;
    }
    // Two letters, a two-digit count and eight address digits make 12 characters; shorter lines
    // get no answer.
    if (line.size() < 12) return;
    // The count is decimal, the address hex in two halves: "or1600010200" reads 16 bytes from
    // 0x00010200.
    const int count = (line[2] - '0') * 10 + (line[3] - '0');
    const auto address = static_cast<int32_t>(static_cast<uint32_t>(HexValue(line, 4, 4)) << 16 |
                                              static_cast<uint32_t>(HexValue(line, 8, 4)));
    log.push_back(line);
    if (cardSilent) return;
    if (line.rfind("or", 0) == 0) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            const auto it = card.find(address + i);
            out += static_cast<char>(it == card.end() ? 0xFF : it->second);
        }
        SayRead(out, port);
    } else if (line.rfind("ow", 0) == 0) {
        // While cardRefuse is set the write counter stands still, so the numbers in
        // refuseCardWrites count only writes made without it.
        if (cardRefuse || refuseCardWrites.count(++cardWrites_)) {
            Say("E", port);
            return;
        }
        // For writes the count is in hex digits, not bytes: "ow04" with the data "1A2B" stores two
        // bytes.
        for (int i = 0; i < count / 2; ++i)
            card[address + i] = static_cast<uint8_t>(HexValue(line, 12 + static_cast<size_t>(i) * 2, 2));
        Say("\r", port);
    }
}

void SimulatedDisplay::BootRecord(const std::string& record, FakeSerialPort& port) {
    std::vector<int> bytes;
    for (size_t i = 0; i + 1 < record.size(); i += 2) bytes.push_back(HexValue(record, i, 2));
    int sum = 0;
    for (int b : bytes) sum += b;
    log.push_back(record.substr(0, record.size() - 2));
    // The checksum byte brings the sum to a multiple of 256: 01 00 00 03 07 F5 adds up to 256.
    if (sum % 256 != 0) {
        Say("X\r\n", port);
        return;
    }
    // Display hands over full records only, so at least five bytes are present and the header can
    // be read without a check.
    const int count = bytes[0];
    const int address = bytes[1] * 256 + bytes[2];
    const int type = bytes[3];
    const auto data = [&](int i) { return bytes[4 + static_cast<size_t>(i)]; };
    if (type == 0) {
        for (int i = 0; i < count && address + i < 65536; ++i) chip[static_cast<size_t>(address + i)] = static_cast<uint8_t>(data(i));
        Say(".\r\n", port);
    } else if (type == 3) {
        // Only subtype 7 has an effect, erasing the whole chip to 0xFF; other type 3 records are
        // just acknowledged.
        if (count == 1 && data(0) == 7) std::fill(chip.begin(), chip.end(), 0xFF);
        Say(".\r\n", port);
    } else if (type == 5 && count == 2) {
        // Registers are looked up by four upper-case hex digits; one that is not listed reads as
        // 00.
        const auto it = registers.find(Hex(static_cast<uint32_t>(data(0) * 256 + data(1)), 4));
        Say((it == registers.end() ? std::string("00") : it->second) + ".\r\n", port);
    } else if (type == 4 && count == 5) {
        const int start = data(0) * 256 + data(1);
        const int end = data(2) * 256 + data(3);
        if (data(4) != 0) {
            Say(".\r\n", port);
            return;
        }
        std::string out = "\r\n";
        // The end address is inclusive and rows are whole: 0000 to 001F gives two rows, and an end
        // of 0010 gives the same two. A row that crosses 0xFFFF continues at address 0.
        for (int a = start; a <= end && a < 65536; a += 16) {
            out += Hex(static_cast<uint32_t>(a), 4) + "=";
            for (int j = 0; j < 16; ++j) out += Hex(chip[static_cast<size_t>((a + j) & 0xFFFF)], 2);
            out += "\r\n";
        }
        Say(out, port);
    } else {
        Say(".\r\n", port);
    }
}
