// The connected-device dialog's rules that need no device.
#include <gtest/gtest.h>

#include "device/DeviceInfo.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

TEST(DeviceInfo, ElementsResolveThroughTheDeviceAddressRule) {
    tVariable& tab = gVar[0];
    tab.Name = "Tab";
    tab.Typ = 1;   // 2 bytes
    tab.Array = 3;
    // With two bytes an element, Tab[2] lies at 0x2100 + 2 * 2 = 0x2104, which gives page 2 and
    // offset 0x104.
    tab.Adresse = 0x2100;
    tVariable& card = gVar[1];
    card.Name = "Card";
    card.Typ = 1;
    // Large enough to hold the indices 14336 and 16384, so that those cases fail on the address
    // and not on the array's bounds. 14336 * 2 = 0x7000 leads to 0x107FFE, while 16384 * 2 = 32768
    // is already one past the limit.
    card.Array = 20000;
    card.Adresse = 0x100FFE;
    struct Case {
        const char* text;
        int page, offset, size;
        const char* error;
    };
    const Case cases[] = {
        {"Tab[2]", 2, 0x104, 2, ""},
        {"Tab", 2, 0x100, 2, ""},
        {"Card[0]", 0, 0x1FFE, 2, ""},
        {"Card[1]", 0, 0x2000, 2, ""},          // the next window of the bank
        {"Card[16384]", 0, 0, 0, "Overflow"},   // the element offset passes 32767
        {"Card[14336]", 0, 0, 0, "Address out of range: 107FFE"},   // device offset 0x8FFE
        {"Tab[-1]", 0, 0, 0, "Invalid element: Tab[-1]"},
        {"Tab[1", 0, 0, 0, "Invalid element: Tab[1"},
        {"", 0, 0, 0, "Unknown variable: "},
    };
    for (const Case& c : cases) {
        const ResolvedElement r = ResolveElement(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        // After an error only its text is compared; page, offset and size carry no expectation.
        if (!r.error.empty()) continue;
        EXPECT_EQ(r.page, c.page) << c.text;
        EXPECT_EQ(r.offset, c.offset) << c.text;
        EXPECT_EQ(r.size, c.size) << c.text;
    }
}

TEST(DeviceInfo, MemorySelection) {
    // Both inputs are hex text, so "10" means 16 bytes. A selection can fail in two ways: refused
    // without any text, or with an error text and refused left false.
    struct Case {
        const char* start;
        const char* bytes;
        bool refused;
        int page, offset, count;
        const char* error;
    };
    const Case cases[] = {
        {"1000", "10", false, 1, 0, 16, ""},
        {"110000", "80", false, 1, 0x2000, 128, ""},   // memory card: window 1 of the second bank
        {"FFF", "10", true, 0, 0, 0, ""},              // page 0
        {"1000", "0", true, 0, 0, 0, ""},
        {"", "10", true, 0, 0, 0, ""},
        {"1G00", "10", false, 0, 0, 0, "Type mismatch"},   // pasted past the key filter
        {"118000", "10", false, 0, 0, 0, "Address out of range: 118000"},
    };
    for (const Case& c : cases) {
        const MemorySelection m = SelectMemory(c.start, c.bytes);
        EXPECT_EQ(m.refused, c.refused) << c.start;
        EXPECT_EQ(m.error, c.error) << c.start;
        // The first character of the error tells whether there is one: it is the terminating zero
        // for an empty text.
        if (c.refused || *c.error) continue;
        EXPECT_EQ(m.page, c.page) << c.start;
        EXPECT_EQ(m.offset, c.offset) << c.start;
        EXPECT_EQ(m.count, c.count) << c.start;
    }
    // The cap is 0x80 = 128 bytes: a larger count becomes "80", while the limit itself and an
    // empty field stay as they are.
    EXPECT_EQ(CapByteCount("81"), "80");
    EXPECT_EQ(CapByteCount("80"), "80");
    EXPECT_EQ(CapByteCount(""), "");
    // The filter returns the key to use, with 0 for a key to drop. Small hex letters become
    // capitals, backspace (8) passes, and Enter (13) is dropped.
    EXPECT_EQ(HexKeyFilter('a'), 'A');
    EXPECT_EQ(HexKeyFilter(8), 8);
    EXPECT_EQ(HexKeyFilter('x'), 0);
    EXPECT_EQ(HexKeyFilter(13), 0);
}
