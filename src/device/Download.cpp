#include "device/Download.h"

#include <fstream>
#include <sstream>

#include "device/DeviceCommands.h"
#include "device/LinkState.h"
#include "device/Modem.h"
#include "device/SerialLink.h"
#include "editor/EditorState.h"
#include "generator/BitmapImage.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "generator/TableExport.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/ErrorLog.h"
#include "store/ProjectState.h"

namespace {

constexpr int32_t kInitEnd = 0xEFFF;
constexpr int32_t kBitmapStart = 0xF000;

std::string HexAddress(int32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    auto v = static_cast<uint32_t>(value);
    std::string out;
    do {
        out.insert(out.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return out;
}

std::string ReadPartFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) RaiseError(err::FileNotFound);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string PartName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One download run: the frame size, the prefix and the frame sent last (kept
// across the parts).
struct Run {
    int n = 128;
    std::string prefix;
    std::string lastFrame;
    int32_t next = 0;

    // Sends one part from the given address; pad blanks go in front of its
    // first new frame.
    void SendPart(const std::string& path, int32_t first, int pad, bool openingXon) {
        SerialPort& port = ThePort();
        DeviceView& view = TheDeviceView();
        const std::string file = ReadPartFile(path);
        next = first;
        if (openingXon) port.Write(std::string(1, XON));
        size_t pos = 0;
        bool ended = false;
        while (!ended) {
            std::string byte;
            WaitBelow(10, [&] {
                byte = port.ReadByte();
                return byte == std::string(1, XON) || byte == std::string(1, NAK);
            });
            const bool nak = byte == std::string(1, NAK);
            view.ShowChecksumError(nak);
            if (gTimeout < 10) break;
            port.ClearInput();
            std::string frame = lastFrame;
            if (!nak) {
                if (next > 0xFFFF) {
                    // The frame after a part that filled the image to its end
                    // carries no data and has no address: the part is complete.
                    if (pos >= file.size()) break;
                    throw ProgramError(err::Overflow, "Morvelan", "The data of " + PartName(path) +
                                                                      " reach beyond the device's 64 KB");
                }
                const size_t want = static_cast<size_t>(n - pad);
                const std::string chunk = file.substr(std::min(pos, file.size()), want);
                pos += chunk.size();
                ended = chunk.size() < want;
                std::string data = std::string(static_cast<size_t>(pad), ' ') + chunk;
                data.resize(static_cast<size_t>(n), ' ');
                pad = 0;
                frame = DownloadFrame(next, data);
                next += n;
            }
            // A NAK before any frame was sent asks for nothing that could be repeated.
            if (!frame.empty()) port.Write(prefix + frame);
            view.ShowAddress(HexAddress(next));
            gTimeout = 20;
            lastFrame = frame;
        }
    }
};

void ClosePortOnDirectLine() {
    if (gVerbindung == 0 && ThePort().IsOpen()) ThePort().Close();
}

}  // namespace

std::string DownloadFrame(int32_t address, const std::string& data) {
    std::string frame = Word(address) + data;
    int32_t sum = 0;
    for (char c : frame) sum += static_cast<unsigned char>(c);
    frame += Word(sum);
    frame += static_cast<char>(0xA5);
    return frame;
}

std::string EndFrame(const std::string& prefix, int frameSize) {
    return prefix + std::string(static_cast<size_t>(frameSize + 5), '\0');
}

int32_t InitPartStart(int64_t length, int frameSize, int& pad) {
    const int64_t a = kInitEnd - length;
    if (a < 0) throw ProgramError(err::Overflow, "Morvelan", "init.bin is too long for the device (" +
                                                             std::to_string(length) + " bytes)");
    pad = static_cast<int>(a % frameSize);
    return static_cast<int32_t>(a - pad);
}

void SendProject(int16_t kind) {
    if (gProjectFile == "noname") return;
    DeviceView& view = TheDeviceView();
    Run run;
    run.n = gVersion == 1 ? 64 : 128;
    bool busy = false;
    const auto normalPointer = [&] {
        if (busy) TheUi().SetWaitCursor(false);
        busy = false;
    };
    view.ShowLinkTree(false);
    DisableMenus();
    try {
        if (gVerbindung == 0) ReadVersionInfo();
        // A project saved but never read back has no work directory yet: its own
        // folder stands in until the generation has read its temporary copy.
        std::string work = GetProjectPath().empty() ? GetPath(gProjectFile) : GetProjectPath();
        if (kind >= 0) {
            if (gVerbindung == 0) ResetTavrolux();
            TheUi().SetWaitCursor(true);
            busy = true;
            // An image whose generation stopped is not sent: its tables would be
            // missing or appended to the previous run's initial data.
            bool generated = ExportNeuronC(work + "neuron.exp", false);
            if (generated) {
                // The generation read the project back: its folder is the work directory.
                work = GetProjectPath();
                gPageExp = work + "Page.exp";
                ExportFile();
                gBiblioFile = work + "bitmap.exp";
                ExportBitmapBibliothek();
                generated = ExportTabs(work + "init.exp");
            }
            if (!generated) {
                normalPointer();
                view.ShowLinkTree(true);
                EnableMenus();
                return;
            }
        }
        if (gVerbindung == 0) ResetTavrolux();
        PassTime(8, 1);
        FixedRateSetup();
        if (gVerbindung == 1 && !gConnected) {
            ModemConnect();
            if (!gConnected) {
                normalPointer();
                EnableMenus();
                view.ShowLinkTree(true);
                return;
            }
        }
        view.ShowAddress("0");
        view.ShowTransferPanel(true);
        run.prefix = gSerial >= 2 ? "M" : "";
        gTimeout = 120;
        if (kind < 2) {
            run.SendPart(work + "Page.bin", 0, 0, true);
            if (gTimeout == 2) EndProgram();
        }
        if (kind == 2 || kind <= 0) {
            int pad = 0;
            const auto length = static_cast<int64_t>(ReadPartFile(work + "init.bin").size());
            const int32_t first = InitPartStart(length, run.n, pad);
            if (gTimeout > 7) gTimeout = 60;
            run.SendPart(work + "init.bin", first, pad, kind == 2);
        }
        if (kind == 3 || kind <= 0) {
            if (gTimeout > 7) gTimeout = 30;
            run.SendPart(work + "bitmap.bin", kBitmapStart, 0, kind == 3);
            ThePort().ClearInput();
            ThePort().Write(EndFrame(run.prefix, run.n));
        }
        ClosePortOnDirectLine();
        if (gTimeout == 2) EndProgram();
        view.ShowTransferPanel(false);
        view.ShowLinkTree(true);
        PassTime(3, 1);
        ResetTavrolux();
        PassTime(3, 1);
        if (gConnected) HangUp();
        EnableMenus();
        normalPointer();
        if (gErrorsLogged) MsgBox("Errors occured. Please see File ERROR.TXT for details.");
    } catch (const ProgramEnd&) {
        throw;
    } catch (const std::exception& e) {
        if (gTerminate) EndProgram();
        const auto* pe = dynamic_cast<const ProgramError*>(&e);
        MsgBox(pe ? pe->Description() : std::string(e.what()));
        view.ShowTransferPanel(false);
        view.ShowLinkTree(true);
        EnableMenus();
        gConnected = false;
        try {
            ClosePortOnDirectLine();
        } catch (const std::exception&) {
        }
        normalPointer();
    }
}
