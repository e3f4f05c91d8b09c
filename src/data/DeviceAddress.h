#pragma once
// The device address rule: how a variable's long address becomes the display's
// (page, offset) pair and the three address bytes that travel in device data.
#include <cstdint>
#include <string>

struct DeviceAddress {
    int32_t Page = 0;
    int32_t Offset = 0;
};

// Below 0x100000: 4 KB pages (page = a div 4096, offset = a mod 4096). From
// 0x100000 on (memory card): banks of fifteen 4 KB windows seen at the offsets
// 0x1000..0xFFFF, page = bank number.
DeviceAddress SplitDeviceAddress(int32_t address);

// [page][offset high][offset low] of SplitDeviceAddress; fails with Overflow (6)
// when the page does not fit one byte (negative or above 0xFFFFFF).
std::string DeviceAddressBytes(int32_t address);

// The first-range form [a div 4096][(a mod 4096) div 256][a mod 256]; fails with
// Overflow when a div 4096 does not fit one byte.
std::string FirstRangeAddressBytes(int32_t address);

// The Adresse of the first variable (slot order) with exactly this name; 0 when
// the name is empty or unknown.
int32_t GetVarAddress(const std::string& name);

// The named variable's address in the first-range form; three 0 bytes for an
// empty name and for an unknown one. An unknown name is logged only when
// schedulerIndex is below gSchedulerCount.
std::string GetVarAddressBytes(const std::string& name, int schedulerIndex);

// The storage reference of a bitmap object's variable: the first-range form up to
// 0x1FFFF, above it the 24-bit number p * 4096 + r with p = a div 264 and
// r = a mod 264. Fails with Overflow outside 0..0x107FFF.
std::string EncodeStorageAddress(int32_t address);
