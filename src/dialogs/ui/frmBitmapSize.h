#pragma once
// The new-bitmap dialog: the name and size (16 x 16 or 32 x 32) of a new library
// bitmap, handed to the bitmap window through gBitmapForm.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmBitmapSize : public QDialog {
    Q_OBJECT
public:
    explicit frmBitmapSize(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblGroesse = nullptr;
    std::array<QRadioButton*, 2> optGroesse{};   // 0 "32 x 32 Bitmap", 1 "16 x 16 Bitmap"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Closing by the frame or Escape is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;   // Form_Activate

private:
    bool closing_ = false;
};
