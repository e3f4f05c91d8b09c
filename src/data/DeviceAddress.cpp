/*
 * Turns long variable addresses into the three bytes that device data carries. DeviceAddressBytes
 * goes through SplitDeviceAddress and so follows the banked card range, while
 * FirstRangeAddressBytes divides plainly and EncodeStorageAddress changes to a form with 264-byte
 * pages above 0x1FFFF. Each byte passes through Byte, so a part that does not fit raises Overflow
 * instead of being cut off.
 */
#include "data/DeviceAddress.h"

#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {
constexpr int32_t CardBase = 0x100000;
constexpr int32_t BankSize = 61440;   // fifteen windows of 4 KB
constexpr int32_t FlashPage = 264;    // page size of the Data-Flash and the memory card

char Byte(int32_t value) {
    if (value < 0 || value > 255) RaiseError(err::Overflow);
    return static_cast<char>(static_cast<uint8_t>(value));
}
}  // namespace

DeviceAddress SplitDeviceAddress(int32_t address) {
    if (address < CardBase) return {address / 4096, address % 4096};
    const int32_t b = address - CardBase;
    // The + 1 keeps offsets below 0x1000 unused: b = 61439 gives page 0, offset 0xFFFF, and b =
    // 61440 gives page 1, offset 0x1000.
    return {b / BankSize, ((b / 4096) % 15 + 1) * 4096 + b % 4096};
}

std::string DeviceAddressBytes(int32_t address) {
    if (address < 0) RaiseError(err::Overflow);
    const DeviceAddress d = SplitDeviceAddress(address);
    std::string bytes;
    bytes += Byte(d.Page);
    bytes += Byte(d.Offset / 256);
    bytes += Byte(d.Offset % 256);
    return bytes;
}

std::string FirstRangeAddressBytes(int32_t address) {
    if (address < 0) RaiseError(err::Overflow);
    std::string bytes;
    bytes += Byte(address / 4096);
    bytes += Byte((address % 4096) / 256);
    bytes += Byte(address % 256);
    return bytes;
}

int32_t GetVarAddress(const std::string& name) {
    if (name.empty()) return 0;
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].Name == name) return gVar[i].Adresse;
    // A caller cannot tell this 0 from the address of a variable placed at 0.
    return 0;
}

std::string GetVarAddressBytes(const std::string& name, int schedulerIndex) {
    if (name.empty()) return std::string(3, '\0');
    const int16_t slot = FindVarIndex(name);
    if (slot < 0) {
        if (schedulerIndex < gSchedulerCount) WriteErrorLog("Invalid or not defined Variable: " + name);
        return std::string(3, '\0');
    }
    return FirstRangeAddressBytes(gVar[slot].Adresse);
}

std::string EncodeStorageAddress(int32_t address) {
    if (address < 0) RaiseError(err::Overflow);
    if (address <= 0x1FFFF) return FirstRangeAddressBytes(address);
    const int32_t p = address / FlashPage;
    const int32_t r = address % FlashPage;
    std::string bytes;
    bytes += Byte(p / 16);
    // The middle byte shares its halves: r is at most 263, so r / 256 is 0 or 1. Address 132260
    // has p = 500 and r = 260 and gives 31, 65, 4.
    bytes += Byte((p % 16) * 16 + r / 256);
    bytes += Byte(r % 256);
    return bytes;
}
