/*
 * Builds the serial settings dialog and carries its values between the widgets and a
 * CommDialogValues record. Opening the dialog fills the widgets through LoadCommDialogValues; OK
 * collects them into a new record for ApplyCommDialogValues, and Cancel drops them. Choices travel
 * as zero-based indexes, while port captions and device lookups use the index plus one.
 */
#include "device/ui/frmCommPort.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "device/CommSettings.h"
#include "platform/SerialPort.h"
#include "platform/qt/Win1252.h"

frmCommPort::frmCommPort(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCommPort");
    setWindowTitle("Serial IO");
    setModal(true);
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    fraComm = new QGroupBox("Comm-Port", this);
    fraComm->setObjectName("fraComm");
    auto* commLayout = new QGridLayout(fraComm);
    auto* commGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // Index 0 is shown as COM 1, and the same shift applies to SerialDeviceName below.
        optComm[i] = new QRadioButton(QString("COM %1").arg(i + 1), fraComm);
        optComm[i]->setObjectName(QString("optComm(%1)").arg(i));
        commGroup->addButton(optComm[i], i);
        commLayout->addWidget(optComm[i], i, 0);
        // Which device the port opens: a USB adapter is told apart from the board's own lines.
        lblDevice[i] = new QLabel(ToQString(SerialDeviceName(i + 1)), fraComm);
        lblDevice[i]->setObjectName(QString("lblDevice(%1)").arg(i));
        // Greyed because the name is information only and cannot be chosen.
        lblDevice[i]->setEnabled(false);
        commLayout->addWidget(lblDevice[i], i, 1);
    }
    top->addWidget(fraComm);

    fraBaud = new QGroupBox("Baudrate", this);
    fraBaud->setObjectName("fraBaud");
    auto* baudLayout = new QVBoxLayout(fraBaud);
    auto* baudGroup = new QButtonGroup(this);
    // The buttons take the first three entries of BaudRates in order, so baudIndex counts the same
    // way as that table.
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(BaudRates[i], fraBaud);
        Option1[i]->setObjectName(QString("Option1(%1)").arg(i));
        baudGroup->addButton(Option1[i], i);
        baudLayout->addWidget(Option1[i]);
    }
    baudLayout->addStretch();
    top->addWidget(fraBaud);
    outer->addLayout(top);

    fraModem = new QGroupBox("Modem", this);
    fraModem->setObjectName("fraModem");
    auto* modem = new QGridLayout(fraModem);
    lblVerbindung = new QLabel("Verbindung:", fraModem);
    lblVerbindung->setObjectName("lblVerbindung");
    cboVerbindung = new QComboBox(fraModem);
    cboVerbindung->setObjectName("cboVerbindung");
    // The order of the items defines connectionIndex: 0 for "direkt", 1 for "Modem".
    cboVerbindung->addItems({"direkt", "Modem"});
    lblInit = new QLabel("Modem-Init.:", fraModem);
    lblInit->setObjectName("lblInit");
    txtInit = new QLineEdit(fraModem);
    txtInit->setObjectName("txtInit");
    modem->addWidget(lblVerbindung, 0, 0);
    modem->addWidget(cboVerbindung, 0, 1);
    modem->addWidget(lblInit, 1, 0);
    modem->addWidget(txtInit, 1, 1);
    outer->addWidget(fraModem);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Comes last because it writes into the widgets created above.
    Form_Load();
}

void frmCommPort::Form_Load() {
    const CommDialogValues v = LoadCommDialogValues();
    // Used as an array index without a check, so the loaded portIndex has to lie between 0 and 3.
    optComm[static_cast<size_t>(v.portIndex)]->setChecked(true);
    // A negative index means none of the offered rates applies, and all three buttons then stay
    // unchecked.
    if (v.baudIndex >= 0) Option1[static_cast<size_t>(v.baudIndex)]->setChecked(true);
    txtInit->setText(ToQString(v.modemInit));
    cboVerbindung->setCurrentIndex(v.connectionIndex);
}

void frmCommPort::cmdOK_Click() {
    CommDialogValues v;
    v.portIndex = -1;
    for (int i = 0; i < 4; ++i)
        if (optComm[i]->isChecked()) v.portIndex = i;
    // Stays -1 when no rate is checked, so an unset rate leaves the dialog in the same form in
    // which Form_Load received it.
    v.baudIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) v.baudIndex = i;
    v.modemInit = FromQString(txtInit->text());
    v.connectionIndex = cboVerbindung->currentIndex();
    // Applied before accept, so the caller finds the new settings in force when the dialog
    // returns.
    ApplyCommDialogValues(v);
    accept();
}

void frmCommPort::cmdCancel_Click() { reject(); }
