#pragma once
// The project download: regenerates the three image parts (unless the last ones
// are sent again), checks that they fit the device, resets the device and sends
// "Page.bin", "init.bin" and "bitmap.bin" at their device addresses in
// checksummed frames, each when the device asks for it with XON (again after
// NAK), then the end frame. Every frame's answer is awaited, the last one of
// each part too; a byte that arrives before the frame just sent can have
// crossed the line at gBaud is no answer to it (a repeated or stray answer to
// the frame before). After the last data frame's answer, before the end frame
// (or the closing reset), the line is listened to for 2 s, or for as long as
// the slowest answer to a frame took and 100 ms more when that is longer: an
// answer heard then belongs to no frame, and the download ends as out of step.
// No device, a frame refused ten times, a frame left unanswered, Cancel, a
// port that goes away or a dropped modem line end the download: no further
// data frame goes out, the device is taken out of its download mode (end
// frame, reset) where the line still stands, and a message names the part and
// the address reached.
#include <cstdint>
#include <string>

#include "device/LinkState.h"

// What the download sends: the entries of the "Sen&d" menu. Every kind but Last
// generates the images first; Last sends the ones the previous run left.
enum class DownloadKind : int16_t {
    Last = -1,   // "Last Data": all three parts, as they are
    All = 0,     // "All Data"
    Page = 1,    // "Page Data"
    Init = 2,    // "Inital Data"
    Bitmap = 3,  // "Bitmap Data"
};

// Does nothing for a project that was never saved. Before anything is generated
// or written, the port opened or a number dialled: a kind that generates is
// refused with "Nothing was sent to the device: " and the reasons of every check
// its generation refuses a project by (CheckGeneration), and shows the
// generation's warning once, then goes on; "Last Data" is refused with
// SchedulerSendRefusal's message while the project's schedulers cannot be built.
// Then, still before the port: a kind that generates makes the whole set of
// parts in memory (MakeImageSet) and "Last Data" reads the set the last
// generating run recorded (ReadRecordedParts); parts that the device cannot take
// (the initial data and tables beyond 61439 bytes, pages reaching the initial
// data, bitmaps beyond 4096 bytes) or a recorded set that is missing or changed
// refuse the download with "Nothing was sent to the device: " and the reason,
// and no file is written. A generating kind writes its set and the record only
// once a device has answered (on a direct line), whichever parts it sends.
// The messages that close the download (a refusal, why it ended early, errors
// logged meanwhile) come back in the result for the window to show.
DeviceResult SendProject(DownloadKind kind);

// The download's generation on its own: the whole set made as SendProject makes
// it, then written with its record. work: the folder to start from; on success
// it is the work directory the parts were written to. warned: the warning given
// already, not given again. False when the run was refused or stopped (its
// reason has been shown): none of the set's files is written then.
bool GenerateDownloadParts(std::string& work, const std::string& warned = "");

// One frame without the "M" prefix: address (2 bytes), the data, the 16-bit sum of
// address and data bytes, 0xA5.
std::string DownloadFrame(int32_t address, const std::string& data);
// The end frame: the prefix and frameSize + 5 bytes 0.
std::string EndFrame(const std::string& prefix, int frameSize);
// Where "init.bin" of the given length starts so that its last byte lands at
// 0xEFFE: the first frame address, and in pad the blanks in front of the file's
// first bytes. Fails with an overflow when the part does not fit.
int32_t InitPartStart(int64_t length, int frameSize, int& pad);
