#include <gtest/gtest.h>

#include "definitions/DefinitionTables.h"
#include "definitions/VariableRecords.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cText.h"
#include "definitions/DefinitionsTestSupport.h"

namespace {

int16_t Slot(const std::string& name) {
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].Name == name) return static_cast<int16_t>(i);
    return -1;
}

TEST(NewVariable, CreatesInFirstFreeSlotAndReinitialisesByName) {
    StartDefinitions();
    gVar[0].Name = "LedRed";
    gVar[2].Name = "Old";
    gVar[1].Adresse = 77;     // left from a deleted variable
    gVar[1].Bereich = "0..9";
    gVar[1].NoPropagate = true;
    gVar[1].SavingCycle = 5;
    gVar[1].Init = std::string("12");
    gVarCount = 1;

    EXPECT_EQ(NewVariable("Temp", "Float", "nviTemp", "", 3, 2, -5, 0.5f, "c", 1), 1);
    tVariable& v = gVar[1];
    EXPECT_EQ(v.Typ, 8);
    EXPECT_EQ(v.Laenge, 6);
    EXPECT_EQ(v.Array, 3);
    EXPECT_EQ(v.Bytes, 12);
    EXPECT_EQ(v.Dezimal, 2);
    EXPECT_EQ(VariantToDouble(v.Offset), -5);
    EXPECT_FLOAT_EQ(static_cast<float>(VariantToDouble(v.Faktor)), 0.5f);
    EXPECT_EQ(VariantToDouble(v.Init), 0);
    EXPECT_EQ(v.SNVTVariable, "nviTemp");
    EXPECT_EQ(v.Comment, "c");
    EXPECT_EQ(v.MemoryLocation, 1);
    EXPECT_EQ(v.SavingCycle, 0);
    // A free slot keeps nothing of its deleted variable (a predefined one's fixed
    // address would make the new variable predefined).
    EXPECT_EQ(v.Adresse, 0);
    EXPECT_EQ(v.Bereich, "");
    EXPECT_FALSE(v.NoPropagate);
    EXPECT_EQ(gVarCount, 2);

    // Again under the same name: the same slot, new values.
    EXPECT_EQ(NewVariable("Temp", "Time", "", "nvoTemp", 1, 0, 0, 1, "", 0), 1);
    EXPECT_EQ(v.Typ, 32);
    EXPECT_EQ(v.Bytes, 7);
    EXPECT_EQ(v.SNVTVariable, "");
    EXPECT_EQ(v.Backup, "nvoTemp");
    EXPECT_EQ(VariableNames(), (std::vector<std::string>{"LedRed", "Temp", "Old"}));
    EXPECT_EQ(gVarCount, 2);

    // Higher slot raises the count to slot + 1.
    EXPECT_EQ(NewVariable("Next", "Year", "", "", 1, 0, 0, 1, "", 0), 3);
    EXPECT_EQ(gVarCount, 4);
}

