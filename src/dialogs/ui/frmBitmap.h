#pragma once
// The bitmap window: properties of a placed bitmap, inserting a library bitmap,
// editing the library and new bitmaps (BitmapEditor.h holds its logic and state;
// this window shows that state and passes the user's input to it).
#include <QDialog>
#include <QWidget>
#include <array>

#include "dialogs/BitmapEditor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PageSpinner;

// The zoomed view: the work picture enlarged into the inner area inside a
// one-pixel border; reports the mouse in inner-area pixels.
class BitmapView : public QWidget {
    Q_OBJECT
public:
    explicit BitmapView(QWidget* parent = nullptr);
    int zoom = 8;

signals:
    void MouseDown(double x, double y);
    void MouseMove(double x, double y);
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmBitmap : public QDialog {
    Q_OBJECT
public:
    explicit frmBitmap(QWidget* parent = nullptr);

    BitmapEditor form;   // the window's state and handlers

    QGroupBox* fraEigenschaften = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboName = nullptr;
    std::array<QLabel*, 2> lblXY{};
    std::array<QLineEdit*, 2> txtXY{};
    std::array<PageSpinner*, 2> spnXY{};
    QLabel* lblVar = nullptr;
    QComboBox* cboVariable = nullptr;
    QLineEdit* txtValue = nullptr;
    PageSpinner* spnValue = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdImportClip = nullptr;
    QPushButton* cmdImportFile = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblWhite = nullptr;
    QLabel* lblBlack = nullptr;
    QLabel* lblColorSelection = nullptr;
    QPushButton* cmdPlus = nullptr;
    QPushButton* cmdMinus = nullptr;
    QPushButton* Command1 = nullptr;   // never shown
    BitmapView* picEdit = nullptr;

    // Shows the state of `form` in the controls.
    void ShowState();
    void Command1_Click();

    // Closing by the frame or Escape is Close (which does nothing while edits
    // are pending).
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the typed texts into the state, runs a handler, shows the outcome
    // and closes the window when the handler unloaded it.
    void Run(const std::function<void()>& handler);
    void TakeInput();
    bool closing_ = false;
};

// Reads a picture file with the platform's image reader (BMP, PNG, ICO, ...).
Picture ReadPictureWithQt(const std::string& path);
