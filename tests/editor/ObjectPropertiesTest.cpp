#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "DialogsTestSupport.h"
#include "dialogs/ObjectProperties.h"
#include "support/TestEnvironment.h"

TEST(ValuePreview, MasksFollowTheTypeAndTheLanguage) {
    gEnum[0].ID = 42;
    gEnum[0].Entry.Set(0, "Off");
    gEnum[3].ID = 45;
    gEnum[3].Entry.Set(0, "Automatic");
    struct Case {
        int16_t typ;
        bool english;
        const char* mask;
    };
    const Case cases[] = {
        {8, true, "000000000000000000"},   {16, false, "XXXXXXXXXXXXXXXXXX"}, {17, true, "******************"},
        {10, false, "YYYY"},               {13, true, "hh"},                  {32, true, "MM/DD/YYYY hh:mma"},
        {32, false, "DD.MM.YYYY hh:mm"},   {33, true, "MM/DD/YYYY"},          {33, false, "DD.MM.YYYY"},
        {34, true, "hh:mma"},              {35, false, "DD.MM.YY"},           {36, true, "MM.YY"},
        {37, true, "MM/DD."},              {37, false, "DD.MM."},             {45, true, "Automatic"},
        {99, true, "Off"},   // no enumeration with that ID: slot 0's entry
    };
    for (const Case& c : cases) {
        gEnglish = c.english;
        EXPECT_EQ(GetFormatMask(c.typ), c.mask) << c.typ << " " << c.english;
    }
}

TEST(ValuePreview, DecimalFormAndMaskFormOfAChosenVariable) {
    gEnglish = true;
    struct Case {
        int16_t typ, laenge, dezimal;
        const char* preview;
    };
    const Case cases[] = {
        {8, 6, 2, "000,00"},             // length 6 with 2 decimals
        {8, 4, 0, "0000"},
        {33, 10, 0, "MM/DD/YYYY"},
        {32, 16, 0, "MM/DD/YYYY hh:mma"},   // one character more for the Time type
        {16, 20, 0, "XXXXXXXXXXXXXXXXXX"},  // the mask is all there is
        {8, 40, 3, "000000000000000,000"},  // at most 15 whole digits
        {8, 2, 2, ",00"},                   // decimals not below the length: no whole digits
        {8, 0, 0, ""},
    };
    for (const Case& c : cases) {
        tVariable v;
        v.Typ = c.typ;
        v.Laenge = c.laenge;
        v.Dezimal = c.dezimal;
        EXPECT_EQ(VariablePreview(v), c.preview) << c.typ << " " << c.laenge << " " << c.dezimal;
    }
}

TEST(FitText, ShiftsATextThatWouldLeaveTheDisplay) {
    StartEditor(0);
    // Large display: a text at X1 0 fits up to 29 characters; the 30th moves X1 to
    // -1, a 31st to -9.
    EXPECT_EQ(FitTextX(0, 29), std::nullopt);
    EXPECT_EQ(FitTextX(0, 30), -1);
    EXPECT_EQ(FitTextX(0, 31), -9);
    EXPECT_EQ(FitTextX(240, 5), 199);
    StartEditor(1);
    EXPECT_EQ(FitTextX(120, 2), 115);   // 6-pixel cells on the small display
    EXPECT_EQ(FitTextX(0, 21), std::nullopt);
}

TEST(PositionCheck, MessagesOfTheBoxesThatLeaveTheDisplay) {
    StartEditor(0);
    EXPECT_FALSE(CheckPositionText(0, "300"));
    EXPECT_FALSE(CheckPositionText(3, "130"));
    EXPECT_FALSE(CheckPositionText(1, "123456"));
    EXPECT_TRUE(CheckPositionText(2, "239"));
    EXPECT_TRUE(CheckPositionText(1, ""));      // an empty box counts as 0
    EXPECT_TRUE(CheckPositionText(4, "300"));   // the width has no range
    ASSERT_EQ(TestUi().messages.size(), 3u);
    const RecordedMessage& x = TestUi().messages[0];
    EXPECT_EQ(x.text, "The range in X-Orientation have to be \n\rbetween 0 and 239");
    EXPECT_EQ(x.icon, MsgIcon::Critical);
    EXPECT_EQ(x.title, "Morvelan");
    const RecordedMessage& y = TestUi().messages[1];
    EXPECT_EQ(y.text, "The range in Y-Orientation have to be \n\rbetween 0 and 127");
    EXPECT_EQ(y.icon, MsgIcon::Critical);
    EXPECT_EQ(y.title, "");
    const RecordedMessage& wrong = TestUi().messages[2];
    EXPECT_EQ(wrong.text, "Wrong value");
    EXPECT_EQ(wrong.icon, MsgIcon::None);

    StartEditor(1);
    EXPECT_FALSE(CheckPositionText(2, "128"));
    EXPECT_EQ(TestUi().messages.back().text, "The range in X-Orientation have to be \n\rbetween 0 and 127");
}

