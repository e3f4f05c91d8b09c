/*
 * Builds the window for a connected device and turns its buttons into reads and writes of
 * variables, controller memory and the memory card. Handlers that talk to the device run inside
 * DeviceOperation, whose busy_ flag admits one at a time. The variable and controller memory
 * handlers turn the typed text into a page, offset and length, store these in the shared gRd
 * globals and then exchange the bytes as hexadecimal text. The long image reads also poll mCancel,
 * which a close request sets while they run. Form_Load shows what gDeviceInfo holds, so that must
 * be filled before the window is created.
 */
#include "device/ui/frmTavrolux.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "device/DeviceCommands.h"
#include "device/DeviceInfo.h"
#include "device/LinkState.h"
#include "device/ui/DeviceOperationGuard.h"
#include "device/ui/DeviceWindowLayout.h"
#include "device/MemoryImages.h"
#include "device/Modem.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/Win1252.h"
#include "data/Tables.h"

namespace {

// A fixed pitch keeps hexadecimal digits in columns; the hint lets Qt choose another typewriter
// face where this font is not installed.
QFont FieldFont() {
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* e = Named(new QLineEdit(parent), name);
    e->setFont(FieldFont());
    return e;
}

QPlainTextEdit* Box(QWidget* parent, const char* name) {
    auto* e = Named(new QPlainTextEdit(parent), name);
    e->setFont(FieldFont());
    // Three lines where there is room; on a small screen the window shrinks
    // to it and the boxes give up to a line and a half each.
    e->setMaximumHeight(60);
    e->setMinimumHeight(36);
    return e;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    return Named(new QPushButton(caption, parent), name);
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(text, parent); }

// The text of a box without the line breaks and blanks that typing may add.
std::string HexTextOf(const QString& text) {
    // Text such as "12 34", a line break and "56" becomes "123456". Other characters are kept, so
    // a mistyped letter still reaches BytesOfHex instead of vanishing unnoticed.
    std::string s;
    for (const char c : text.toStdString())
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') s += c;
    return s;
}

std::string Digits(int n) { return std::to_string(n); }

// The first four rows of a memory frame: start address, byte count, and the read bytes as hex and as text.
void PlaceMemoryFields(QGridLayout* grid, QWidget* frame, QLineEdit* start, const char* bytesCaption, QLineEdit* bytes,
                       QPlainTextEdit* hex, QPlainTextEdit* ascii) {
    // The two large boxes span both columns. Row 4 is left for the caller's own buttons.
    grid->addWidget(Caption(frame, "Start Adress (HEX):"), 0, 0);
    grid->addWidget(start, 0, 1);
    grid->addWidget(Caption(frame, bytesCaption), 1, 0);
    grid->addWidget(bytes, 1, 1);
    grid->addWidget(hex, 2, 0, 1, 2);
    grid->addWidget(ascii, 3, 0, 1, 2);
}

}  // namespace

