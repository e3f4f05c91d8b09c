#include "device/CardCommands.h"

#include <algorithm>

#include "device/SerialLink.h"
#include "platform/Platform.h"

std::string CardModeCommand(bool on) { return std::string("6:~%.MMC") + (on ? "1" : "0") + "\r"; }

std::string CardCount(int32_t count) {
    return std::string{static_cast<char>('0' + count / 10), static_cast<char>('0' + count % 10)};
}

std::string CardAddress(int32_t address) {
    const auto a = static_cast<uint32_t>(address);
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += Hex2(static_cast<unsigned char>((a >> shift) & 0xFF));
    return out;
}

std::string CardReadCommand(int32_t address, int16_t count) {
    return "or" + CardCount(count) + CardAddress(address) + "\r";
}

std::string CardWriteCommand(int32_t address, const std::string& bytes) {
    const std::string hex = HexBytes(bytes);
    return "ow" + CardCount(static_cast<int32_t>(hex.size())) + CardAddress(address) + hex + "\r";
}

std::string ReadDataMMC(int32_t address, int16_t length, bool asText) {
    Statements s;
    SerialPort& port = ThePort();
    const std::string command = CardReadCommand(address, length);
    // The wait spans the time request and answer need on the line, never less
    // than a full tick: a chunk is not given up while its answer is on the way.
    const int span = AnswerTicks(static_cast<int>(command.size()) + std::max<int16_t>(length, 0));
    std::string answer;
    for (int tries = 0; tries < 6; ++tries) {
        s.Step([&] { port.ClearInput(); });
        answer.clear();
        // A port that failed has been shown once: nothing more is tried on it.
        if (!s.Step([&] { port.Write(command); })) break;
        const bool whole = PollFrom(s, 30, 30 - span, [&] {
            answer += port.Read();
            return static_cast<int>(answer.size()) >= length;
        });
        // Exactly the bytes asked for and nothing after them: a stray byte
        // before the data shows only as a byte that follows the count.
        const bool exact =
            whole && static_cast<int>(answer.size()) == length && CountWhenQuiet(s, 30 - span) == 0;
        s.Step([&] { port.ClearInput(); });
        if (exact) break;
        if (s.failed) break;
        // A short answer or one with a byte that was not asked for: whatever
        // is still on the way must not be taken for the next try's answer, and
        // bytes out of place are never handed on.
        if (static_cast<int>(answer.size()) >= length) answer.clear();
        AwaitQuietLine(s);
    }
    return asText ? answer : HexBytes(answer);
}

void WriteDataMMC(int32_t address, int16_t length, const std::string& data) {
    TheUi().SetWaitCursor(true);
    Statements s;
    SerialPort& port = ThePort();
    const std::string bytes = data.substr(0, static_cast<size_t>(std::max<int16_t>(length, 0)));
    bool refused = false;
    for (size_t done = 0; done < bytes.size() || (done == 0 && bytes.empty()); done += 32) {
        const std::string part = bytes.substr(done, 32);
        // Each command is judged by its own answer: the input is cleared first.
        std::string answer;
        s.Step([&] { port.ClearInput(); });
        s.Step([&] { port.Write(CardWriteCommand(address + static_cast<int32_t>(done), part)); });
        PollFrom(s, 25, 20, [&] { return port.BytesWaiting() >= 1; });
        s.Step([&] { answer = port.Read(); });
        if (answer.empty() || answer[0] != '\r') {
            // A port that went away has said so; anything else is a refusal.
            refused = !s.portFailed;
            break;
        }
        if (bytes.empty()) break;
    }
    if (refused) MsgBox("Error in datatransfer !", MsgButtons::OK, MsgIcon::Information, "Variable writing");
}
