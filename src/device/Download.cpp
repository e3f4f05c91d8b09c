#include "device/Download.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "device/DeviceCommands.h"
#include "device/LinkState.h"
#include "device/Modem.h"
#include "device/SerialLink.h"
#include "data/DisplaySettings.h"
#include "data/InputFile.h"
#include "data/SchedulerNames.h"
#include "generator/BitmapImage.h"
#include "generator/ImageParts.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "generator/TableExport.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "store/ProjectState.h"

namespace {

constexpr int32_t kInitEnd = 0xEFFF;
// How every refusal before the port begins.
const std::string kNothingSent = "Nothing was sent to the device: ";
constexpr int32_t kBitmapStart = 0xF000;
constexpr int32_t kBitmapEnd = 0x10000;
// The shortest time the line is listened to after the last frame's answer.
constexpr std::chrono::seconds kLastAnswerListen{2};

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

// One part of the image as it goes to the device.
struct Part {
    std::string name;     // "Page.bin"
    std::string data;
    int32_t first = 0;    // address of the first frame
    int pad = 0;          // blanks in front of the first new frame
    bool openingXon = false;
};

std::string Address4(int32_t address) {
    std::string hex = HexAddress(address);
    if (hex.size() < 4) hex.insert(0, 4 - hex.size(), '0');
    return hex;
}

// One download run: the frame size, the prefix and the frame sent last (kept
// across the parts). A part ends when the device has answered its last frame;
// the XON of that answer asks for the next part's first frame.
//
// The device answers every frame once, and the opening XON once: the run
// counts on exactly that. An answer that comes while no frame waits for one
// (before the frame on the line can have crossed it, beside an answer already
// taken, or after the last frame's) tells that answers and frames are out of
// step, so that a refusal may have been taken for another frame's: the
// download ends and names where the device's memory can no longer be trusted.
struct Run {
    int n = 128;
    std::string prefix;
    std::string lastFrame;
    bool modem = false;
    bool asked = false;        // the device's XON asks for a frame not yet sent
    bool lineLost = false;     // the modem reported "NO CARRIER" or lost its carrier
    bool carrierSeen = false;  // the modem has reported a carrier during the run
    bool surplus = false;      // an answer came for which no frame waited
    std::string failure;       // why the run ended early ("" while it goes on)
    DeviceOutcome outcome = DeviceOutcome::Failed;   // how, once failure is set
    // Where the run is: the part being sent and the address of the frame
    // awaiting its answer (named by the messages that end the run).
    std::string partName;
    int32_t reached = 0;
    // Every frame sent, once each, in order; the first that was sent again
    // after a refusal (-1 while none was).
    std::vector<std::pair<std::string, int32_t>> sent;
    int firstRefused = -1;
    // Before this time the bytes sent last cannot have crossed the line: what
    // arrives earlier is no answer to them.
    std::chrono::steady_clock::time_point answerNotBefore{};
    std::chrono::steady_clock::time_point lastAnswerAt{};
    // When the bytes awaiting their answer began to go out, whether they are
    // a data frame, and the longest any data frame waited for its answer: a
    // slow device or line (a modem's round trip) brings a surplus answer that
    // late after the last one.
    std::chrono::steady_clock::time_point sentAt{};
    bool frameOnTheLine = false;
    std::chrono::nanoseconds longestAnswer{0};
    std::string heard;         // the modem's latest bytes, looked through for "NO CARRIER"

    // The place the run has reached, as the messages name it.
    std::string Where() const { return partName + " at address " + Address4(reached); }

    void Send(const std::string& bytes, bool frame) {
        const auto start = TheClock().Steady();
        sentAt = start;
        frameOnTheLine = frame;
        ThePort().Write(bytes);
        answerNotBefore = start + LineTime(static_cast<int64_t>(bytes.size()));
    }

    void SendFrame(const std::string& frame, int32_t address, bool again) {
        if (!again) sent.emplace_back(partName, address);
        else if (firstRefused < 0) firstRefused = static_cast<int>(sent.size()) - 1;
        Send(prefix + frame, true);
    }

    void Listen(const std::string& bytes) {
        if (!modem || bytes.empty()) return;
        heard += bytes;
        if (heard.size() > 32) heard.erase(0, heard.size() - 32);
        if (ContainsNoCase(heard, "NO CARRIER")) lineLost = true;
    }

