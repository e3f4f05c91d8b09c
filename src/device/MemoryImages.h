#pragma once
// Raw images of a connected device's memory, saved by the connected-device
// dialog: the flash, the RAM and the data flash through the "R" read frame, and
// the memory card and its logger area through the card commands. Image files
// hold the bytes in address order and nothing else.
#include <cstdint>
#include <functional>
#include <string>

// Bytes per chunk: 64 for the small display, 128 otherwise.
int ImageChunkSize();

enum class MemoryImageKind { Flash, RAM, DataFlash };
struct MemoryImageSpec {
    const char* title;         // of the save dialog
    int32_t firstAddress;
    int32_t bytes;
    bool showsChunkLength;     // the progress text ends in " / " and the chunk's length
};
const MemoryImageSpec& MemoryImage(MemoryImageKind kind);

// Progress texts go to this function (the dialog's progress box).
using ImageProgress = std::function<void(const std::string&)>;

// How an image ended: complete, not begun (the user chose no file), or ended
// early (a failure, shown, or Cancel).
enum class ImageOutcome { Complete, NotChosen, Ended };

// One memory image: asks for the file (a cancel ends silently), then reads the
// image chunk by chunk, each with its own presence test (starting at the rate
// the last one found) and port closing. A chunk that does not come back whole
// is read once more; when it still does not, "Error in Datatransmission" is
// shown and the image ends there, so the file never holds bytes at wrong
// places. cancelled() is asked after each chunk.
ImageOutcome SaveMemoryImage(MemoryImageKind kind, const ImageProgress& progress,
                             const std::function<bool()>& cancelled = [] { return false; });

enum class CardImageKind { Card, Logger };
struct CardImageSpec {
    const char* title;
    const char* filter;
    int32_t firstAddress;
    int32_t maxChunks;
};
const CardImageSpec& CardImage(CardImageKind kind);

// The port for card access: gCommPort at gBaud, no device test; and its closing.
void OpenPortForCard();
void ClosePortAfterCard();
// Switches the display's card mode on or off: up to six commands, each waiting
// "30, below limit" for XON or NAK. False when none was answered.
bool SwitchCardMode(bool on, int limit);

// "Read Data" of the card frame: the bytes at the card address as hexadecimal
// digits ("" when the card mode could not be switched on; the failure has been
// shown). "Write Data": writes count bytes of data.
std::string ReadCardBytes(int32_t address, int16_t count);
void WriteCardBytes(int32_t address, int16_t count, const std::string& data);

// A card image until cancelled() holds (tested after each pass) or the image's
// chunk count is reached. A chunk that does not come whole after two reads is
// read again after leaving and re-entering card mode; after three such
// recoveries of one chunk "Error in Datatransmission" ends the image.
ImageOutcome SaveCardImage(CardImageKind kind, const std::function<bool()>& cancelled, const ImageProgress& progress);
