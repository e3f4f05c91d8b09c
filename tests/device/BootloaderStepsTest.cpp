// The bootloader operations' records and their judgement of the chip's answers,
// with a scripted chip.
#include <gtest/gtest.h>

#include <map>

#include "device/BootloaderSteps.h"
#include "support/TestEnvironment.h"

namespace {

// The double keeps what it is told: IsRC2 returns the last SelectRC2, so the code under test reads
// back its own choice, and `choices` also keeps repeated calls that leave the state unchanged. A
// box missing from `boxes` was never written.
struct Panel : BootloaderPanel {
    std::map<RegisterBox, std::string> boxes;
    bool rc2 = false;
    std::vector<bool> choices;
    void SetRegister(RegisterBox b, const std::string& v) override { boxes[b] = v; }
    bool IsRC2() const override { return rc2; }
    void SelectRC2(bool on) override {
        rc2 = on;
        choices.push_back(on);
    }
};

// A chip that acknowledges every command and answers register reads with "11",
// except the records listed as silent.
struct Chip {
    // Each entry is the record, "/" and the answer length asked for; length 0 asks for the
    // acknowledgement alone.
    std::vector<std::string> sent;
    std::map<std::string, std::string> answers;
    // The returned function holds `this`, so the Chip must outlive it. `answers` is keyed by the
    // bare record, without the "/length" of `sent`, and an empty string there counts as an answer:
    // that is how a test makes a record silent.
    HexExchange Exchange() {
        return [this](const std::string& record, int16_t length) {
            sent.push_back(record + "/" + std::to_string(length));
            const auto it = answers.find(record);
            if (it != answers.end()) return it->second;
            return std::string(length == 0 ? "OK" : "11");
        };
    }
};

// Sets the range only; the bytes keep the 0xFF a new image holds.
HexImage Image(int32_t low, int32_t high) {
    HexImage image;
    image.HexLow = low;
    image.HexHigh = high;
    return image;
}

}  // namespace

TEST(BootloaderSteps, ConnectFallsBackToTheSecondVersionRecordAndFailsAtTheFirstSilentRead) {
    Panel panel;
    Chip chip;
    chip.answers["020000050800"] = "";
    chip.answers["020000050002"] = "7C";
    EXPECT_TRUE(ReadConnectRegisters(panel, chip.Exchange()));
    EXPECT_EQ(panel.choices, (std::vector<bool>{true, true}));   // RC2 at once, confirmed by the ID
    EXPECT_EQ(chip.sent[1], "020000050F00/2");
    EXPECT_EQ(chip.sent[9], "020000050706/2");    // the HSB and version of the RC2
    EXPECT_EQ(chip.sent[10], "020000050F00/2");

    // With 0F00 silent as well there is nothing left to try, so connecting ends after two records.
    Panel second;
    Chip silent;
    silent.answers["020000050800"] = "";
    silent.answers["020000050F00"] = "";
    EXPECT_FALSE(ReadConnectRegisters(second, silent.Exchange()));
    EXPECT_EQ(silent.sent.size(), 2u);

    // A silence later in the sequence also fails the connect, but boxes filled before it keep
    // their values and later ones stay unwritten.
    Panel third;
    Chip hsb;
    hsb.answers["020000050706"] = "";
    EXPECT_FALSE(ReadConnectRegisters(third, hsb.Exchange()));
    EXPECT_EQ(third.boxes[RegisterBox::BootID2], "11");
    EXPECT_EQ(third.boxes.count(RegisterBox::DevSBV), 0u);
}

