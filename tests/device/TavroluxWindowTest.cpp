// The connected-device dialog against the simulated display: its opener, the
// variable read and write, the memory bytes, the memory images and the card.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <set>

#include "DeviceTestSupport.h"
#include "device/DeviceInfo.h"
#include "device/MemoryImages.h"
#include "device/ui/frmTavrolux.h"
#include "data/Tables.h"

namespace {

// Bytes is set to four per element whatever the type. A test that depends on the true size must
// overwrite it, as the one for __DispVer does with 1.
void Variable(int slot, const std::string& name, int16_t typ, int16_t arrayCount, int32_t address,
              int16_t laenge = 0) {
    tVariable& v = gVar[static_cast<size_t>(slot)];
    v.Name = name;
    v.Typ = typ;
    v.Array = arrayCount;
    v.Adresse = address;
    v.Laenge = laenge;
    v.Bytes = 4 * arrayCount;
}

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
std::string Text(const QPlainTextEdit* e) { return e->toPlainText().toStdString(); }

// The keys go to the field as events, so they pass the dialog's key filter and its handling of
// Return; setText goes round both. sendEvent delivers at once, so the field can be checked right
// after the call.
void Type(QWidget* field, const std::string& keys) {
    for (char c : keys) {
        const QString text = c == '\r' ? QString("\r") : QString(QChar(c));
        QKeyEvent press(QEvent::KeyPress, c == '\r' ? Qt::Key_Return : 0, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }
}

class TavroluxWindowTest : public DeviceTest {
protected:
    // The rate is set after the base class's set-up so that this value is the one that stands when
    // a test begins.
    void SetUp() override {
        DeviceTest::SetUp();
        gBaud = "9600";
    }
};

}  // namespace

TEST_F(TavroluxWindowTest, OpenerFillsNodeInfoAndHidesMemoryInfoForControllerVersion00) {
    Variable(0, "__DispVer", 5, 1, 0x2010);
    // The version is a single byte, shown as two hexadecimal digits: 0x12 becomes "12".
    gVar[0].Bytes = 1;
    display.Poke(0x2010, "\x12");
    ASSERT_TRUE(ReadDeviceInfo());
    {
        // The dialog shows what ReadDeviceInfo stored before it was built, so the order is read
        // first, construct second. A new version needs a new read and a new dialog, which is why
        // the first one lives in a block of its own.
        frmTavrolux d;
        EXPECT_EQ(d.windowTitle().toStdString(), "Connected Tavrolux");
        EXPECT_EQ(Text(d.txtNeuronID), "001A2B3C4D5E");
        EXPECT_EQ(Text(d.txtBootID), "105");
        EXPECT_EQ(Text(d.txtDispVer), "12");
        EXPECT_FALSE(d.Frame3->isHidden());
        EXPECT_FALSE(d.Label6->isHidden());
    }
    // The zero byte is built with an explicit length because the literal "\0" would turn into an
    // empty string.
    display.Poke(0x2010, std::string(1, '\0'));
    ASSERT_TRUE(ReadDeviceInfo());
    frmTavrolux d;
    EXPECT_TRUE(d.Frame3->isHidden());
    EXPECT_TRUE(d.Label6->isHidden());
    EXPECT_TRUE(d.txtDispVer->isHidden());
    EXPECT_EQ(Text(d.txtDispVer), "");

    display.silent = true;
    EXPECT_FALSE(ReadDeviceInfo());   // no version: nothing more happens
}

// Slot 1 stays unused, and the list passes over it. A plain variable gives one entry, an array one
// for each element, numbered from 0. Nothing is selected at first, so reading and writing a value
// are locked; the two data write buttons are locked as well and open after a read of their own
// area.
TEST_F(TavroluxWindowTest, SelectorListsVariablesAndArrayElementsAndEnablesTheButtons) {
    Variable(0, "A", 1, 1, 0x2000);
    Variable(2, "Tab", 1, 3, 0x2100);
    frmTavrolux d;
    std::vector<std::string> items;
    for (int i = 0; i < d.cboVariable->count(); ++i) items.push_back(d.cboVariable->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"A", "Tab[0]", "Tab[1]", "Tab[2]"}));
    EXPECT_EQ(d.cboVariable->currentText().toStdString(), "");
    EXPECT_FALSE(d.cmdReadVal->isEnabled());
    EXPECT_FALSE(d.cmdWriteVal->isEnabled());
    EXPECT_FALSE(d.cmdWriteData->isEnabled());
    EXPECT_FALSE(d.cmdWriteMMC->isEnabled());
    EXPECT_TRUE(d.cmdCancel->isHidden());

    // The old value is put in to show that choosing another variable clears it; otherwise it could
    // be written to the wrong address. The length limit goes back to 16 until a read fixes it for
    // the type.
    d.txtVal->setText("12");
    d.cboVariable->setCurrentIndex(3);
    EXPECT_TRUE(d.cmdReadVal->isEnabled());
    EXPECT_TRUE(d.cmdWriteVal->isEnabled());
    EXPECT_EQ(Text(d.txtVal), "");
    EXPECT_EQ(d.txtVal->maxLength(), 16);
    d.cboVariable->setEditText("");
    EXPECT_FALSE(d.cmdReadVal->isEnabled());
}

