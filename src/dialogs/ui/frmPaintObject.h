#pragma once
#include <QDialog>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/ObjectProperties.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class PageSpinner;

// The properties dialog of the current object gAktObj: its position, and for a
// text field its text, value or variable, element, format, page link and
// selection index, for a diagram or bargraph its variables, bounds, period,
// number of values and layout. "Ok" writes back into the object, "Cancel"
// writes nothing. The controls' handlers run nested, as the opening relies on:
// setting a box's text, selecting a list entry or ticking a box runs its
// handler at once.
class frmPaintObject : public QDialog {
    Q_OBJECT
public:
    explicit frmPaintObject(QWidget* parent = nullptr);

    // Position.
    QGroupBox* fraKoord = nullptr;
    std::array<QLabel*, 6> lblXY{};
    std::array<QLineEdit*, 6> txtXY{};   // X1, Y1, X2, Y2, width, height
    std::array<PageSpinner*, 6> spnXY{};

    // Text field.
    QGroupBox* fraEigenschaften = nullptr;
    std::array<QRadioButton*, 3> optText{};   // "Text:", "Value:", "Variable:"
    QLineEdit* txtObject = nullptr;
    QComboBox* cboVariable = nullptr;
    QLabel* lblZeitber = nullptr;
    QComboBox* cboZeitber = nullptr;
    QLineEdit* txtZeitber = nullptr;
    PageSpinner* spnZeitber = nullptr;
    QLineEdit* txtBereich = nullptr;
    QLabel* lblLen = nullptr;
    QLineEdit* txtLen = nullptr;
    PageSpinner* UpDownLen = nullptr;
    QLabel* lblDez = nullptr;
    QLineEdit* txtDez = nullptr;
    PageSpinner* UpDownDez = nullptr;
    QCheckBox* chkAdresse = nullptr;
    QComboBox* cboAdresse = nullptr;
    QLabel* lblIndex = nullptr;
    QLineEdit* txtIndex = nullptr;
    PageSpinner* UpDown1 = nullptr;
    QCheckBox* chkInvers = nullptr;

    // Diagram and bargraph.
    QGroupBox* fraGraph = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 3> lblVar{};
    QComboBox* cboVar1 = nullptr;
    QComboBox* cboVar2 = nullptr;
    QComboBox* cboVar3 = nullptr;
    QLineEdit* txtBerVar1 = nullptr;
    QLineEdit* txtBerVar2 = nullptr;
    QLineEdit* txtBerVar3 = nullptr;
    QLabel* lblMax = nullptr;
    QComboBox* cboMax = nullptr;
    QLineEdit* txtMax = nullptr;
    PageSpinner* spnMax = nullptr;
    QLabel* lblMin = nullptr;
    QComboBox* cboMin = nullptr;
    QLineEdit* txtMin = nullptr;
    PageSpinner* spnMin = nullptr;
    QLabel* lblAnzahl = nullptr;
    QComboBox* cboAnzahl = nullptr;
    QLineEdit* txtAnzahl = nullptr;
    PageSpinner* spnAnzahl = nullptr;
    QLabel* lblZeit = nullptr;
    QComboBox* cboZeit = nullptr;
    QLineEdit* txtZeit = nullptr;
    PageSpinner* spnZeit = nullptr;
    QGroupBox* fraRahmen = nullptr;
    std::array<QRadioButton*, 2> optRahmen{};     // "yes", "no"
    QGroupBox* fraTyp = nullptr;
    std::array<QRadioButton*, 2> optTyp{};        // "single", "double"
    QGroupBox* fraAnsicht = nullptr;
    std::array<QRadioButton*, 2> optRichtung{};   // "horizontal", "vertical"
    QGroupBox* fraView = nullptr;
    std::array<QCheckBox*, 2> chkAchse{};         // " X-Axis", " Y-Axis"
    QPushButton* cmdSkalierung = nullptr;
    std::array<QRadioButton*, 2> optView{};       // "Bar", "Line"

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdAbbrechen_Click();
    void cmdSkalierung_Click();

    void cboMax_Click();
    void cboMin_Click();
    void cboAnzahl_Click();
    void cboZeit_Click();
    void cboZeitber_Click();
    void cboVar1_Click();
    void cboVar2_Click();
    void cboVar3_Click();
    void cboVariable_Click();
    void txtLen_Change();
    void txtDez_Change();
    void UpDownLen_DownClick();
    void UpDownLen_UpClick();
    void UpDownDez_DownClick();
    void UpDownDez_UpClick();
    void optText_Click(int Index);
    void chkAdresse_Click();
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void txtObject_Change();
    void txtXY_Change(int Index);
    void txtXY_LostFocus(int Index);
    void spnXY_DownClick(int Index);
    void spnXY_UpClick(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor builds the window frame by frame.
    void BuildPositionFrame(QVBoxLayout* outer);
    void BuildTextFrame(QVBoxLayout* outer);
    void BuildGraphFrame(QVBoxLayout* outer);
    void BuildAssociationFrame(QVBoxLayout* graph);
    void BuildOptionFrames(QHBoxLayout* options);
    void BuildViewFrame(QHBoxLayout* options);
    void LoadText();
    void LoadGraph();
    void ConstantOrVariable(QComboBox* list, QLineEdit* box, PageSpinner* spinner);
    void RangeOf(QComboBox* list, QLineEdit* box);
    void RebuildPreview();
    void NumberStep(QLineEdit* box, int step);
    void ReturnFocus(QLineEdit* box);
    // Notes the object's name for a list that shows nothing for it.
    void NoteUnlisted(QComboBox* list, const std::string& caption, const std::string& name, VarFilter filter);
    // What Ok stores from a list: the entry chosen, or while none is chosen the
    // name the object held that the list could not show.
    std::string Chosen(const QComboBox* list) const;

    int16_t tag_ = 0;
    std::vector<std::pair<const QComboBox*, UnlistedReference>> unlisted_;
};
