/*
 * Drives a chip's bootloader with hex records: it reads the identifying registers, erases, checks
 * for blank, programs an image and compares it back, reporting to a panel as it goes. The caller's
 * exchange function carries each record out and returns the answer, and an answer that is missing
 * or not the expected one generally ends the operation as "Timeout". The connect reads settle the
 * panel's RC2 choice, which later selects the blank-check range and the records for HSB and the
 * boot version, so they belong before the other operations. RunBootSteps chains the ticked
 * operations and turns their results into marks; a lost port ends the chain, while a failed step
 * does not.
 */
#include "device/BootloaderSteps.h"

#include <algorithm>
#include <cstdio>

#include "device/SerialLink.h"
#include "platform/Platform.h"

namespace {

const char* Title(BootStep step) {
    switch (step) {
        case BootStep::Erase: return "Full Chip Erase";
        case BootStep::Blank: return "Blank Check";
        case BootStep::Program: return "Program";
        case BootStep::Verify: return "Verify";
    }
    return "";
}

// An operation that failed, with the message its window shows.
DeviceResult Failure(const std::string& message, const char* title) {
    DeviceResult result;
    result.outcome = DeviceOutcome::Failed;
    result.messages.push_back(message);
    result.icon = MsgIcon::Critical;
    result.title = title;
    return result;
}

DeviceResult Timeout(BootStep step) { return Failure("Timeout", Title(step)); }

// A register read into its box; false when it brought nothing.
bool ReadRegister(BootloaderPanel& panel, const HexExchange& exchange, const std::string& record, RegisterBox box) {
    const std::string value = exchange(record, 2);
    // The box gets the value even when it is empty, so a failed read is passed on to the panel as
    // well as to the caller.
    panel.SetRegister(box, value);
    return !value.empty();
}

// The record follows the panel's choice at the moment of the call, so SelectRC2 has to come before
// it.
std::string HsbRecord(const BootloaderPanel& p) { return p.IsRC2() ? "020000050706" : "020000050703"; }
std::string VersionRecord(const BootloaderPanel& p) { return p.IsRC2() ? "020000050F00" : "020000050800"; }

// Measured from address 0, not from the lowest address used: 0x200 of 0x400 gives 50. A high of 0
// or less counts as finished, which also avoids dividing by zero.
double Percent(int32_t a, int32_t high) { return high <= 0 ? 100.0 : std::min(100.0, a * 100.0 / high); }

}  // namespace

// Fills the digits from the right and keeps only the low 16 bits: 0x1A2B gives "1A2B", 0x12345
// gives "2345".
std::string Hex4(int32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4) s[static_cast<size_t>(i)] = digits[value & 15];
    return s;
}

// Joins byte count, address, type 00 and data, without a start mark or checksum. Two bytes 12 34
// at 0x0100 give "020100001234". The count is one byte, so the data must not exceed 255 bytes.
std::string ProgramRecord(int32_t address, const std::string& bytes) {
    return Hex2(static_cast<unsigned char>(bytes.size())) + Hex4(address) + "00" + HexBytes(bytes);
}

// Asks for the inclusive range start to end: 0 and 0x3FF give "05000004000003FF00".
std::string DisplayRecord(int32_t start, int32_t end) { return "05000004" + Hex4(start) + Hex4(end) + "00"; }

// Tries one version record, then the other; an answer to the second selects RC2 for now. The first
// register that brings nothing ends the reading with false, leaving the later boxes untouched.
bool ReadConnectRegisters(BootloaderPanel& panel, const HexExchange& exchange) {
    std::string version = exchange("020000050800", 2);
    if (version.empty()) {
        version = exchange("020000050F00", 2);
        if (!version.empty()) panel.SelectRC2(true);
    }
    panel.SetRegister(RegisterBox::BootVer, version);
    if (version.empty()) return false;
    if (!ReadRegister(panel, exchange, "020000050700", RegisterBox::DevSSB)) return false;
    if (!ReadRegister(panel, exchange, "020000050000", RegisterBox::MID)) return false;
    if (!ReadRegister(panel, exchange, "020000050001", RegisterBox::DevID1)) return false;
    const std::string id2 = exchange("020000050002", 2);
    panel.SetRegister(RegisterBox::DevID2, id2);
    // This test must precede the selection below, because an empty id also differs from "FC" and
    // would select RC2.
    if (id2.empty()) return false;
    // DevID2 has the final say and may overturn the choice made from the version record, which is
    // why the version is read again below with the record that matches.
    panel.SelectRC2(id2 != "FC");
    if (!ReadRegister(panel, exchange, "020000050003", RegisterBox::DevID3)) return false;
    if (!ReadRegister(panel, exchange, "020000050E00", RegisterBox::BootID1)) return false;
    if (!ReadRegister(panel, exchange, "020000050E01", RegisterBox::BootID2)) return false;
    if (!ReadRegister(panel, exchange, HsbRecord(panel), RegisterBox::HSB)) return false;
    if (!ReadRegister(panel, exchange, VersionRecord(panel), RegisterBox::BootVer)) return false;
    if (!ReadRegister(panel, exchange, "020000050702", RegisterBox::DevSBV)) return false;
    return ReadRegister(panel, exchange, "020000050701", RegisterBox::DevBSB);
}