// The element's size follows from the type and not from Bytes, which is 12 here: type 1 takes two
// bytes, so Tab[2] lies at 0x2100 + 2 * 2 = 0x2104 and the command asks for 2.
TEST_F(TavroluxWindowTest, ReadAndWriteValueOfAnArrayElement) {
    Variable(2, "Tab", 1, 3, 0x2100);
    display.Poke(0x2104, "\x01\x02");
    frmTavrolux d;
    d.cboVariable->setCurrentIndex(2);   // Tab[2]: offset 4, page 2, offset 0x104
    d.cmdReadVal->click();
    EXPECT_EQ(display.log.back(), "R 02104 2");
    EXPECT_EQ(Text(d.txtVal), "0102");
    // Two digits per byte, so the two bytes just read limit the field to four. The high byte comes
    // first: 0x0102 is 258.
    EXPECT_EQ(d.txtVal->maxLength(), 4);
    EXPECT_EQ(d.Label8->text().toStdString(), "Int:");
    EXPECT_EQ(Text(d.txtFloat), "258");
    EXPECT_TRUE(d.cmdReadVal->isEnabled());
    EXPECT_TRUE(d.cmdWriteVal->isEnabled());

    // Lower-case digits are accepted when a value is written.
    d.txtVal->setText("beef");
    d.cmdWriteVal->click();
    EXPECT_EQ(display.Peek(0x2104, 2), "\xBE\xEF");

    // Too few digits, or no hexadecimal digits, are refused before the device.
    const size_t before = display.log.size();
    // "12" has valid digits but too few of them; "XYZW" has the right length but no valid digit.
    // Each has to be caught by the write itself, since setText does not pass the key filter.
    for (const char* bad : {"12", "XYZW"}) {
        d.txtVal->setText(bad);
        d.cmdWriteVal->click();
    }
    EXPECT_EQ(display.log.size(), before);
    EXPECT_EQ(TestUi().Texts(), (std::vector<std::string>{"Value(HEX) needs 4 hexadecimal digits.",
                                                          "Value(HEX) needs 4 hexadecimal digits."}));
    EXPECT_EQ(display.Peek(0x2104, 2), "\xBE\xEF");
}

TEST_F(TavroluxWindowTest, ValueViewsByType) {
    struct Case {
        int16_t typ;
        int16_t laenge;
        std::string bytes;
        const char* label;
        const char* text;
    };
    // Values are read high byte first and unsigned: 3F800000 is the float 1, and FFFFFFFE is
    // 4294967294 rather than -2. Type 16 takes its length from Laenge, and a control character in
    // the text is shown as a dot.
    const Case cases[] = {
        {8, 0, "\x3F\x80\x00\x00", "Float:", "1"},
        {16, 5, "Hello", "Text:", "Hello"},
        {16, 3, std::string("A\x01Z", 3), "Text:", "A.Z"},
        {0, 0, "\xFF", "Int:", "255"},
        {6, 0, "\xFF\xFF\xFF\xFE", "Int:", "4294967294"},
    };
    for (const Case& c : cases) {
        ResetTables();
        Variable(0, "V", c.typ, 1, 0x3000, c.laenge);
        display.Poke(0x3000, c.bytes);
        frmTavrolux d;
        d.cboVariable->setEditText("V");
        d.cmdReadVal->click();
        EXPECT_EQ(d.Label8->text().toStdString(), c.label) << c.typ;
        EXPECT_EQ(Text(d.txtFloat), c.text) << c.typ;
    }
}

