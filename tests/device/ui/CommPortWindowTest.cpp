/*
 * Drives the serial settings dialog through its controls and checks what reaches the link globals
 * and the stored "Comm" keys. Each test sets the globals or settings first, because the dialog
 * takes its values from them when it is constructed; OK writes them back and Cancel leaves them
 * alone. The tests count on globals and settings starting afresh each time. Button indices start
 * at 0 and port numbers at 1.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "device/LinkState.h"
#include "device/ui/frmCommPort.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace {

std::string Stored(const char* key) { return TheSettings().GetSetting("Comm", key, "<none>"); }

template <class T>
T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

}  // namespace

TEST(CommPortWindow, ShowsTheLinkStateAndOkStoresTheCommKeys) {
    gCommPort = 3;
    gBaud = "19200";
    gVerbindung = 1;
    gModemInit = "ATZ";
    frmCommPort d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Serial IO");
    EXPECT_TRUE(Child<QRadioButton>(d, "optComm(2)")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(d, "optComm(2)")->text().toStdString(), "COM 3");
    EXPECT_TRUE(Child<QRadioButton>(d, "Option1(1)")->isChecked());
    EXPECT_EQ(Child<QComboBox>(d, "cboVerbindung")->currentText().toStdString(), "Modem");
    EXPECT_EQ(Child<QLineEdit>(d, "txtInit")->text().toStdString(), "ATZ");

    Child<QRadioButton>(d, "optComm(0)")->setChecked(true);
    // Index 2 is the 57600 button; "Serial" stores this index, while the rate itself goes only to
    // gBaud.
    Child<QRadioButton>(d, "Option1(2)")->setChecked(true);
    Child<QComboBox>(d, "cboVerbindung")->setCurrentIndex(0);
    Child<QLineEdit>(d, "txtInit")->setText("AT&F");
    Child<QPushButton>(d, "cmdOK")->click();

    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gBaud, "57600");
    EXPECT_EQ(gVerbindung, 0);
    EXPECT_EQ(gModemInit, "AT&F");
    EXPECT_EQ(Stored("Port"), "1");
    EXPECT_EQ(Stored("Serial"), "2");
    EXPECT_EQ(Stored("ModemInit"), "AT&F");
    EXPECT_EQ(Stored("Verbindung"), "0");
    EXPECT_EQ(Stored("Baud"), "<none>");   // the rate is never stored
}

TEST(CommPortWindow, OutOfRangeValuesAreMendedAndAnUnknownRateSelectsNone) {
    gCommPort = 7;
    gSerial = 5;
    gBaud = "4800";
    gVerbindung = 3;
    frmCommPort d;
    // Port 7 has no button and falls back to port 2, which is index 1.
    EXPECT_TRUE(d.optComm[1]->isChecked());
    for (auto* o : d.Option1) EXPECT_FALSE(o->isChecked());
    EXPECT_EQ(d.cboVerbindung->currentIndex(), 0);
    // Mended from 5 while the dialog is built, before OK is clicked.
    EXPECT_EQ(gSerial, 2);
    d.cmdOK->click();
    EXPECT_EQ(Stored("Port"), "2");
    EXPECT_EQ(Stored("Serial"), "2");
    EXPECT_EQ(gBaud, "4800");   // no rate chosen: it keeps its value
}

TEST(CommPortWindow, CancelChangesNothing) {
    gCommPort = 4;
    frmCommPort d;
    d.optComm[0]->setChecked(true);
    d.txtInit->setText("X");
    d.cmdCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(gCommPort, 4);
    EXPECT_EQ(gModemInit, "");
    EXPECT_EQ(Stored("Port"), "<none>");
}

TEST(CommPortWindow, ShowsTheDeviceEachPortOpens) {
    // Overrides the device of port 2 alone, so port 1 still shows its usual name.
    TheSettings().SaveSetting("Comm", "Device2", "/dev/ttyACM7");
    frmCommPort d;
    EXPECT_EQ(Child<QLabel>(d, "lblDevice(0)")->text().toStdString(), SerialDeviceName(1));
    EXPECT_EQ(Child<QLabel>(d, "lblDevice(1)")->text().toStdString(), "/dev/ttyACM7");
    EXPECT_EQ(Child<QRadioButton>(d, "optComm(1)")->text().toStdString(), "COM 2");
}