// Creates the widgets first, then installs filters and connections, and calls Form_Load last.
// Filters, connections and Form_Load all use member pointers that must have been set by then.
frmTavrolux::frmTavrolux(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTavrolux");
    setWindowTitle("Connected Tavrolux");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    const auto [left, right] = AddDeviceColumns(outer);

    // Node Info
    Frame1 = Named(new QGroupBox("Node Info", this), "Frame1");
    auto* g1 = new QGridLayout(Frame1);
    txtNeuronID = Field(Frame1, "txtNeuronID");
    txtBootID = Field(Frame1, "txtBootID");
    Label6 = Named(Caption(Frame1, "Graphiccontroller:"), "Label6");
    txtDispVer = Field(Frame1, "txtDispVer");
    cmdReset = Button(Frame1, "cmdReset", "Reset");
    cmdInit = Button(Frame1, "cmdInit", "Init");
    g1->addWidget(Caption(Frame1, "Neuron ID:"), 0, 0);
    g1->addWidget(txtNeuronID, 0, 1);
    g1->addWidget(Caption(Frame1, "Boot ID:"), 1, 0);
    g1->addWidget(txtBootID, 1, 1);
    g1->addWidget(Label6, 2, 0);
    g1->addWidget(txtDispVer, 2, 1);
    auto* nodeButtons = new QHBoxLayout();
    nodeButtons->addWidget(cmdReset);
    nodeButtons->addWidget(cmdInit);
    g1->addLayout(nodeButtons, 3, 0, 1, 2);
    left->addWidget(Frame1);

    // Variable Info
    Frame2 = Named(new QGroupBox("Variable Info", this), "Frame2");
    auto* g2 = new QGridLayout(Frame2);
    cboVariable = Named(new QComboBox(Frame2), "cboVariable");
    // Editable, so text beyond the list entries can be entered; NoInsert keeps Enter from adding
    // that text to the list.
    cboVariable->setEditable(true);
    cboVariable->setInsertPolicy(QComboBox::NoInsert);
    cboVariable->setFont(FieldFont());
    txtVal = Field(Frame2, "txtVal");
    Label8 = Named(Caption(Frame2, ""), "Label8");
    txtFloat = Field(Frame2, "txtFloat");
    // For display only: a write takes its bytes from txtVal, and this field shows the readable
    // form after a read.
    txtFloat->setEnabled(false);
    cmdReadVal = Button(Frame2, "cmdReadVal", "Read Value");
    cmdWriteVal = Button(Frame2, "cmdWriteVal", "Write Value");
    g2->addWidget(Caption(Frame2, "Variable:"), 0, 0);
    g2->addWidget(cboVariable, 0, 1);
    g2->addWidget(Caption(Frame2, "Value(HEX):"), 1, 0);
    g2->addWidget(txtVal, 1, 1);
    g2->addWidget(Label8, 2, 0);
    g2->addWidget(txtFloat, 2, 1);
    auto* varButtons = new QHBoxLayout();
    varButtons->addWidget(cmdReadVal);
    varButtons->addWidget(cmdWriteVal);
    g2->addLayout(varButtons, 3, 0, 1, 2);
    left->addWidget(Frame2);
    left->addStretch();

    // Memory Info
    Frame3 = Named(new QGroupBox("Memory Info", this), "Frame3");
    auto* g3 = new QGridLayout(Frame3);
    txtStart = Field(Frame3, "txtStart");
    txtStart->setMaxLength(6);
    txtBytes = Field(Frame3, "txtBytes");
    // Two digits still allow FF, while the caption names 80, which is 128 bytes; txtBytes_Change
    // therefore passes the text through CapByteCount.
    txtBytes->setMaxLength(2);
    txtMem = Box(Frame3, "txtMem");
    txtMemAscii = Box(Frame3, "txtMemAscii");
    cmdReadData = Button(Frame3, "cmdReadData", "Read Data");
    cmdWriteData = Button(Frame3, "cmdWriteData", "Write Data");
    cmdReadImage = Button(Frame3, "cmdReadImage", "Read All");
    cmdCancelImage = Button(Frame3, "cmdCancelImage", "Cancel");
    txtMemImage = Field(Frame3, "txtMemImage");
    txtMemImage->setReadOnly(true);
    PlaceMemoryFields(g3, Frame3, txtStart, "Bytes (HEX max 80):", txtBytes, txtMem, txtMemAscii);
    auto* memButtons = new QHBoxLayout();
    memButtons->addWidget(cmdReadData);
    memButtons->addWidget(cmdWriteData);
    memButtons->addWidget(cmdReadImage);
    memButtons->addWidget(cmdCancelImage);
    memButtons->addWidget(txtMemImage);
    g3->addLayout(memButtons, 4, 0, 1, 2);
    right->addWidget(Frame3);

    // MMC Info
    Frame4 = Named(new QGroupBox("MMC Info", this), "Frame4");
    auto* g4 = new QGridLayout(Frame4);
    txtStartMMC = Field(Frame4, "txtStartMMC");
    txtBytesMMC = Field(Frame4, "txtBytesMMC");
    txtMemMMC = Box(Frame4, "txtMemMMC");
    txtMemAsciiMMC = Box(Frame4, "txtMemAsciiMMC");
    cmdReadMMC = Button(Frame4, "cmdReadMMC", "Read Data");
    cmdWriteMMC = Button(Frame4, "cmdWriteMMC", "Write Data");
    cmdReadMMCAll = Button(Frame4, "cmdReadMMCAll", "Read All");
    cmdReadMMCLogger = Button(Frame4, "cmdReadMMCLogger", "Read Logger");
    cmdCancel = Button(Frame4, "cmdCancel", "Cancel");
    txtMMCMemImage = Field(Frame4, "txtMMCMemImage");
    txtMMCMemImage->setReadOnly(true);
    PlaceMemoryFields(g4, Frame4, txtStartMMC, "Bytes (HEX max 40):", txtBytesMMC, txtMemMMC, txtMemAsciiMMC);
    auto* mmcButtons = new QHBoxLayout();
    for (QWidget* w : {static_cast<QWidget*>(cmdReadMMC), static_cast<QWidget*>(cmdWriteMMC),
                       static_cast<QWidget*>(cmdReadMMCAll), static_cast<QWidget*>(cmdReadMMCLogger),
                       static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(txtMMCMemImage)})
        mmcButtons->addWidget(w);
    g4->addLayout(mmcButtons, 4, 0, 1, 2);
    right->addWidget(Frame4);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    cmdClose = Button(this, "cmdClose", "Close");
    bottom->addWidget(cmdClose);
    outer->addLayout(bottom);

    // Only the controller memory fields filter keys. The card fields accept any text, and their
    // handlers check it with HexValueOf.
    txtStart->installEventFilter(this);
    txtBytes->installEventFilter(this);
    // Fires for typing as well as for picking an entry, so the buttons follow both.
    connect(cboVariable, &QComboBox::editTextChanged, this, [this] { cboVariable_Change(); });
    // Fires only for a choice made by the user, even when the same entry is picked again.
    connect(cboVariable, &QComboBox::activated, this, [this] { cboVariable_Click(); });
    connect(txtBytes, &QLineEdit::textChanged, this, [this] { txtBytes_Change(); });
    // The inner lambda copies the handler pointer, because this parameter is gone by the time the
    // button is clicked.
    const auto on = [this](QPushButton* b, void (frmTavrolux::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(cmdReset, &frmTavrolux::cmdReset_Click);
    on(cmdInit, &frmTavrolux::cmdInit_Click);
    on(cmdReadVal, &frmTavrolux::cmdReadVal_Click);
    on(cmdWriteVal, &frmTavrolux::cmdWriteVal_Click);
    on(cmdReadData, &frmTavrolux::cmdReadData_Click);
    on(cmdWriteData, &frmTavrolux::cmdWriteData_Click);
    on(cmdReadImage, &frmTavrolux::cmdReadImage_Click);
    on(cmdReadMMC, &frmTavrolux::cmdReadMMC_Click);
    on(cmdWriteMMC, &frmTavrolux::cmdWriteMMC_Click);
    on(cmdReadMMCAll, &frmTavrolux::cmdReadMMCAll_Click);
    on(cmdReadMMCLogger, &frmTavrolux::cmdReadMMCLogger_Click);
    on(cmdCancel, &frmTavrolux::cmdCancel_Click);
    on(cmdCancelImage, &frmTavrolux::cmdCancel_Click);
    on(cmdClose, &frmTavrolux::cmdClose_Click);

    RemoveDefaultButtons(this);
    Form_Load();
}

void frmTavrolux::Form_Load() {
    {
        // Without the blocker, filling the list and clearing its text would run cboVariable_Change
        // on a half-built list. The braces end the blocking before the rest of the method.
        const QSignalBlocker block(cboVariable);
        cboVariable->clear();
        for (const std::string& entry : VariableSelectorEntries()) cboVariable->addItem(ToQString(entry));
        // Adding the first entry to an empty combo box selects it; this and the empty text undo
        // that, so no variable is chosen at the start.
        cboVariable->setCurrentIndex(-1);
        cboVariable->setEditText(QString());
    }
    // Set by hand, since the blocked signal did not reach cboVariable_Change, which enables them
    // once a name is entered.
    cmdReadVal->setEnabled(false);
    cmdWriteVal->setEnabled(false);
    // The two memory write buttons start disabled; a finished Read Data in the same frame enables
    // its own.
    cmdWriteData->setEnabled(false);
    cmdWriteMMC->setEnabled(false);
    txtMemImage->setVisible(false);
    cmdCancel->setVisible(false);
    cmdCancelImage->setVisible(false);
    txtMMCMemImage->setVisible(false);

    // What the opener read from the device.
    txtNeuronID->setText(ToQString(gDeviceInfo.neuronID));
    txtBootID->setText(ToQString(gDeviceInfo.bootID));
    txtDispVer->setText(ToQString(gDeviceInfo.dispVer));
    // Without a display controller the version field goes, and the whole Memory Info frame with
    // it, so its buttons cannot be reached.
    Label6->setVisible(gDeviceInfo.hasDisplayController);
    txtDispVer->setVisible(gDeviceInfo.hasDisplayController);
    Frame3->setVisible(gDeviceInfo.hasDisplayController);
}

// Handlers pass their whole body, input checks included, so a click during another operation runs
// none of it. The end of the program calls the base class reject directly; a remembered close goes
// through cmdClose_Click, which also hangs up a modem line.
void frmTavrolux::DeviceOperation(const std::function<void()>& work) {
    RunDeviceOperation(busy_, closeRequested_, work, [this] { QDialog::reject(); }, [this] { cmdClose_Click(); });
}

// Returning true swallows the key press; anything else goes on to the field. Keys without a
// character, such as the arrows, have empty text and pass untouched.
bool frmTavrolux::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtStart || watched == txtBytes) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1) {
            const int code = text.at(0).unicode();
            // Characters above 255 are dropped without asking the filter.
            const int filtered = code < 256 ? HexKeyFilter(code) : 0;
            if (filtered == 0) return true;   // dropped
            // The filter may answer with a different character. That one is inserted in place of
            // the typed one, and the event is swallowed so that both do not appear.
            if (filtered != code) {
                static_cast<QLineEdit*>(watched)->insert(QString(QChar(filtered)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Node Info and Variable Info

void frmTavrolux::cmdReset_Click() { DeviceOperation([] { ResetTavrolux(); }); }

void frmTavrolux::cmdInit_Click() { DeviceOperation([] { InitTavrolux(); }); }

void frmTavrolux::cboVariable_Change() {
    const bool any = !cboVariable->currentText().isEmpty();
    cmdReadVal->setEnabled(any);
    cmdWriteVal->setEnabled(any);
    txtVal->setEnabled(any);
    // The old value does not belong to the new name, so it goes. The limit returns to 16 digits,
    // which is 8 bytes, until a read or write resolves the name and sets the element's own size.
    txtVal->clear();
    txtVal->setMaxLength(16);
}

// Resolves the typed name to a slot, page, offset and size, reads that many bytes and shows them
// twice: as raw digits in txtVal and in readable form in txtFloat.
void frmTavrolux::cmdReadVal_Click() {
    DeviceOperation([this] {
        cmdReadVal->setEnabled(false);
        cmdWriteVal->setEnabled(false);
        const ResolvedElement r = ResolveElement(FromQString(cboVariable->currentText()));
        if (!r.error.empty()) {
            MsgBox(r.error);
        } else {
            // Each byte takes two digits, so a 4-byte element gets 8. The limit has to come before
            // the text, because QLineEdit cuts what exceeds it.
            txtVal->setMaxLength(2 * r.size);
            gRdPage = r.page;
            gRdOffset = r.offset;
            gRdLen = r.size;
            const std::string hex = ReadVariable(gRdPage, gRdOffset, gRdLen, false);
            txtVal->setText(ToQString(hex));
            // The type of the variable in gVar decides the label and the readable text; an element
            // of it is shown by the same type.
            const ValueView view = ViewOfValue(gVar[static_cast<size_t>(r.slot)].Typ, hex);
            Label8->setText(ToQString(view.label));
            txtFloat->setText(ToQString(view.text));
        }
        // Both branches end here, so a name that could not be resolved leaves the buttons ready
        // for another try.
        cmdReadVal->setEnabled(true);
        cmdWriteVal->setEnabled(true);
    });
}

void frmTavrolux::cmdWriteVal_Click() {
    DeviceOperation([this] {
        cmdWriteVal->setEnabled(false);
        cmdReadVal->setEnabled(false);
        // Resolved again rather than taken from the last read: the name may have changed since,
        // and the gRd globals are shared with the memory frame.
        const ResolvedElement r = ResolveElement(FromQString(cboVariable->currentText()));
        if (!r.error.empty()) {
            MsgBox(r.error);
        } else {
            txtVal->setMaxLength(2 * r.size);
            gRdPage = r.page;
            gRdOffset = r.offset;
            gRdLen = r.size;
            // Exactly the element's bytes go to the device, never a guess.
            const std::string text = FromQString(txtVal->text());
            // The size must match exactly: for a 2-byte element, a single typed byte is refused
            // and the message asks for 4 digits.
            const auto data = BytesOfHex(text);
            if (!data || static_cast<int>(data->size()) != r.size)
                MsgBox("Value(HEX) needs " + Digits(2 * r.size) + " hexadecimal digits.");
            else
                WriteVariable(gRdPage, gRdOffset, gRdLen, *data);
        }
        cmdWriteVal->setEnabled(true);
        cmdReadVal->setEnabled(true);
    });
}

// A click during an operation leads to two calls. The first only notes the wish;
// RunDeviceOperation makes the second after the work, with busy_ cleared, and that one closes the
// window.
void frmTavrolux::cmdClose_Click() {
    if (busy_) {
        // A running operation ends first; a card image is cancelled.
        mCancel = true;
        closeRequested_ = true;
        return;
    }
    // This part runs outside DeviceOperation, so it catches for itself. A failed hang-up is shown,
    // but the window closes all the same.
    try {
        if (gConnected && gVerbindung == 1) HangUp();
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const ProgramEnd&) {
    }
    QDialog::accept();
}

// Escape and the title bar's close button arrive here. During an operation they behave like the
// Close button: the image read is asked to stop and the window closes afterwards.
void frmTavrolux::reject() {
    if (busy_) {
        mCancel = true;
        closeRequested_ = true;
        return;
    }
    QDialog::reject();
}

// ---------------------------------------------------------------------------
// Memory Info

void frmTavrolux::txtBytes_Change() {
    const std::string text = FromQString(txtBytes->text());
    const std::string capped = CapByteCount(text);
    // setText fires textChanged again and re-enters this method; the comparison ends the recursion
    // once capping no longer changes the text.
    if (capped != text) txtBytes->setText(ToQString(capped));
}

void frmTavrolux::cmdReadData_Click() {
    DeviceOperation([this] {
        const MemorySelection m = SelectMemory(FromQString(txtStart->text()), FromQString(txtBytes->text()));
        // There are two ways to be turned away: error brings a message, while refused ends
        // quietly. Both return before the globals, the boxes or the buttons are touched.
        if (!m.error.empty()) MsgBox(m.error);
        if (m.refused || !m.error.empty()) return;
        gRdPage = m.page;
        gRdOffset = m.offset;
        gRdLen = m.count;
        cmdReadData->setEnabled(false);
        cmdWriteData->setEnabled(false);
        const std::string hex = ReadVariable(gRdPage, gRdOffset, gRdLen, false);
        // value_or gives an empty character view when the answer is not valid hexadecimal text,
        // instead of reading an empty optional.
        txtMemAscii->setPlainText(ToQString(CharacterView(BytesOfHex(hex).value_or(""))));
        txtMem->setPlainText(ToQString(hex));
        // The hex box now holds bytes from the device, so this enables writing even if it was off
        // before the read.
        cmdWriteData->setEnabled(true);
        cmdReadData->setEnabled(true);
    });
}

void frmTavrolux::cmdWriteData_Click() {
    DeviceOperation([this] {
        // Start and count are taken from the fields anew, so the write goes to the address shown
        // now, not to the one read last.
        const MemorySelection m = SelectMemory(FromQString(txtStart->text()), FromQString(txtBytes->text()));
        if (!m.error.empty()) MsgBox(m.error);
        if (m.refused || !m.error.empty()) return;
        gRdPage = m.page;
        gRdOffset = m.offset;
        gRdLen = m.count;
        // The box may contain blanks and line breaks from editing; they are removed before the
        // digits are paired into bytes.
        const auto data = BytesOfHex(HexTextOf(txtMem->toPlainText()));
        // Too few bytes are refused, while extra ones are allowed and cut below. With a count of 4
        // and 12 digits typed, data holds 6 bytes and the first 4 are sent.
        if (!data || static_cast<int>(data->size()) < m.count) {
            MsgBox("The data needs " + Digits(2 * m.count) + " hexadecimal digits.");
            return;
        }
        cmdWriteData->setEnabled(false);
        cmdReadData->setEnabled(false);
        WriteData(gRdPage, gRdOffset, gRdLen, data->substr(0, static_cast<size_t>(m.count)));
        cmdWriteData->setEnabled(true);
        cmdReadData->setEnabled(true);
    });
}

// Saves three memory images one after another while the window is locked, and unlocks it on every
// way out.
void frmTavrolux::cmdReadImage_Click() {
    DeviceOperation([this] {
        // A cancel from an earlier run would otherwise still be set and stop this one.
        mCancel = false;
        // Everything is locked but the image's Cancel and its progress.
        std::vector<QWidget*> disabled;
        // Notes only widgets that were enabled, so restore brings back the earlier state: a Write
        // Data button that was off stays off.
        const auto lock = [&](QWidget* w) {
            if (w->isEnabled()) {
                w->setEnabled(false);
                disabled.push_back(w);
            }
        };
        // Direct children are enough, since disabling a frame disables what it contains. Frame3
        // must stay enabled itself, or its Cancel button would be dead too.
        for (QWidget* w : findChildren<QWidget*>())
            if (w->parentWidget() == this && w != Frame3) lock(w);
        // Inside Frame3 the widgets are therefore locked singly, leaving out Cancel and the
        // progress field.
        for (QWidget* w : Frame3->findChildren<QWidget*>())
            if (w->parentWidget() == Frame3 && w != cmdCancelImage && w != txtMemImage) lock(w);
        cmdCancelImage->setVisible(true);
        TheUi().SetWaitCursor(true);
        txtMemImage->setVisible(true);
        const auto progress = [this](const std::string& text) { txtMemImage->setText(ToQString(text)); };
        const auto restore = [&] {
            txtMemImage->setVisible(false);
            cmdCancelImage->setVisible(false);
            TheUi().SetWaitCursor(false);
            for (QWidget* w : disabled) w->setEnabled(true);
        };
        try {
            for (MemoryImageKind kind : {MemoryImageKind::Flash, MemoryImageKind::RAM, MemoryImageKind::DataFlash}) {
                // Starts as Ended, so a ProgramError, which leaves it unassigned, also ends the
                // loop at the test below once its message has been shown.
                ImageOutcome outcome = ImageOutcome::Ended;
                try {
                    // mCancel is read through a callback, so a change made while the image is
                    // being saved is seen at the next call.
                    outcome = SaveMemoryImage(kind, progress, [this] { return mCancel; });
                } catch (const ProgramError& e) {
                    MsgBox(e.Description());
                }
                // An image that failed or was cancelled ends "Read All".
                if (outcome == ImageOutcome::Ended) break;
            }
        } catch (...) {
            // Failures that the inner handler does not take, ProgramEnd among them, still unlock
            // the window before RunDeviceOperation deals with them.
            restore();
            throw;
        }
        restore();
    });
}

// ---------------------------------------------------------------------------
// MMC Info

void frmTavrolux::cmdReadMMC_Click() {
    DeviceOperation([this] {
        // Cleared before the checks, so refused input does not leave the bytes of an earlier
        // address on show.
        txtMemMMC->clear();
        txtMemAsciiMMC->clear();
        const std::string start = FromQString(txtStartMMC->text()), bytes = FromQString(txtBytesMMC->text());
        // An empty field, like a count of zero below, ends the handler without a message.
        if (start.empty() || bytes.empty()) return;
        const auto address = HexValueOf(start);
        const auto count = HexValueOf(bytes);
        // Tests whether a value is present, not whether it is zero, so address 0 is accepted.
        if (!address || !count) {
            MsgBox(ErrorDescription(err::TypeMismatch));
            return;
        }
        if (*count == 0) return;
        // Hexadecimal 40 is 64 bytes, or 128 digits. The check comes before the cast to int16_t,
        // so a large count cannot be cut down to a small one.
        if (*count > 0x40) {
            MsgBox("Bytes (HEX max 40)");
            return;
        }
        cmdReadMMC->setEnabled(false);
        cmdWriteMMC->setEnabled(false);
        const std::string hex = ReadCardBytes(static_cast<int32_t>(*address), static_cast<int16_t>(*count));
        txtMemMMC->setPlainText(ToQString(hex));
        txtMemAsciiMMC->setPlainText(ToQString(CharacterView(BytesOfHex(hex).value_or(""))));
        cmdReadMMC->setEnabled(true);
        cmdWriteMMC->setEnabled(true);
    });
}

void frmTavrolux::cmdWriteMMC_Click() {
    DeviceOperation([this] {
        const std::string start = FromQString(txtStartMMC->text()), bytes = FromQString(txtBytesMMC->text());
        // Repeats the checks of the read, because the fields may have been edited since.
        if (start.empty() || bytes.empty()) return;
        const auto address = HexValueOf(start);
        const auto count = HexValueOf(bytes);
        if (!address || !count) {
            MsgBox(ErrorDescription(err::TypeMismatch));
            return;
        }
        if (*count == 0) return;
        if (*count > 0x40) {
            MsgBox("Bytes (HEX max 40)");
            return;
        }
        std::string hex = HexTextOf(txtMemMMC->toPlainText());
        // For example, "1A2B3" becomes "1A2B", two bytes, and these must still cover the count.
        if (hex.size() % 2 != 0) hex.pop_back();   // an odd last digit is no byte
        const auto data = BytesOfHex(hex);
        // Only bytes the user entered go to the card.
        if (!data || data->size() < *count) {
            MsgBox("The data needs " + Digits(2 * static_cast<int>(*count)) + " hexadecimal digits.");
            return;
        }
        cmdWriteMMC->setEnabled(false);
        cmdReadMMC->setEnabled(false);
        // data may hold more bytes than the count. Unlike cmdWriteData_Click, this passes both and
        // does not cut.
        WriteCardBytes(static_cast<int32_t>(*address), static_cast<int16_t>(*count), *data);
        cmdWriteMMC->setEnabled(true);
        cmdReadMMC->setEnabled(true);
    });
}

// Serves both card reads, which differ only in the kind given to SaveCardImage. Progress appears
// in txtMMCMemImage while the rest of the window is locked.
void frmTavrolux::RunCardImage(bool logger) {
    DeviceOperation([this, logger] {
        mCancel = false;
        // Frame4 is missing from this list on purpose: it holds cmdCancel, which must stay usable,
        // so its read and write buttons are locked singly.
        for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                           static_cast<QWidget*>(Frame3), static_cast<QWidget*>(cmdReadMMCAll),
                           static_cast<QWidget*>(cmdReadMMC), static_cast<QWidget*>(cmdWriteMMC),
                           static_cast<QWidget*>(cmdReadMMCLogger)})
            w->setEnabled(false);
        cmdCancel->setVisible(true);
        TheUi().SetWaitCursor(true);
        txtMMCMemImage->setVisible(true);
        // Shared by the normal and the failing way out; it only captures this, as the list of
        // widgets is fixed.
        const auto restore = [this] {
            txtMMCMemImage->setVisible(false);
            TheUi().SetWaitCursor(false);
            for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                               static_cast<QWidget*>(Frame3), static_cast<QWidget*>(cmdReadMMC),
                               static_cast<QWidget*>(cmdWriteMMC), static_cast<QWidget*>(cmdReadMMCAll),
                               static_cast<QWidget*>(cmdReadMMCLogger)})
                w->setEnabled(true);
            cmdCancel->setVisible(false);
        };
        try {
            // The first callback is the question whether to stop, the second shows progress text.
            // Both run inside this call, so capturing this is sufficient.
            SaveCardImage(logger ? CardImageKind::Logger : CardImageKind::Card, [this] { return mCancel; },
                          [this](const std::string& text) { txtMMCMemImage->setText(ToQString(text)); });
        } catch (...) {
            // Unlocks first and then passes the exception on, so the message from
            // RunDeviceOperation appears over a usable window without the wait cursor.
            restore();
            throw;
        }
        restore();
    });
}

void frmTavrolux::cmdReadMMCAll_Click() { RunCardImage(false); }

void frmTavrolux::cmdReadMMCLogger_Click() { RunCardImage(true); }
