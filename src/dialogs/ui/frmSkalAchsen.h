#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Axis Properties": the tick spacing of the current diagram's x and y axis and
// the axes that get ticks at the origin. "Ok" writes them into gAktObj at once.
class frmSkalAchsen : public QDialog {
    Q_OBJECT
public:
    explicit frmSkalAchsen(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    std::array<QCheckBox*, 2> chkTicks{};
    std::array<QLineEdit*, 2> txtTicks{};
    std::array<QLabel*, 2> lblPixel{};
    QLabel* lblUrsprung = nullptr;
    QComboBox* cboUrsprungTicks = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    void Form_Load();
    void chkTicks_Click(int Index);
    void txtTicks_LostFocus(int Index);
    void cmdOK_Click();
    void cmdAbbrechen_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReturnFocus(QLineEdit* box);
    bool opened_ = false;
};
