#include "platform/qt/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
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
// has framed and mapped it and left it in peace for a while. Every size and
// position it takes meanwhile (a message box sizes itself as it is shown, a
// dialog whose layout grows after its first show resizes, and a configure that
// races the window manager's framing reports the window at the screen's corner)
// places it once more. The value counts the showings, so that an earlier
// showing's end leaves a later one be.
const char* const kPlacing = "morvelanPlacing";
// The client position asked for a dialog as it is mapped, until the window
// manager has framed it and its offset is learnt.
const char* const kMapAsked = "morvelanMapAsked";
// Where the window was before that request: a configure that still reports it
// went out before the request and answers nothing about it.
const char* const kBeforeMap = "morvelanBeforeMap";
const char* const kShowings = "morvelanShowings";
const char* const kLastChange = "morvelanLastChange";

// Where a window manager frames the dialog, its placing ends once it is mapped,
// framed and has not moved or changed its size for kQuietMs; a window manager
// that draws no frame is given kUnframedMs, and placing never lasts beyond
// kLongestMs (the window manager may be slow on a busy machine, never silent).
constexpr int kPollMs = 50;
constexpr int kQuietMs = 300;
constexpr int kUnframedMs = 2000;
constexpr int kLongestMs = 10000;

qint64 Now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

// Whether windows are framed and mapped by a window manager, out of step with
// the program (not so on the offscreen and minimal platforms).
bool FramedByWindowManager() {
    const QString name = QGuiApplication::platformName();
    return name != "offscreen" && name != "minimal";
}

bool HasFrame(const QWidget* w) {
    const QWindow* handle = w ? w->windowHandle() : nullptr;
    return handle && handle->frameMargins().top() > 0;
}

// Whether the user can resize the window: a window manager may frame such a
// window otherwise (openbox gives it a grip along the bottom).
bool Resizable(const QWidget* window) { return window->minimumSize() != window->maximumSize(); }

// The frames the window manager has drawn around dialogs so far, one for fixed
// and one for resizable ones: a dialog about to be shown gets the frame the last
// dialog of its kind was given.
struct LearntFrame {
    bool known = false;
    QMargins margins;
};
LearntFrame gLearnt[2];

// Where the window manager puts a new dialog's client area, against the
// position asked as it was mapped: icewm puts it one title bar lower, openbox
// where asked. Learnt from the dialogs mapped so far.
QPoint gMapOffset;

// Before the first move the placement asks of a dialog it has mapped: where
// the window manager put it, against the position asked as it was mapped,
// tells the window manager's offset. Not while the window manager is still
// framing it, nor from a configure that still reports where the window was
// before the request (on a busy machine one can arrive framed, after the
// request, and would teach every later dialog a wrong offset), and an offset
// beyond any frame is not the window manager's doing: none of them is learnt.
void LearnMapOffset(QWidget* dialog) {
    const QVariant asked = dialog->property(kMapAsked);
    if (!asked.isValid() || !HasFrame(dialog)) return;
    const QPoint at = dialog->windowHandle()->geometry().topLeft();
    if (at == dialog->property(kBeforeMap).toPoint() && at != asked.toPoint()) return;
    dialog->setProperty(kMapAsked, QVariant());
    const QPoint offset = at - asked.toPoint();
    constexpr int kLargest = 64;
    if (std::abs(offset.x()) <= kLargest && std::abs(offset.y()) <= kLargest) gMapOffset = offset;
}

