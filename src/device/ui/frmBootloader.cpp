/*
 * Builds the bootloader dialog in code and turns its buttons into exchanges with the chip over the
 * serial port. The working handlers hand their bodies to Exchange, which lets one operation run at
 * a time through busy_ and holds back a close until the work is over. A normal session reads a HEX
 * file into image, connects, which enables Run, and then runs the ticked steps.
 * ReadConnectRegisters and RunBootSteps receive the dialog itself as their panel and report
 * registers, progress and outcomes through the overridden methods. The caption of cmdConnect
 * doubles as the connection state, so changing its wording means changing the comparisons too.
 */
#include "device/ui/frmBootloader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "device/ChipBootloader.h"
#include "device/LinkState.h"
#include "device/ui/DeviceOperationGuard.h"
#include "device/ui/DeviceResultMessages.h"
#include "device/ui/DeviceWindowLayout.h"
#include "device/SerialLink.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/Win1252.h"

namespace {

// The narrow default suits register boxes of two or three characters; the range and checksum boxes
// pass 90 instead.
QLineEdit* Field(QWidget* parent, const char* name, int width = 40) {
    auto* e = Named(new QLineEdit(parent), name);
    e->setMaximumWidth(width);
    return e;
}

// The reader that cmdConnect_Click hands to ReadConnectRegisters; cmdRun_Click uses a
// BootExchanges object in its place.
std::string ReadHex(const std::string& record, int16_t answerLength) { return ReadHexData(record, answerLength); }

}  // namespace

QColor frmBootloader::SuccessColor() { return QColor(0, 128, 0); }
QColor frmBootloader::FailureColor() { return QColor(255, 0, 0); }

