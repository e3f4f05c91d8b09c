#pragma once
#include <QValidator>

class QLineEdit;

// A box validator that drops the given characters wherever they come in, typed
// or pasted; everything else is let through unchanged.
class DroppedChars : public QValidator {
public:
    DroppedChars(QString characters, QObject* parent) : QValidator(parent), characters_(std::move(characters)) {}
    State validate(QString& input, int& pos) const override;

private:
    QString characters_;
};

// TAB, CR and LF: texts, remarks and bitmap names never hold them.
inline const QString ControlChars = QStringLiteral("\t\r\n");
// Names of pages, bitmaps and variables hold no double quote either.
inline const QString NameChars = QStringLiteral("\t\r\n\"");

// Gives the box a validator that drops the characters.
void DropCharacters(QLineEdit* box, const QString& characters);
