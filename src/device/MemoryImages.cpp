#include "device/MemoryImages.h"

#include <fstream>

#include "device/CardCommands.h"
#include "device/DeviceCommands.h"
#include "device/DeviceInfo.h"
#include "device/LinkState.h"
#include "device/SerialLink.h"
#include "data/DisplaySettings.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

namespace {

const MemoryImageSpec kMemoryImages[3] = {
    {"Save Flash-Image", 0x80000, 65536, true},
    {"Save RAM-Image", 0x1000, 126976, false},
    {"Save Data-Flash-Image", 0x20000, 131072, false},
};

const CardImageSpec kCardImages[2] = {
    {"Save MMC-Image", "Binary (*.bin)|*.bin|All Files (*.*)|*.*", 0, 0x40000},
    {"Save MMC-Logger-Image", "Binary (*.txt)|*.txt|All Files (*.*)|*.*", 0x200000, 0x10000},
};

std::optional<std::string> AskImageFile(const char* title, const char* filter) {
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = filter;
    spec.defaultExt = "bin";
    spec.overwritePrompt = true;
    return TheUi().FileSave(spec);
}

void ShowTransmissionError() { MsgBox(DataTransmissionError, MsgButtons::OK, MsgIcon::Critical, ""); }

// The image file, created anew; false (with the failure shown) when it cannot be.
bool CreateImageFile(std::ofstream& file, const std::string& path) {
    file.open(path, std::ios::binary | std::ios::trunc);
    if (file) return true;
    MsgBox(ErrorDescription(err::PathFileAccess));
    return false;
}

bool AppendToImage(std::ofstream& file, const std::string& bytes) {
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (file) return true;
    MsgBox(ErrorDescription(err::PathFileAccess));
    return false;
}

bool Switch(Statements& s, bool on, int limit) {
    SerialPort& port = ThePort();
    const std::string command = CardModeCommand(on);
    for (int tries = 0; tries < 6; ++tries) {
        gTimeout = 30;
        s.Step([&] {
            port.ClearInput();
            port.ClearOutput();
        });
        s.Step([&] { port.Write(command); });
        const bool answered = PollFrom(s, 30, limit, [&] {
            const std::string b = port.ReadByte();
            return b == std::string(1, XON) || b == std::string(1, NAK);
        });
        if (answered) return true;
    }
    return false;
}

}  // namespace

int ImageChunkSize() { return gVersion == 1 ? 64 : 128; }

const MemoryImageSpec& MemoryImage(MemoryImageKind kind) { return kMemoryImages[static_cast<int>(kind)]; }
const CardImageSpec& CardImage(CardImageKind kind) { return kCardImages[static_cast<int>(kind)]; }

ImageOutcome SaveMemoryImage(MemoryImageKind kind, const ImageProgress& progress,
                             const std::function<bool()>& cancelled) {
    const MemoryImageSpec& spec = MemoryImage(kind);
    const auto path = AskImageFile(spec.title, "Binary (*.bin)|*.bin|All Files (*.*)|*.*");
    if (!path) return ImageOutcome::NotChosen;
    const int chunk = ImageChunkSize();
    const int32_t chunks = spec.bytes / chunk;
    std::ofstream file;
    if (!CreateImageFile(file, *path)) return ImageOutcome::Ended;
    int32_t address = spec.firstAddress;
    for (int32_t n = 0; n < chunks; ++n) {
        // The device answered at this rate a chunk ago: no probe at other rates.
        if (!OpenComPort(LastFoundRate())) return ImageOutcome::Ended;
        const auto page = static_cast<int16_t>(address / 4096), offset = static_cast<int16_t>(address % 4096);
        std::string data = ReadData(page, offset, static_cast<int16_t>(chunk), true);
        // A short or overlong answer is asked for once more; the image never
        // takes a chunk of another length, which would move every later byte.
        if (static_cast<int>(data.size()) != chunk && ThePort().IsOpen())
            data = ReadData(page, offset, static_cast<int16_t>(chunk), true);
        if (static_cast<int>(data.size()) != chunk) {
            // A port that went away has said so; a device that did not deliver is named here.
            const bool portGone = !ThePort().IsOpen();
            CloseComPort();
            if (!portGone) ShowTransmissionError();
            return ImageOutcome::Ended;
        }
        address += chunk;
        if (!AppendToImage(file, data)) {
            CloseComPort();
            return ImageOutcome::Ended;
        }
        progress(spec.showsChunkLength ? HexText32(address) + " / " + std::to_string(data.size()) : HexText32(address));
        CloseComPort();
        if (cancelled()) return ImageOutcome::Ended;
    }
    return ImageOutcome::Complete;
}

