#include "platform/qt/DroppedChars.h"

#include "platform/CodePage1252.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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

QValidator::State DroppedChars::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        if (characters_.contains(input.at(i))) {
            if (i < pos) --keptPos;
            continue;
        }
        kept += input.at(i);
    }
    input = storable_ ? StorableText(kept, &keptPos) : kept;
    pos = keptPos;
    return Acceptable;
}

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