TEST(VariableLists, NamedSlotsInSlotOrderByElementCount) {
    PutVariable(7, "Scalar", 8, 6, 2);
    PutVariable(3, "Curve", 4, 5, 0, 100);
    PutVariable(1200, "BigArray", 4, 5, 0, 300);   // behind a long gap of free slots
    PutVariable(9, "Zero", 4, 5, 0, 0);
    EXPECT_EQ(VariableNames(VarFilter::Scalars), (std::vector<std::string>{"Scalar", "Zero"}));
    EXPECT_EQ(VariableNames(VarFilter::Arrays), (std::vector<std::string>{"Curve", "BigArray"}));
    EXPECT_EQ(VariableNames(VarFilter::UpTo256), (std::vector<std::string>{"Curve", "Scalar", "Zero"}));
    EXPECT_EQ(FindChosenVariable("BigArray"), 1200);
    EXPECT_EQ(FindChosenVariable(""), -1);   // a free slot is never chosen
    EXPECT_EQ(FindChosenVariable("scalar"), -1);
}

namespace {

PaintObjectInput TextInput(const std::string& x1, const std::string& y1, const std::string& text, int opt,
                           const std::string& variable) {
    PaintObjectInput in;
    in.xy = {x1, y1, "0", "0"};
    in.text = text;
    in.opt = opt;
    in.variable = variable;
    in.index = "0";
    in.len = "0";
    in.dez = "0";
    return in;
}

}  // namespace

