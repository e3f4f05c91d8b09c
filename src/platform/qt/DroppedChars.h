#pragma once
#include <QValidator>

class QLineEdit;
class QWidget;

// A box validator that drops the given characters wherever they come in, typed
// or pasted; everything else is let through unchanged.
class DroppedChars : public QValidator {
public:
    DroppedChars(QString characters, QObject* parent, bool quoteToApostrophe = false)
        : QValidator(parent), characters_(std::move(characters)), quoteToApostrophe_(quoteToApostrophe) {}
    State validate(QString& input, int& pos) const override;
    // From now on a double quote that the validator does not drop becomes an
    // apostrophe.
    void TurnQuotes() { quoteToApostrophe_ = true; }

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
// Every box of the window that takes typing (text boxes, the text of editable
// lists, multi-line boxes) shows what the project files will store: a double
// quote, typed or pasted, becomes an apostrophe at once, as the files write it.
// Boxes that drop the quote keep doing so, and boxes with rules of their own
// (numbers) are left to them. Called once its boxes are built.
void KeepStorableTexts(QWidget* window);
