/*
 * Builds the start window in code and runs its single hand-over to the main window. The
 * constructor lays out the frame, logo and labels, records the window as the open splash and
 * registers Unload as the start window closer; Form_Load then fills in the version text, centres
 * the window and starts the timer. When the timer fires, the main window is created and shown, and
 * the splash stays up until Unload is called. Unload is static, so it finds the window through the
 * file-wide pointer.
 */
#include "editor/ui/frmSplash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/ui/frmMorvelan.h"
#include "editor/ui/EditorResources.h"
#include "editor/ui/StartWindow.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"

namespace {
frmSplash* gSplash = nullptr;   // the open splash window, not owned
}

std::string SplashVersionText() {
    const ProgramInfo& info = TheProgram();
    return "Version: " + info.Version() + "\r\n" + info.exeDate;
}

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitEditorResources();
    setObjectName("frmSplash");
    setWindowTitle("Morvelan");
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("#frmSplash { background: #f4f6f8; }");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    Shape1->setStyleSheet("#Shape1 { border: 2px solid #2c5d8a; border-radius: 4px; }");
    outer->addWidget(Shape1);

    auto* inner = new QVBoxLayout(Shape1);
    inner->setContentsMargins(32, 24, 32, 24);
    inner->setSpacing(10);
    picLogo = new QLabel(Shape1);
    picLogo->setObjectName("picLogo");
    picLogo->setPixmap(QPixmap(":/icons/splash.png"));
    picLogo->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel("Morvelan", Shape1);
    Label1->setObjectName("Label1");
    QFont title = Label1->font();
    title.setPointSize(title.pointSize() * 2 + 4);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet("color: #2c5d8a;");
    Label2 = new QLabel(Shape1);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    inner->addWidget(picLogo);
    inner->addWidget(Label1);
    inner->addWidget(Label2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Set before Form_Load starts the timer, so Unload can find this window by the time a main
    // window exists.
    gSplash = this;
    SetStartWindowCloser(&frmSplash::Unload);
    Form_Load();
}

frmSplash::~frmSplash() {
    // Only the window still recorded clears the pointer; the end of an older splash leaves a newer
    // one reachable.
    if (gSplash == this) gSplash = nullptr;
}

void frmSplash::Form_Load() {
    // The label shows the line break as the platform draws it.
    QString text = ToQString(SplashVersionText());
    text.replace("\r\n", "\n");
    Label2->setText(text);
    // The label has its text by now, so the size and the centring worked out from it allow for the
    // text.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1->start();
}

void frmSplash::Timer1_Timer() {
    // A QTimer repeats by default; without the stop another main window would open every three
    // seconds.
    Timer1->stop();
    auto* w = new frmMorvelan();
    w->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow_ = w;
    w->show();
}

void frmSplash::Unload() {
    // Closed once the main window is up, so the program never has no window.
    if (gSplash) QMetaObject::invokeMethod(gSplash, &QWidget::close, Qt::QueuedConnection);
}

frmSplash* frmSplash::Current() { return gSplash; }