TEST(NewVariable, TypeNamesAndFailures) {
    StartDefinitions();
    gEnumCount = 1;
    gEnum[1].Name = "Colours";
    gEnum[1].ID = 43;
    gEnum[1].MaxLen = 7;

    const int16_t e = NewVariable("E", "Colours", "", "", 2, 0, 0, 1, "", 0);
    EXPECT_EQ(gVar[e].Typ, 43);
    EXPECT_EQ(gVar[e].Laenge, 7);
    EXPECT_EQ(gVar[e].Bytes, 2);
    EXPECT_EQ(gVar[NewVariable("P", "Password", "", "", 1, 0, 0, 1, "", 0)].Typ, 17);
    // An enumeration named like a type (read from an old list) does not take its place.
    gEnum[0].Name = "Float";
    gEnum[0].ID = 42;
    EXPECT_EQ(gVar[NewVariable("F", "Float", "", "", 1, 0, 0, 1, "", 0)].Typ, 8);
    gEnum[0] = tEnum{};

    // An unknown or empty type name: a free slot starts cleared, a slot bearing
    // the name keeps its type and length.
    gVar[5].Typ = 4;
    gVar[5].Laenge = 3;
    for (int i = 2; i < 5; ++i) gVar[i].Name = "x" + std::to_string(i);
    EXPECT_EQ(NewVariable("Keep", "", "", "", 1, 0, 0, 1, "", 0), 5);
    EXPECT_EQ(gVar[5].Typ, 0);
    EXPECT_EQ(gVar[5].Laenge, 0);
    gVar[5].Typ = 4;
    gVar[5].Laenge = 3;
    EXPECT_EQ(NewVariable("Keep", "", "", "", 1, 0, 0, 1, "", 0), 5);
    EXPECT_EQ(gVar[5].Typ, 4);
    EXPECT_EQ(gVar[5].Laenge, 3);

    // Too many bytes: one message, Bytes keeps its value, the rest is stored.
    gVar[5].Bytes = 9;
    EXPECT_EQ(NewVariable("Keep", "Text", "", "", 4096, 0, 0, 1, "big", 0), 5);
    EXPECT_EQ(gVar[5].Bytes, 9);
    EXPECT_EQ(gVar[5].Comment, "big");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "NewVariableErr");

    // A full table stores nothing.
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].Name.empty()) gVar[i].Name = "v" + std::to_string(i);
    EXPECT_EQ(NewVariable("Another", "Float", "", "", 1, 0, 0, 1, "", 0), -1);
    EXPECT_EQ(Slot("Another"), -1);
}

VariablePageFields Fields() {
    VariablePageFields f;
    f.name = "Var1";
    f.typeEntry = 6;   // unsigned short
    f.typeText = "unsigned short";
    f.len = "3";
    f.decimals = "0";
    f.elements = "1";
    f.offset = "1.5";
    f.init = "abc";
    f.scale = "1.5";
    f.block = "0";
    f.popup = "2.5";
    f.popupRelation = "<";
    f.memory = 2;
    f.differential = 1;
    f.comment = "k";
    return f;
}

TEST(StoreVariableRecord, StoresThePageFieldByField) {
    StartDefinitions();
    gVar[4].Adresse = 4400;
    gVar[4].Bereich = "r";
    StoreVariableRecord(4, Fields());
    const tVariable& v = gVar[4];
    EXPECT_EQ(v.Name, "Var1");
    EXPECT_EQ(v.Typ, 0);
    EXPECT_EQ(v.Offset, Variant(std::string("1.5")));
    EXPECT_EQ(v.Init, Variant(std::string("abc")));
    EXPECT_EQ(v.Faktor, Variant(1.5f));
    EXPECT_FLOAT_EQ(v.PopupValue, 2);   // not a Float: a whole number, halves to even
    EXPECT_EQ(v.PopupRelation, "<");
    EXPECT_EQ(v.MemoryLocation, 2);
    EXPECT_EQ(v.Differential, 1);
    EXPECT_EQ(v.Bytes, 1);
    EXPECT_EQ(v.Adresse, 4400);
    EXPECT_EQ(v.Bereich, "r");
    EXPECT_TRUE(TestUi().messages.empty());

    VariablePageFields f = Fields();
    f.typeEntry = 0;   // Float
    f.len = "2.5";
    f.elements = "3abc";
    StoreVariableRecord(4, f);
    EXPECT_EQ(v.Typ, 8);
    EXPECT_FLOAT_EQ(v.PopupValue, 2.5f);
    EXPECT_EQ(v.Laenge, 2);
    EXPECT_EQ(v.Array, 3);
    EXPECT_EQ(v.Bytes, 12);

    // A scale that is no number and an element count beyond 16 bits: one message
    // each, both keep their values, everything else is stored.
    f.scale = "x";
    f.elements = "70000";
    f.comment = "after";
    StoreVariableRecord(4, f);
    EXPECT_EQ(v.Faktor, Variant(1.5f));
    EXPECT_EQ(v.Array, 3);
    EXPECT_EQ(v.Comment, "after");
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[0].title, "NodeUpdateErr");

    // An enumeration entry is stored by the enumeration's ID; no type chosen keeps it.
    gEnumCount = 0;
    gEnum[0].Name = "Mode";
    gEnum[0].ID = 42;
    f = Fields();
    f.typeEntry = 21;
    f.typeText = "Mode";
    StoreVariableRecord(4, f);
    EXPECT_EQ(v.Typ, 42);
    f.typeEntry = -1;
    StoreVariableRecord(4, f);
    EXPECT_EQ(v.Typ, 42);
}

