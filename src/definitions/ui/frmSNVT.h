#pragma once
// "SNVT-Information": shows the records of the SNVT type table one at a time;
// it changes nothing.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmSNVT : public QDialog {
    Q_OBJECT
public:
    explicit frmSNVT(QWidget* parent = nullptr);

    QComboBox* cboSNVT = nullptr;
    QLineEdit* txtTypeID = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtCmt = nullptr;
    QLineEdit* txtFmt = nullptr;
    QLineEdit* txtLen = nullptr;
    QLineEdit* txtFlds = nullptr;
    QLineEdit* txtType = nullptr;
    QLineEdit* txtRangeMin = nullptr;
    QLineEdit* txtRangeMax = nullptr;
    QLineEdit* txtScaleInc = nullptr;
    QLineEdit* txtScaleFixed = nullptr;
    QLineEdit* txtScaleOffset = nullptr;
    QLineEdit* txtOffs = nullptr;
    QLineEdit* txtSize = nullptr;
    QLineEdit* txtUnits = nullptr;
    QLineEdit* txtIDType = nullptr;
    QLineEdit* txtArray = nullptr;
    QPushButton* Command1 = nullptr;

    void Form_Load();
    void cboSNVT_Click();
    void Command1_Click();

private:
    std::vector<int> rows_;   // the table row of each list entry
};
