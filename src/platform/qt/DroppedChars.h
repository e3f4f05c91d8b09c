#pragma once
#include <QValidator>

class QLineEdit;
class QWidget;

// A box validator that drops the given characters wherever they come in, typed
// or pasted; everything else is let through unchanged.
class DroppedChars : public QValidator {
public:
    DroppedChars(QString characters, QObject* parent, bool storable = false)
        : QValidator(parent), characters_(std::move(characters)), storable_(storable) {}
    State validate(QString& input, int& pos) const override;
    // From now on the box shows what the project files store (StorableText).
    void KeepStorable() { storable_ = true; }

private:
    QString characters_;
    bool storable_;
};

// What the project files store of a text, character by character: a double
// quote becomes an apostrophe, and a character Windows-1252 has no byte for
// becomes "?" (one for a character beyond the 16-bit range, which is two
// halves in a QString). At 'pos' the cursor given is moved with the text.
QString StorableText(const QString& text, int* pos = nullptr);

// TAB, CR and LF: texts, remarks and bitmap names never hold them.
inline const QString ControlChars = QStringLiteral("\t\r\n");
// Names of pages, bitmaps and variables hold no double quote either.
inline const QString NameChars = QStringLiteral("\t\r\n\"");

// Gives the box a validator that drops the characters.
void DropCharacters(QLineEdit* box, const QString& characters);
// A box whose text goes into the project file as it stands: TAB, CR and LF are
// dropped, and the rest is shown as the file would store it (StorableText).
void KeepStorableText(QLineEdit* box);
// Every box of the window that takes typing (text boxes, the text of editable
// lists, multi-line boxes) shows what the project files will store: a double
// quote, typed or pasted, becomes an apostrophe at once, and a character the
// files' code page cannot hold becomes "?", with the cursor kept (StorableText).
// Boxes that drop the quote keep doing so, and boxes with rules of their own
// (numbers) are left to them. Called once its boxes are built.
void KeepStorableTexts(QWidget* window);