    // Reads what is waiting while no answer is due: bytes other than XON and
    // NAK are passed over, an answer marks the run out of step.
    void Drain() {
        SerialPort& port = ThePort();
        for (;;) {
            const std::string byte = port.ReadByte();
            if (byte.empty()) return;
            if (byte[0] == XON || byte[0] == NAK) surplus = true;
            else Listen(byte);
        }
    }

    // The message of a run found out of step: the device's memory is sound up
    // to the frame before the first that may have been answered for another.
    void OutOfStep() {
        int from = static_cast<int>(sent.size()) - 1;
        if (firstRefused >= 0 && firstRefused < from) from = firstRefused;
        from = std::max(0, from - 1);
        const std::string place =
            sent.empty() ? Where() : sent[static_cast<size_t>(from)].first + " at address " +
                                         Address4(sent[static_cast<size_t>(from)].second);
        failure = "The device gave an answer for which no frame was waiting: its memory cannot be trusted from " +
                  place + " on. Please download again.";
        outcome = DeviceOutcome::Failed;
    }

    // A carrier the modem reported once and reports no more is a dropped line.
    bool CarrierGone() {
        if (!modem) return false;
        const int carrier = ThePort().Carrier();
        if (carrier == 1) carrierSeen = true;
        else if (carrier == 0 && carrierSeen) lineLost = true;
        return lineLost;
    }

    // Waits for XON or NAK; 0 when the wait ran out, was cancelled, the
    // modem's carrier went, or an answer came for which no frame waited.
    char Answer() {
        SerialPort& port = ThePort();
        char answer = 0;
        WaitBelow(10, [&] {
            if (CarrierGone()) return true;
            for (;;) {
                const std::string byte = port.ReadByte();
                if (byte.empty()) return lineLost;
                if (byte[0] != XON && byte[0] != NAK) {
                    Listen(byte);
                    if (lineLost) return true;
                    continue;
                }
                // An answer before the frame can have crossed the line is
                // none to it: the one for the frame before has been taken.
                if (TheClock().Steady() < answerNotBefore) {
                    surplus = true;
                    return true;
                }
                answer = byte[0];
                lastAnswerAt = TheClock().Steady();
                if (frameOnTheLine) longestAnswer = std::max(longestAnswer, lastAnswerAt - sentAt);
                // A second answer beside it answers no frame.
                Drain();
                return true;
            }
        });
        if (lineLost || surplus) return 0;
        return answer;
    }

    // After the last frame's answer, before the device is told that the
    // download is over: an answer that still comes belongs to no frame. A
    // device that answered a frame twice is a frame ahead from there on, and
    // its answer to the last frame comes only as late as that answer takes: a
    // device that writes its memory at the end, or a modem that retransmits,
    // takes far longer over it than over the others, and a run out of step
    // measures its answers short. So the line is listened to for 2 s at least,
    // and longer when the slowest answer of the download and 100 ms take longer.
    bool NoLateAnswer() {
        const auto span = std::max<std::chrono::nanoseconds>(kLastAnswerListen, longestAnswer + std::chrono::milliseconds(100));
        const auto until = lastAnswerAt + span;
        const bool heard = WaitUntilTime(until, [&] {
            if (CarrierGone()) return true;
            Drain();
            return surplus || lineLost;
        });
        // A Cancel that ended the wait is taken here, so the closing steps wait as usual.
        const bool cancelled = !heard && TakeCancel();
        if (lineLost) {
            failure = CarrierLostMessage("sending " + Where());
            return false;
        }
        if (surplus) {
            OutOfStep();
            return false;
        }
        // Ended before its time (Cancel, a close asked for): the last answers
        // were not all heard, so the download is no success.
        if (cancelled || TheClock().Steady() < until) {
            failure = "Download cancelled while sending " + Where() + ".";
            outcome = DeviceOutcome::Cancelled;
            return false;
        }
        return true;
    }