// The frame the window manager puts around `window`: its own once it has one,
// else the one it gave the last dialog of that kind, else its owner's (one
// window manager frames them all alike but for details), else room for a title
// bar where a window manager will frame it. What a widget believes of its frame
// while the window manager is still framing it can be anything (a 1x1 frame
// at the screen's corner), so it is never asked.
QMargins FrameMargins(const QWidget* window, const QWidget* owner) {
    if (HasFrame(window)) {
        const QMargins own = window->windowHandle()->frameMargins();
        if (qobject_cast<const QDialog*>(window)) gLearnt[Resizable(window)] = {true, own};
        return own;
    }
    if (!FramedByWindowManager()) return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (const LearntFrame& learnt = gLearnt[Resizable(window)]; learnt.known) return learnt.margins;
    if (HasFrame(owner)) return owner->windowHandle()->frameMargins();
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

QMargins OwnMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Where the window's client area is: what the window system last reported. A
// widget's own geometry can keep a position it asked for and the window
// manager never gave (a request that crossed the window manager's framing).
QRect ClientArea(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->geometry() : window->geometry();
}

// The position last asked of the window system for a dialog being placed, and
// the client position that request was meant to give it.
const char* const kAsked = "morvelanAsked";
const char* const kWanted = "morvelanWanted";

// Asks the window system for `ask`, meant to put the client area at `client`.
void Ask(QWidget* window, const QPoint& ask, const QPoint& client) {
    window->setProperty(kAsked, ask);
    window->setProperty(kWanted, client);
    window->windowHandle()->setPosition(ask);  // asked even where the widget believes it is there already
}

// Puts the window's frame at `frame`'s top left, kept on the screen of
// `reference`; the window shrinks to the screen where its minimum size allows,
// and one larger than the screen keeps its title bar on it. The window is
// placed by its client position. Where the window manager has settled and the
// window is not where it was asked to be, the manager took the position asked
// by another reference point (a frame's corner for a client's, which happens
// while a dialog's frame is being made): the difference is asked away. Tells
// whether the window had to move.
bool PlaceFrame(QWidget* window, QRect frame, const QMargins& margins, const QWidget* reference, bool settled,
                bool unmapped) {
    QScreen* screen = reference ? reference->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    QSize size = window->size();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        const QSize room = avail.size().shrunkBy(margins);
        if (size.width() > room.width() || size.height() > room.height()) {
            const QSize fit = size.boundedTo(room).expandedTo(window->minimumSize());
            if (fit != size) window->resize(fit);
            size = window->size();
        }
        frame.setSize(size.grownBy(margins));
        const int x = std::max(std::min(frame.left(), avail.right() + 1 - frame.width()), avail.left());
        const int y = std::max(std::min(frame.top(), avail.bottom() + 1 - frame.height()), avail.top());
        frame.moveTopLeft(QPoint(x, y));
    }
    const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
    const QPoint now = ClientArea(window).topLeft();
    QWindow* handle = window->windowHandle();
    if (unmapped && handle && FramedByWindowManager()) {
        // A window about to be mapped: asked where the window manager will
        // put it where wanted.
        const QPoint ask = client - gMapOffset;
        window->setProperty(kMapAsked, ask);
        window->setProperty(kBeforeMap, now);
        Ask(window, ask, client);
        return true;
    }
    if (now == client && window->geometry().topLeft() == client) return false;
    if (!handle) {
        window->move(client);
        return true;
    }
    const QVariant asked = window->property(kAsked);
    if (!settled && asked.isValid() && asked.toPoint() == now) {
        // The window is where it was asked to be; the window manager's answer is yet to come.
        if (window->property(kWanted).toPoint() == client) return false;
        // Its size changed meanwhile and the position wanted with it: asked again at
        // once, by the map offset while the window manager is still framing it.
        LearnMapOffset(window);
        if (!window->property(kMapAsked).isValid()) {
            Ask(window, client, client);
            return true;
        }
        const QPoint ask = client - gMapOffset;
        window->setProperty(kMapAsked, ask);
        window->setProperty(kBeforeMap, now);  // a configure still reporting the first request answers nothing
        Ask(window, ask, client);
        return true;
    }
    LearnMapOffset(window);
    Ask(window, settled && asked.isValid() ? asked.toPoint() + (client - now) : client, client);
    return true;
}

// Centres the window's frame over the owner's frame, kept on the owner's screen.
bool CentreFrameOver(QWidget* window, const QWidget* owner, bool settled, bool unmapped) {
    const QMargins margins = FrameMargins(window, owner);
    QRect frame(ClientArea(window).topLeft() - QPoint(margins.left(), margins.top()), window->size().grownBy(margins));
    if (owner && owner != window) frame.moveCenter(ClientArea(owner).marginsAdded(OwnMargins(owner)).center());
    return PlaceFrame(window, frame, margins, owner, settled, unmapped);
}

// Tells whether the dialog had to move. `settled`: the window manager has
// answered every request made so far.
bool Place(QDialog* dialog, bool settled = false, bool unmapped = false) {
    static bool placing = false;  // a move made here is not answered again
    if (placing) return false;
    // A size smaller than the dialog's layout allows is a stale one the window
    // manager reports while it frames the dialog (the size the window was made
    // with); the dialog is placed by its own size when that is reported again.
    const QSize least = dialog->minimumSizeHint();
    if (!settled && least.isValid() && (dialog->width() < least.width() || dialog->height() < least.height()))
        return false;
    placing = true;
    const bool moved = CentreFrameOver(dialog, OwnerOf(dialog), settled, unmapped);
    placing = false;
    return moved;
}

