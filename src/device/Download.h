#pragma once
// The project download: regenerates the three image parts (unless the last ones
// are sent again), checks that they fit the device, resets the device and sends
// "Page.bin", "init.bin" and "bitmap.bin" at their device addresses in
// checksummed frames, each when the device asks for it with XON (again after
// NAK), then the end frame. Every frame's answer is awaited, the last one of
// each part too; a byte that arrives before the frame just sent can have
// crossed the line at gBaud is no answer to it (a repeated or stray answer to
// the frame before). No device, a frame refused ten times, a frame left
// unanswered, Cancel, a port that goes away or a dropped modem line end the
// download: no further data frame goes out, the device is taken out of its
// download mode (end frame, reset) where the line still stands, and a message
// names the part and the address reached.
#include <cstdint>
#include <string>

// kind: 0 "All Data", 1 "Page Data", 2 "Inital Data", 3 "Bitmap Data", -1 "Last
// Data" (no regeneration). Does nothing for a project that was never saved.
void SendProject(int16_t kind);

// One frame without the "M" prefix: address (2 bytes), the data, the 16-bit sum of
// address and data bytes, 0xA5.
std::string DownloadFrame(int32_t address, const std::string& data);
// The end frame: the prefix and frameSize + 5 bytes 0.
std::string EndFrame(const std::string& prefix, int frameSize);
// Where "init.bin" of the given length starts so that its last byte lands at
// 0xEFFE: the first frame address, and in pad the blanks in front of the file's
// first bytes. Fails with an overflow when the part does not fit.
int32_t InitPartStart(int64_t length, int frameSize, int& pad);
