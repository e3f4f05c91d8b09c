#pragma once
#include <QDialog>
#include <array>

#include "device/BootloaderSteps.h"
#include "device/HexFile.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Bootloader": connects to the display controller's ISP bootloader, shows its
// registers, loads an Intel HEX file and runs erase, blank check, program and
// verify; each operation's outcome is the colour of its check box.
class frmBootloader : public QDialog, private BootloaderPanel {
    Q_OBJECT
public:
    explicit frmBootloader(QWidget* parent = nullptr);

    QGroupBox* fraDevice = nullptr;
    std::array<QRadioButton*, 2> optDevice{};   // 0 "T89C51RC2", 1 "T89C51RD2"
    QGroupBox* fraRegister = nullptr;
    QLineEdit* txtMID = nullptr;
    QLineEdit* txtDevID1 = nullptr;
    QLineEdit* txtDevID2 = nullptr;
    QLineEdit* txtDevID3 = nullptr;
    QLineEdit* txtBootID1 = nullptr;
    QLineEdit* txtBootID2 = nullptr;
    QLineEdit* txtHSB = nullptr;
    QLineEdit* txtBootVer = nullptr;
    QLineEdit* txtDevBSB = nullptr;
    QLineEdit* txtDevSBV = nullptr;
    QLineEdit* txtDevSSB = nullptr;
    QGroupBox* fraFile = nullptr;
    QLineEdit* txtHexFile = nullptr;
    QGroupBox* fraBuffer = nullptr;
    QLineEdit* txtRange = nullptr;
    QLineEdit* txtFileRange = nullptr;
    QLineEdit* txtChecksum = nullptr;
    QGroupBox* fraOperation = nullptr;
    QCheckBox* chkErase = nullptr;
    QCheckBox* chkBlank = nullptr;
    QCheckBox* chkProgram = nullptr;
    QCheckBox* chkVerify = nullptr;
    QProgressBar* progErase = nullptr;
    QProgressBar* progBlank = nullptr;
    QProgressBar* progProgram = nullptr;
    QProgressBar* progVerify = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdReadFile = nullptr;
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* Command1 = nullptr;

    // The code memory image of the HEX file read last.
    HexImage image;

    void Form_Load();
    void optDevice_Click(int Index);
    void cmdConnect_Click();
    void cmdReadFile_Click();
    void cmdRun_Click();
    void cmdClose_Click();
    void Command1_Click();

    void reject() override;

    // The text colours of an operation's outcome.
    static QColor SuccessColor();
    static QColor FailureColor();

private:
    // BootloaderPanel
    void SetRegister(RegisterBox box, const std::string& value) override;
    bool IsRC2() const override;
    void SelectRC2(bool rc2) override;
    void SetProgress(BootStep step, double value) override;
    void ShowProgress(BootStep step, bool on) override;
    void MarkStep(BootStep step, bool ok) override;

    QLineEdit* Box(RegisterBox box) const;
    QProgressBar* Bar(BootStep step) const;
    void Colour(QCheckBox* box, bool ok);
    // Shows how an operation ended, then colours its box.
    // Runs a handler's work: no exchange starts inside another, failures are
    // shown, and the end of the program closes the dialog.
    void Exchange(const std::function<void()>& work);

    bool busy_ = false;
    bool closeRequested_ = false;
};
