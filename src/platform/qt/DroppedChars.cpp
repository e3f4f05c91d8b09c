#include "platform/qt/DroppedChars.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

QValidator::State DroppedChars::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        if (characters_.contains(input.at(i))) {
            if (i < pos) --keptPos;
            continue;
        }
        kept += quoteToApostrophe_ && input.at(i) == QLatin1Char('"') ? QLatin1Char('\'') : input.at(i);
    }
    input = kept;
    pos = keptPos;
    return Acceptable;
}

void DropCharacters(QLineEdit* box, const QString& characters) { box->setValidator(new DroppedChars(characters, box)); }

void KeepStorableText(QLineEdit* box) { box->setValidator(new DroppedChars(ControlChars, box, true)); }

namespace {

const char* const kTurningQuotes = "morvelanTurningQuotes";

// A multi-line box: each double quote that came in is replaced by an apostrophe
// in place, so the cursor stays where it was.
template <class Box>
void TurnQuotesIn(Box* box) {
    QObject::connect(box, &Box::textChanged, box, [box] {
        if (box->property(kTurningQuotes).toBool()) return;
        QTextDocument* doc = box->document();
        QTextCursor found = doc->find(QStringLiteral("\""));
        if (found.isNull()) return;
        box->setProperty(kTurningQuotes, true);
        QTextCursor edit(doc);
        edit.beginEditBlock();
        for (; !found.isNull(); found = doc->find(QStringLiteral("\""), found)) {
            edit.setPosition(found.selectionStart());
            edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
            edit.insertText(QStringLiteral("'"));
        }
        edit.endEditBlock();
        box->setProperty(kTurningQuotes, false);
    });
}

}  // namespace

void KeepStorableTexts(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
        if (const auto* kept = dynamic_cast<const DroppedChars*>(box->validator()))
            const_cast<DroppedChars*>(kept)->TurnQuotes();
        else if (!box->validator())
            box->setValidator(new DroppedChars(QString(), box, true));
    }
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) TurnQuotesIn(box);
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) TurnQuotesIn(box);
}
