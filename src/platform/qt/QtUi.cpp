#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "platform/MessageFit.h"

#include "platform/qt/DialogPlacement.h"
#include "platform/qt/Win1252.h"

QString QtFilterFromPattern(const std::string& filter) {
    const QStringList parts = ToQString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(';', ' ');
        if (!name.contains('(')) name += " (" + pattern + ")";
        out << name;
    }
    return out.join(";;");
}

QColor QtColorFromLong(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t LongFromQtColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

static QWidget* Parent() { return DialogOwner(); }

namespace {

// Keeps a question open against Escape and its close box (the window
// manager's close as well): only its buttons answer it.
class AnswerOnlyByButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// A message box that fits its screen: as it is shown, before its window is
// mapped, a text too tall for the screen is cut (MessageFit) to the most rows
// with which the box, framed, lies on the screen, buttons and all.
class FittingMessageBox : public QMessageBox {
public:
    FittingMessageBox(QWidget* parent, std::string text) : QMessageBox(parent), text_(std::move(text)) {
        setText(ToQString(text_));
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);   // sizes the box to its text
        Fit();
    }

private:
    // The height the box may have: the screen's free height less its frame
    // (the window manager's frame is not known before it is mapped: room for a
    // title bar and a border is kept).
    int Room() const {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s) return QWIDGETSIZE_MAX;
        const QWindow* handle = windowHandle();
        const QMargins known = handle ? handle->frameMargins() : QMargins();
        const int title = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 32);
        const int frame = known.top() > 0 ? known.top() + known.bottom() : title + 8;
        return s->availableGeometry().height() - frame;
    }

    void Fit() {
        const int room = Room();
        if (height() <= room) return;
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        const QFontMetrics metrics(label ? label->font() : font());
        // Wrapped lines take as many rows as the label's width holds.
        const int width = std::max(label ? label->width() : 0, 200);
        const RowsOfLine rowsOf = [&](const std::string& line) {
            return (metrics.horizontalAdvance(ToQString(line)) + width - 1) / width;
        };
        // The most rows with which the box fits.
        int low = 1, high = MessageRows(text_, rowsOf) - 1;
        int best = 1;
        while (low <= high) {
            const int rows = (low + high) / 2;
            setText(ToQString(FitMessageText(text_, rows, rowsOf)));
            if (height() <= room) {
                best = rows;
                low = rows + 1;
            } else {
                high = rows - 1;
            }
        }
        setText(ToQString(FitMessageText(text_, best, rowsOf)));
    }

    std::string text_;
};

}  // namespace

MsgResult QtUi::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                       MsgEscape escape, MsgDefault defaultButton) {
    FittingMessageBox box(Parent(), text);
    AnswerOnlyByButton answerOnlyByButton;
    if (escape == MsgEscape::Ignored) box.installEventFilter(&answerOnlyByButton);
    box.setWindowTitle(ToQString(title.empty() ? std::string("Morvelan") : title));
    box.setTextFormat(Qt::PlainText);   // a message is never markup: a name like "Arr<3>" shows as typed
    switch (icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case MsgButtons::OK: set = QMessageBox::Ok; break;
    case MsgButtons::OKCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(set);
    if (defaultButton == MsgDefault::Second) {
        // The buttons in the order the message names them (Yes before No).
        QList<QPushButton*> ordered;
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Abort, QMessageBox::Retry,
                                              QMessageBox::Yes, QMessageBox::No, QMessageBox::Ignore,
                                              QMessageBox::Cancel})
            if (auto* button = qobject_cast<QPushButton*>(box.button(b))) ordered.push_back(button);
        if (ordered.size() > 1) box.setDefaultButton(ordered[1]);
    }
    // A message shown during a wait cursor must show the arrow.
    const bool waiting = waitDepth_ > 0;
    if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    if (waiting) QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: break;
    }
    // Closed by the window's close box: the answer of Cancel, or the last button.
    if (buttons == MsgButtons::YesNo) return MsgResult::No;
    return buttons == MsgButtons::OK ? MsgResult::OK : MsgResult::Cancel;
}

QString QtFileDialogStart(const FileDialogSpec& spec) {
    const QString dir = ToQString(spec.initialDir);
    const QString name = ToQString(spec.fileName);
    if (name.isEmpty()) return dir;
    // A preset that carries its folder (the project file's full path) is the
    // start itself; a bare name goes into the initial folder.
    if (name.contains('/') || name.contains('\\') || QFileInfo(name).isAbsolute() || dir.isEmpty()) return name;
    return dir.endsWith('/') || dir.endsWith('\\') ? dir + name : dir + "/" + name;
}

std::optional<std::string> QtUi::FileOpen(const FileDialogSpec& spec) {
    const QString path = QFileDialog::getOpenFileName(Parent(), ToQString(spec.title), QtFileDialogStart(spec),
                                                      QtFilterFromPattern(spec.filter));
    if (path.isEmpty()) return std::nullopt;
    return FromQString(path);
}

std::optional<std::string> QtUi::FileSave(const FileDialogSpec& spec) {
    QFileDialog dlg(Parent(), ToQString(spec.title), QtFileDialogStart(spec), QtFilterFromPattern(spec.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(ToQString(spec.defaultExt));
    if (!spec.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return FromQString(dlg.selectedFiles().first());
}

std::optional<int32_t> QtUi::ChooseColor(int32_t initial) {
    const QColor c = QColorDialog::getColor(QtColorFromLong(initial), Parent());
    if (!c.isValid()) return std::nullopt;
    return LongFromQtColor(c);
}

void QtUi::SetWaitCursor(bool wait) {
    if (wait) {
        ++waitDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitDepth_ > 0) {
        --waitDepth_;
        QApplication::restoreOverrideCursor();
    }
}

int QtUi::RunModal(const std::string& window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second();
}

void QtUi::DoEvents() { QApplication::processEvents(); }