TEST(StoreVariableRecord, WhenUpdateOccursGeneratesTheCycleVariablesOnce) {
    StartDefinitions();
    VariablePageFields f = Fields();
    f.elements = "12";
    f.savingCycle = SavingCycleWhenUpdate;
    StoreVariableRecord(0, f);
    EXPECT_EQ(VariableNames(), (std::vector<std::string>{"Var1", "__Var1_In", "__Var1_Out", "__Var1_Time"}));
    EXPECT_EQ(gVar[2].SNVTVariable, "__Var1_In");
    EXPECT_EQ(VariantToDouble(gVar[2].Offset), -1);
    EXPECT_EQ(gVar[3].Typ, 32);
    EXPECT_EQ(gVar[3].Array, 12);
    EXPECT_EQ(gVar[1].Comment, "generated for update-saving-cycle by Variable Var1");

    gVar[3].Comment = "edited";
    StoreVariableRecord(0, f);
    EXPECT_EQ(VariableNames().size(), 4u);
    EXPECT_EQ(gVar[3].Comment, "generated for update-saving-cycle by Variable Var1");
    EXPECT_EQ(gVar[0].SavingCycle, SavingCycleWhenUpdate);
}

TEST(VariableTableRules, NamesCountsAndDeletes) {
    StartDefinitions();
    gVar[0].Name = "Variable1";
    gVar[3].Name = "Variable2";
    gVarCount = 4;
    int16_t counter = 1;
    EXPECT_EQ(NextVariableName(counter), "Variable3");
    EXPECT_EQ(counter, 3);

    EXPECT_TRUE(VariableNameTaken("Variable2", 0));
    EXPECT_FALSE(VariableNameTaken("Variable2", 3));
    EXPECT_TRUE(VariableNameTaken("", 3));   // an empty name matches a free slot
    EXPECT_EQ(VariableNameExistsMessage("X"), "The Variable-Name X already exists");

    gVar[0].Comment = "kept";
    DeleteVariable(0);   // not the highest slot: the count still goes down
    EXPECT_EQ(gVar[0].Name, "");
    EXPECT_EQ(gVar[0].Comment, "kept");
    EXPECT_EQ(gVarCount, 3);
    DropNewVariable(3);
    EXPECT_EQ(gVarCount, 3);
    gVarCount = 0;
    DeleteVariable(1);
    EXPECT_EQ(gVarCount, 0);

    EXPECT_TRUE(CanAddVariable());
    gVarCount = 2000;
    EXPECT_FALSE(CanAddVariable());
}

