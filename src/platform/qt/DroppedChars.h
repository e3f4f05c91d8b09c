#pragma once
#include <QValidator>

class QLineEdit;

// A box validator that drops the given characters wherever they come in, typed
// or pasted; everything else is let through unchanged.
class DroppedChars : public QValidator {
public:
    DroppedChars(QString characters, QObject* parent, bool quoteToApostrophe = false)
        : QValidator(parent), characters_(std::move(characters)), quoteToApostrophe_(quoteToApostrophe) {}
    State validate(QString& input, int& pos) const override;

private:
    QString characters_;
    bool quoteToApostrophe_;
};

// TAB, CR and LF: texts, remarks and bitmap names never hold them.
inline const QString ControlChars = QStringLiteral("\t\r\n");
// Names of pages, bitmaps and variables hold no double quote either.
inline const QString NameChars = QStringLiteral("\t\r\n\"");

// Gives the box a validator that drops the characters.
void DropCharacters(QLineEdit* box, const QString& characters);
// A box whose text goes into the project file as it stands: TAB, CR and LF are
// dropped, and a double quote becomes the apostrophe the file would store.
void KeepStorableText(QLineEdit* box);
