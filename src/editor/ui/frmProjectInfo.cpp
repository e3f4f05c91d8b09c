/*
 * Edits the project settings in a dialog and stores them on OK. The constructor builds and
 * connects the controls, and Form_Load fills them from LoadProjectInfo. Fields gathers them back
 * into one record, which cmdOK_Click stores after a question if NeedsNewApplication calls for one.
 * The comment is converted between the editor's line ends and the stored ones, and input beyond
 * its length limit is cut at once. The flags loading_ and cutting_ keep the dialog's own changes
 * to the comment out of that check.
 */
#include "editor/ui/frmProjectInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "dialogs/ui/PageSpinner.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/Win1252.h"
#include "platform/qt/DroppedChars.h"

namespace {

// The comment keeps the line ends of a multi-line text box (CR LF).
std::string CommentFromEditor(const QString& text) {
    // Each line feed becomes CR LF and each carriage return already present is dropped, so an
    // existing CR LF is not doubled. The three characters "a\nb" are stored as four bytes.
    std::string bytes = FromQString(text);
    std::string out;
    for (char c : bytes) {
        if (c == '\n') out += "\r\n";
        else if (c != '\r') out += c;
    }
    return out;
}

QString CommentToEditor(const std::string& comment) {
    QString text = ToQString(comment);
    // The pairs have to go first: replacing single carriage returns before them would turn one CR
    // LF into two line breaks.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::RightToLeft);   // the caption left of the box
    return box;
}

}  // namespace

frmProjectInfo::frmProjectInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("frmProjectInfo");
    setWindowTitle("Project settings");
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    int row = 0;

    lblID = new QLabel("Program ID:", this);
    lblID->setObjectName("lblID");
    txtID = new QLineEdit(this);
    txtID->setObjectName("txtID");
    SetInputLimit(txtID, ProgramIdMaxLength);
    grid->addWidget(lblID, row, 0);
    grid->addWidget(txtID, row++, 1);

    Label1 = new QLabel("Project Comment:", this);
    Label1->setObjectName("Label1");
    txtComment = new QPlainTextEdit(this);
    txtComment->setObjectName("txtComment");
    // Tab moves on to the next control instead of entering a tab character in the comment.
    txtComment->setTabChangesFocus(true);
    txtComment->setMinimumHeight(70);
    grid->addWidget(Label1, row, 0, Qt::AlignTop);
    grid->addWidget(txtComment, row++, 1);
    // What the user brings in (typing, a paste, a drop) is cut to what fits
    // in 255 characters, counted as stored, at the place where it came in; a
    // comment the program shows is kept whole.
    connect(txtComment->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { commentChange_ = {position, added}; });
    // The document reports contentsChange before the editor sends textChanged, so commentChange_
    // already describes the edit being judged here.
    connect(txtComment, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_ || cutting_) return;
        const QString text = txtComment->toPlainText();
        // The length is measured in stored form, where a line break counts twice: 254 letters and
        // one break make 256 bytes, one too many for a limit of 255.
        long long excess = static_cast<long long>(CommentFromEditor(text).size()) - CommentMaxLength;
        if (excess <= 0) return;
        // The reported position and count can reach past the end of the plain text, so both ends
        // are held within it before they are used as indexes.
        const int start = std::clamp(commentChange_.first, 0, static_cast<int>(text.size()));
        int end = std::clamp(commentChange_.first + commentChange_.second, start, static_cast<int>(text.size()));
        const int cameEnd = end;
        // Characters are taken from the end of what came in, never from the text around it. If ten
        // letters are pasted into a comment of 250, the excess is 5: the last five pasted letters
        // go, and whatever stood behind the paste stays.
        while (excess > 0 && end > start) {
            --end;
            // A removed line break gives back two bytes, matching how it was counted above.
            excess -= FromQString(text.mid(end, 1) == "\n" ? QString("\r\n") : text.mid(end, 1)).size();
            // A character made of two surrogates is removed whole, as half of it would be invalid
            // text.
            if (end > start && text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate()) --end;
        }
        // Nothing came in that could be cut, for example when the user deletes part of a shown
        // comment that is still too long.
        if (end == cameEnd) return;
        // removeSelectedText sends textChanged again; the flag makes that nested call return at
        // once.
        cutting_ = true;
        QTextCursor cut(txtComment->document());
        cut.setPosition(end);
        cut.setPosition(cameEnd, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        // Leaves the caret where the kept part of the input ends.
        txtComment->setTextCursor(cut);
        cutting_ = false;
    });

    auto* flags = new QVBoxLayout();
    chkJump0 = CheckBox(this, "chkJump0", "Jump to Page 0, when Backlight timed out:");
    chkInvert0 = CheckBox(this, "chkInvert0", "Row 0 always invers:");
    chkFileXfer = CheckBox(this, "chkFileXfer", "LNS Filetransfer:");
    chkTurn = CheckBox(this, "chkTurn", "Right turn decrements:");
    chkInitNV = CheckBox(this, "chkInitNV", "Initialize Output-NVs after reboot:");
    chkPollNV = CheckBox(this, "chkPollNV", "Poll Input-NVs after reboot:");
    for (QCheckBox* box : {chkJump0, chkInvert0, chkFileXfer, chkTurn, chkInitNV, chkPollNV})
        flags->addWidget(box, 0, Qt::AlignLeft);
    grid->addLayout(flags, row++, 0, 1, 2);

    Label2 = new QLabel("Maximum Array-Buffers:", this);
    Label2->setObjectName("Label2");
    auto* bufferRow = new QHBoxLayout();
    txtMaxBuffer = new QLineEdit(this);
    txtMaxBuffer->setObjectName("txtMaxBuffer");
    // The number changes only through the arrows, which spares the readers of this field a check
    // for stray text.
    txtMaxBuffer->setReadOnly(true);
    txtMaxBuffer->setMaximumWidth(50);
    txtMaxBuffer->setAlignment(Qt::AlignRight);
    UpDown1 = new PageSpinner("UpDown1", Qt::Vertical, this);
    bufferRow->addWidget(txtMaxBuffer);
    bufferRow->addWidget(UpDown1);
    bufferRow->addStretch();
    grid->addWidget(Label2, row, 0);
    grid->addLayout(bufferRow, row++, 1);

    Label3 = new QLabel("Decimal Character:", this);
    Label3->setObjectName("Label3");
    cboDecChar = new QComboBox(this);
    cboDecChar->setObjectName("cboDecChar");
    // The order matters: Form_Load and Fields use the index, 0 for the comma and 1 for the point.
    cboDecChar->addItems({",", "."});
    grid->addWidget(Label3, row, 0);
    grid->addWidget(cboDecChar, row++, 1, Qt::AlignLeft);
    outer->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK = new QPushButton("&Ok", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdAbbrechen = new QPushButton("Cancel", this);
    cmdAbbrechen->setObjectName("cmdAbbrechen");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAbbrechen);
    outer->addLayout(buttons);

    connect(UpDown1, &PageSpinner::DownClick, this, [this] { UpDown1_DownClick(); });
    connect(UpDown1, &PageSpinner::UpClick, this, [this] { UpDown1_UpClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so they are caught and shown here. If
        // storing throws, accept() is not reached and the dialog stays open with its entries.
        try {
            cmdOK_Click();
        } catch (const ProgramError& e) {
            MsgBox(e.Description(), MsgButtons::OK, MsgIcon::Critical);
        } catch (const std::exception& e) {
            MsgBox(e.what(), MsgButtons::OK, MsgIcon::Critical);
        }
    });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });

    Form_Load();
    KeepStorableTexts(this);
}