TEST(RenameAssignedVars, RenamesReferencesOfTheNameOnly) {
    StartDefinitions();
    auto set = [](int i, const std::string& name, const std::string& source, const std::string& backup) {
        gVar[i].Name = name;
        gVar[i].SNVTVariable = source;
        gVar[i].Backup = backup;
    };
    set(0, "a", "nviA.value", "");
    set(1, "b", "nviAB.value", "nviA2");
    set(2, "c", "nviA", "nviA[2].state");
    set(3, "d", "nviA[k].x", "Var1");
    set(4, "", "nviA.value", "");   // a freed slot refers to nothing
    int16_t count = -1;
    RenameAssignedVars("nviA", "nviB", count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(gVar[0].SNVTVariable, "nviB.value");
    EXPECT_EQ(gVar[1].SNVTVariable, "nviAB.value");
    EXPECT_EQ(gVar[1].Backup, "nviA2");
    EXPECT_EQ(gVar[2].SNVTVariable, "nviB");
    EXPECT_EQ(gVar[2].Backup, "nviB[2].state");
    EXPECT_EQ(gVar[3].SNVTVariable, "nviB[k].x");
    EXPECT_EQ(gVar[4].SNVTVariable, "nviA.value");

    set(5, "e", "Var1[3]", "");
    set(6, "f", "Var12", "");
    RenameAssignedVars("Var1", "New", count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gVar[5].SNVTVariable, "New[3]");
    EXPECT_EQ(gVar[3].Backup, "New");
    EXPECT_EQ(gVar[6].SNVTVariable, "Var12");
}

TEST(RenameAssignedVars, EmptyNewNameDeletesTheAssignedVariables) {
    StartDefinitions();
    gVar[0].Name = "iTemp";
    gVar[0].SNVTVariable = "nviTemp";
    gVar[1].Name = "both";
    gVar[1].SNVTVariable = "nviTemp.a";
    gVar[1].Backup = "nviTemp.b";
    gVar[2].Name = "other";
    gVar[2].SNVTVariable = "nviTemp2";
    gVarCount = 3;
    int16_t count = 0;
    RenameAssignedVars("nviTemp", "", count);
    EXPECT_EQ(count, 3);   // a variable matching twice counts twice
    EXPECT_EQ(VariableNames(), std::vector<std::string>{"other"});
    EXPECT_EQ(gVar[1].SNVTVariable, "nviTemp.a");
    EXPECT_EQ(gVarCount, 3);
}

TEST(RenameVarInPages, RenamesEveryBoundMemberAndCounts) {
    StartDefinitions({"p1", "p2"});
    auto text = std::make_shared<cText>();
    text->Tag(ObjectKind::Text);
    text->Variable("Var1");
    text->Adresse("Var1");
    text->Zeitber("Var1");
    gPages->Item(1L)->Add(text);
    auto other = std::make_shared<cText>();
    other->Tag(ObjectKind::Text);
    other->Variable("Var12");
    other->Zeitber("Constant");
    gPages->Item(1L)->Add(other);
    for (int16_t tag : {ObjectKind::Diagram, ObjectKind::Bargraph}) {
        auto g = std::make_shared<cGraph>();
        g->Tag(tag);
        g->Variable("Var1");
        g->Variable2("Var1");
        g->Variable3("Var1");
        g->Maximum("Var1");
        g->Minimum("Var1");
        g->Zeit("Var1");
        g->Anzahl("Var1");
        gPages->Item(2L)->Add(g);
    }
    auto bitmap = std::make_shared<cBitmap>();
    bitmap->Tag(ObjectKind::Bitmap);
    bitmap->Variable("Var1");
    gPages->Item(2L)->Add(bitmap);

    // A text field's Adresse is the page it links to, never a variable; a
    // bitmap bound to the variable follows it.
    EXPECT_EQ(RenameVarInPages("Var1", "New"), 2 + 7 + 7 + 1);
    EXPECT_EQ(text->Variable(), "New");
    EXPECT_EQ(text->Adresse(), "Var1");
    EXPECT_EQ(text->Zeitber(), "New");
    EXPECT_EQ(other->Variable(), "Var12");
    EXPECT_EQ(other->Zeitber(), "Constant");
    for (const PageObjectPtr& o : *gPages->Item(2L)) {
        if (auto* g = dynamic_cast<cGraph*>(o.get())) {
            EXPECT_EQ(g->Variable() + g->Variable2() + g->Variable3() + g->Maximum() + g->Minimum() + g->Zeit() +
                          g->Anzahl(),
                      "NewNewNewNewNewNewNew");
        }
    }
    EXPECT_EQ(bitmap->Variable(), "New");
    EXPECT_EQ(RenameVarInPages("Var1", "New"), 0);
    // The word "Constant" where it stands for a number is no variable's name.
    EXPECT_EQ(RenameVarInPages("Constant", "Limit"), 0);
    EXPECT_EQ(other->Zeitber(), "Constant");
    // An empty old name would otherwise bind every unbound member.
    EXPECT_EQ(RenameVarInPages("", "New"), 0);
    EXPECT_EQ(other->Adresse(), "");
}

}  // namespace
