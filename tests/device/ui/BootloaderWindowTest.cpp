// The bootloader dialog against the simulated display's chip bootloader.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "device/DeviceTestSupport.h"
#include "device/ui/frmBootloader.h"

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// The dialog shows the result of a step in the WindowText colour of its check box, so the tests
// compare this colour with SuccessColor(), FailureColor() or the application's own palette.
QColor TextColour(const QCheckBox* box) { return box->palette().color(QPalette::WindowText); }

// Gives each test a simulated display whose chip bootloader already runs, so that a click on
// Connect finds registers to read.
class BootloaderWindowTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The keys are the two data bytes of the read record in hex. The four values all differ,
        // so a field filled from the wrong register fails the connect test.
        display.registers["0800"] = "2A";
        display.registers["0000"] = "58";
        display.registers["0002"] = "FC";
        display.registers["0703"] = "FB";
        display.Receive(std::string("6:~%.0F@\r"), display.baud, *port);   // the bootloader runs
    }
    // A HEX file read into the dialog: two bytes 01 02 at 0x0010.
    void ReadFile(frmBootloader& d) {
        const std::string path = TempDir() + "/app.hex";
        // The checksum brings the sum of all record bytes to zero modulo 100 hex:
        // 02+00+10+00+01+02 is 15, and 100-15 gives EB. The end record needs FF after its single
        // 01.
        WriteFileBytes(path, ":020010000102EB\r\n:00000001FF\r\n");
        // The path is set before the click because the handler runs inside click() and takes its
        // file from this list.
        TestUi().files = {path};
        d.cmdReadFile->click();
    }
    // Joins the text and title of each message in the order they came, so one comparison covers
    // wording, count and order. An empty title leaves "text / ".
    std::vector<std::string> Titles() const {
        std::vector<std::string> t;
        for (const auto& m : TestUi().messages) t.push_back(m.text + " / " + m.title);
        return t;
    }
};

}  // namespace

TEST_F(BootloaderWindowTest, StartsDisconnectedWithPlaceholders) {
    frmBootloader d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Bootloader");
    EXPECT_FALSE(d.cmdRun->isEnabled());
    EXPECT_EQ(d.cmdConnect->text().toStdString(), "Connect");
    EXPECT_TRUE(d.optDevice[1]->isChecked());
    EXPECT_EQ(Text(d.txtRange), "0000-FBFF");
    EXPECT_EQ(Text(d.txtMID), "XX");
    EXPECT_EQ(Text(d.txtBootVer), "XXX");
    for (QCheckBox* c : {d.chkErase, d.chkBlank, d.chkProgram, d.chkVerify}) EXPECT_TRUE(c->isChecked());
    // isVisible() would be false for any child of a dialog that was never shown; isHidden() tells
    // that the bar itself is hidden.
    EXPECT_TRUE(d.progErase->isHidden());
    // setChecked() emits toggled but not clicked, so the range has to follow the state of the
    // button and not a mouse click.
    d.optDevice[0]->setChecked(true);
    EXPECT_EQ(Text(d.txtRange), "0000-7FFF");
}

TEST_F(BootloaderWindowTest, ConnectReadsTheRegistersAndDisconnectEmptiesThem) {
    frmBootloader d;
    d.cmdConnect->click();
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(d.cmdConnect->text().toStdString(), "Disconnect");
    EXPECT_TRUE(d.cmdRun->isEnabled());
    EXPECT_EQ(Text(d.txtBootVer), "2A");
    EXPECT_EQ(Text(d.txtMID), "58");
    EXPECT_EQ(Text(d.txtDevID2), "FC");
    EXPECT_EQ(Text(d.txtHSB), "FB");   // the T89C51RD2's HSB record
    EXPECT_TRUE(d.optDevice[1]->isChecked());
    // Being connected is a state of the dialog only: the port is closed again once the registers
    // are read.
    EXPECT_FALSE(port->IsOpen());

    // Disconnecting must not talk to the chip, so the log may not grow during the second click.
    // The fields then become empty; the "XX" placeholders do not come back.
    const size_t exchanges = display.log.size();
    d.cmdConnect->click();
    EXPECT_EQ(display.log.size(), exchanges);
    EXPECT_EQ(d.cmdConnect->text().toStdString(), "Connect");
    EXPECT_FALSE(d.cmdRun->isEnabled());
    EXPECT_EQ(Text(d.txtMID), "");
}

