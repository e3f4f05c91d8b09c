#pragma once
#include <QValidator>

class QLineEdit;
class QWidget;

// A box validator that drops the given characters wherever they come in, typed
// or pasted; everything else is let through unchanged.
class DroppedChars : public QValidator {
public:
    // The parent is the box the validator serves.
    DroppedChars(QString characters, QLineEdit* box, bool storable = false);
    State validate(QString& input, int& pos) const override;
    // From now on the box shows what the project files store (StorableText).
    void KeepStorable() { storable_ = true; }

private:
    // What comes in by the user's own editing (typing, a paste, a drop) is cut
    // to the box's input limit; the rest of the text stays as it was.
    State CutToLimit(QString& input, int& pos, int limit) const;
    QString Kept(const QString& text, int* pos) const;

    QString characters_;
    bool storable_;
    // The box's text as last validated: the text before the change now validated.
    mutable QString before_;
};

// The most characters the user can bring into the box (0 = no limit): a key
// that would pass it is discarded, and a paste or drop is cut to what fits at
// the cursor. A text the program puts into the box is kept whole, also when it
// is longer, so that storing the box again never cuts a stored value.
void SetInputLimit(QLineEdit* box, int limit);
int InputLimit(const QLineEdit* box);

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
