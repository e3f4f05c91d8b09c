#pragma once
#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class PageSpinner;

// The page dialog: name, popup area and refresh time of a page about to be
// created (gPageDlgNew true) or of the current page. It exchanges its values with
// the opener through gPageDlgName, gNewX1 ... gNewAktZeit; "" in gPageDlgName
// after it closes means cancelled.
class frmPageName : public QDialog {
    Q_OBJECT
public:
    explicit frmPageName(QWidget* parent = nullptr);

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    std::array<QLabel*, 4> lblXY{};
    std::array<QLineEdit*, 4> txtXY{};        // X1, Y1, X2, Y2
    std::array<PageSpinner*, 4> spnXY{};
    QLabel* Label1 = nullptr;
    QLineEdit* txtAktZeit = nullptr;
    PageSpinner* spnAktZeit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdAbbrechen_Click();
    void txtName_Change();
    void txtName_GotFocus();
    void txtXY_Change(int Index);
    void spnXY_DownClick(int Index);
    void spnXY_UpClick(int Index);
    void spnAktZeit_DownClick();
    void spnAktZeit_UpClick();

    // Closing the window otherwise than with a button is Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string oldName_;
    bool closing_ = false;
};

// The whole number in a field, held within lo..hi; text that is no number counts
// as lo (digits too many for a number as hi).
int FieldNumber(const QString& text, int lo, int hi);