TEST(ApplyProperties, TextFieldGetsItsPositionBeforeItsText) {
    StartEditor(0);
    auto field = AddTextField(0, 0, "Old");
    PaintObjectInput in = TextInput("43", "21", "Hello", 1, "Temp");
    in.link = false;
    in.adresse = "Setup";          // not ticked: no link
    in.zeitber = "Constant";
    in.zeitberNumber = "3";
    in.len = "20";
    in.dez = "7";
    in.inverse = true;
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(field->X1(), 40);   // on the character grid
    EXPECT_EQ(field->Y1(), 16);
    EXPECT_EQ(field->X2(), 80);   // follows the text from the new X1
    EXPECT_EQ(field->Y2(), 24);
    EXPECT_EQ(field->Text(), "Hello");
    EXPECT_EQ(field->Opt(), 1);
    EXPECT_EQ(field->Variable(), "Temp");
    EXPECT_EQ(field->Adresse(), "");
    EXPECT_EQ(field->Zeitber(), "Constant");
    EXPECT_EQ(field->iZeit(), 3);
    EXPECT_TRUE(field->IsInverse());
    EXPECT_EQ(field->VLen(), 16);
    EXPECT_EQ(field->Dez(), 3);

    // A fixed text stores no length; a value field at least 1.
    in = TextInput("0", "0", "Fixed", 0, "");
    in.link = true;
    in.adresse = "Nowhere";   // a typed name is stored as typed
    in.len = "9";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(field->VLen(), 0);
    EXPECT_EQ(field->Adresse(), "Nowhere");
    in = TextInput("0", "0", "00", 2, "Temp");
    in.len = "0";
    in.dez = "-2";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(field->VLen(), 1);
    EXPECT_EQ(field->Dez(), 0);
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(ApplyProperties, RefusalsShowTheirMessageAndWriteNothing) {
    StartEditor(0);
    auto field = AddTextField(16, 8, "Old", 1, "Temp");
    struct Case {
        PaintObjectInput in;
        PaintField field;
        const char* text;
        const char* title;
    };
    PaintObjectInput badIndex = TextInput("0", "0", "x", 1, "Temp");
    badIndex.index = "40000";
    const Case cases[] = {
        {TextInput("300", "0", "New", 1, "Temp"), PaintField::X1,
         "The range in X-Orientation have to be \n\rbetween 0 and 239", "Morvelan"},
        {TextInput("8", "abc", "New", 1, "Temp"), PaintField::Y1, "Wrong value", ""},
        {TextInput("8", "8", "New", 1, ""), PaintField::Variable, "You must select a variable for the value",
         "Invalid Value"},
        {TextInput("8", "8", "New", 2, ""), PaintField::Variable, "You must select a variable for the variable",
         "Invalid Variable"},
        {badIndex, PaintField::Index, "Wrong value", ""},
    };
    for (const Case& c : cases) {
        TestUi().messages.clear();
        EXPECT_EQ(ApplyPaintObject(c.in), c.field) << c.text;
        ASSERT_EQ(TestUi().messages.size(), 1u) << c.text;
        EXPECT_EQ(TestUi().messages[0].text, c.text);
        EXPECT_EQ(TestUi().messages[0].title, c.title);
        EXPECT_EQ(field->X1(), 16);
        EXPECT_EQ(field->Y1(), 8);
        EXPECT_EQ(field->Text(), "Old");
    }
}

TEST(ApplyProperties, CornersOfAreasAreOrderedLinesKeepTheirDirection) {
    StartEditor(0);
    auto rect = AddLine(4, 0, 0, 1, 1);
    auto line = AddLine(3, 0, 0, 1, 1);
    PaintObjectInput in;
    in.xy = {"50", "60", "10", "20"};
    gAktObj = rect;
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ((std::vector<int>{rect->X1(), rect->Y1(), rect->X2(), rect->Y2()}), (std::vector<int>{10, 20, 50, 60}));
    gAktObj = line;
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ((std::vector<int>{line->X1(), line->Y1(), line->X2(), line->Y2()}), (std::vector<int>{50, 60, 10, 20}));

    // A coordinate beyond the display is refused for a graph too, whose members
    // would store it unchanged.
    auto graph = AddGraph(8, 0, 10, 10, 100, 60);
    in.xy = {"10", "10", "250", "60"};
    EXPECT_EQ(ApplyPaintObject(in), PaintField::X2);
    EXPECT_EQ(graph->X2(), 100);
}

TEST(ApplyProperties, GraphSettingsFromTheOptionGroups) {
    StartEditor(0);
    auto bar = AddGraph(9, 3, 10, 10, 100, 60);
    PaintObjectInput in;
    in.xy = {"10", "10", "100", "60"};
    in.var1 = "Level";
    in.maximum = "Constant";
    in.maxNumber = "65535";
    in.minimum = "Low";
    in.minNumber = "0..10";   // a range text: its leading number
    in.zeitNumber = "2.5";    // halves go to the even neighbour
    struct Case {
        bool horizontal, single, border;
        int16_t typ, rahmen;
    };
    const Case cases[] = {{true, true, true, 4, 1}, {false, true, false, 3, 0}, {true, false, false, 6, 0},
                          {false, false, true, 5, 1}};
    for (const Case& c : cases) {
        in.horizontal = c.horizontal;
        in.single = c.single;
        in.border = c.border;
        EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
        EXPECT_EQ(bar->Typ(), c.typ);
        EXPECT_EQ(bar->Rahmen(), c.rahmen);
    }
    EXPECT_TRUE(bar->LineTyp());
    EXPECT_EQ(bar->Variable(), "Level");
    EXPECT_EQ(bar->Maximum(), "Constant");
    EXPECT_EQ(bar->Max(), 65535);
    EXPECT_EQ(bar->Minimum(), "Low");
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->iZeit(), 2);

    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    const std::pair<bool, bool> axes[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    const int16_t typs[] = {0, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        in.axisX = axes[i].first;
        in.axisY = axes[i].second;
        in.barView = false;
        EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
        EXPECT_EQ(diagram->Typ(), typs[i]);
        EXPECT_FALSE(diagram->LineTyp());
    }

    // A constant without room in its integer property is refused; a range text
    // beside a variable only counts as 0.
    in.anzahl = "Constant";
    in.anzahlNumber = "70000";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::Anzahl);
    EXPECT_EQ(TestUi().messages.back().text, "Wrong value");
    in.anzahl = "Samples";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(diagram->Anzahl(), "Samples");
    EXPECT_EQ(diagram->iAnzahl(), 0);
}

TEST(SelectionIndex, RenumberingKeepsTheTextFieldsInSequence) {
    StartEditor(0);
    std::vector<std::shared_ptr<cText>> f;
    for (int i = 0; i < 4; ++i) {
        f.push_back(AddTextField(0, static_cast<int16_t>(8 * i), "T"));
        f.back()->Index(static_cast<int16_t>(i + 1));
    }
    AddLine(4, 0, 0, 10, 10);   // other kinds are left alone
    auto indices = [&] {
        std::vector<int> r;
        for (auto& t : f) r.push_back(t->Index());
        return r;
    };
    // A, B, C, D at 1 to 4: B to 4, then D (now 3) to 1.
    f[1]->Index(4);
    RenumberIndex(2, 4, 2);
    EXPECT_EQ(indices(), (std::vector<int>{1, 4, 2, 3}));
    f[3]->Index(1);
    RenumberIndex(3, 1, 4);
    EXPECT_EQ(indices(), (std::vector<int>{2, 4, 3, 1}));

    // A field without an index comes from behind every index: all fields from
    // the new index up move on, also those above 16.
    for (int i = 0; i < 3; ++i) f[static_cast<size_t>(i)]->Index(static_cast<int16_t>(i + 1));
    f[3]->Index(20);
    auto fresh = AddTextField(0, 64, "N");
    fresh->Index(2);
    RenumberIndex(0, 2, std::stoi(fresh->ID()));
    EXPECT_EQ(indices(), (std::vector<int>{1, 3, 4, 21}));
    EXPECT_EQ(fresh->Index(), 2);
}