DeviceResult EraseChip(BootloaderPanel& panel, const HexExchange& exchange) {
    if (exchange("0100000307", 0) != "OK") return Timeout(BootStep::Erase);
    double progress = 20;
    int16_t seen = 30;
    WaitFrom(30, 28, [&] {
        // The bar moves only when gTimeout changes, not on every call of the callback; starting at
        // 20, the first change gives 40.
        if (gTimeout != seen) {
            seen = gTimeout;
            progress += 20;
            panel.SetProgress(BootStep::Erase, progress);
        }
        return false;
    });
    const struct {
        const char* record;
        RegisterBox box;
    } reads[] = {{"020000050700", RegisterBox::DevSSB}, {"020000050000", RegisterBox::MID},
                 {"020000050001", RegisterBox::DevID1}, {"020000050002", RegisterBox::DevID2},
                 {"020000050003", RegisterBox::DevID3}};
    for (const auto& r : reads)
        if (!ReadRegister(panel, exchange, r.record, r.box)) return Timeout(BootStep::Erase);
    if (!ReadRegister(panel, exchange, HsbRecord(panel), RegisterBox::HSB) ||
        !ReadRegister(panel, exchange, VersionRecord(panel), RegisterBox::BootVer) ||
        !ReadRegister(panel, exchange, "020000050702", RegisterBox::DevSBV) ||
        !ReadRegister(panel, exchange, "020000050701", RegisterBox::DevBSB))
        return Timeout(BootStep::Erase);
    return {};
}

DeviceResult BlankCheck(BootloaderPanel& panel, const HexExchange& exchange) {
    // Laid out like the display record but ending in 01; the range is 0000 to 7FFF for RC2 and
    // 0000 to FBFF otherwise.
    const char* record = panel.IsRC2() ? "0500000400007FFF01" : "050000040000FBFF01";
    if (exchange(record, 0) != "OK") return Timeout(BootStep::Blank);
    if (!ReadRegister(panel, exchange, "020000050700", RegisterBox::DevSSB)) return Timeout(BootStep::Blank);
    return {};
}

// Writes the image from HexLow in lines of 16 bytes and stops at the first record not answered
// with "OK", so a failure can leave the chip partly programmed. RunBootSteps checks the file too,
// but these tests also cover a call made on its own.
DeviceResult ProgramChip(BootloaderPanel& panel, const HexImage& image, const HexExchange& exchange) {
    const std::string refusal = HexFileRefusal(image);
    if (!refusal.empty()) return Failure(refusal, "Program");
    if (!image.Loaded()) return Failure("No HEX-Data loaded", "Program");
    if (!image.HasData()) return Failure(HexNoDataRefusal(image), "Program");
    for (int32_t a = image.HexLow; a <= image.HexHigh; a += 16) {
        panel.SetProgress(BootStep::Program, Percent(a, image.HexHigh));
        // The last line stops at the end of the code memory.
        const int32_t count = std::min<int32_t>(16, 0x10000 - a);
        // Each line is sent twice to the same address, first as all FF and then with the data, and
        // both must be acknowledged.
        const std::string erased(static_cast<size_t>(count), static_cast<char>(0xFF));
        if (exchange(ProgramRecord(a, erased), 0) != "OK") return Timeout(BootStep::Program);
        const std::string data(image.HexBuffer.begin() + a, image.HexBuffer.begin() + a + count);
        if (exchange(ProgramRecord(a, data), 0) != "OK") return Timeout(BootStep::Program);
    }
    if (exchange("03000003060000", 0) != "OK") return Timeout(BootStep::Program);
    if (!ReadRegister(panel, exchange, "020000050701", RegisterBox::DevBSB) ||
        !ReadRegister(panel, exchange, "020000050700", RegisterBox::DevSSB))
        return Timeout(BootStep::Program);
    return {};
}

// Returns the first differing address, -1 when everything matches, or -2 when the answer is
// unreadable or has too few lines. A line is 37 characters: four address digits, one separator and
// 32 data digits, so byte j starts at 5 + 2 * j.
int32_t CompareDisplayAnswer(const std::string& answer, int expectedLines, const HexImage& image) {
    std::string text = answer;
    int lines = 0;
    while (text.size() >= 37) {
        if (!text.empty() && text[0] == '\r') text.erase(0, 1);
        if (!text.empty() && text[0] == '\n') text.erase(0, 1);
        // Removing the line break may have left less than a full line, so the size is tested again
        // before the digits are read.
        if (text.size() < 37) break;
        const int32_t address = HexValue(text, 0, 4);
        if (address < 0) return -2;
        for (int j = 0; j < 16; ++j) {
            const int32_t value = HexValue(text, 5 + 2 * static_cast<size_t>(j), 2);
            if (value < 0) return -2;
            // A line that reaches past the code memory is compared only up to 0xFFFF, which also
            // keeps the index within that range.
            if (address + j > 0xFFFF) break;
            if (value != image.HexBuffer[static_cast<size_t>(address + j)]) return address + j;
        }
        ++lines;
        text.erase(0, 37);
    }
    return lines >= expectedLines ? -1 : -2;
}