TEST_F(BootloaderWindowTest, AnotherSecondDeviceIdSelectsTheRC2) {
    // Replaces the fixture's FC before Connect reads it. A new dialog has optDevice[1] checked, so
    // finding optDevice[0] checked afterwards proves that the id made the choice.
    display.registers["0002"] = "7C";
    frmBootloader d;
    d.cmdConnect->click();
    EXPECT_TRUE(d.optDevice[0]->isChecked());
    EXPECT_EQ(Text(d.txtRange), "0000-7FFF");
    // A log entry is the record without its colon and checksum: 02 length, 0000 address, 05 type,
    // 0701 data. This device is asked for 0706 and, last of all, 0701.
    EXPECT_EQ(display.log.back(), "020000050701");
    EXPECT_NE(std::find(display.log.begin(), display.log.end(), "020000050706"), display.log.end());
}

TEST_F(BootloaderWindowTest, ConnectWithoutEchoIsATimeout) {
    display.silent = true;
    frmBootloader d;
    d.cmdConnect->click();
    // One message for the whole attempt: Connect gives up at the first missing answer and does not
    // report a timeout for each register.
    EXPECT_EQ(Titles(), std::vector<std::string>{"Timeout / Bootloader Connect"});
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(d.cmdConnect->text().toStdString(), "Connect");
    EXPECT_FALSE(d.cmdRun->isEnabled());
    EXPECT_EQ(Text(d.txtMID), "");
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(BootloaderWindowTest, RunProgramsAndVerifiesTheFileAndColoursEveryStepGreen) {
    frmBootloader d;
    d.cmdConnect->click();
    ReadFile(d);
    EXPECT_EQ(Text(d.txtFileRange), "0010-0011");
    // FF3 is the sum from address 0000 to the end of the data: sixteen blank bytes of FF make FF0,
    // and 01+02 add 3.
    EXPECT_EQ(Text(d.txtChecksum), "FF3");
    // This address lies outside the file's range 0010-0011, so programming cannot touch it and
    // only the erase can turn it into FF.
    display.chip[0x100] = 0x00;   // erased by the run
    d.cmdRun->click();
    EXPECT_TRUE(TestUi().messages.empty());
    for (QCheckBox* c : {d.chkErase, d.chkBlank, d.chkProgram, d.chkVerify})
        EXPECT_EQ(TextColour(c), frmBootloader::SuccessColor()) << c->objectName().toStdString();
    EXPECT_EQ(display.chip[0x10], 0x01);
    EXPECT_EQ(display.chip[0x11], 0x02);
    EXPECT_EQ(display.chip[0x100], 0xFF);
    EXPECT_TRUE(d.cmdRun->isEnabled());
    EXPECT_TRUE(d.progVerify->isHidden());
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST_F(BootloaderWindowTest, VerifyReportsTheFirstDifferentByte) {
    frmBootloader d;
    d.cmdConnect->click();
    ReadFile(d);
    // The first byte agrees with the file and the second holds 07 instead of 02, so the message
    // must name 11, which is hexadecimal. Erase and Program are unticked below because they would
    // replace these bytes.
    display.chip[0x10] = 0x01;
    display.chip[0x11] = 0x07;
    d.chkErase->setChecked(false);
    d.chkBlank->setChecked(false);
    d.chkProgram->setChecked(false);
    d.cmdRun->click();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Verify Error at 11 / Verify"});
    EXPECT_EQ(TextColour(d.chkVerify), frmBootloader::FailureColor());
}

TEST_F(BootloaderWindowTest, SilentChipTurnsEveryStepRedWithTimeouts) {
    frmBootloader d;
    d.cmdConnect->click();
    ReadFile(d);
    // The chip falls silent only after connecting and reading the file, so that all four steps are
    // really tried and each fails on its own.
    display.silent = true;
    d.cmdRun->click();
    // A timeout does not end the run: the next step still starts and reports under its own title.
    // The dialog stays connected as well.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Timeout / Full Chip Erase", "Timeout / Blank Check",
                                                  "Timeout / Program", "Timeout / Verify"}));
    for (QCheckBox* c : {d.chkErase, d.chkBlank, d.chkProgram, d.chkVerify})
        EXPECT_EQ(TextColour(c), frmBootloader::FailureColor()) << c->objectName().toStdString();
    EXPECT_EQ(d.cmdConnect->text().toStdString(), "Disconnect");

    // The next run starts from the system colour.
    display.silent = false;
    for (QCheckBox* c : {d.chkErase, d.chkBlank, d.chkProgram}) c->setChecked(false);
    d.chkVerify->setChecked(false);
    // With nothing ticked the run carries out no step, so the only visible effect is that the red
    // of the run before is taken back.
    d.cmdRun->click();
    EXPECT_EQ(TextColour(d.chkErase), QPalette().color(QPalette::WindowText));
}