// Creates all widgets, then connects the signals and calls Form_Load last. The order matters
// because Box and the handlers dereference member pointers that stay null until their frame has
// been built.
frmBootloader::frmBootloader(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBootloader");
    setWindowTitle("Bootloader");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    const auto [left, right] = AddDeviceColumns(outer);

    fraDevice = Named(new QGroupBox("Device", this), "fraDevice");
    auto* dev = new QVBoxLayout(fraDevice);
    // The ids equal the indexes in optDevice. Index 1 is placed first in the window, so the order
    // on screen is the reverse of the index order.
    auto* group = new QButtonGroup(this);
    optDevice[1] = Named(new QRadioButton("T89C51RD2", fraDevice), "optDevice(1)");
    optDevice[0] = Named(new QRadioButton("T89C51RC2", fraDevice), "optDevice(0)");
    group->addButton(optDevice[1], 1);
    group->addButton(optDevice[0], 0);
    dev->addWidget(optDevice[1]);
    dev->addWidget(optDevice[0]);
    left->addWidget(fraDevice);

    fraRegister = Named(new QGroupBox("Register", this), "fraRegister");
    auto* reg = new QGridLayout(fraRegister);
    txtMID = Field(fraRegister, "txtMID");
    txtDevID1 = Field(fraRegister, "txtDevID1");
    txtDevID2 = Field(fraRegister, "txtDevID2");
    txtDevID3 = Field(fraRegister, "txtDevID3");
    txtBootID1 = Field(fraRegister, "txtBootID1");
    txtBootID2 = Field(fraRegister, "txtBootID2");
    txtHSB = Field(fraRegister, "txtHSB");
    txtBootVer = Field(fraRegister, "txtBootVer");
    txtDevBSB = Field(fraRegister, "txtDevBSB");
    txtDevSBV = Field(fraRegister, "txtDevSBV");
    txtDevSSB = Field(fraRegister, "txtDevSSB");
    // Column 0 takes the label and the boxes follow from column 1, so the row with three device
    // IDs fills columns 1 to 3.
    const auto row = [&](int r, const char* label, std::initializer_list<QLineEdit*> boxes) {
        reg->addWidget(new QLabel(label, fraRegister), r, 0);
        int c = 1;
        for (QLineEdit* b : boxes) reg->addWidget(b, r, c++);
    };
    row(0, "Manufact.ID:", {txtMID});
    row(1, "Device IDs:", {txtDevID1, txtDevID2, txtDevID3});
    row(2, "Device Boot IDs:", {txtBootID1, txtBootID2});
    row(3, "HSB:", {txtHSB});
    row(4, "Bootloader Ver.:", {txtBootVer});
    row(5, "Device BSB:", {txtDevBSB});
    row(6, "Device SBV:", {txtDevSBV});
    row(7, "Device SSB:", {txtDevSSB});
    // Placeholders that stand until the first connect clears them. BootVer is left out of the loop
    // because it gets three characters below.
    for (RegisterBox b : {RegisterBox::MID, RegisterBox::DevID1, RegisterBox::DevID2, RegisterBox::DevID3,
                          RegisterBox::BootID1, RegisterBox::BootID2, RegisterBox::HSB, RegisterBox::DevBSB,
                          RegisterBox::DevSBV, RegisterBox::DevSSB})
        Box(b)->setText("XX");
    txtBootVer->setText("XXX");
    left->addWidget(fraRegister);

    fraFile = Named(new QGroupBox("HEX-File", this), "fraFile");
    auto* file = new QVBoxLayout(fraFile);
    txtHexFile = Named(new QLineEdit(fraFile), "txtHexFile");
    // A path typed here would not load anything, so the box only shows the file picked in
    // cmdReadFile_Click.
    txtHexFile->setReadOnly(true);
    file->addWidget(txtHexFile);
    right->addWidget(fraFile);

    fraBuffer = Named(new QGroupBox("Buffer", this), "fraBuffer");
    auto* buf = new QGridLayout(fraBuffer);
    txtRange = Field(fraBuffer, "txtRange", 90);
    txtRange->setText("0000-FBFF");
    txtFileRange = Field(fraBuffer, "txtFileRange", 90);
    txtChecksum = Field(fraBuffer, "txtChecksum", 90);
    buf->addWidget(new QLabel("Range:", fraBuffer), 0, 0);
    buf->addWidget(txtRange, 0, 1);
    buf->addWidget(new QLabel("File-Range:", fraBuffer), 1, 0);
    buf->addWidget(txtFileRange, 1, 1);
    buf->addWidget(new QLabel("Checksum:", fraBuffer), 2, 0);
    buf->addWidget(txtChecksum, 2, 1);
    right->addWidget(fraBuffer);

    fraOperation = Named(new QGroupBox("Operation", this), "fraOperation");
    auto* op = new QGridLayout(fraOperation);
    // Takes the member pointers by reference, so one call both creates a step's box and bar and
    // stores them. A bar stays hidden until ShowProgress, and its range makes the values given to
    // SetProgress percentages; setValue ignores a value outside 0 to 100.
    const auto step = [&](int r, QCheckBox*& box, const char* name, const char* caption, QProgressBar*& bar,
                          const char* barName) {
        box = Named(new QCheckBox(caption, fraOperation), name);
        box->setChecked(true);
        bar = Named(new QProgressBar(fraOperation), barName);
        bar->setRange(0, 100);
        bar->setVisible(false);
        op->addWidget(box, r, 0);
        op->addWidget(bar, r, 1);
    };
    step(0, chkErase, "chkErase", "Erase", progErase, "progErase");
    step(1, chkBlank, "chkBlank", "Blank Check", progBlank, "progBlank");
    step(2, chkProgram, "chkProgram", "Program", progProgram, "progProgram");
    step(3, chkVerify, "chkVerify", "Verify", progVerify, "progVerify");
    right->addWidget(fraOperation);
    right->addStretch();

    auto* buttons = new QHBoxLayout();
    cmdConnect = Named(new QPushButton("Connect", this), "cmdConnect");
    cmdReadFile = Named(new QPushButton("Read File", this), "cmdReadFile");
    cmdRun = Named(new QPushButton("&Run", this), "cmdRun");
    cmdClose = Named(new QPushButton("&Close", this), "cmdClose");
    Command1 = Named(new QPushButton("Command1", this), "Command1");
    // Close stands apart at the right, as in other windows.
    for (QPushButton* b : {cmdConnect, cmdReadFile, cmdRun, Command1}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);

    // Checked before toggled is connected, so optDevice_Click does not run here; the range text
    // set above already belongs to this device.
    optDevice[1]->setChecked(true);
    // When the choice moves, toggled fires for both buttons, once with off and once with on; the
    // test leaves one call per change. Unlike clicked, it also reports a change made in code by
    // SelectRC2.
    connect(optDevice[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) optDevice_Click(0);
    });
    connect(optDevice[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on) optDevice_Click(1);
    });
    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
    connect(cmdReadFile, &QPushButton::clicked, this, [this] { cmdReadFile_Click(); });
    connect(cmdRun, &QPushButton::clicked, this, [this] { cmdRun_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Has to follow the creation of the last button, since it searches the children that exist at
    // this moment.
    RemoveDefaultButtons(this);
    Form_Load();
}

// Run needs a connection first, so it starts disabled and cmdConnect_Click enables it.
void frmBootloader::Form_Load() {
    cmdRun->setEnabled(false);
    cmdConnect->setEnabled(true);
    cmdReadFile->setEnabled(true);
    cmdClose->setEnabled(true);
}

// Translates the panel's register names into widgets, which keeps the exchange code free of them.
// The return after the switch serves a value that no case names: callers use the pointer without a
// check, so it must not be null.
QLineEdit* frmBootloader::Box(RegisterBox box) const {
    switch (box) {
        case RegisterBox::MID: return txtMID;
        case RegisterBox::DevID1: return txtDevID1;
        case RegisterBox::DevID2: return txtDevID2;
        case RegisterBox::DevID3: return txtDevID3;
        case RegisterBox::BootID1: return txtBootID1;
        case RegisterBox::BootID2: return txtBootID2;
        case RegisterBox::HSB: return txtHSB;
        case RegisterBox::BootVer: return txtBootVer;
        case RegisterBox::DevBSB: return txtDevBSB;
        case RegisterBox::DevSBV: return txtDevSBV;
        case RegisterBox::DevSSB: return txtDevSSB;
    }
    return txtMID;
}

// Follows the same pattern as Box, with the erase bar as the non-null fallback.
QProgressBar* frmBootloader::Bar(BootStep step) const {
    switch (step) {
        case BootStep::Erase: return progErase;
        case BootStep::Blank: return progBlank;
        case BootStep::Program: return progProgram;
        case BootStep::Verify: return progVerify;
    }
    return progErase;
}

void frmBootloader::SetRegister(RegisterBox box, const std::string& value) { Box(box)->setText(ToQString(value)); }
bool frmBootloader::IsRC2() const { return optDevice[0]->isChecked(); }
// Checking one button unchecks the other and fires toggled, so txtRange follows: true selects
// index 0 and shows 0000-7FFF.
void frmBootloader::SelectRC2(bool rc2) { optDevice[rc2 ? 0 : 1]->setChecked(true); }
// The cast drops the fraction, so 99.9 shows as 99 and the bar is full only once the value reaches
// 100.
void frmBootloader::SetProgress(BootStep step, double value) { Bar(step)->setValue(static_cast<int>(value)); }
void frmBootloader::ShowProgress(BootStep step, bool on) { Bar(step)->setVisible(on); }
// The step's numeric value is the index, so this array must keep the order of BootStep: value 1
// colours chkBlank.
void frmBootloader::MarkStep(BootStep step, bool ok) {
    QCheckBox* const boxes[] = {chkErase, chkBlank, chkProgram, chkVerify};
    Colour(boxes[static_cast<size_t>(step)], ok);
}

// Sets both text roles, because widget styles differ in which one they use for a check box
// caption. The palette is a copy until setPalette hands it back.
void frmBootloader::Colour(QCheckBox* box, bool ok) {
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, ok ? SuccessColor() : FailureColor());
    p.setColor(QPalette::ButtonText, ok ? SuccessColor() : FailureColor());
    box->setPalette(p);
}