DeviceResult VerifyChip(BootloaderPanel& panel, const HexImage& image, const HexExchange& exchange) {
    if (!image.Loaded()) return Failure("No HEX-Data loaded", "Verify");
    if (!image.HasData()) return Failure(HexNoDataRefusal(image), "Verify");
    // Blocks are not cut at HexHigh: with HexLow 0 and HexHigh 0x420 the second block is 0x400 to
    // 0x7FF, so the buffer's bytes after HexHigh are compared too.
    for (int32_t b = image.HexLow; b <= image.HexHigh; b += 1024) {
        panel.SetProgress(BootStep::Verify, Percent(b, image.HexHigh));
        // A block ends with the code memory at the latest.
        const int32_t end = std::min<int32_t>(b + 1023, 0xFFFF);
        // Rounds up to whole lines: 1024 bytes give (1023 + 16) / 16 = 64.
        const int lines = (end - b + 16) / 16;
        // Each line counts 37 characters plus two for its line break, less one at the end: 64
        // lines give 2495, which fits the 16-bit length.
        const auto length = static_cast<int16_t>(lines * 39 - 1);
        std::string answer = exchange(DisplayRecord(b, end), length);
        // An empty answer earns one repeat of the request; an unreadable or short one does not.
        if (answer.empty()) answer = exchange(DisplayRecord(b, end), length);
        if (answer.empty()) return Timeout(BootStep::Verify);
        const int32_t difference = CompareDisplayAnswer(answer, lines, image);
        if (difference == -2) return Timeout(BootStep::Verify);
        if (difference >= 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(difference));
            return Failure(std::string("Verify Error at ") + hex, "Verify");
        }
    }
    if (!ReadRegister(panel, exchange, "020000050700", RegisterBox::DevSSB)) return Timeout(BootStep::Verify);
    return {};
}

BootRunMarks RunBootSteps(BootloaderPanel& panel, const HexImage& image, BootRunChoice ticked,
                          const HexExchange& exchange, const std::function<bool()>& portFailed,
                          const std::function<void(const DeviceResult&)>& show) {
    BootRunMarks marks{};
    // The order must match the values of BootStep, since the index is cast to a step and also used
    // for marks.
    const bool chosen[] = {ticked.erase, ticked.blank, ticked.program, ticked.verify};
    // A faulty file stops the whole run before the chip is erased, and so does
    // a file without data when it is to be programmed or verified: the chip
    // would be left erased, with Program and Verify green.
    std::string refusal = HexFileRefusal(image);
    if (refusal.empty() && (ticked.program || ticked.verify)) refusal = HexNoDataRefusal(image);
    if (!refusal.empty()) {
        MsgBox(refusal, MsgButtons::OK, MsgIcon::Critical, "Run");
        for (int i = 0; i < 4; ++i)
            if (chosen[i]) {
                marks[static_cast<size_t>(i)] = StepMark::Red;
                panel.MarkStep(static_cast<BootStep>(i), false);
            }
        return marks;
    }
    // Runs one step and marks it green only if it succeeded and the port held. The return value
    // tells only whether the port held, so after a failed blank check, for example, a ticked
    // Program still runs.
    const auto run = [&](BootStep step, const std::function<DeviceResult()>& work) {
        const DeviceResult result = work();
        const bool lost = portFailed();
        // The port's own message has been shown: "Timeout" would tell it twice.
        if (!lost) show(result);
        marks[static_cast<size_t>(step)] = result.Done() && !lost ? StepMark::Green : StepMark::Red;
        panel.MarkStep(step, marks[static_cast<size_t>(step)] == StepMark::Green);
        return !lost;
    };
    const auto bars = [&](BootStep step, bool on) { panel.ShowProgress(step, on); };
    bool going = true;
    bars(BootStep::Erase, true);
    panel.SetProgress(BootStep::Erase, 20);
    if (ticked.erase) going = run(BootStep::Erase, [&] { return EraseChip(panel, exchange); });
    bars(BootStep::Erase, false);
    if (!going) return marks;

    bars(BootStep::Blank, true);
    if (ticked.blank) {
        WaitFrom(30, 25, [&] {
            // At gTimeout 27 this gives 3 / 6.0 * 100 = 50; the 6.0 keeps the division from being
            // cut to a whole number.
            panel.SetProgress(BootStep::Blank, (30 - gTimeout) / 6.0 * 100);
            return false;
        });
        going = run(BootStep::Blank, [&] { return BlankCheck(panel, exchange); });
    }
    bars(BootStep::Blank, false);
    // Steps not reached keep the initial value that marks was given at the top.
    if (!going) return marks;

    bars(BootStep::Program, true);
    if (ticked.program) {
        PassTime(30, 29);
        going = run(BootStep::Program, [&] { return ProgramChip(panel, image, exchange); });
    }
    bars(BootStep::Program, false);
    if (!going) return marks;

    bars(BootStep::Verify, true);
    if (ticked.verify) run(BootStep::Verify, [&] { return VerifyChip(panel, image, exchange); });
    return marks;
}
