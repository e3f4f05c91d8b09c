#pragma once
#include <QDialog>
#include <cstdint>
#include <utility>

#include "editor/ProjectSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PageSpinner;

// The project settings: program identifier, comment, the device flags and the
// number of history-array buffers. OK stores them (ProjectSettings.h).
class frmProjectInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmProjectInfo(QWidget* parent = nullptr);

    QLabel* lblID = nullptr;
    QLineEdit* txtID = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QCheckBox* chkJump0 = nullptr;
    QCheckBox* chkInvert0 = nullptr;
    QCheckBox* chkFileXfer = nullptr;
    QCheckBox* chkTurn = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtMaxBuffer = nullptr;
    PageSpinner* UpDown1 = nullptr;
    QCheckBox* chkInitNV = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cboDecChar = nullptr;
    QCheckBox* chkPollNV = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdAbbrechen_Click();
    void UpDown1_DownClick();
    void UpDown1_UpClick();

    // The values the controls hold now.
    ProjectInfoFields Fields() const;

private:
    int16_t lowerLimit_ = 0;
    bool loading_ = false;
    bool cutting_ = false;
    std::pair<int, int> commentChange_{0, 0};   // where the last change came in, and how much
};