// With three elements the valid indexes are 0 to 2, so Tab[3] is the first one outside. The name
// and the index are checked before the port is used, which leaves the display's log empty, and the
// button is enabled again after each refusal.
TEST_F(TavroluxWindowTest, UnknownVariablesAndElementsOutsideTheArrayAreRefused) {
    Variable(0, "Tab", 1, 3, 0x2100);
    frmTavrolux d;
    for (const char* text : {"Nope", "Tab[3]", "Tab[x]"}) {
        d.cboVariable->setEditText(text);
        d.cmdReadVal->click();
    }
    EXPECT_TRUE(display.log.empty());
    EXPECT_EQ(TestUi().Texts(), (std::vector<std::string>{"Unknown variable: Nope", "Invalid element: Tab[3]",
                                                          "Invalid element: Tab[x]"}));
    EXPECT_TRUE(d.cmdReadVal->isEnabled());
}

// The failed read clears both views but leaves writing enabled, so a value can still be entered by
// hand.
TEST_F(TavroluxWindowTest, SilentDeviceLeavesTheValueEmpty) {
    Variable(0, "F", 8, 1, 0x3000);
    display.silent = true;
    frmTavrolux d;
    d.cboVariable->setEditText("F");
    d.cmdReadVal->click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"No Tavrolux via serial-interface connected"});
    EXPECT_EQ(Text(d.txtVal), "");
    EXPECT_EQ(Text(d.txtFloat), "");
    EXPECT_TRUE(d.cmdWriteVal->isEnabled());
}

