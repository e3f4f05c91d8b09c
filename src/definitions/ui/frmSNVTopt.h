#pragma once
// "SNVT options": composes the bind-info words (gBindInfoText not empty) or the
// class words (gClassText) of a network variable; OK writes the text of its mode,
// Cancel leaves both texts.
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class frmSNVTopt : public QDialog {
    Q_OBJECT
public:
    explicit frmSNVTopt(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkOffline = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 3> optackd{};
    QCheckBox* chkAckd = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> optAuth{};
    QCheckBox* chkAuth = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> optPrio{};
    QCheckBox* chkPrio = nullptr;
    QCheckBox* chkNonbind = nullptr;
    QGroupBox* Frame5 = nullptr;
    QCheckBox* chkConfig = nullptr;
    QCheckBox* chkConst = nullptr;
    QCheckBox* chkEeprom = nullptr;
    QCheckBox* chkFar = nullptr;
    QCheckBox* chkOffchip = nullptr;
    QCheckBox* chkOnchip = nullptr;
    QCheckBox* chkUninit = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void optAuth_Click();

private:
    std::array<QCheckBox*, 7> ClassBoxes() const;
};
