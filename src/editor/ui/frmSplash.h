#pragma once
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The start window: the program's name, version and build date. Three seconds
// after it was shown it opens the main window, whose load step closes it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    QLabel* picLogo = nullptr;
    QLabel* Label1 = nullptr;   // "Morvelan"
    QLabel* Label2 = nullptr;   // version and the executable's date
    QFrame* Shape1 = nullptr;
    QTimer* Timer1 = nullptr;   // 3000 ms

    void Form_Load();
    void Timer1_Timer();
    // The main window opened by the timer (owned by Qt: it deletes itself on close).
    QWidget* MainWindow() const { return mainWindow_; }

    // Closes the splash window if one is open (the main window's load step).
    static void Unload();
    static frmSplash* Current();

private:
    QWidget* mainWindow_ = nullptr;
};

// "Version: 1.9.135", CR LF, the executable's date "dd.mm.yyyy".
std::string SplashVersionText();
