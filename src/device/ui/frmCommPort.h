#pragma once
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Serial IO": the serial port, the baud rate, the line kind and the modem
// initialisation string. "OK" takes them into the link state and stores them.
class frmCommPort : public QDialog {
    Q_OBJECT
public:
    explicit frmCommPort(QWidget* parent = nullptr);

    QGroupBox* fraComm = nullptr;       // "Comm-Port"
    std::array<QRadioButton*, 4> optComm{};
    std::array<QLabel*, 4> lblDevice{};   // the device each port opens
    QGroupBox* fraBaud = nullptr;       // "Baudrate"
    std::array<QRadioButton*, 3> Option1{};
    QGroupBox* fraModem = nullptr;      // "Modem"
    QLabel* lblVerbindung = nullptr;
    QComboBox* cboVerbindung = nullptr;
    QLabel* lblInit = nullptr;
    QLineEdit* txtInit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
};
