/*
 * Drives the object properties dialog through its widgets and checks what it shows, what it
 * refuses and what it writes back. A test starts the editor, places an object that becomes
 * gAktObj, and builds frmPaintObject, which takes no argument and loads that object. It then sets
 * texts, clicks buttons or sends keys, and reads the boxes, the object or the messages collected
 * in TestUi(). Variables, pages and object values have to be set before the dialog is built,
 * because it fills its lists and boxes on opening. All of this is global state, so each test
 * begins by calling StartEditor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

#include "editor/DialogsTestSupport.h"
#include "dialogs/ObjectProperties.h"
#include "dialogs/ui/frmPaintObject.h"
#include "dialogs/ui/PageSpinner.h"
#include "model/cPages.h"
#include "platform/qt/Win1252.h"
#include "support/TestEnvironment.h"
#include "model/PageObjectFactory.h"

namespace {

// Gives the box's text in the single-byte code page, so one character is one byte and can be
// compared with an escape such as "\x83". Title and Entries give UTF-8 instead; for plain ASCII
// the two agree.
std::string Text(const QLineEdit* box) { return FromQString(box->text()); }
std::string Title(const QWidget& w) { return w.windowTitle().toStdString(); }
// Brackets each entry, so an empty entry shows as "[]" and differs from a missing one. One
// comparison then covers content, order and count.
std::string Entries(const QComboBox* list) {
    std::string s;
    for (int i = 0; i < list->count(); ++i) s += "[" + list->itemText(i).toStdString() + "]";
    return s;
}
// Joins the six position boxes in index order: X1, Y1, X2, Y2, width, height.
std::string Positions(const frmPaintObject& d) {
    std::string s;
    for (int i = 0; i < 6; ++i) s += (i ? " " : "") + Text(d.txtXY[static_cast<size_t>(i)]);
    return s;
}

// Sends the key press straight to the widget, which needs no keyboard focus or active window.
// setText would bypass the dialog's key filter, so tests of that filter have to go through here.
// sendEvent returns after the event is handled and does not take ownership, which is why the event
// can live on the stack. With key 0 the character is carried by the text alone.
void Type(QWidget* target, const QString& text, int key = 0) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Some variables with gaps between them.
void Variables() {
    // The arguments after the name are type, length, decimals, number of elements and range text.
    // Temp is thus type 8, six characters long with two decimals, and has one element.
    PutVariable(0, "Temp", 8, 6, 2, 1, "-50..150");
    PutVariable(2, "Date", 33, 10, 0, 1, "date");
    PutVariable(5, "Curve", 4, 5, 0, 100, "0..1000");
    PutVariable(9, "Step", 4, 3, 0, 1, "0..10");
    // With 300 elements this one exceeds the 256 that the list for a value field accepts, yet a
    // diagram's list still offers it. Tests use it to tell the two filters apart.
    PutVariable(40, "Huge", 4, 3, 0, 300);
}

}  // namespace

TEST(PaintObjectDialog, EachKindOpensWithItsCaptionAndPosition) {
    StartEditor(0);
    struct Case {
        int16_t tag;
        int16_t typ;
        const char* caption;
        bool textFrame, graphFrame;
    };
    const Case cases[] = {
        {3, 0, "Properties Line", false, false},        {4, 0, "Properties Rectangle", false, false},
        {5, 0, "Properties Analogclock", false, false}, {8, 1, "Properties Diagramm", false, true},
        {9, 4, "Properties Bargraph", false, true},     {20, 0, "Objekt", false, false},
    };
    for (const Case& c : cases) {
        if (c.tag == 8 || c.tag == 9) {
            AddGraph(c.tag, c.typ, 10, 20, 5, 60);
        } else if (c.tag == 20) {
            // Created by the factory and not by an Add helper, so the test itself has to make it
            // the current object before the dialog opens.
            gAktObj = NewPageObject(20);
            gAktObj->X1(16);
            gAktObj->Y1(24);
        } else {
            gAktObj = AddLine(c.tag, 10, 20, 5, 60);   // drawn from right to left
        }
        frmPaintObject d;
        EXPECT_EQ(Title(d), c.caption);
        // isHidden tells whether the frame was hidden explicitly. isVisible would be false for
        // every frame here, because the dialog is never shown.
        EXPECT_EQ(!d.fraEigenschaften->isHidden(), c.textFrame) << c.caption;
        EXPECT_EQ(!d.fraGraph->isHidden(), c.graphFrame) << c.caption;
        // Only X1 and Y1 were set on this object, so only their boxes are compared. For the
        // others, width and height are end minus start plus one: 5 - 10 + 1 = -4 and 60 - 20 + 1 =
        // 41. The negative width shows that the dialog keeps the drawing direction and does not
        // swap the ends.
        if (c.tag == 20)
            EXPECT_EQ(Text(d.txtXY[0]) + " " + Text(d.txtXY[1]), "16 24");
        else
            EXPECT_EQ(Positions(d), "10 20 5 60 -4 41") << c.caption;
    }
}

TEST(PaintObjectDialog, TextFieldOpensWithItsValuesAndLists) {
    StartEditor(0);
    Variables();
    gPages->Add(2, "Setup", 0, 0, 239, 127, 0);
    auto field = AddTextField(16, 8, "Hello");
    // "Constant" takes the place of a variable's name and means that the number in iZeit counts.
    // That is why txtZeitber shows 3 further down.
    field->Zeitber("Constant");
    field->iZeit(3);
    field->Adresse("Setup");
    field->Index(5);
    field->IsInverse(true);
    gNextTextIndex = 9;

    frmPaintObject d;
    EXPECT_EQ(Title(d), "Properties Text");
    EXPECT_TRUE(d.optText[0]->isChecked());
    EXPECT_EQ(Text(d.txtObject), "Hello");
    EXPECT_TRUE(d.txtObject->isEnabled());
    EXPECT_EQ(Entries(d.cboVariable), "[Temp][Date][Curve][Step]");   // no free slots, no 300 elements
    EXPECT_FALSE(d.cboVariable->isEnabled());
    // The element's list takes only variables of one element, so Curve is left out here although
    // the list of values offers it.
    EXPECT_EQ(Entries(d.cboZeitber), "[Constant][Temp][Date][Step]");
    EXPECT_EQ(d.cboZeitber->currentText(), "Constant");
    EXPECT_EQ(Text(d.txtZeitber), "3");
    EXPECT_TRUE(d.chkAdresse->isChecked());
    EXPECT_EQ(d.cboAdresse->currentText(), "Setup");
    EXPECT_TRUE(d.cboAdresse->isEnabled());
    EXPECT_EQ(Text(d.txtIndex), "5");   // the object's index, not the proposed one
    EXPECT_TRUE(d.chkInvers->isChecked());
    EXPECT_TRUE(d.chkInvers->isHidden());
    EXPECT_FALSE(d.txtLen->isEnabled());
    // Only X1 and Y1 are the field's own; the rest follows the text.
    EXPECT_EQ(Positions(d), "16 8 55 16 40 9");
    // "Hello" has five characters of 8 pixels, hence the width 40 and X2 = 16 + 40 - 1 = 55. These
    // four boxes are results, so the user must not edit them.
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(d.txtXY[static_cast<size_t>(i)]->isEnabled()) << i;

    // A link to a page that no longer exists: ticked, with an empty link box.
    field->Adresse("Gone");
    // A second dialog on the same object. The first one is still open but has not been accepted,
    // so it has changed nothing in the field.
    frmPaintObject gone;
    EXPECT_TRUE(gone.chkAdresse->isChecked());
    EXPECT_EQ(gone.cboAdresse->currentText(), "");
}

TEST(PaintObjectDialog, ValueFieldShowsThePlaceholderOfItsVariable) {
    StartEditor(0);
    Variables();
    // The last two arguments are the mode, 1 for a value, and the name of the variable shown.
    auto field = AddTextField(0, 0, "", 1, "Temp");
    field->VLen(6);
    field->Dez(2);
    frmPaintObject d;
    EXPECT_TRUE(d.optText[1]->isChecked());
    EXPECT_EQ(d.cboVariable->currentText(), "Temp");
    EXPECT_EQ(Text(d.txtObject), "000,00");   // length 6 with 2 decimals
    EXPECT_EQ(Text(d.txtBereich), "-50..150");
    EXPECT_EQ(Text(d.txtLen), "6");
    EXPECT_EQ(Text(d.txtDez), "2");
    // AktVarTyp is a global that follows the variable selected in the dialog: 8 for Temp, later 33
    // for Date.
    EXPECT_EQ(AktVarTyp, 8);
    EXPECT_FALSE(d.cboZeitber->isEnabled());   // a scalar has no element
    EXPECT_EQ(Text(d.txtXY[2]), "47");         // six characters from X1 0

    // Length and decimals rebuild the placeholder; their limits.
    d.txtDez->setText("5");
    EXPECT_EQ(Text(d.txtDez), "3");
    EXPECT_EQ(Text(d.txtObject), "00,000");
    d.txtLen->setText("20");
    EXPECT_EQ(Text(d.txtLen), "16");
    // The length is set before the decimals because it limits them: 5 decimals at length 6 came
    // back as 3, while 4 at length 4 come back as 0.
    d.txtLen->setText("4");
    d.txtDez->setText("4");
    EXPECT_EQ(Text(d.txtDez), "0");
    EXPECT_EQ(Text(d.txtObject), "0000");
    d.txtLen->setText("2");
    d.txtDez->setText("1");
    // The spinner obeys the same limit as typing: at length 2 a second decimal is refused and the
    // box stays at 1.
    d.UpDownDez->upButton->click();
    EXPECT_EQ(Text(d.txtDez), "1");
    d.txtLen->setText("16");
    d.UpDownLen->upButton->click();
    EXPECT_EQ(Text(d.txtLen), "16");

    // A Date variable shows its mask; an array enables the element.
    gEnglish = false;
    d.cboVariable->setCurrentText("Date");
    EXPECT_EQ(Text(d.txtObject), "DD.MM.YYYY");
    EXPECT_EQ(AktVarTyp, 33);
    d.cboVariable->setCurrentText("Curve");
    EXPECT_TRUE(d.cboZeitber->isEnabled());
    // Five zeros come from the variable's own length of 5. Choosing a variable replaces the length
    // typed before.
    EXPECT_EQ(Text(d.txtObject), "00000");

    // Back to a fixed text: no variable, no range.
    d.optText[0]->setChecked(true);
    // Index -1 means no selection at all, not an empty entry.
    EXPECT_EQ(d.cboVariable->currentIndex(), -1);
    EXPECT_EQ(Text(d.txtBereich), "");
    EXPECT_FALSE(d.txtLen->isEnabled());
}

TEST(PaintObjectDialog, OkWritesTheFieldBackCancelWritesNothing) {
    StartEditor(0);
    Variables();
    auto field = AddTextField(0, 0, "Old");
    {
        frmPaintObject d;
        d.txtXY[0]->setText("40");
        d.txtXY[1]->setText("16");
        d.txtObject->setText("New text");
        d.cmdAbbrechen->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(field->X1(), 0);
    EXPECT_EQ(field->Text(), "Old");

    frmPaintObject d;
    d.txtXY[0]->setText("40");
    d.txtXY[1]->setText("16");
    // The mode comes first, since the variable can be chosen only once the field is a value.
    d.optText[1]->setChecked(true);
    d.cboVariable->setCurrentText("Step");
    d.chkAdresse->setChecked(true);
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(field->X1(), 40);
    EXPECT_EQ(field->Y1(), 16);
    // The placeholder of Step, three characters without decimals, replaces the old text. At 8
    // pixels each they add 24 to the new X1 of 40, which gives the X2 of 64 below.
    EXPECT_EQ(field->Text(), "000");
    EXPECT_EQ(field->X2(), 64);   // from the new X1
    EXPECT_EQ(field->Opt(), 1);
    EXPECT_EQ(field->Variable(), "Step");
    EXPECT_EQ(field->VLen(), 3);
    // Ticking the link made the dialog propose the next free selection index, and Ok stored it.
    EXPECT_EQ(field->Index(), gNextTextIndex);
}

TEST(PaintObjectDialog, BadInputKeepsTheDialogOpen) {
    StartEditor(0);
    auto field = AddTextField(8, 8, "Old");
    frmPaintObject d;
    // The dialog has to be shown here because result() alone proves little: 0 is also the value of
    // QDialog::Rejected. Only a dialog that is still visible shows that Ok did not close it.
    d.show();
    d.txtXY[0]->setText("300");
    d.cmdOK->click();
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.isVisible());
    // An assertion that ends the test, since the next line would otherwise index an empty list.
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "The range in X-Orientation have to be \n\rbetween 0 and 239");
    // QWidget::focusWidget names the child that last asked for focus, so this holds even if the
    // window is not active.
    EXPECT_EQ(d.focusWidget(), d.txtXY[0]);
    EXPECT_EQ(field->X1(), 8);

    // Leaving a box tests it: an empty box becomes 0.
    d.txtXY[1]->setText("");
    // Called directly, so that the check does not depend on the platform moving the focus. X1
    // still holds 300 at this point, but only the box that is left gets tested, so no second
    // message appears.
    d.txtXY_LostFocus(1);
    EXPECT_EQ(Text(d.txtXY[1]), "0");
    EXPECT_EQ(TestUi().messages.size(), 1u);

    // A value field without a variable.
    d.txtXY[0]->setText("8");
    d.optText[1]->setChecked(true);
    d.cmdOK->click();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(TestUi().messages.back().text, "You must select a variable for the value");
    EXPECT_EQ(TestUi().messages.back().title, "Invalid Value");
    EXPECT_EQ(field->Text(), "Old");
    d.close();
}

TEST(PaintObjectDialog, KeysAndSpinnersOfTheTextField) {
    StartEditor(0);
    auto field = AddTextField(232, 120, "ABCDE");
    frmPaintObject d;
    // Five characters take 40 pixels, so the largest X1 on a display ending at 239 is 239 - 40 =
    // 199.
    EXPECT_EQ(Text(d.txtXY[0]), "199");   // the text was moved inside the display
    d.txtXY[0]->setText("232");
    // From 232 the spinner does not go on to 233: the result is limited to 199, and X2 is
    // recomputed with it.
    d.spnXY[0]->upButton->click();
    EXPECT_EQ(Text(d.txtXY[0]), "199");
    EXPECT_EQ(Text(d.txtXY[2]), "239");
    d.spnXY[1]->upButton->click();
    // 120 is the lowest row for a text, so the up button leaves it there.
    EXPECT_EQ(Text(d.txtXY[1]), "120");
    d.txtXY[1]->setText("8");
    d.spnXY[1]->downButton->click();
    EXPECT_EQ(Text(d.txtXY[1]) + " " + Text(d.txtXY[3]), "0 8");

    // Position boxes take digits only; the euro sign becomes character 131.
    d.txtXY[1]->setFocus();
    d.txtXY[1]->setText("1");
    d.txtXY[1]->end(false);
    // The minus is dropped and the 5 goes through, which turns "1" into "15". The cursor was put
    // at the end first, so that the digit is appended.
    Type(d.txtXY[1], "-", Qt::Key_Minus);
    Type(d.txtXY[1], "5", Qt::Key_5);
    EXPECT_EQ(Text(d.txtXY[1]), "15");
    d.txtObject->setText("A");
    d.txtObject->end(false);
    // Byte 0x80 is the euro sign in Windows-1252. The dialog stores it as 0x83, which is 131.
    Type(d.txtObject, ToQString("\x80"));
    EXPECT_EQ(Text(d.txtObject), "A\x83");

    // The selection index follows the link.
    gNextTextIndex = 4;
    d.chkAdresse->setChecked(true);
    EXPECT_EQ(Text(d.txtIndex), "4");
    EXPECT_TRUE(d.cboAdresse->isEnabled());
    // 32 is the highest selection index, so the up button has no effect.
    d.txtIndex->setText("32");
    d.UpDown1->upButton->click();
    EXPECT_EQ(Text(d.txtIndex), "32");
    d.chkAdresse->setChecked(false);
    EXPECT_EQ(Text(d.txtIndex), "0");
    EXPECT_FALSE(d.txtIndex->isEnabled());
    EXPECT_FALSE(d.cboAdresse->isEnabled());
    (void)field;
}

TEST(PaintObjectDialog, GraphRowsAndTheirWriteBack) {
    StartEditor(0);
    Variables();
    auto diagram = AddGraph(8, 1, 10, 10, 100, 60);
    diagram->Variable("Curve");
    // With "Constant" the number box is enabled and shows Max. With a variable such as Step it is
    // empty and disabled, as the minimum shows.
    diagram->Maximum("Constant");
    diagram->Max(500);
    diagram->Minimum("Step");
    diagram->Zeit("Step");
    // A false LineTyp corresponds to the second view button, and Ok has to bring the same value
    // back.
    diagram->LineTyp(false);
    frmPaintObject d;
    EXPECT_EQ(Entries(d.cboVar1), "[Curve][Huge]");   // a diagram plots arrays
    EXPECT_EQ(d.cboVar1->currentText(), "Curve");
    EXPECT_EQ(Text(d.txtBerVar1), "0..1000");
    EXPECT_EQ(Entries(d.cboMax), "[][Constant][Temp][Date][Step]");
    EXPECT_EQ(Text(d.txtMax), "500");
    EXPECT_TRUE(d.txtMax->isEnabled());
    EXPECT_EQ(d.cboMin->currentText(), "Step");
    EXPECT_EQ(Text(d.txtMin), "");
    EXPECT_FALSE(d.txtMin->isEnabled());
    EXPECT_EQ(Text(d.txtZeit), "0..10");
    EXPECT_TRUE(d.chkAchse[0]->isChecked());
    EXPECT_FALSE(d.chkAchse[1]->isChecked());
    EXPECT_TRUE(d.optView[1]->isChecked());
    EXPECT_TRUE(d.fraRahmen->isHidden());

    // Starting from 0 shows that the spinner may go below zero.
    d.txtMax->setText("0");
    d.spnMax->downButton->click();
    EXPECT_EQ(Text(d.txtMax), "-1");
    d.cboMin->setCurrentText("Constant");
    EXPECT_TRUE(d.txtMin->isEnabled());
    d.txtMin->setText("-20");
    // Typ was 1 with only the first axis ticked. With both ticked, Ok stores 0.
    d.chkAchse[1]->setChecked(true);
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(diagram->Max(), -1);
    EXPECT_EQ(diagram->Minimum(), "Constant");
    EXPECT_EQ(diagram->Min(), -20);
    EXPECT_EQ(diagram->Typ(), 0);
    EXPECT_FALSE(diagram->LineTyp());

    auto bar = AddGraph(9, 6, 10, 10, 30, 60);
    bar->Rahmen(1);
    // Opens on the bargraph, since adding it made it the current object.
    frmPaintObject b;
    EXPECT_EQ(Entries(b.cboVar1), "[Temp][Date][Step]");   // a bargraph shows scalars
    EXPECT_TRUE(b.optRichtung[0]->isChecked());
    EXPECT_TRUE(b.optTyp[1]->isChecked());
    // The button order is the reverse of the stored number: button 0 means Rahmen 1, and button 1
    // means 0.
    EXPECT_TRUE(b.optRahmen[0]->isChecked());
    EXPECT_TRUE(b.fraView->isHidden());
    EXPECT_TRUE(b.cboZeit->isHidden());
    b.optRahmen[1]->setChecked(true);
    // Direction and type share one number: type button 1 gives 6 with the first direction and 5
    // with the second.
    b.optRichtung[1]->setChecked(true);
    b.cmdOK->click();
    EXPECT_EQ(bar->Typ(), 5);
    EXPECT_EQ(bar->Rahmen(), 0);
    EXPECT_TRUE(bar->LineTyp());
}

// The variable references an object holds, as the deletion check reads them.
std::vector<std::string> References(const PageObjectPtr& object) {
    if (const auto field = std::dynamic_pointer_cast<cText>(object)) return {field->Variable(), field->Zeitber()};
    const auto graph = std::dynamic_pointer_cast<cGraph>(object);
    return {graph->Variable(), graph->Variable2(), graph->Variable3(), graph->Maximum(),
            graph->Minimum(), graph->Zeit(),      graph->Anzahl()};
}

TEST(PaintObjectDialog, OkKeepsWhatTheListsCannotShowAndTheOpeningNamesIt) {
    const std::string head = "This object names a variable that the dialog's list does not show:\n";
    const std::string heads = "This object names variables that the dialog's lists do not show:\n";
    const std::string keepsIt = "\nOk keeps it unless you choose another.";
    const std::string several = " has one element; the list holds only variables of several elements.";
    struct Case {
        const char* what;
        // A function and not a finished object, because each round restarts the editor and must
        // create its variables before the object.
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"a diagram of a variable of one element", [] { AddGraph(8, 0, 10, 10, 100, 60)->Variable("Temp"); },
         head + "variable: \"Temp\"" + several + keepsIt},
        {"a bargraph of an array", [] { AddGraph(9, 3, 10, 10, 30, 60)->Variable("Curve"); },
         head + "variable: \"Curve\" has 100 elements; the list holds only variables of one element." + keepsIt},
        {"a diagram whose every row names what its list leaves out",
         [] {
             // The first row holds Curve, an array that the diagram's list does offer. The other
             // six references are therefore the ones the message names, in the order of the rows.
             auto g = AddGraph(8, 0, 10, 10, 100, 60);
             g->Variable("Curve");
             g->Variable2("Temp");
             g->Variable3("Gone");
             g->Maximum("Curve");
             g->Minimum("Gone");
             g->Zeit("Huge");
             g->Anzahl("Curve");
         },
         heads + "variable 2: \"Temp\"" + several + "\nvariable 3: \"Gone\" names no variable of the project." +
             "\nmaximum: \"Curve\" has 100 elements; the list holds only variables of one element." +
             "\nminimum: \"Gone\" names no variable of the project." +
             "\nperiod: \"Huge\" has 300 elements; the list holds only variables of one element." +
             "\nvalues: \"Curve\" has 100 elements; the list holds only variables of one element." +
             "\nOk keeps them unless you choose others."},
        {"a value of an array of 300 elements", [] { AddTextField(0, 0, "", 1, "Huge")->VLen(3); },
         head + "Value: \"Huge\" has 300 elements; the list holds only variables of up to 256 elements." + keepsIt},
        {"a variable field of a deleted variable, its element an array",
         [] { AddTextField(0, 0, "", 2, "Gone")->Zeitber("Curve"); },
         heads + "Element: \"Curve\" has 100 elements; the list holds only variables of one element." +
             "\nVariable: \"Gone\" names no variable of the project.\nOk keeps them unless you choose others."},
        {"a fixed text whose element names a deleted variable", [] { AddTextField(0, 0, "Hi")->Zeitber("Gone"); },
         head + "Element: \"Gone\" names no variable of the project." + keepsIt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEditor(0);
        Variables();
        // Drops whatever the setup reported, so the count of one below belongs to the dialog
        // alone.
        TestUi().messages.clear();
        c.make();
        const PageObjectPtr object = gAktObj;
        // Taken before the dialog exists, to prove that opening it and pressing Ok without a
        // change leaves every name as it was.
        const std::vector<std::string> held = References(object);
        frmPaintObject d;
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text, c.message);
        EXPECT_EQ(TestUi().messages[0].title, Title(d));
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // Ok gives no second warning: the message belongs to the opening only.
        EXPECT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(References(object), held);
    }

    // A name chosen in the list replaces the one kept; a fixed text stores no variable.
    StartEditor(0);
    Variables();
    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    diagram->Variable("Temp");
    diagram->Maximum("Gone");
    {
        frmPaintObject d;
        d.cboVar1->setCurrentText("Curve");
        // The empty entry counts as a choice too, so it clears the kept name "Gone" instead of
        // leaving it.
        d.cboMax->setCurrentText("");
        d.cmdOK->click();
    }
    EXPECT_EQ(diagram->Variable(), "Curve");
    EXPECT_EQ(diagram->Maximum(), "");
    auto field = AddTextField(0, 0, "", 1, "Huge");
    {
        frmPaintObject d;
        d.optText[0]->setChecked(true);
        d.cmdOK->click();
    }
    EXPECT_EQ(field->Opt(), 0);
    EXPECT_EQ(field->Variable(), "");

    // Nothing to say when the lists show every reference.
    TestUi().messages.clear();
    diagram->Maximum("Step");
    // Adding the text field had made that field current, so the diagram is put back before the
    // dialog opens.
    gAktObj = diagram;
    frmPaintObject d;
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(PaintObjectDialog, LongTextsEnumerationsAndBrokenModes) {
    StartEditor(0);
    PutVariable(3, "Name", 16, 20, 0);
    PutVariable(4, "Mode", 45, 4, 0);
    // The enumeration is found by its ID, which matches the variable's type 45, and not by its
    // slot, which is 2 here.
    gEnum[2].ID = 45;
    gEnum[2].Entry.Set(0, "Automatic");
    AddTextField(0, 0, "", 2, "Mode")->VLen(4);
    {
        frmPaintObject d;
        EXPECT_EQ(Text(d.txtObject), "Auto");   // the enumeration's first entry, cut to the length
        d.cboVariable->setCurrentText("Name");
        // The variable is 20 characters long, but the length box stops at its limit of 16.
        EXPECT_EQ(Text(d.txtLen), "16");
        EXPECT_EQ(Text(d.txtObject), "XXXXXXXXXXXXXXXXXX");   // the whole mask, from the record
        EXPECT_TRUE(d.optText[2]->isChecked());
        EXPECT_FALSE(d.chkAdresse->isEnabled());
        EXPECT_TRUE(d.txtIndex->isEnabled());
    }
    // A mode no option shows: its message, and the dialog opens all the same.
    auto broken = AddTextField(0, 8, "Odd", 5);
    frmPaintObject d;
    // The list holds this one message only, so the dialog in the block above reported nothing.
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Subscript out of range"});
    EXPECT_EQ(Title(d), "Properties Text");
    EXPECT_EQ(Text(d.txtXY[1]), "8");
    (void)broken;
}

TEST(PaintObjectDialog, LeavingAPositionBoxTestsItAndReturnsTheFocus) {
    StartEditor(0);
    gAktObj = AddLine(4, 10, 10, 20, 20);
    frmPaintObject d;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    // The focus events under test occur only in an active window, and some platforms never
    // activate one. GTEST_SKIP leaves the test at this point.
    if (QApplication::activeWindow() != &d) GTEST_SKIP() << "the platform gives the dialog no focus";
    d.txtXY[1]->setFocus(Qt::TabFocusReason);
    d.txtXY[1]->setText("130");
    // Moving to the next box makes the first lose the focus and be tested: 130 is above 127.
    // Events are processed before the checks so that the return of the focus has taken place.
    d.txtXY[2]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The range in Y-Orientation have to be \n\rbetween 0 and 127"});
    EXPECT_EQ(QApplication::focusWidget(), d.txtXY[1]);
    EXPECT_EQ(Text(d.txtXY[1]), "130");   // the text stays as typed

    // Cancel closes without testing the box.
    d.cmdAbbrechen->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Still the one message from before, although the box that lost the focus holds 130.
    EXPECT_EQ(TestUi().messages.size(), 1u);
    d.close();
}