void frmProjectInfo::Form_Load() {
    const ProjectInfoForm form = LoadProjectInfo();
    // Kept because the arrows need it at each step, long after the loaded record is gone.
    lowerLimit_ = form.lowerLimit;
    const ProjectInfoFields& f = form.fields;
    txtID->setText(ToQString(f.programId));
    cboDecChar->setCurrentIndex(f.decCharIndex);
    chkJump0->setChecked(f.jump0);
    chkInvert0->setChecked(f.invert0);
    chkFileXfer->setChecked(f.fileXfer);
    chkTurn->setChecked(f.turn);
    chkInitNV->setChecked(f.initNV);
    chkPollNV->setChecked(f.pollNV);
    txtMaxBuffer->setText(QString::number(f.maxBuffer));
    // The handler on txtComment is already connected, so the flag has to cover setPlainText;
    // otherwise a long stored comment would be cut merely by being shown.
    loading_ = true;
    txtComment->setPlainText(CommentToEditor(f.comment));
    loading_ = false;
    adjustSize();
}

ProjectInfoFields frmProjectInfo::Fields() const {
    ProjectInfoFields f;
    f.programId = FromQString(txtID->text());
    f.comment = CommentFromEditor(txtComment->toPlainText());
    f.jump0 = chkJump0->isChecked();
    f.invert0 = chkInvert0->isChecked();
    f.fileXfer = chkFileXfer->isChecked();
    f.turn = chkTurn->isChecked();
    f.maxBuffer = static_cast<int16_t>(txtMaxBuffer->text().toInt());
    f.initNV = chkInitNV->isChecked();
    // Any index other than 1, including the -1 of an empty selection, counts as 0, the comma.
    f.decCharIndex = cboDecChar->currentIndex() == 1 ? 1 : 0;
    f.pollNV = chkPollNV->isChecked();
    return f;
}

void frmProjectInfo::UpDown1_DownClick() {
    const int16_t value = static_cast<int16_t>(txtMaxBuffer->text().toInt());
    // The range is left to StepMaxBuffer, which gets the lower limit of this project; false asks
    // for a step down, true in UpDown1_UpClick for a step up.
    txtMaxBuffer->setText(QString::number(StepMaxBuffer(value, lowerLimit_, false)));
}

void frmProjectInfo::UpDown1_UpClick() {
    const int16_t value = static_cast<int16_t>(txtMaxBuffer->text().toInt());
    txtMaxBuffer->setText(QString::number(StepMaxBuffer(value, lowerLimit_, true)));
}

void frmProjectInfo::cmdOK_Click() {
    // The controls are read once, so the values the question is about are the very ones stored.
    // Answering Cancel only returns to the dialog, with nothing stored and the entries kept.
    const ProjectInfoFields f = Fields();
    if (NeedsNewApplication(f) &&
        MsgBox(NewApplicationQuestion(), MsgButtons::OKCancel, MsgIcon::Question, NewApplicationTitle) ==
            MsgResult::Cancel)
        return;
    // Storing comes before accept(), so whoever opened the dialog finds the new settings in place
    // when it closes.
    StoreProjectInfo(f);
    accept();
}

void frmProjectInfo::cmdAbbrechen_Click() { reject(); }