// Ignores the index and reads the button itself. 0000-FBFF spans 64512 bytes and 0000-7FFF spans
// 32768.
void frmBootloader::optDevice_Click(int) { txtRange->setText(optDevice[1]->isChecked() ? "0000-FBFF" : "0000-7FFF"); }

// At the end of the program the base class is called directly, bypassing the override below. A
// remembered close goes through cmdClose_Click, which finds busy_ already cleared and also closes
// the port.
void frmBootloader::Exchange(const std::function<void()>& work) {
    RunDeviceOperation(busy_, closeRequested_, work, [this] { QDialog::reject(); }, [this] { cmdClose_Click(); });
}

// Works as a toggle on the button's caption. With "Connect" showing and the port open, a
// successful register read turns it into "Disconnect" and enables Run. A second press, or a port
// that did not open, falls through to the last lines, which restore "Connect" and disable Run.
void frmBootloader::cmdConnect_Click() {
    Exchange([this] {
        for (QLineEdit* b : {txtMID, txtDevID1, txtDevID2, txtDevID3, txtBootID1, txtBootID2, txtHSB, txtBootVer,
                             txtDevBSB, txtDevSBV, txtDevSSB})
            b->clear();
        const bool open = OpenComPortHex();
        if (cmdConnect->text() == "Connect" && open) {
            // Evaluation order counts: AutoBauding runs only when gBootActive is false, and the
            // registers are read only when one of the two holds.
            const bool ok = (gBootActive || AutoBauding()) && ReadConnectRegisters(*this, ReadHex);
            // Closed before the message appears, so the port is not held while the box waits for
            // the user.
            CloseComPort();
            if (!ok) {
                MsgBox("Timeout", MsgButtons::OK, MsgIcon::Critical, "Bootloader Connect");
                cmdRun->setEnabled(false);
                return;
            }
            cmdConnect->setText("Disconnect");
            cmdRun->setEnabled(true);
            return;
        }
        CloseComPort();
        cmdConnect->setText("Connect");
        cmdRun->setEnabled(false);
    });
}