TEST_F(BootloaderWindowTest, RunWithAFaultyHexFileSendsNothingToTheChip) {
    frmBootloader d;
    d.cmdConnect->click();
    const std::string path = TempDir() + "/app.hex";
    // The first record is sound. The second sums to 25 hex and would need DB, so DA is wrong by
    // one.
    WriteFileBytes(path, ":020010000102EB\r\n:020020000102DA\r\n:00000001FF\r\n");
    TestUi().files = {path};
    d.cmdReadFile->click();
    // Reading only reports the fault. The file stays chosen, and it is Run that has to refuse it.
    EXPECT_EQ(Titles(), std::vector<std::string>{"Checksum-Error / "});
    TestUi().messages.clear();
    // Leaves one step unticked to show that a refused run turns only the ticked steps red.
    d.chkBlank->setChecked(false);
    const size_t before = display.log.size();
    // A marker for the erase: it would become FF if the chip were erased before the file is
    // checked.
    display.chip[0x100] = 0x00;
    d.cmdRun->click();
    EXPECT_EQ(Titles(), std::vector<std::string>{"The HEX file " + path +
                                                 " has a fault in line 2 (wrong checksum): nothing was erased or "
                                                 "written on the chip. / Run"});
    EXPECT_EQ(display.log.size(), before);   // no erase, no record
    EXPECT_EQ(display.chip[0x100], 0x00);
    // Not even the sound first record may be programmed.
    EXPECT_EQ(display.chip[0x10], 0xFF);
    for (QCheckBox* c : {d.chkErase, d.chkProgram, d.chkVerify})
        EXPECT_EQ(TextColour(c), frmBootloader::FailureColor()) << c->objectName().toStdString();
    EXPECT_EQ(TextColour(d.chkBlank), QPalette().color(QPalette::WindowText));   // not ticked
    EXPECT_TRUE(d.cmdRun->isEnabled());
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(TestUi().waitCursor, 0);

    // A file that cannot be read leaves nothing of the sound file before it.
    ReadFile(d);
    TestUi().files = {TempDir() + "/missing.hex"};
    d.cmdReadFile->click();
    EXPECT_EQ(Text(d.txtFileRange), "");
    TestUi().messages.clear();
    d.cmdRun->click();
    // ASSERT ends the test here, since the next line indexes the first message.
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("missing.hex cannot be read"), std::string::npos);
    EXPECT_EQ(display.chip[0x10], 0xFF);
}