TEST_F(TavroluxWindowTest, MemoryBytesReadAndWrite) {
    frmTavrolux d;
    Type(d.txtStart, "1000");
    // The count is hexadecimal and capped at 80, that is 128 bytes, so 81 is turned into 80.
    Type(d.txtBytes, "81");
    EXPECT_EQ(Text(d.txtBytes), "80");
    d.txtBytes->setText("");
    // The x is dropped and Return adds no character, which leaves 10, a count of 16.
    Type(d.txtBytes, "1x0\r");
    EXPECT_EQ(Text(d.txtBytes), "10");
    std::string bytes;
    // 7F and 80 sit on both sides of the limit for the character view: 7F is shown as it is, 80 as
    // a dot. From the third byte on the values are 0x43, 0x44 and so on, the letters from C.
    for (int i = 0; i < 16; ++i) bytes += static_cast<char>(i == 0 ? 0x7F : (i == 1 ? 0x80 : 0x41 + i));
    display.Poke(0x1000, bytes);
    d.cmdReadData->click();
    // The display logs the count in decimal, so the 10 in the field appears as 16.
    EXPECT_EQ(display.log.back(), "R 01000 16");
    EXPECT_EQ(Text(d.txtMem), "7F80434445464748494A4B4C4D4E4F50");
    EXPECT_EQ(Text(d.txtMemAscii), "\x7F.CDEFGHIJKLMNOP");
    EXPECT_TRUE(d.cmdWriteData->isEnabled());

    // The two FF bytes at the end lie beyond the count of 16. Looking at 18 bytes shows that the
    // two after the block are still zero.
    d.txtMem->setPlainText("0102030405060708090A0B0C0D0E0F10FFFF");   // more than the count
    d.cmdWriteData->click();
    EXPECT_EQ(display.Peek(0x1000, 18), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\0\0", 18));   // only the count

    // Fewer bytes than the count are refused; page 0 and count 0 do nothing.
    const size_t before = display.log.size();
    d.txtMem->setPlainText("0102");
    d.cmdWriteData->click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The data needs 32 hexadecimal digits."});
    // The page is the address without its last three digits, so FFF is still page 0 and 1000 is
    // the first address that can be read.
    d.txtStart->setText("FFF");
    d.cmdReadData->click();
    d.txtStart->setText("1000");
    d.txtBytes->setText("0");
    d.cmdReadData->click();
    EXPECT_EQ(display.log.size(), before);
    // A read that does nothing leaves the earlier data in the field.
    EXPECT_EQ(Text(d.txtMem), "0102");
}

TEST_F(TavroluxWindowTest, KeyFilterTakesHexDigitsInUpperCase) {
    frmTavrolux d;
    // The x is dropped, the letters are raised to upper case and Return leaves no character
    // behind.
    Type(d.txtStart, "abx\r");
    EXPECT_EQ(Text(d.txtStart), "AB");
}

TEST_F(TavroluxWindowTest, FlashImageHoldsTheWholeMemoryInAddressOrder) {
    const std::string dir = TempDir();
    // One click saves up to three images and asks for a file before each. The two empty answers
    // cancel the second and the third.
    TestUi().files = {dir + "/flash.bin", std::nullopt, std::nullopt};
    // The image covers 80000 to 8FFFF, 65536 bytes. Marks at both ends catch a shift as well as a
    // missing last chunk: 8FFFE has to land at offset 65534.
    display.Poke(0x80000, "first");
    display.Poke(0x8FFFE, "zz");
    frmTavrolux d;
    d.cmdReadImage->click();
    const std::string image = ReadFileBytes(dir + "/flash.bin");
    ASSERT_EQ(image.size(), 65536u);
    EXPECT_EQ(image.substr(0, 5), "first");
    EXPECT_EQ(image.substr(65534), "zz");
    // The address shown at the end is the one just past the last byte.
    EXPECT_EQ(Text(d.txtMemImage), "90000 / 128");
    EXPECT_TRUE(d.txtMemImage->isHidden());
    EXPECT_TRUE(d.cmdReadImage->isEnabled());
    EXPECT_TRUE(d.Frame1->isEnabled());
    // Cancelling the second dialog does not end the series, as the third is still asked for. A
    // failed read does end it.
    EXPECT_EQ(TestUi().fileDialogs.size(), 3u);
    EXPECT_EQ(TestUi().fileDialogs[1].title, "Save RAM-Image");
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(TestUi().waitCursor, 0);
}

// Data flash is read in chunks of 64 bytes from 20000. The progress callback runs after each
// stored chunk, so silencing the display in its third call makes the fourth read the first to
// fail. The file must end after 3 * 64 = 192 bytes, with no filler for the chunk that never came.
TEST_F(TavroluxWindowTest, ImageOfADeviceThatStopsAnsweringNeverShiftsBytes) {
    gVersion = 1;
    const std::string path = TempDir() + "/data.bin";
    TestUi().files = {path};
    int reads = 0;
    // The device answers the first three chunks, then falls silent.
    display.Poke(0x20000, std::string(64 * 3, 'd'));
    EXPECT_EQ(SaveMemoryImage(MemoryImageKind::DataFlash, [&](const std::string&) {
        if (++reads >= 3) display.silent = true;
    }), ImageOutcome::Ended);
    EXPECT_EQ(ReadFileBytes(path), std::string(64 * 3, 'd'));
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error in Datatransmission"});
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(TavroluxWindowTest, CardReadAndWriteInCardMode) {
    frmTavrolux d;
    for (int i = 0; i < 16; ++i) display.card[0x200000 + i] = static_cast<uint8_t>(i == 5 ? 0x7F : 0x41 + i);
    d.txtStartMMC->setText("200000");
    // Address and count are both hexadecimal, so 10 means 16 bytes.
    d.txtBytesMMC->setText("10");
    d.cmdReadMMC->click();
    EXPECT_EQ(Text(d.txtMemMMC), "41424344457F4748494A4B4C4D4E4F50");
    EXPECT_EQ(Text(d.txtMemAsciiMMC), "ABCDE\x7FGHIJKLMNOP");
    // Card access is framed by MMC1 and MMC0, and the port is closed after it. The read command
    // carries the count in two places and the address in eight hexadecimal digits: 16, then
    // 00200000.
    EXPECT_EQ(display.log, (std::vector<std::string>{"MMC1", "or1600200000", "MMC0"}));
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(d.cmdWriteMMC->isEnabled());

    d.txtStartMMC->setText("1000");
    d.txtBytesMMC->setText("2");
    d.txtMemMMC->setPlainText("CAFE1");   // the odd last digit is no byte
    d.cmdWriteMMC->click();
    EXPECT_EQ(display.card[0x1000], 0xCA);
    EXPECT_EQ(display.card[0x1001], 0xFE);
    EXPECT_TRUE(TestUi().Texts().empty());
    EXPECT_EQ(TestUi().waitCursor, 0);

    // One byte for a count of two is refused with the number of digits needed, 2 * 2 = 4.
    d.txtMemMMC->setPlainText("CA");   // fewer bytes than the count
    d.cmdWriteMMC->click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The data needs 4 hexadecimal digits."});
}

// The tries are counted in what the port was given to write, since the display stays silent. Six
// unanswered commands lead to one message, and both the port and the dialog are released
// afterwards.
TEST_F(TavroluxWindowTest, UnansweredCardModeIsTriedSixTimes) {
    display.silent = true;
    frmTavrolux d;
    d.txtStartMMC->setText("0");
    d.txtBytesMMC->setText("4");
    d.cmdReadMMC->click();
    int commands = 0;
    for (const std::string& w : port->writes) commands += w == "6:~%.MMC1\r";
    EXPECT_EQ(commands, 6);
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error in Datatransmission"});
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(d.cmdReadMMC->isEnabled());
}

TEST_F(TavroluxWindowTest, CardImageUntilCancelled) {
    const std::string path = TempDir() + "/logger.bin";
    TestUi().files = {path};
    for (int i = 0; i < 256; ++i) display.card[0x200000 + i] = static_cast<uint8_t>(i);
    int passes = 0;
    std::vector<std::string> progress;
    // The cancel question is asked after a chunk has been stored: it says yes the second time, and
    // both chunks are in the file. Asked before each chunk, it would leave only one.
    SaveCardImage(CardImageKind::Logger, [&] { return ++passes >= 2; },
                  [&](const std::string& p) { progress.push_back(p); });
    std::string expected;
    for (int i = 0; i < 256; ++i) expected += static_cast<char>(i);
    EXPECT_EQ(ReadFileBytes(path), expected);
    // Progress names the address that follows the stored chunk, so 128 bytes from 200000 give
    // 200080.
    EXPECT_EQ(progress, (std::vector<std::string>{"200080", "200100"}));
    EXPECT_EQ(display.log.front(), "MMC1");
    // Card mode is left on a cancel too; otherwise the display would stay in it.
    EXPECT_EQ(display.log.back(), "MMC0");
    EXPECT_EQ(TestUi().fileDialogs[0].filter, "Binary (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(TavroluxWindowTest, CancelledCardImageDialogSendsNothingAndRestoresTheDialog) {
    frmTavrolux d;
    // No file name is prepared, so the dialog counts as cancelled. The widgets locked for the
    // image must come back on this path too, without a byte having been sent.
    d.cmdReadMMCAll->click();
    EXPECT_TRUE(port->writes.empty());
    EXPECT_TRUE(d.cmdCancel->isHidden());
    EXPECT_TRUE(d.txtMMCMemImage->isHidden());
    for (QWidget* w : {static_cast<QWidget*>(d.Frame1), static_cast<QWidget*>(d.Frame3),
                       static_cast<QWidget*>(d.cmdReadMMCAll), static_cast<QWidget*>(d.cmdWriteMMC)})
        EXPECT_TRUE(w->isEnabled());
    // The handler just sets the flag and can be called with no image running.
    d.cmdCancel_Click();
    EXPECT_TRUE(d.mCancel);
}

TEST_F(TavroluxWindowTest, CloseHangsUpAModemConnectionOnly) {
    {
        frmTavrolux d;
        d.cmdClose->click();
        EXPECT_TRUE(port->writes.empty());
    }
    // Closing hangs up only when gVerbindung marks a modem connection; the first dialog, without
    // it, sent nothing.
    gVerbindung = 1;
    gConnected = true;
    frmTavrolux d;
    d.cmdClose->click();
    EXPECT_FALSE(gConnected);
    EXPECT_EQ(port->writes.back(), "ATH\r\n");
    // One break goes with the hang-up command, and gConnected is cleared.
    EXPECT_EQ(port->breaks, 1);
}

TEST_F(TavroluxWindowTest, ChunkNeverDeliveredEndsTheCardImageAfterThreeRecoveries) {
    const std::string path = TempDir() + "/card.bin";
    TestUi().files = {path};
    // The display still answers the commands for card mode but delivers no data. That sends the
    // image through its recovery, which leaves and re-enters card mode, instead of failing on
    // entry.
    display.cardSilent = true;
    frmTavrolux d;
    d.cmdReadMMCAll->click();
    EXPECT_EQ(ReadFileBytes(path), "");
    int on = 0, off = 0;
    for (const std::string& entry : display.log) {
        on += entry == "MMC1";
        off += entry == "MMC0";
    }
    EXPECT_EQ(on, 4);          // entered, then left and re-entered three times for the same chunk
    EXPECT_EQ(off, on);        // and left at the end
    EXPECT_EQ(display.log.back(), "MMC0");
    for (const std::string& entry : display.log) {
        if (entry.rfind("or", 0) == 0) {
            // The count of 128 has to fit in two places, so the tens run past 9: the character
            // twelve above '0' is '<', and 12 * 10 + 8 = 128. Eight zeros for the address follow.
            EXPECT_EQ(entry, "or<800000000");   // always the first chunk
        }
    }
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error in Datatransmission"});
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(d.cmdReadMMCAll->isEnabled());
}

TEST_F(TavroluxWindowTest, CardImageOnAnOpenModemLineEndsWithThePortsMessage) {
    gVerbindung = 1;
    gConnected = true;
    // The image needs to open the port itself, and an open line makes that fail. The port's own
    // text is shown and nothing reaches the display, not even the command for card mode.
    port->Open();
    const std::string path = TempDir() + "/card.bin";
    TestUi().files = {path};
    SaveCardImage(CardImageKind::Card, [] { return false; }, [](const std::string&) {});
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Port already open"});
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_TRUE(display.log.empty());
}

TEST_F(TavroluxWindowTest, LateChunkAnswersNeverLandAtTheWrongOffset) {
    // Card images: answers that come a tick late, one that comes after the try
    // gave up, and a card that is always too late.
    std::string card;
    for (int i = 0; i < 4 * 128; ++i) {
        // Neighbouring chunks differ in every byte, since 13 * 128 = 1664 is 128 modulo 256. A
        // chunk stored one place too early or too late therefore shows.
        display.card[0x200000 + i] = static_cast<uint8_t>(i * 13 + 5);
        card += static_cast<char>(i * 13 + 5);
    }
    struct Case {
        const char* name;
        int lateTicks;
        std::set<int> lateReads;
        bool complete;
    };
    // An empty set makes every read late. One tick is within the wait; three ticks are beyond it,
    // so the answer to read 2 arrives when that chunk is already being asked for again and must
    // not be taken for the new answer; six ticks on every read use up the recoveries.
    for (const Case& c : {Case{"a tick late", 1, {}, true}, Case{"chunk 2 after its try", 3, {2}, true},
                          Case{"always too late", 6, {}, false}}) {
        SCOPED_TRACE(c.name);
        SimulatedDisplay d;
        d.card = display.card;
        d.lateTicks = c.lateTicks;
        d.lateReads = c.lateReads;
        auto p = InstallFakePort(&d);
        TestUi().messages.clear();
        const std::string path = TempDir() + "/logger.bin";
        TestUi().files = {path};
        int chunks = 0;
        // Four stored chunks end a good run by cancel. A cancel and a failure both give Ended, so
        // the message is what tells them apart.
        const ImageOutcome outcome =
            SaveCardImage(CardImageKind::Logger, [&] { return chunks >= 4; }, [&](const std::string&) { ++chunks; });
        const std::string image = ReadFileBytes(path);
        // The image may be shorter than the card's contents, but what it holds must match from the
        // first byte.
        EXPECT_EQ(image, card.substr(0, image.size()));   // never a chunk at a wrong place
        if (c.complete) {
            EXPECT_EQ(image, card);
            EXPECT_TRUE(TestUi().Texts().empty());
        } else {
            EXPECT_EQ(outcome, ImageOutcome::Ended);
            EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error in Datatransmission"});
        }
        EXPECT_FALSE(p->IsOpen());
    }
}

TEST_F(TavroluxWindowTest, AStrayByteBeforeAChunkIsNeverWrittenIntoTheImage) {
    // One stray byte before the data of the second read: the answer's own last
    // byte then comes after the count asked for. That try fails and the chunk
    // is read again; the file holds every byte at its own address.
    std::string bytes;
    for (int i = 0; i < 4 * 128; ++i) bytes += static_cast<char>(i * 29 + 3);
    struct Case {
        const char* name;
        bool card;
        const char* rate;
    };
    for (const Case& c : {Case{"memory at 9600", false, "9600"}, Case{"memory at 57600", false, "57600"},
                          Case{"card at 9600", true, "9600"}, Case{"card at 57600", true, "57600"}}) {
        SCOPED_TRACE(c.name);
        SimulatedDisplay d;
        d.baud = std::stoi(c.rate);
        // Memory and card hold the same bytes at their own start addresses, so one expected image
        // serves all four cases.
        d.Poke(0x80000, bytes);
        for (size_t i = 0; i < bytes.size(); ++i) d.card[0x200000 + static_cast<int32_t>(i)] = static_cast<uint8_t>(bytes[i]);
        // Just the second read gets the extra byte, so its repeat arrives undisturbed.
        d.strayBeforeReads = {2};
        auto p = InstallFakePort(&d);
        TestClock().passesPerTick = 2000;   // the waits look at the line twice a millisecond
        gBaud = c.rate;
        TestUi().messages.clear();
        const std::string path = TempDir() + "/image.bin";
        TestUi().files = {path};
        int chunks = 0;
        const auto count = [&](const std::string&) { ++chunks; };
        const auto enough = [&] { return chunks >= 4; };
        // The two functions take their callbacks in opposite order: the card image has cancel
        // before progress, the memory image progress before cancel.
        const ImageOutcome outcome = c.card ? SaveCardImage(CardImageKind::Logger, enough, count)
                                            : SaveMemoryImage(MemoryImageKind::Flash, count, enough);
        EXPECT_EQ(outcome, ImageOutcome::Ended);   // by the test's cancel after four chunks
        EXPECT_EQ(ReadFileBytes(path), bytes);
        EXPECT_TRUE(TestUi().Texts().empty());
        std::vector<std::string> reads;
        for (const auto& e : d.log)
            if (e.rfind("R ", 0) == 0 || e.rfind("or", 0) == 0) reads.push_back(e);
        // Four chunks and one repeat make five reads.
        EXPECT_EQ(reads.size(), 5u);   // the second chunk twice
        EXPECT_FALSE(p->IsOpen());
    }
}

TEST_F(TavroluxWindowTest, ALateMemoryChunkIsReadAgainAndCancelEndsTheImage) {
    gVersion = 1;
    std::string data;
    for (int i = 0; i < 5 * 64; ++i) data += static_cast<char>(i * 7 + 1);
    display.Poke(0x20000, data);
    // That wait lasts 11 ticks, so the answer comes one tick after the try has ended, while the
    // repeat is under way.
    display.lateTicks = 12;   // beyond the 30-below-20 wait
    display.lateReads = {2};
    const std::string path = TempDir() + "/data.bin";
    TestUi().files = {path};
    int chunks = 0;
    // The fifth chunk is stored before the cancel takes effect, so the file holds all 5 * 64
    // bytes, with the second chunk in its place and once only.
    EXPECT_EQ(SaveMemoryImage(MemoryImageKind::DataFlash, [&](const std::string&) { ++chunks; },
                              [&] { return chunks >= 5; }),
              ImageOutcome::Ended);
    EXPECT_EQ(ReadFileBytes(path), data);
    EXPECT_TRUE(TestUi().Texts().empty());
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(TavroluxWindowTest, PresenceTestsOfAnImageStartAtTheRateFoundLast) {
    display.baud = 57600;
    const std::string path = TempDir() + "/flash.bin";
    TestUi().files = {path};
    int chunks = 0;
    SaveMemoryImage(MemoryImageKind::Flash, [&](const std::string&) { ++chunks; }, [&] { return chunks >= 3; });
    // The first chunk's presence test searched (9600, then 57600); the later ones
    // found the device at once.
    int probes = 0;
    // settingsAtWrite has one entry for each entry of writes, so the same index gives the rate a
    // probe was sent at.
    for (size_t i = 0; i < port->writes.size(); ++i)
        if (port->writes[i] == "\x11") {
            ++probes;
            if (probes > 2) {
                EXPECT_EQ(port->settingsAtWrite[i], "57600,n,8,1");
            }
        }
    // Two probes for the first chunk and one for each of the other two.
    EXPECT_EQ(probes, 2 + 2);
    EXPECT_EQ(ReadFileBytes(path).size(), 3u * 128);
}

TEST_F(TavroluxWindowTest, ReadAllStopsAtTheFirstImageThatFails) {
    const std::string dir = TempDir();
    // All three files are prepared, so a single dialog shows that the failure ended the series and
    // not a lack of answers.
    TestUi().files = {dir + "/flash.bin", dir + "/ram.bin", dir + "/data.bin"};
    display.silent = true;
    frmTavrolux d;
    d.cmdReadImage->click();
    EXPECT_EQ(TestUi().fileDialogs.size(), 1u);
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error in Datatransmission"});
    EXPECT_TRUE(d.cmdCancelImage->isHidden());
    EXPECT_TRUE(d.cmdReadImage->isEnabled());
}

TEST_F(TavroluxWindowTest, EnterInAFieldNeverResetsOrStartsAnExchange) {
    frmTavrolux d;
    // Children of a dialog that is not shown count as invisible, and the loop below would then
    // skip every field.
    d.show();
    d.txtStart->setText("1000");
    d.txtBytes->setText("4");
    d.cmdReadData->click();   // a button that had the focus must not become the default
    // The read just made has left its own traffic, which must not count against the fields.
    port->writes.clear();
    display.log.clear();
    for (QLineEdit* field : d.findChildren<QLineEdit*>()) {
        if (!field->isVisible() || !field->isEnabled()) continue;
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        // A Return that the field does not use goes on to the dialog, and QDialog then presses its
        // default button.
        Type(field, "\r");
    }
    EXPECT_TRUE(display.log.empty());
    EXPECT_TRUE(port->writes.empty());
    // Both properties must be off: a button with autoDefault becomes the default when it gets the
    // focus.
    for (QPushButton* b : d.findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault() || b->autoDefault());
}

TEST_F(TavroluxWindowTest, AnAdapterPulledDuringAnImageIsReportedOnce) {
    struct Case {
        const char* name;
        std::function<ImageOutcome()> image;
        std::string path;
        std::string kept;
    };
    const std::string dir = TempDir();
    std::string logger;
    for (int i = 0; i < 128; ++i) logger += static_cast<char>(i);
    for (const Case& c : {Case{"card",
                               [] {
                                   return SaveCardImage(CardImageKind::Logger, [] { return false; },
                                                        [](const std::string&) {});
                               },
                               dir + "/logger.bin", logger},
                          Case{"memory", [] { return SaveMemoryImage(MemoryImageKind::Flash, [](const std::string&) {}); },
                               dir + "/flash.bin", std::string(128, 'f')}}) {
        SCOPED_TRACE(c.name);
        SimulatedDisplay d;
        for (int i = 0; i < 256; ++i) d.card[0x200000 + i] = static_cast<uint8_t>(i);
        d.Poke(0x80000, std::string(256, 'f'));
        auto p = InstallFakePort(&d);
        TestUi().messages.clear();
        TestUi().files = {c.path};
        int reads = 0;
        // The hook runs after each write and counts the read commands alone, "or" for the card and
        // R for memory. The port vanishes after the second one is sent, so the first chunk of 128
        // bytes is in the file and the second is lost.
        p->afterWrite = [&] {
            const std::string& w = p->writes.back();
            if ((w.rfind("or", 0) == 0 || w[0] == 'R') && ++reads == 2) p->Vanish();
        };
        EXPECT_EQ(c.image(), ImageOutcome::Ended);
        // The hook refers to variables of this turn of the loop, so it is removed before they go
        // out of scope.
        p->afterWrite = nullptr;
        EXPECT_EQ(ReadFileBytes(c.path), c.kept);
        // The port's own failure is shown and not the general transmission error, and it is not
        // repeated by the steps that follow.
        EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The port /dev/ttyS1 is no longer available"});
        EXPECT_FALSE(p->IsOpen());
    }
}
