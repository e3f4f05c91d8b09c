#pragma once
// The file-transfer image: the device's 64 KB of flash from 0x80000 on, joined
// from the three generated parts at their fixed places.
#include <cstdint>
#include <string>

#include "platform/ProgramError.h"

constexpr int32_t FileTransferSize = 0x10000;   // the whole image
constexpr int32_t InitDataEnd = 0xEFFF;          // init.bin ends just before this byte (0x00)
constexpr int32_t BitmapStart = 0xF000;
constexpr int32_t BitmapSpace = FileTransferSize - BitmapStart;

// Image parts that do not fit their places.
class FileTransferLayoutError : public ProgramError {
public:
    explicit FileTransferLayoutError(const std::string& description)
        : ProgramError(err::Overflow, "Morvelan", description) {}
};

// The 65536 bytes: page data from 0, 0xFF fill, the initial data ending at
// 0xEFFE, 0x00 at 0xEFFF, the bitmap data from 0xF000, 0xFF fill to the end.
// The page and bitmap parts count without the zero fill that rounds them up to
// whole 128-byte blocks: the initial data may cover the page data's fill, and the
// bitmap data's fill is cut at 0xFFFF. Page and initial data that would overlap
// beyond that, or bitmap data beyond 4096 bytes, fail with a
// FileTransferLayoutError that says which part is too long.
std::string JoinFileTransferImage(const std::string& page, const std::string& init, const std::string& bitmap);