void OpenPortForCard() {
    SerialPort& port = ThePort();
    port.SetPortNumber(gCommPort);
    port.SetSettings(gBaud + ",n,8,1");
    OpenPort();
}

void ClosePortAfterCard() {
    ThePort().ClearInput();
    ThePort().Close();
}

bool SwitchCardMode(bool on, int limit) {
    Statements s;
    return Switch(s, on, limit);
}

namespace {

// The wait cursor on, the port open and the card mode switched on; false (with the
// port closed, the cursor off and the transmission error shown) when the display
// does not switch.
bool BeginCardBytes(Statements& s) {
    TheUi().SetWaitCursor(true);
    s.Step(OpenPortForCard);
    if (Switch(s, true, 28)) return true;
    s.Step(ClosePortAfterCard);
    TheUi().SetWaitCursor(false);
    ShowTransmissionError();
    return false;
}

// The card mode switched off, the port closed and the cursor off; the transmission
// error shown when the display does not switch off. A port that went away during
// the work has said so: nothing more is sent or shown.
void EndCardBytes(Statements& s) {
    const bool open = ThePort().IsOpen();
    const bool off = open && Switch(s, false, 28);
    s.Step(ClosePortAfterCard);
    TheUi().SetWaitCursor(false);
    if (open && !off) ShowTransmissionError();
}

}  // namespace

std::string ReadCardBytes(int32_t address, int16_t count) {
    Statements s;
    if (!BeginCardBytes(s)) return "";
    const std::string hex = ReadDataMMC(address, count, false);
    EndCardBytes(s);
    return hex;
}

void WriteCardBytes(int32_t address, int16_t count, const std::string& data) {
    Statements s;
    if (!BeginCardBytes(s)) return;
    s.Step([] { ThePort().ClearInput(); });
    WriteDataMMC(address, count, data);
    TheUi().SetWaitCursor(false);   // the card write leaves its pointer on
    EndCardBytes(s);
}

ImageOutcome SaveCardImage(CardImageKind kind, const std::function<bool()>& cancelled, const ImageProgress& progress) {
    const CardImageSpec& spec = CardImage(kind);
    const auto path = AskImageFile(spec.title, spec.filter);
    if (!path) return ImageOutcome::NotChosen;
    const int chunk = ImageChunkSize();
    std::ofstream file;
    if (!CreateImageFile(file, *path)) return ImageOutcome::Ended;
    BusyPointer busy;
    // A port that cannot be opened or is gone ends the image.
    Statements s({.notOpen = OnFailure::ShowAndEnd, .inUse = OnFailure::ShowAndEnd});
    const auto fail = [&] {
        s.Step(ClosePortAfterCard);
        ShowTransmissionError();
        return ImageOutcome::Ended;
    };
    try {
        try {
            OpenPortForCard();
        } catch (const ProgramError& e) {
            MsgBox(e.Description());
            return ImageOutcome::Ended;
        }
        if (!Switch(s, true, 29)) return fail();
        int32_t address = spec.firstAddress;
        int32_t count = 0;
        int recoveries = 0;   // of the chunk at address
        bool stopped = false;
        for (;;) {
            std::string data = ReadDataMMC(address, static_cast<int16_t>(chunk), true);
            if (static_cast<int>(data.size()) != chunk && ThePort().IsOpen())
                data = ReadDataMMC(address, static_cast<int16_t>(chunk), true);
            // A port that went away has said so: the image ends there.
            if (!ThePort().IsOpen()) return ImageOutcome::Ended;
            if (static_cast<int>(data.size()) == chunk) {
                address += chunk;
                recoveries = 0;
                if (!AppendToImage(file, data)) {
                    s.Step(ClosePortAfterCard);
                    return ImageOutcome::Ended;
                }
                progress(HexText32(address));
                ++count;
            } else if (++recoveries > 3 || !Switch(s, false, 29) || !Switch(s, true, 29)) {
                if (recoveries <= 3) return fail();
                // The card does not give this chunk: the card mode is left first.
                Switch(s, false, 28);
                return fail();
            }
            if (cancelled()) {
                stopped = true;
                break;
            }
            if (count >= spec.maxChunks) break;
        }
        const bool off = Switch(s, false, 28);
        s.Step(ClosePortAfterCard);
        if (!off) {
            ShowTransmissionError();
            return ImageOutcome::Ended;
        }
        return stopped ? ImageOutcome::Ended : ImageOutcome::Complete;
    } catch (const EndProcedure&) {
        try {
            if (ThePort().IsOpen()) ThePort().Close();
        } catch (const ProgramError&) {
        }
        return ImageOutcome::Ended;
    }
}
