#include "platform/qt/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

QWidget* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

// The window a dialog opens over: its parent's window, or the owner of the
// moment when it has none (never the dialog itself).
const QWidget* OwnerOf(QWidget* dialog) {
    if (QWidget* parent = dialog->parentWidget()) return parent->window();
    QWidget* owner = DialogOwner();
    return owner == dialog ? MainWindow() : owner;
}

// Set while a dialog is being placed: from its Show until the window manager
// has framed and mapped it. Every size and position it takes meanwhile (a
// message box sizes itself as it is shown, a dialog whose layout grows after
// its first show resizes, and a resize that races the window manager's framing
// reports the window at the screen's corner) places it once more. The value
// counts the showings, so that an earlier showing's end leaves a later one be.
const char* const kPlacing = "morvelanPlacing";
const char* const kShowings = "morvelanShowings";

// How long a shown dialog stays in placing where a window manager frames it.
constexpr int kFramingMs = 1500;

// Whether windows are framed and mapped by a window manager, out of step with
// the program (not so on the offscreen and minimal platforms).
bool FramedByWindowManager() {
    const QString name = QGuiApplication::platformName();
    return name != "offscreen" && name != "minimal";
}

void Place(QDialog* dialog) {
    static bool placing = false;  // a move made here is not answered again
    if (placing) return;
    placing = true;
    CentreOver(dialog, OwnerOf(dialog));
    placing = false;
}

class DialogPlacementFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move && type != QEvent::Hide)
            return QObject::eventFilter(watched, event);
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return QObject::eventFilter(watched, event);
        if (type == QEvent::Show) {
            const int showing = dialog->property(kShowings).toInt() + 1;
            dialog->setProperty(kShowings, showing);
            dialog->setProperty(kPlacing, showing);
            QPointer<QDialog> guard(dialog);
            const bool framed = FramedByWindowManager();
            auto done = [guard, showing, framed] {
                if (!guard || guard->property(kPlacing).toInt() != showing) return;
                // The last word: wherever the window manager's replies left it.
                if (framed && guard->isVisible()) Place(guard);
                guard->setProperty(kPlacing, 0);
            };
            if (framed)
                QTimer::singleShot(kFramingMs, dialog, done);
            else
                QMetaObject::invokeMethod(dialog, done, Qt::QueuedConnection);
            Place(dialog);
        } else if (type == QEvent::Hide) {
            dialog->setProperty(kPlacing, 0);
        } else if (dialog->isVisible() && dialog->property(kPlacing).toInt() != 0 &&
                   (type == QEvent::Resize || FramedByWindowManager())) {
            Place(dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow();
}

void CentreOver(QWidget* window, const QWidget* owner) {
    if (!window) return;
    if (owner && owner != window) {
        const QRect area = owner->frameGeometry();
        const QSize size = window->frameGeometry().size();
        window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    KeepOnScreen(window, owner);
}

void KeepOnScreen(QWidget* window, const QWidget* reference) {
    if (!window) return;
    QScreen* screen = reference ? reference->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const int left = inner.left() - frame.left();
    const int right = frame.right() - inner.right();
    const int bottom = frame.bottom() - inner.bottom();
    int top = inner.top() - frame.top();
    // The frame is not known before the window manager has drawn it: room for a
    // title bar is kept all the same.
    if (top == 0) top = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);

    const QSize room(avail.width() - left - right, avail.height() - top - bottom);
    QSize size = inner.size();
    if (size.width() > room.width() || size.height() > room.height()) {
        const QSize fit = size.boundedTo(room).expandedTo(window->minimumSize());
        if (fit != size) window->resize(fit);
        size = window->size();
    }
    int x = inner.left();
    int y = inner.top();
    x = std::max(std::min(x, avail.right() + 1 - right - size.width()), avail.left() + left);
    y = std::max(std::min(y, avail.bottom() + 1 - bottom - size.height()), avail.top() + top);
    // A window's position is that of its frame.
    window->move(x - left, y - top);
}

void InstallDialogPlacement() {
    static DialogPlacementFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new DialogPlacementFilter(qApp);
    qApp->installEventFilter(filter);
}