void frmBootloader::cmdReadFile_Click() {
    Exchange([this] {
        FileDialogSpec spec;
        spec.title = "IntelHEX File open";
        spec.filter = "IntelHEX (*.hex)|*.hex|All Files (*.*)|*.*";
        const auto path = TheUi().FileOpen(spec);
        // A cancelled file dialog leaves the image and its texts as they were.
        if (!path) return;
        image.HexFileName = *path;
        txtHexFile->setText(ToQString(*path));
        // Must be a named object: a temporary would be destroyed before the file is read.
        BusyPointer busy;
        // Starts empty, so bytes of an earlier file cannot show through gaps in the new one.
        HexImage fresh;
        fresh.HexFileName = *path;
        // A file that cannot be read leaves no earlier file's image behind it.
        const bool read = ReadHexFile(*path, fresh);
        image = std::move(fresh);
        // fresh has been moved from by now, so both texts are taken from the member.
        txtFileRange->setText(read ? ToQString(HexFileRangeText(image)) : QString());
        txtChecksum->setText(read ? ToQString(HexChecksumText(image)) : QString());
    });
}

void frmBootloader::cmdRun_Click() {
    Exchange([this] {
        const bool open = OpenComPortHex();
        if (!open || cmdConnect->text() != "Disconnect") return;
        TheUi().SetWaitCursor(true);
        cmdRun->setEnabled(false);
        // An empty palette removes the colours of the previous run, so a colour seen afterwards
        // belongs to this one.
        for (QCheckBox* b : {chkErase, chkBlank, chkProgram, chkVerify}) b->setPalette(QPalette());
        // Undoes what the run changed. Both ways out call it, so an exception cannot leave Run
        // disabled or the wait cursor on.
        const auto finish = [this] {
            for (QProgressBar* bar : {progErase, progBlank, progProgram, progVerify}) bar->setVisible(false);
            cmdRun->setEnabled(true);
            CloseComPort();
            TheUi().SetWaitCursor(false);
        };
        try {
            // The ticks are copied once before the first step; a box changed later counts only for
            // the next run.
            BootRunChoice ticked;
            ticked.erase = chkErase->isChecked();
            ticked.blank = chkBlank->isChecked();
            ticked.program = chkProgram->isChecked();
            ticked.verify = chkVerify->isChecked();
            // One object serves both callbacks, so PortFailed answers for the same exchanges the
            // steps made. It must outlive the RunBootSteps call, since the callbacks hold it by
            // reference.
            BootExchanges exchanges;
            RunBootSteps(
                *this, image, ticked, [&](const std::string& r, int16_t n) { return exchanges(r, n); },
                [&] { return exchanges.PortFailed(); }, [](const DeviceResult& r) { ShowDeviceResult(r); });
        } catch (...) {
            // Catches ProgramEnd as well and passes it on, so RunDeviceOperation can still show
            // the failure or close the dialog.
            finish();
            throw;
        }
        finish();
    });
}

// Leaves the caption of cmdConnect and the state of Run as they were.
void frmBootloader::Command1_Click() { Exchange([] { StartBootloader(); }); }

// While busy it only notes the wish; RunDeviceOperation calls it again after the work, and then
// the second half runs.
void frmBootloader::cmdClose_Click() {
    if (busy_) {
        closeRequested_ = true;
        return;
    }
    CloseComPort();
    QDialog::accept();
}

// Escape and the title bar's close button arrive here. A close delayed by a running operation is
// finished by cmdClose_Click, so the dialog then ends as accepted.
void frmBootloader::reject() {
    if (busy_) {
        closeRequested_ = true;
        return;
    }
    QDialog::reject();
}