    // Sends one part; false (with failure set) when the download must end.
    bool SendPart(const Part& part) {
        DeviceView& view = TheDeviceView();
        int32_t next = part.first;
        int32_t current = part.first;   // address of the frame awaiting its answer
        int pad = part.pad;
        size_t pos = 0;
        bool ended = false;
        bool sentInPart = false;
        int refusals = 0;
        partName = part.name;
        reached = part.first;
        if (part.openingXon) {
            // Nothing heard before the opening XON answers it.
            ThePort().ClearInput();
            Send(std::string(1, XON), false);
            asked = false;
        }
        for (;;) {
            if (!asked) {
                const char answer = Answer();
                reached = current;
                if (answer == 0) {
                    // A Cancel that ended the wait is taken here, so the closing steps wait as usual.
                    const bool cancelled = TakeCancel();
                    if (lineLost) {
                        failure = CarrierLostMessage("sending " + Where());
                    } else if (surplus) {
                        OutOfStep();
                    } else if (cancelled) {
                        failure = "Download cancelled while sending " + Where() + ".";
                        outcome = DeviceOutcome::Cancelled;
                    } else {
                        failure = "No answer from the device to " + Where() + ". The download was ended.";
                    }
                    return false;
                }
                const bool nak = answer == NAK;
                view.ShowChecksumError(nak);
                if (nak) {
                    if (++refusals >= 10) {
                        failure = "The device refused " + Where() + " 10 times. The download was ended.";
                        return false;
                    }
                    // A NAK before any frame was sent asks for nothing that could be repeated.
                    if (lastFrame.empty()) {
                        gTimeout = 20;
                        continue;
                    }
                    SendFrame(lastFrame, current, true);
                    gTimeout = 20;
                    continue;
                }
            }
            asked = false;
            refusals = 0;
            // The answer to the part's last frame asks for what follows the part.
            if (ended || (sentInPart && next > 0xFFFF && pos >= part.data.size())) {
                asked = true;
                return true;
            }
            if (next > 0xFFFF) {
                failure = "The data of " + part.name + " reach beyond the device's 64 KB.";
                return false;
            }
            const size_t want = static_cast<size_t>(n - pad);
            const std::string chunk = part.data.substr(std::min(pos, part.data.size()), want);
            pos += chunk.size();
            ended = chunk.size() < want;
            std::string data = std::string(static_cast<size_t>(pad), ' ') + chunk;
            data.resize(static_cast<size_t>(n), ' ');
            pad = 0;
            const std::string frame = DownloadFrame(next, data);
            current = next;
            reached = current;
            next += n;
            // What came since the answer was taken answers no frame.
            Drain();
            if (lineLost || surplus) {
                if (lineLost) failure = CarrierLostMessage("sending " + Where());
                else OutOfStep();
                return false;
            }
            SendFrame(frame, current, false);
            sentInPart = true;
            view.ShowAddress(HexAddress(next));
            gTimeout = 20;
            lastFrame = frame;
        }
    }
};

// The bitmap part without the zero padding that closes its last block, when
// only that padding reaches beyond the device's 4096 bytes.
std::string WithoutPaddingBeyond(const std::string& data, size_t limit) {
    if (data.size() <= limit || data.size() - limit > 128) return data;
    for (size_t i = limit; i < data.size(); ++i)
        if (data[i] != '\0') return data;
    return data.substr(0, limit);
}

// The parts of a download, read and checked before anything is sent; the
// refusal's text when they do not fit the device.
struct Parts {
    std::vector<Part> list;
    std::string refusal;
};

// Which parts a kind sends: Last and All send all three.
bool SendsAllParts(DownloadKind kind) { return kind == DownloadKind::Last || kind == DownloadKind::All; }
bool SendsPart(DownloadKind kind, DownloadKind part) { return SendsAllParts(kind) || kind == part; }

// The parts a kind sends, judged against the device's memory before anything is
// sent: the initial data must end at 0xEFFE and leave room for the page frames,
// the bitmaps fit the 4096 bytes from 0xF000.
Parts PrepareParts(const ImageParts& data, DownloadKind kind, int n) {
    Parts out;
    const bool page = SendsPart(kind, DownloadKind::Page), init = SendsPart(kind, DownloadKind::Init),
               bitmap = SendsPart(kind, DownloadKind::Bitmap);
    int pad = 0;
    int32_t initFirst = 0;
    const auto length = static_cast<int64_t>(data.init.size());
    if (length >= kInitEnd) {
        if (init || page) {
            out.refusal = "init.bin is too long for the device (" + std::to_string(length) + " bytes)";
            return out;
        }
    } else {
        initFirst = InitPartStart(length, n, pad);
    }
    if (page || init) {
        // The page frames run to the end of the frame after the last full one.
        const int64_t pageEnd = (static_cast<int64_t>(data.page.size()) / n + 1) * n;
        if (pageEnd > initFirst) {
            out.refusal = "The page data (Page.bin, " + std::to_string(data.page.size()) +
                          " bytes) reach the initial data at address " + Address4(initFirst) +
                          ": the project does not fit the device.";
            return out;
        }
    }
    std::string bitmapData;
    if (bitmap) {
        bitmapData = WithoutPaddingBeyond(data.bitmap, kBitmapEnd - kBitmapStart);
        if (bitmapData.size() > static_cast<size_t>(kBitmapEnd - kBitmapStart)) {
            out.refusal = "bitmap.bin holds " + std::to_string(bitmapData.size()) +
                          " bytes; the device takes at most 4096 bytes of bitmaps.";
            return out;
        }
    }
    if (page) out.list.push_back({"Page.bin", data.page, 0, 0, true});
    if (init) out.list.push_back({"init.bin", data.init, initFirst, pad, kind == DownloadKind::Init});
    if (bitmap) out.list.push_back({"bitmap.bin", bitmapData, kBitmapStart, 0, kind == DownloadKind::Bitmap});
    return out;
}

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

namespace {

// Takes a Cancel the download left standing (one pressed after its last wait,
// or while a failure unwound it), so no later wait ends on it.
struct CancelTaken {
    CancelTaken() { TakeCancel(); }
    ~CancelTaken() { TakeCancel(); }
    CancelTaken(const CancelTaken&) = delete;
    CancelTaken& operator=(const CancelTaken&) = delete;
};

}  // namespace

bool GenerateDownloadParts(std::string& work, const std::string& warned) {
    ImageSet set;
    std::string limit;
    if (!MakeImageSet(work + "neuron.exp", set, limit, false, warned)) {
        if (!limit.empty()) MsgBox(limit, MsgButtons::OK, MsgIcon::Critical, "Error in Export-Tabs");
        return false;
    }
    work = set.folder;
    try {
        WriteImageSet(set);
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
        return false;
    }
    return true;
}

DeviceResult SendProject(DownloadKind kind) {
    DeviceResult result;
    if (gProjectFile == "noname") {
        result.outcome = DeviceOutcome::NotStarted;
        return result;
    }
    // Refused before anything is written, dialled or sent, the port not opened.
    // A kind that generates runs every check its generation refuses a project
    // by, and gives the generation's warning here, once. "Last Data" generates
    // nothing, but sends the schedulers' block a run left in "init.bin": not
    // while a scheduler misses a variable or finds one in another shape. The
    // generation checks again, after the waits that let events run.
    const bool generate = kind != DownloadKind::Last;
    const auto refuse = [&result](std::string refusal) {
        result.outcome = DeviceOutcome::Refused;
        result.messages.push_back(std::move(refusal));
        return result;
    };
    std::string warned;
    if (!generate) {
        if (std::string refusal = SchedulerSendRefusal(); !refusal.empty()) return refuse(std::move(refusal));
    } else {
        const std::string work = GetProjectPath().empty() ? GetPath(gProjectFile) : GetProjectPath();
        GenerationVerdict verdict = CheckGeneration(work + "neuron.exp", NeuronCRun::ImagePart);
        if (verdict.Refused()) {
            std::string refusal = kNothingSent;
            for (size_t i = 0; i < verdict.reasons.size(); ++i) refusal += (i ? "\r\n" : "") + verdict.reasons[i];
            return refuse(std::move(refusal));
        }
        if (!verdict.warning.empty()) MsgBox(verdict.warning, MsgButtons::OK, MsgIcon::Exclamation);
        warned = std::move(verdict.warning);
    }
    const CancelTaken cancelTaken;
    DeviceView& view = TheDeviceView();
    Run run;
    run.n = gVersion == 1 ? 64 : 128;
    run.modem = gVerbindung == 1;
    bool busy = false;
    const auto normalPointer = [&] {
        if (busy) TheUi().SetWaitCursor(false);
        busy = false;
    };
    // Ends the download before its first frame: nothing further is sent.
    const auto endBeforeSending = [&](DeviceOutcome outcome, const std::string& message) {
        normalPointer();
        result.outcome = outcome;
        if (!message.empty()) result.messages.push_back(message);
        view.ShowLinkTree(true);
        EnableMenus();
        return result;
    };
    // The closing of the main window ended the wait in progress: the program ends.
    const auto endProgramWhenClosing = [] {
        if (WaitsEndedForUnload()) EndProgram();
    };
    view.ShowLinkTree(false);
    DisableMenus();
    try {
        // A project saved but never read back has no work directory yet: its own
        // folder stands in until the generation has read its temporary copy.
        std::string work = GetProjectPath().empty() ? GetPath(gProjectFile) : GetProjectPath();
        // The parts are made (or read) and judged before the port is opened or a
        // number dialled: a part that does not fit refuses the download whole.
        Parts parts;
        ImageSet set;
        if (generate) {
            TheUi().SetWaitCursor(true);
            busy = true;
            // An image whose generation stopped is not sent, and none of its
            // files is written.
            std::string limit;
            if (!MakeImageSet(work + "neuron.exp", set, limit, false, warned))
                return limit.empty() ? endBeforeSending(DeviceOutcome::NotStarted, "")
                                     : endBeforeSending(DeviceOutcome::Refused, kNothingSent + limit);
            work = set.folder;
            parts = PrepareParts(set.Parts(), kind, run.n);
        } else {
            // "Last Data" sends the whole set the last generating run recorded, or nothing.
            ImageParts recorded;
            if (std::string refusal = ReadRecordedParts(work, recorded); !refusal.empty())
                return endBeforeSending(DeviceOutcome::Refused, kNothingSent + refusal);
            parts = PrepareParts(recorded, kind, run.n);
        }
        if (!parts.refusal.empty()) return endBeforeSending(DeviceOutcome::Refused, kNothingSent + parts.refusal);
        // Without a device nothing is written or sent (its message has been shown).
        if (gVerbindung == 0 && ReadVersionInfo().empty()) return endBeforeSending(DeviceOutcome::NotStarted, "");
        if (generate) {
            if (gVerbindung == 0) ResetTavrolux();
            // The whole set, and its record for "Last Data".
            WriteImageSet(set);
        }
        if (gVerbindung == 0) ResetTavrolux();
        PassTime(8, 1);
        FixedRateSetup();
        if (gVerbindung == 1 && !gConnected) {
            ModemConnect();
            if (!gConnected) return endBeforeSending(DeviceOutcome::NotStarted, "");
        }
        view.ShowAddress("0");
        view.ShowTransferPanel(true);
        run.prefix = gSerial >= 2 ? "M" : "";
        gTimeout = 120;
        for (const Part& part : parts.list) {
            if (part.name == "bitmap.bin" && gTimeout > 7) gTimeout = 30;
            else if (part.name == "init.bin" && gTimeout > 7) gTimeout = 60;
            const bool sent = run.SendPart(part);
            endProgramWhenClosing();
            if (!sent) break;
        }
        // Before the device is told the download is over: no answer is left
        // that no frame asked for.
        if (run.failure.empty()) run.NoLateAnswer();
        const bool endFrame = SendsPart(kind, DownloadKind::Bitmap);
        // A line that lost its carrier takes nothing more; otherwise the device
        // leaves its download mode through the end frame and the reset.
        if (endFrame && !run.lineLost) {
            ThePort().ClearInput();
            ThePort().Write(EndFrame(run.prefix, run.n));
        }
        ClosePortOnDirectLine();
        endProgramWhenClosing();
        view.ShowTransferPanel(false);
        view.ShowLinkTree(true);
        if (!run.lineLost) {
            PassTime(3, 1);
            ResetTavrolux();
            PassTime(3, 1);
        }
        if (gConnected) HangUp();
        EnableMenus();
        normalPointer();
        if (!run.failure.empty()) {
            result.outcome = run.outcome;
            result.messages.push_back(run.failure);
        }
        if (gErrorsLogged) result.messages.push_back(ErrorLogNotice());
    } catch (const ProgramEnd&) {
        throw;
    } catch (const std::exception& e) {
        if (gTerminate) EndProgram();
        const auto* pe = dynamic_cast<const ProgramError*>(&e);
        std::string message = pe ? pe->Description() : std::string(e.what());
        // A failure while sending (the port went away) says where the download ended.
        if (!run.partName.empty()) message += ". The download was ended while sending " + run.Where() + ".";
        result.outcome = DeviceOutcome::Failed;
        result.messages.push_back(message);
        view.ShowTransferPanel(false);
        view.ShowLinkTree(true);
        EnableMenus();
        if (gConnected) HangUp(true);
        gConnected = false;
        try {
            ClosePortOnDirectLine();
        } catch (const std::exception&) {
        }
        normalPointer();
    }
    return result;
}