// Ends the placing of one showing once the window manager is done with it.
void WatchPlacing(QDialog* dialog, int showing) {
    QPointer<QDialog> guard(dialog);
    const qint64 shown = Now();
    auto* poll = new QTimer(dialog);
    poll->setInterval(kPollMs);
    QObject::connect(poll, &QTimer::timeout, dialog, [guard, poll, showing, shown] {
        if (!guard || guard->property(kPlacing).toInt() != showing) {
            poll->deleteLater();
            return;
        }
        const qint64 now = Now();
        const QWindow* handle = guard->windowHandle();
        const bool mapped = guard->isVisible() && handle && handle->isExposed();
        const bool quiet = now - guard->property(kLastChange).toLongLong() >= kQuietMs;
        const bool framed = HasFrame(guard) || now - shown >= kUnframedMs;
        if (!(mapped && quiet && framed) && now - shown < kLongestMs) return;
        // The last word: wherever the window manager's replies left it. A move
        // made now is waited out like any other.
        if (guard->isVisible() && Place(guard, true) && now - shown < kLongestMs) {
            guard->setProperty(kLastChange, now);
            return;
        }
        guard->setProperty(kPlacing, 0);
        poll->deleteLater();
    });
    poll->start();
}

// Gives the dialog, about to be mapped, the size its layout makes of its
// contents as shown: children shown or hidden with the dialog ask their layouts
// to be redone only once events flow, which would resize the dialog after the
// window manager has shown it.
void TakeFinalSize(QDialog* dialog) {
    dialog->ensurePolished();
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QLayout* layout = dialog->layout();
        if (!layout || !layout->activate()) break;
    }
}

// Places a dialog whose Show its own handling has seen, before its window is
// mapped.
void PlaceAsShown(QDialog* dialog) {
    // The position asked below is the window's own, not one the widget should
    // hand on to it as it is mapped.
    dialog->setAttribute(Qt::WA_Moved, false);
    TakeFinalSize(dialog);
    const int showing = dialog->property(kShowings).toInt() + 1;
    dialog->setProperty(kShowings, showing);
    dialog->setProperty(kPlacing, showing);
    dialog->setProperty(kLastChange, Now());
    dialog->setProperty(kAsked, QVariant());
    if (FramedByWindowManager()) {
        WatchPlacing(dialog, showing);
    } else {
        QPointer<QDialog> guard(dialog);
        QMetaObject::invokeMethod(
            dialog,
            [guard, showing] {
                if (guard && guard->property(kPlacing).toInt() == showing) guard->setProperty(kPlacing, 0);
            },
            Qt::QueuedConnection);
    }
    Place(dialog, false, true);
}

class DialogPlacementFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move && type != QEvent::Hide)
            return QObject::eventFilter(watched, event);
        if (type == QEvent::Show && watched->isWindowType()) {
            // A dialog's window about to be mapped: Qt shows the widget first (the
            // dialog's own show handling: a dialog centres itself on its parent by
            // a guess at the frame, and some set their contents as they are
            // shown), then its window. The placement has the last word here,
            // and the dialog's Show went its way once, untouched.
            for (auto it = shown_.begin(); it != shown_.end();) {
                if (!*it) {
                    it = shown_.erase(it);
                } else if ((*it)->windowHandle() == watched) {
                    QPointer<QDialog> dialog = *it;
                    shown_.erase(it);
                    if (dialog->isVisible()) PlaceAsShown(dialog);
                    break;
                } else {
                    ++it;
                }
            }
            return QObject::eventFilter(watched, event);
        }
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return QObject::eventFilter(watched, event);
        if (type == QEvent::Show) {
            if (!event->spontaneous() && !shown_.contains(dialog)) shown_.push_back(dialog);
        } else if (type == QEvent::Hide) {
            dialog->setProperty(kPlacing, 0);
            shown_.removeAll(dialog);
        } else if (dialog->isVisible() && dialog->property(kPlacing).toInt() != 0 &&
                   (type == QEvent::Resize || FramedByWindowManager())) {
            dialog->setProperty(kLastChange, Now());
            Place(dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QDialog>> shown_;  // dialogs shown whose windows are yet to be shown
};

}  // namespace

QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow();
}

bool DialogBeingPlaced(const QWidget* dialog) {
    return dialog && dialog->property(kPlacing).toInt() != 0;
}

void InstallDialogPlacement() {
    static DialogPlacementFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new DialogPlacementFilter(qApp);
    qApp->installEventFilter(filter);
}
