#include "platform/qt/DroppedChars.h"

#include <QLineEdit>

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
