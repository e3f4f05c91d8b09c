#pragma once
#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Connected Tavrolux": the connected device's identity with "Reset" and "Init",
// one project variable read and written by name, raw memory bytes and images,
// and the memory card. Every button calls the device link; while one device
// operation runs, no second one starts ("Cancel" and "Close" stay live).
class frmTavrolux : public QDialog {
    Q_OBJECT
public:
    explicit frmTavrolux(QWidget* parent = nullptr);

    // "Node Info"
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtNeuronID = nullptr;
    QLineEdit* txtBootID = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtDispVer = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdInit = nullptr;
    // "Variable Info"
    QGroupBox* Frame2 = nullptr;
    QComboBox* cboVariable = nullptr;
    QLineEdit* txtVal = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtFloat = nullptr;
    QPushButton* cmdReadVal = nullptr;
    QPushButton* cmdWriteVal = nullptr;
    // "Memory Info"
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtBytes = nullptr;
    QPlainTextEdit* txtMem = nullptr;
    QPlainTextEdit* txtMemAscii = nullptr;
    QPushButton* cmdReadData = nullptr;
    QPushButton* cmdWriteData = nullptr;
    QPushButton* cmdReadImage = nullptr;
    QPushButton* cmdCancelImage = nullptr;   // ends "Read All" after the running chunk
    QLineEdit* txtMemImage = nullptr;
    // "MMC Info"
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtStartMMC = nullptr;
    QLineEdit* txtBytesMMC = nullptr;
    QPlainTextEdit* txtMemMMC = nullptr;
    QPlainTextEdit* txtMemAsciiMMC = nullptr;
    QPushButton* cmdReadMMC = nullptr;
    QPushButton* cmdWriteMMC = nullptr;
    QPushButton* cmdReadMMCAll = nullptr;
    QPushButton* cmdReadMMCLogger = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* txtMMCMemImage = nullptr;

    QPushButton* cmdClose = nullptr;

    // The cancel request of a running card image.
    bool mCancel = false;

    void Form_Load();
    void cboVariable_Change();
    void cboVariable_Click() { cboVariable_Change(); }
    void cmdReadVal_Click();
    void cmdWriteVal_Click();
    void cmdReset_Click();
    void cmdInit_Click();
    void cmdCancel_Click() { mCancel = true; }
    void cmdClose_Click();
    void txtBytes_Change();
    void cmdReadData_Click();
    void cmdWriteData_Click();
    void cmdReadImage_Click();
    void cmdReadMMC_Click();
    void cmdWriteMMC_Click();
    void cmdReadMMCAll_Click();
    void cmdReadMMCLogger_Click();

    // Closing the window while a device operation runs waits for its end (a
    // card image is cancelled first).
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one device operation: none starts while another runs, failures are
    // shown, and the end of the program closes the dialog.
    void DeviceOperation(const std::function<void()>& work);
    void RunCardImage(bool logger);

    bool busy_ = false;
    bool closeRequested_ = false;
};
