#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The go-to-page dialog: the pages by name, sorted alphabetically; OK sets gPageNr
// to the number of the page named in the box.
class frmGotoPage : public QDialog {
    Q_OBJECT
public:
    explicit frmGotoPage(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* cboPageName = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
};
