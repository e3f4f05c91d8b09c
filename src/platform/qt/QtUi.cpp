#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringList>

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

}  // namespace

MsgResult QtUi::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                       MsgEscape escape) {
    QMessageBox box(Parent());
    AnswerOnlyByButton answerOnlyByButton;
    if (escape == MsgEscape::Ignored) box.installEventFilter(&answerOnlyByButton);
    box.setWindowTitle(ToQString(title.empty() ? std::string("Morvelan") : title));
    box.setText(ToQString(text));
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
