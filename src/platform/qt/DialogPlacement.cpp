#include "platform/qt/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

const QWidget* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

class DialogPlacementFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow()) {
                const QWidget* parent = dialog->parentWidget();
                KeepOnScreen(dialog, parent ? parent->window() : MainWindow());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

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
