#include "platform/qt/DroppedChars.h"

#include "platform/CodePage1252.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

// A character of the files' code page: a line or paragraph end of a multi-line
// box is stored as a line end, so it counts as one.
bool Storable(QChar c) {
    return c == QLatin1Char('?') || CodePage1252Byte(c.unicode()) != '?' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

}  // namespace

QString StorableText(const QString& text, int* pos) {
    QString out;
    out.reserve(text.size());
    int newPos = pos ? *pos : 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QLatin1Char('?');
            if (pos && *pos >= i + 2) --newPos;
            i += 2;
            continue;
        }
        out += c == QLatin1Char('"') ? QLatin1Char('\'') : Storable(c) ? c : QLatin1Char('?');
        ++i;
    }
    if (pos) *pos = newPos;
    return out;
}

DroppedChars::DroppedChars(QString characters, QLineEdit* box, bool storable)
    : QValidator(box), characters_(std::move(characters)), storable_(storable), before_(box ? box->text() : QString()) {}

QString DroppedChars::Kept(const QString& text, int* pos) const {
    QString kept;
    kept.reserve(text.size());
    int keptPos = pos ? *pos : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (characters_.contains(text.at(i))) {
            if (pos && i < *pos) --keptPos;
            continue;
        }
        kept += text.at(i);
    }
    if (storable_) kept = StorableText(kept, pos ? &keptPos : nullptr);
    if (pos) *pos = keptPos;
    return kept;
}

QValidator::State DroppedChars::CutToLimit(QString& input, int& pos, int limit) const {
    // The edit replaced a stretch of the text before it by what came in, which
    // ends at the cursor: the text after the cursor is the old text's end, the
    // text before what came in its start.
    const QString& old = before_;
    const qsizetype after = input.size() - pos;
    qsizetype tail = 0;
    while (tail < after && tail < old.size() && input.at(input.size() - 1 - tail) == old.at(old.size() - 1 - tail))
        ++tail;
    qsizetype head = 0;
    const qsizetype headMost = std::min<qsizetype>(input.size() - tail, old.size() - tail);
    while (head < headMost && input.at(head) == old.at(head)) ++head;
    if (head > 0 && input.at(head - 1).isHighSurrogate()) --head;   // the character's halves go together
    const QString start = Kept(input.left(head), nullptr);
    const QString end = Kept(input.right(tail), nullptr);
    QString came = Kept(input.mid(head, input.size() - tail - head), nullptr);
    const qsizetype room = std::max<qsizetype>(0, limit - start.size() - end.size());
    if (came.size() > room) {
        came.truncate(room);
        if (!came.isEmpty() && came.back().isHighSurrogate()) came.chop(1);
    }
    const QString out = start + came + end;
    // Nothing of it fits and nothing went: the box undoes the edit, and its
    // text never changed.
    if (out == old) return Invalid;
    input = out;
    pos = static_cast<int>(start.size() + came.size());
    return Acceptable;
}

QValidator::State DroppedChars::validate(QString& input, int& pos) const {
    const auto* box = qobject_cast<const QLineEdit*>(parent());
    const int limit = box ? InputLimit(box) : 0;
    // A box counts as modified only after the user's own editing: a text the
    // program sets makes it unmodified again.
    if (limit > 0 && box->isModified() && input.size() > limit) {
        if (CutToLimit(input, pos, limit) == Invalid) return Invalid;
    } else {
        input = Kept(input, &pos);
    }
    before_ = input;
    return Acceptable;
}

namespace {

const char* const kInputLimit = "morvelanInputLimit";

// Discards a typed character that would take the box past its input limit.
class InputLimitKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* box = qobject_cast<const QLineEdit*>(watched);
        const int limit = box ? InputLimit(box) : 0;
        if (limit <= 0) return false;
        const QString typed = static_cast<const QKeyEvent*>(event)->text();
        if (typed.isEmpty() || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127) return false;
        return box->text().size() - box->selectedText().size() >= limit;
    }
};

}  // namespace

void SetInputLimit(QLineEdit* box, int limit) {
    box->setProperty(kInputLimit, limit);
    if (!box->property("morvelanLimitKeys").toBool()) {
        box->setProperty("morvelanLimitKeys", true);
        box->installEventFilter(new InputLimitKeys(box));
    }
    if (!box->validator()) box->setValidator(new DroppedChars(QString(), box));
}

int InputLimit(const QLineEdit* box) { return box->property(kInputLimit).toInt(); }

void DropCharacters(QLineEdit* box, const QString& characters) { box->setValidator(new DroppedChars(characters, box)); }

void KeepStorableText(QLineEdit* box) { box->setValidator(new DroppedChars(ControlChars, box, true)); }

namespace {

const char* const kKeepingStorable = "morvelanKeepingStorable";

// A multi-line box: each character that came in and that the files store
// otherwise is replaced in place, and the cursor and selection stay on the
// characters they were on.
template <class Box>
void KeepStorableIn(Box* box) {
    QObject::connect(box, &Box::textChanged, box, [box] {
        if (box->property(kKeepingStorable).toBool()) return;
        QTextDocument* doc = box->document();
        // Raw, so that a no-break space stays what it is; a position in it is
        // a position in the document.
        const QString text = doc->toRawText();
        QTextCursor shown = box->textCursor();
        int anchor = shown.anchor();
        int position = shown.position();
        const QString stored = StorableText(text);
        if (stored == text) return;
        StorableText(text, &anchor);
        StorableText(text, &position);
        box->setProperty(kKeepingStorable, true);
        QTextCursor edit(doc);
        edit.beginEditBlock();
        // From the end, so that the positions before each change still hold.
        qsizetype j = stored.size();
        for (qsizetype i = text.size(); i > 0;) {
            const bool pair = i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate();
            const qsizetype len = pair ? 2 : 1;
            i -= len;
            --j;
            if (!pair && text.at(i) == stored.at(j)) continue;
            edit.setPosition(static_cast<int>(i));
            edit.setPosition(static_cast<int>(i + len), QTextCursor::KeepAnchor);
            edit.insertText(QString(stored.at(j)));
        }
        edit.endEditBlock();
        shown.setPosition(anchor);
        shown.setPosition(position, QTextCursor::KeepAnchor);
        box->setTextCursor(shown);
        box->setProperty(kKeepingStorable, false);
    });
}

}  // namespace

void KeepStorableTexts(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
        if (const auto* kept = dynamic_cast<const DroppedChars*>(box->validator()))
            const_cast<DroppedChars*>(kept)->KeepStorable();
        else if (!box->validator())
            box->setValidator(new DroppedChars(QString(), box, true));
    }
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) KeepStorableIn(box);
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) KeepStorableIn(box);
}
