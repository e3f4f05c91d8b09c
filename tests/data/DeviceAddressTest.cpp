/*
 * Checks how a linear address is split into page and offset and packed into three bytes, and how
 * variable names lead to such bytes. General and storage addresses have separate packings, and
 * each throws ProgramError outside its range. The lookup tests fill variable slots first; a name
 * that is not found gives 0, or three zero bytes.
 */
#include <gtest/gtest.h>

#include "data/DeviceAddress.h"
#include "generator/GeneratorTestSupport.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/RunState.h"

TEST(DeviceAddress, BytesAtEveryRangeEdge) {
    // Below 0x100000 a page spans 0x1000 addresses. From there on it spans 0xF000, with offsets
    // starting at 0x1000: 0x200000 lies 0x100000 into that range, which is 17 pages (0xFF000) and
    // 0x1000 over, hence page 0x11, offset 0x2000.
    const struct { int32_t address; int page; int offset; std::string bytes; } cases[] = {
        {0, 0, 0, Bytes({0, 0, 0})},
        {0x2010, 2, 0x010, Bytes({0x02, 0x00, 0x10})},
        {0x20005, 0x20, 0x005, Bytes({0x20, 0x00, 0x05})},
        {0xFFFFF, 0xFF, 0xFFF, Bytes({0xFF, 0x0F, 0xFF})},
        {0x100000, 0, 0x1000, Bytes({0x00, 0x10, 0x00})},
        {0x100FFF, 0, 0x1FFF, Bytes({0x00, 0x1F, 0xFF})},
        {0x101000, 0, 0x2000, Bytes({0x00, 0x20, 0x00})},
        {0x101234, 0, 0x2234, Bytes({0x00, 0x22, 0x34})},
        {0x10EFFF, 0, 0xFFFF, Bytes({0x00, 0xFF, 0xFF})},
        {0x10F000, 1, 0x1000, Bytes({0x01, 0x10, 0x00})},
        {0x200000, 0x11, 0x2000, Bytes({0x11, 0x20, 0x00})},
        {0xFFFFFF, 0xFF, 0xFFFF, Bytes({0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : cases) {
        const DeviceAddress d = SplitDeviceAddress(c.address);
        EXPECT_EQ(d.Page, c.page) << std::hex << c.address;
        EXPECT_EQ(d.Offset, c.offset) << std::hex << c.address;
        EXPECT_EQ(HexDump(DeviceAddressBytes(c.address)), HexDump(c.bytes)) << std::hex << c.address;
    }
}

TEST(DeviceAddress, PageThatDoesNotFitOneByteFails) {
    // 0x1000000 would be page 256, the first one too large for a byte.
    for (int32_t a : {0x1000000, -1, 0x7FFFFFFF}) {
        try {
            DeviceAddressBytes(a);
            ADD_FAILURE() << a;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), err::Overflow);
        }
    }
    EXPECT_THROW(FirstRangeAddressBytes(0x100000), ProgramError);
    EXPECT_EQ(HexDump(FirstRangeAddressBytes(0xFFFFF)), "FF 0F FF");
}

TEST(DeviceAddress, StorageReference) {
    // From 0x20000 on, the address is divided by 264 and p and r take 12 bits each: 0x20107 = 497
    // * 264 + 127 packs as 1F1 and 07F. 0x108000 would need p = 4096, one too many.
    const struct { int32_t address; std::string bytes; } cases[] = {
        {0, Bytes({0, 0, 0})},
        {0x2010, Bytes({0x02, 0x00, 0x10})},
        {0x1FFFF, Bytes({0x1F, 0x0F, 0xFF})},
        {0x20000, Bytes({0x1F, 0x00, 0x80})},   // p = 496, r = 128
        {0x20107, Bytes({0x1F, 0x10, 0x7F})},   // p = 497, r = 127
        {0x107FFF, Bytes({0xFF, 0xF1, 0x07})},  // p = 4095, r = 263
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexDump(EncodeStorageAddress(c.address)), HexDump(c.bytes)) << std::hex << c.address;
    EXPECT_THROW(EncodeStorageAddress(0x108000), ProgramError);
    EXPECT_THROW(EncodeStorageAddress(-5), ProgramError);
}

TEST(DeviceAddress, VariableLookupTakesTheLowerSlotAndIsExact) {
    SetVar(3, "Temp", 8, 0x2100);
    SetVar(7, "Temp", 8, 0x2200);
    SetVar(9, "temp2", 8, 0x2300);
    EXPECT_EQ(GetVarAddress("Temp"), 0x2100);
    EXPECT_EQ(GetVarAddress("temp"), 0);
    EXPECT_EQ(GetVarAddress("Nothing"), 0);
    EXPECT_EQ(GetVarAddress(""), 0);
}

TEST(DeviceAddress, VarAddressBytesLogUnknownNamesOnlyForExistingSchedulers) {
    UseTempProgramFolder();
    SetVar(0, "__Time1", 32, 0x1234);
    gSchedulerCount = 1;
    EXPECT_EQ(HexDump(GetVarAddressBytes("__Time1", 0)), "01 02 34");
    // The silent cases come first, because a logged error would set the flag checked below. With a
    // count of 1, scheduler 1 does not exist.
    EXPECT_EQ(GetVarAddressBytes("", 0), std::string(3, '\0'));
    EXPECT_EQ(GetVarAddressBytes("Missing", 1), std::string(3, '\0'));
    EXPECT_FALSE(gErrorsLogged);
    EXPECT_EQ(ReadFileBytes(ErrorLogPath()), "");

    EXPECT_EQ(GetVarAddressBytes("Missing", 0), std::string(3, '\0'));
    EXPECT_TRUE(gErrorsLogged);
    EXPECT_EQ(ReadFileBytes(ErrorLogPath()), "\"Invalid or not defined Variable: Missing\"\r\n");
}
