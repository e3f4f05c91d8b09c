#include "platform/qt/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMetaObject>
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

// Set while a dialog is being shown: the size its own show handler gives it
// (a message box sizes itself then) places it once more.
const char* const kPlacing = "morvelanPlacing";

class DialogPlacementFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize) return QObject::eventFilter(watched, event);
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return QObject::eventFilter(watched, event);
        if (type == QEvent::Show) {
            dialog->setProperty(kPlacing, true);
            QMetaObject::invokeMethod(dialog, [dialog] { dialog->setProperty(kPlacing, false); }, Qt::QueuedConnection);
            CentreOver(dialog, OwnerOf(dialog));
        } else if (dialog->isVisible() && dialog->property(kPlacing).toBool()) {
            CentreOver(dialog, OwnerOf(dialog));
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