TEST(BootloaderSteps, ProgramSendsSixteenByteLinesFromTheLowAddress) {
    struct Case {
        int32_t low, high;
        std::vector<std::string> lines;
    };
    // Lines count from the low address, not from multiples of 16: 0x0005 to 0x0020 gives 0x0005
    // and 0x0015, the second running on to 0x0024.
    const Case cases[] = {
        {0x0000, 0x001F, {"0000", "0010"}},
        {0x0005, 0x0020, {"0005", "0015"}},
    };
    for (const Case& c : cases) {
        Panel panel;
        Chip chip;
        ASSERT_TRUE(ProgramChip(panel, Image(c.low, c.high), chip.Exchange()).Done());
        std::vector<std::string> lines;
        // Each line goes out as two records for the same address, so every second one is looked
        // at. The "10" prefix is the byte count of a full line and keeps other records out; the
        // four digits after it are the address.
        for (size_t i = 0; i + 1 < chip.sent.size(); i += 2)
            if (chip.sent[i].rfind("10", 0) == 0) lines.push_back(chip.sent[i].substr(2, 4));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(chip.sent[2 * c.lines.size()], "03000003060000/0");
    }
    // A file without data records: neither programmed nor verified (the chip
    // would stay erased, both steps green); not one record goes out.
    Panel panel;
    Chip chip;
    // A low address above the high one marks an image without data.
    HexImage empty = Image(0xFFFF, 0x0000);
    empty.HexFileName = TempDir() + "/empty.hex";
    const std::string refusal =
        "The HEX file " + empty.HexFileName + " holds no data record: nothing was erased or written on the chip.";
    EXPECT_EQ(ProgramChip(panel, empty, chip.Exchange()).messages, std::vector<std::string>{refusal});
    EXPECT_EQ(VerifyChip(panel, empty, chip.Exchange()).messages, std::vector<std::string>{refusal});
    EXPECT_TRUE(chip.sent.empty());
}

TEST(BootloaderSteps, ProgramAndVerifyStopAtTheEndOfTheCodeMemory) {
    HexImage image = Image(0xFFF8, 0xFFFF);
    // The counter is an int because a 16-bit one would wrap at 0xFFFF and never end the loop.
    for (int a = 0xFFF8; a <= 0xFFFF; ++a) image.HexBuffer[static_cast<size_t>(a)] = static_cast<uint8_t>(a);
    Panel panel;
    Chip chip;
    ASSERT_TRUE(ProgramChip(panel, image, chip.Exchange()).Done());
    // Only eight bytes are left up to 0xFFFF, so the count drops from 10 to 08. The line is sent
    // filled with FF first, then with its data.
    EXPECT_EQ(chip.sent[0], "08FFF800FFFFFFFFFFFFFFFF/0");
    EXPECT_EQ(chip.sent[1], "08FFF800F8F9FAFBFCFDFEFF/0");

    // One display line of the last eight addresses.
    Chip verify;
    // The answer still shows sixteen bytes; the eight zeros lie past 0xFFFF and must not count as
    // differences.
    verify.answers[DisplayRecord(0xFFF8, 0xFFFF)] = "FFF8=F8F9FAFBFCFDFEFF0000000000000000";
    EXPECT_TRUE(VerifyChip(panel, image, verify.Exchange()).Done());
    // One line is "FFF8=" plus 32 digits, 37 characters, and the length asked for is one more.
    EXPECT_EQ(verify.sent[0], "05000004FFF8FFFF00/38");
}

TEST(BootloaderSteps, DisplayAnswersAreComparedByTheirOwnAddresses) {
    HexImage image = Image(0, 0x1F);
    image.HexBuffer[0x12] = 0x00;
    const std::string line0 = "0000=" + std::string(32, 'F');
    const std::string line1 = "0010=FFFF00" + std::string(26, 'F');
    // -1 means all lines match, -2 an answer that cannot be used; otherwise the result is the
    // address of the differing byte.
    EXPECT_EQ(CompareDisplayAnswer(line0 + "\r\n" + line1, 2, image), -1);
    const std::string bad = "0010=FFFFFF" + std::string(26, 'F');
    EXPECT_EQ(CompareDisplayAnswer(line0 + "\r\n" + bad, 2, image), 0x12);
    EXPECT_EQ(CompareDisplayAnswer(line0, 2, image), -2);                       // lines missing
    EXPECT_EQ(CompareDisplayAnswer("00G0=" + std::string(32, 'F'), 1, image), -2);   // not hexadecimal
}

TEST(BootloaderSteps, VerifyAsksTwiceThenTimesOut) {
    Panel panel;
    Chip chip;
    chip.answers[DisplayRecord(0, 0x3FF)] = "";
    const DeviceResult result = VerifyChip(panel, Image(0, 0x3FF), chip.Exchange());
    EXPECT_EQ(result.outcome, DeviceOutcome::Failed);
    // 0x0000 to 0x03FF makes 64 lines: 64 * 37 characters, 63 line breaks of two and one more give
    // 2495. The same record is repeated once before giving up.
    EXPECT_EQ(chip.sent, (std::vector<std::string>{"05000004000003FF00/2495", "05000004000003FF00/2495"}));
    EXPECT_EQ(result.messages, std::vector<std::string>{"Timeout"});
    EXPECT_EQ(result.title, "Verify");
    EXPECT_TRUE(TestUi().messages.empty());   // the dialog shows it
}