TEST(SelectionIndex, MoreThanSixteenIndexedFieldsNeverShareAnIndex) {
    StartEditor(0);
    for (int i = 1; i <= 20; ++i) AddTextField(0, 0, "T")->Index(static_cast<int16_t>(i));
    auto fresh = AddTextField(0, 8, "N");
    PaintObjectInput in = TextInput("0", "8", "N", 0, "");
    in.index = "5";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    std::vector<int> indices;
    for (const PageObjectPtr& o : *gPage) indices.push_back(std::dynamic_pointer_cast<cText>(o)->Index());
    std::sort(indices.begin(), indices.end());
    std::vector<int> expected(21);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(indices, expected);
    EXPECT_EQ(fresh->Index(), 5);
}

TEST(ApplyProperties, ValuesTheDeviceRecordCannotHoldAreRefusedWithTheRange) {
    StartEditor(0);
    auto graph = AddGraph(9, 3, 10, 10, 100, 60);
    graph->Max(7);
    graph->Min(3);
    PaintObjectInput in;
    in.xy = {"10", "10", "100", "60"};
    in.maximum = in.minimum = "Constant";
    in.maxNumber = "100";
    in.minNumber = "0";
    const std::string message = "Wrong value\n\rA constant has to be between -32768 and 65535";
    struct Case {
        const char* max;
        const char* min;
        PaintField refused;
    };
    const Case cases[] = {
        {"65536", "0", PaintField::Max},   {"100", "-32769", PaintField::Min},
        {"100", "-65536", PaintField::Min}, {"-40000", "0", PaintField::Max},
    };
    for (const Case& c : cases) {
        TestUi().messages.clear();
        in.maxNumber = c.max;
        in.minNumber = c.min;
        EXPECT_EQ(ApplyPaintObject(in), c.refused) << c.max << " " << c.min;
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text, message);
        EXPECT_EQ(graph->Max(), 7);
        EXPECT_EQ(graph->Min(), 3);
    }
    in.maxNumber = "65535";
    in.minNumber = "-32768";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(graph->Max(), 65535);
    EXPECT_EQ(graph->Min(), -32768);

    // A diagram's constant period and number of values go out as two bytes.
    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    in.zeit = in.anzahl = "Constant";
    in.zeitNumber = "-300";
    in.anzahlNumber = "10";
    TestUi().messages.clear();
    EXPECT_EQ(ApplyPaintObject(in), PaintField::Zeit);
    in.zeitNumber = "5";
    in.anzahlNumber = "-1";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::Anzahl);
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[1].text, "Wrong value\n\rA constant has to be between 0 and 32767");
    in.anzahlNumber = "32767";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(diagram->iAnzahl(), 32767);
}

TEST(ApplyProperties, AFullWidthTextIsStoredAtXOne0) {
    StartEditor(0);   // the large display: 30 characters fill it
    auto field = AddTextField(8, 8, "Old");
    const std::string full(30, 'x');
    EXPECT_EQ(FitTextX(0, 30), -1);
    EXPECT_EQ(ApplyPaintObject(TextInput("-1", "8", full, 0, "")), PaintField::None);
    EXPECT_EQ(field->X1(), 0);
    EXPECT_EQ(field->Text(), full);
    // One character more no longer fits.
    EXPECT_EQ(ApplyPaintObject(TextInput("-9", "8", full + "x", 0, "")), PaintField::X1);
    EXPECT_EQ(field->Text(), full);
}

TEST(ApplyProperties, AnIndexChangeRenumbersThePage) {
    StartEditor(0);
    auto a = AddTextField(0, 0, "A");
    a->Index(1);
    auto b = AddTextField(0, 8, "B");
    b->Index(2);
    PaintObjectInput in = TextInput("0", "8", "B", 0, "");
    in.index = "1";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(a->Index(), 2);
    // Removing an index leaves the gap.
    in.index = "0";
    EXPECT_EQ(ApplyPaintObject(in), PaintField::None);
    EXPECT_EQ(a->Index(), 2);
}