TEST_F(BootloaderWindowTest, AFileWithoutDataIsRefusedBeforeTheEraseWhenItIsToBeProgrammedOrVerified) {
    // The end-of-file record alone: the chip would be left erased, with
    // Program and Verify green. An Erase-only run needs no data and runs.
    struct Case {
        const char* name;
        bool erase, program, verify;
        bool refused;
    };
    // Only the last case has neither Program nor Verify ticked, and it is the only one that runs.
    for (const Case& c : {Case{"erase and program", true, true, false, true}, Case{"verify only", false, false, true, true},
                          Case{"all four", true, true, true, true}, Case{"erase only", true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        frmBootloader d;
        d.cmdConnect->click();
        const std::string path = TempDir() + "/empty.hex";
        WriteFileBytes(path, ":00000001FF\r\n");
        TestUi().files = {path};
        d.cmdReadFile->click();
        // With no data record the lowest address stays at FFFF and the highest at 0000; a start
        // above the end means an empty range.
        EXPECT_EQ(Text(d.txtFileRange), "FFFF-0000");
        d.chkErase->setChecked(c.erase);
        d.chkBlank->setChecked(c.erase);
        d.chkProgram->setChecked(c.program);
        d.chkVerify->setChecked(c.verify);
        // The display outlives the dialog of each case, so the marker is set anew and the messages
        // are cleared before every run.
        display.chip[0x100] = 0x00;
        TestUi().messages.clear();
        const size_t before = display.log.size();
        d.cmdRun->click();
        if (c.refused) {
            EXPECT_EQ(Titles(), std::vector<std::string>{"The HEX file " + path +
                                                         " holds no data record: nothing was erased or written on the chip. / Run"});
            EXPECT_EQ(display.log.size(), before);   // no erase, no record
            EXPECT_EQ(display.chip[0x100], 0x00);
            if (c.program) {
                EXPECT_EQ(TextColour(d.chkProgram), frmBootloader::FailureColor());
            }
            if (c.verify) {
                EXPECT_EQ(TextColour(d.chkVerify), frmBootloader::FailureColor());
            }
        } else {
            EXPECT_TRUE(TestUi().messages.empty());
            EXPECT_EQ(display.chip[0x100], 0xFF);   // erased
            EXPECT_EQ(TextColour(d.chkErase), frmBootloader::SuccessColor());
        }
        EXPECT_FALSE(port->IsOpen());
    }
}

TEST_F(BootloaderWindowTest, ProgramWithoutAFileIsRefused) {
    frmBootloader d;
    d.cmdConnect->click();
    // Erase and Blank Check need no file and would run, so they are unticked to leave the two
    // steps that do.
    d.chkErase->setChecked(false);
    d.chkBlank->setChecked(false);
    d.cmdRun->click();
    // Without a file each step refuses for itself, unlike a faulty file, which gets a single
    // message titled "Run".
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No HEX-Data loaded / Program", "No HEX-Data loaded / Verify"}));
    EXPECT_EQ(TextColour(d.chkProgram), frmBootloader::FailureColor());
}

TEST_F(BootloaderWindowTest, RunBeforeConnectSendsNothing) {
    frmBootloader d;
    d.cmdRun->setEnabled(true);   // the button would be disabled; the handler checks too
    const size_t before = display.log.size();
    d.cmdRun->click();
    EXPECT_EQ(display.log.size(), before);
    // The handler returns without a word, so there is no message either.
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST_F(BootloaderWindowTest, EnterInAFieldDoesNotConnect) {
    frmBootloader d;
    // The dialog must be shown, or the loop below would skip each field as invisible and test
    // nothing.
    d.show();
    for (QLineEdit* field : d.findChildren<QLineEdit*>()) {
        if (!field->isVisible() || !field->isEnabled()) continue;
        field->setFocus();
        // A line edit passes Return on to its dialog, and a QDialog then clicks its default
        // button. Push buttons in a dialog are autoDefault unless told otherwise, so the last
        // check covers both properties of every button.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &press);
    }
    EXPECT_TRUE(port->writes.empty());
    EXPECT_EQ(d.cmdConnect->text().toStdString(), "Connect");
    for (QPushButton* b : d.findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault() || b->autoDefault());
}
