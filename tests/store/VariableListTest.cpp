/*
 * Builds a project in the global tables, writes it with WriteVarList, empties the tables with
 * ResetTables and reads the file back with ReadVarList, whose second argument asks for a merge.
 * Other tests hand the reader older layouts, damaged files or an Init.ini and compare counts,
 * rows, addresses and recorded messages. The predefined variables have to be in gVar before a test
 * adds its own, since new ones take the first free row. Writing also stores the computed addresses
 * in the table, so addresses are checked after a write or a read. The program folder is set to an
 * empty one first, because an Init.ini found there would replace the built-in variables.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/Platform.h"
#include "store/InternalVariables.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(MORVELAN_FIXTURES) + "/store/";

// A program folder without "Init.ini", so the built-in predefined variables are used.
std::string UseEmptyProgramFolder() {
    ThePlatform().info.folder = TempDir();
    return ThePlatform().info.folder;
}

// Looking up the empty name finds the first free row. The count grows only when that row lies at
// or beyond it, so filling a gap leaves it alone. `bytes` is the size of the whole variable, all
// elements included, and the returned reference lets the caller set the remaining fields.
tVariable& AddVar(const std::string& name, int16_t typ, int16_t bytes, int16_t mem = 0) {
    const int16_t slot = FindVarIndex("");
    tVariable& v = gVar[static_cast<size_t>(slot)];
    v.Name = name;
    v.Typ = typ;
    v.Bytes = bytes;
    v.Laenge = 5;
    v.Array = 1;
    v.MemoryLocation = mem;
    if (slot >= gVarCount) gVarCount = static_cast<int16_t>(slot + 1);
    return v;
}

// An unknown name fails the check but does not end the test, so row 2000 stands in for the index
// -1, which would lie outside the table.
const tVariable& Var(const std::string& name) {
    const int16_t i = FindVarIndex(name);
    EXPECT_GE(i, 0) << name;
    return gVar[static_cast<size_t>(i < 0 ? 2000 : i)];
}

// A project with every block, arrays, texts, all memories and an alias.
void FillProject() {
    // InitInternalVariables fills the rows and returns their number but leaves gVarCount as it is,
    // so the caller has to assign it.
    gVarCount = InitInternalVariables();
    AddVar("Level", 0, 1).Comment = "tank level, in %";
    AddVar("Counter", 5, 2).Init = int16_t{-7};
    // 20 bytes over 10 elements make 2 bytes per element, the step by which the alias Hist<3> is
    // placed later.
    tVariable& hist = AddVar("Hist", 1, 20);
    hist.Array = 10;
    hist.SavingCycle = 6;
    hist.BlockLen = 10;
    tVariable& label = AddVar("Label", 16, 12);
    label.Laenge = 12;
    // The comma inside the text makes the round trip depend on quoting: a reader that split at
    // every comma would shift all later items.
    label.Init = std::string("Hello, world");
    label.PopupRelation = "<>";
    label.PopupValue = 2.5f;
    // Type 42 is the ID of the enumeration Modes set up below; variables refer to an enumeration
    // by that number.
    AddVar("State", 42, 1).Init = int16_t{1};
    tVariable& df = AddVar("DF", 8, 4, 1);
    df.Init = 1.5f;
    df.Faktor = 0.1f;
    df.Offset = int16_t{-2};
    df.Dezimal = 2;
    // A source its lists offer without an SNVT list: an element of another array.
    df.SNVTVariable = "Hist[3]";
    df.NoPropagate = true;
    tVariable& card = AddVar("Card", 6, 400, 2);
    card.Array = 100;
    card.UserEditPropagate = true;
    // The alias is given no type and no size; both are taken from Hist when the list is written.
    AddVar("Hist<3>", 0, 0);

    tEnum& e = gEnum[0];
    e.Name = "Modes";
    e.ID = 42;
    e.MaxLen = 4;
    e.MaxEntries = 3;
    e.Entry.Set(0, "Off");
    e.Entry.Set(1, "On");
    e.Entry.Set(2, "Auto");
    e.Cmt = "operating modes";
    gEnumCount = 1;

    tNV& n = gNV[0];
    n.Name = "nviTemp";
    n.TypeID = 39;
    n.Type = "SNVT_temp_p";
    n.IO = "input";
    n.Array = 1;
    n.Polling = 10;
    n.Cmt = "room";
    gNVCount = 1;

    gScheduler[0].Name = "Scheduler1";
    gScheduler[0].Variable[0] = "Level";
    gScheduler[2].Name = "Scheduler3";   // scheduler 2 was deleted
    gScheduler[2].Variable[3] = "Counter";
    // The count is the number of schedulers in use, not the last row plus one: rows 0 and 2 are
    // filled and it is 2. Code that walks the table only up to the count would miss Scheduler3.
    gSchedulerCount = 2;

    gLogic[0].Name = "And1";
    gLogic[0].Logic = true;
    gLogic[0].CompareRelation = 1;
    gLogic[0].InVars[0] = "Level";
    gLogic[0].InVars[7] = "State";
    gLogic[0].Result = "Counter";
    gLogic[1].Name = "Cmp1";
    gLogic[1].CompareRelation = 3;
    gLogic[1].CompareValue = 2.5f;
    gLogic[1].Comment = "above";
    gLogicCount = 2;
}

TEST(InternalVariables, BuiltInList) {
    EXPECT_EQ(InitInternalVariables(), 49);
    EXPECT_EQ(gVar[0].Name, "Contrast");
    EXPECT_EQ(gVar[0].Adresse, 0x1000);
    EXPECT_EQ(gVar[0].Init, Variant{int16_t{100}});
    EXPECT_EQ(gVar[1].Name, "InternalTime");
    EXPECT_EQ(gVar[1].Typ, 32);
    EXPECT_EQ(gVar[1].Bytes, 7);
    EXPECT_EQ(gVar[1].Init, Variant{std::string("01.01.2000 00:00")});
    EXPECT_EQ(gVar[2].Adresse, 0x100A);
    EXPECT_EQ(gVar[47].Name, "InternalYear");
    EXPECT_EQ(gVar[47].Init, Variant{int16_t{2001}});
    EXPECT_EQ(gVar[48].Name, "InternalDay");
    EXPECT_EQ(gVar[48].Adresse, 0x1058);
    // The first free row follows directly, so a project's own variables start at row 49.
    EXPECT_EQ(gVar[49].Name, "");
    for (int i = 0; i < 49; ++i) {
        EXPECT_EQ(gVar[static_cast<size_t>(i)].Comment, "Internal Variable");
        EXPECT_EQ(gVar[static_cast<size_t>(i)].Array, 1);
        EXPECT_EQ(gVar[static_cast<size_t>(i)].Offset, Variant{int16_t{0}});
    }
    EXPECT_EQ(gVarCount, 0);
}

TEST(AddressPlacement, PagesAndMemories) {
    // The placer remembers how far each memory is filled, so every result depends on the calls
    // before it and the order of the cases matters.
    AddressPlacer p;
    // A variable that would cross a 4096-byte page moves to the next page. In memory 0 the 4094
    // bytes from 0x3002 end exactly at 0x4000, so they stay. 5000 bytes fit no page, so they start
    // a fresh one and run over its end. In memory 1, 0x20008 + 4090 would be 0x21002, past the
    // page end 0x21000, so that variable moves. Memory 7 continues behind memory 2.
    const struct { int16_t mem; int32_t bytes; int32_t address; } cases[] = {
        {0, 1, 0x2FFF}, {0, 2, 0x3000}, {0, 4094, 0x3002}, {0, 1, 0x4000},
        {0, 5000, 0x5000}, {0, 1, 0x5000 + 5000},   // after the big variable's end
        {1, 4, 0x20000}, {1, 4, 0x20004}, {1, 4090, 0x21000},
        {2, 1, 0x100000}, {7, 1, 0x100001},
    };
    for (const auto& c : cases) EXPECT_EQ(p.Place(c.mem, c.bytes), c.address) << c.bytes;

    // With the legacy flag addresses start at 0. The 4096 bytes fill exactly one page, 4096 to
    // 8191, and the last variable begins at 8192.
    AddressPlacer legacy(true);
    EXPECT_EQ(legacy.Place(0, 4), 0);
    EXPECT_EQ(legacy.Place(1, 4096), 4096);
    EXPECT_EQ(legacy.Place(2, 1), 8192);
}

TEST(VariableList, RoundTripIsByteIdentical) {
    const std::string dir = UseEmptyProgramFolder();
    FillProject();
    gVarListFile = dir + "/plant.lst";
    ASSERT_TRUE(WriteVarList(gVarListFile));
    const std::string first = ReadFileBytes(gVarListFile);
    EXPECT_TRUE(TestUi().messages.empty());

    // The placement as stored in the table.
    EXPECT_EQ(Var("Contrast").Adresse, 0x1000);
    EXPECT_EQ(Var("Contrast").Faktor, Variant{int16_t{1}});
    // Level takes the single byte at 0x2FFF. From 0x3000 on the variables lie end to end: 2 bytes
    // for Counter, 20 for Hist up to 0x3016, 12 for Label up to 0x3022, where State begins.
    EXPECT_EQ(Var("Level").Adresse, 0x2FFF);
    EXPECT_EQ(Var("Counter").Adresse, 0x3000);
    EXPECT_EQ(Var("Hist").Adresse, 0x3002);
    EXPECT_EQ(Var("Label").Adresse, 0x3016);
    EXPECT_EQ(Var("State").Adresse, 0x3022);
    EXPECT_EQ(Var("DF").Adresse, 0x20000);
    EXPECT_EQ(Var("Card").Adresse, 0x100000);
    // An alias takes no room of its own: its address is the base plus element size times index,
    // 0x3002 + 6 = 0x3008.
    EXPECT_EQ(Var("Hist<3>").Adresse, 0x3002 + 2 * 3);
    EXPECT_EQ(Var("Hist<3>").Typ, 1);
    EXPECT_EQ(Var("Hist<3>").Bytes, 2);

    // Without the reset, values left over from FillProject could pass for values read from the
    // file.
    ResetTables();
    ReadVarList(gVarListFile, false);
    // The alias declares no name of its own, so its name (no identifier) is no fault.
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    // The file also contains the 49 predefined variables, and they are matched by name instead of
    // being added again. The 8 are those of FillProject, the alias included.
    EXPECT_EQ(gVarCount, 49 + 8);
    EXPECT_EQ(gEnumCount, 1);
    EXPECT_EQ(gNVCount, 1);
    EXPECT_EQ(gSchedulerCount, 2);
    EXPECT_EQ(gLogicCount, 2);
    EXPECT_EQ(gScheduler[2].Variable[3], "Counter");
    EXPECT_TRUE(gScheduler[1].Name.empty());
    EXPECT_EQ(Var("Label").Init, Variant{std::string("Hello, world")});
    EXPECT_EQ(Var("Label").PopupValue, 2.5f);
    EXPECT_EQ(Var("DF").Faktor, Variant{0.1f});
    EXPECT_EQ(Var("DF").MemoryLocation, 1);
    EXPECT_TRUE(Var("DF").NoPropagate);
    EXPECT_EQ(Var("Hist<3>").Adresse, 0x3008);
    EXPECT_EQ(gEnum[0].Entry[2], "Auto");
    EXPECT_EQ(gLogic[1].CompareValue, Variant{2.5f});

    const std::string again = dir + "/again.lst";
    ASSERT_TRUE(WriteVarList(again));
    // Comparing the bytes covers the fields that are not checked one by one above: a value lost or
    // changed by the reader would show up in the second file.
    EXPECT_EQ(ReadFileBytes(again), first);
}

// An element alias read from a list is placed as the writer places it: a fit one
// takes address, type, size, element count and memory from its base, whatever its
// own record says; an unfit one keeps what was read.
TEST(VariableList, AReadAliasTakesItsBaseAsTheWriterPlacesIt) {
    const std::string dir = UseEmptyProgramFolder();
    FillProject();
    AddVar("Card<7>", 0, 0);
    AddVar("Hist<10>", 0, 0);   // one past the array
    ASSERT_TRUE(WriteVarList(dir + "/written.lst"));
    const std::string written = ReadFileBytes(dir + "/written.lst");
    // Each alias's record as another hand left it: another type, size, count, memory and address.
    std::string list = written;
    for (const char* name : {"\"Hist<3>\"", "\"Card<7>\"", "\"Hist<10>\""}) {
        const size_t at = list.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        // Only the text up to the line end is replaced, so the record keeps its place. The new
        // items give type 16, 9 bytes, element count 0, address 777 and memory 1, which differ
        // from what the bases hold.
        list.replace(at, list.find("\r\n", at) - at,
                     std::string(name) + ",16,9,9,0,0,777,\"\",0,1,\"\",,\"\",0,0,0,\"\",\"\",0,1,#FALSE#,#FALSE#");
    }
    ASSERT_NE(list, written);
    WriteFileBytes(dir + "/edited.lst", list);

    struct Case {
        const char* alias;
        int16_t typ, bytes, elements, memory;
        int32_t address;
    };
    // Expected values come from the base: Hist has 20 / 10 = 2 bytes per element, Card 400 / 100 =
    // 4. Card<7> therefore lies 28 bytes behind 0x100000 and takes over memory 2.
    const Case fit[] = {{"Hist<3>", 1, 2, 1, 0, 0x3002 + 2 * 3}, {"Card<7>", 6, 4, 1, 2, 0x100000 + 4 * 7}};
    for (const char* file : {"/written.lst", "/edited.lst"}) {
        ResetTables();
        ReadVarList(dir + file, false);
        for (const Case& c : fit) {
            const tVariable& v = Var(c.alias);
            EXPECT_EQ(std::vector<int32_t>({v.Typ, v.Bytes, v.Array, v.MemoryLocation, v.Adresse}),
                      std::vector<int32_t>({c.typ, c.bytes, c.elements, c.memory, c.address}))
                << file << " " << c.alias;
        }
        const tVariable& unfit = Var("Hist<10>");
        // Hist has the elements 0 to 9, so index 10 has no base to take from. The written file
        // gives back the zeros and the count 1 from AddVar, the edited one the foreign values.
        const bool edited = std::string(file) == "/edited.lst";
        EXPECT_EQ(std::vector<int32_t>({unfit.Typ, unfit.Bytes, unfit.Array, unfit.MemoryLocation, unfit.Adresse}),
                  edited ? std::vector<int32_t>({16, 9, 0, 1, 777}) : std::vector<int32_t>({0, 0, 1, 0, 0}))
            << file;
    }
    // The list the program wrote reads back to the same bytes.
    ResetTables();
    ReadVarList(dir + "/written.lst", false);
    ASSERT_TRUE(WriteVarList(dir + "/again.lst"));
    EXPECT_EQ(ReadFileBytes(dir + "/again.lst"), written);
}

TEST(VariableList, CommaInsideTheFirstRecordDoesNotChangeTheLayout) {
    const std::string dir = UseEmptyProgramFolder();
    gVarCount = InitInternalVariables();
    // The layout is chosen by the number of commas in the first record. Counting those inside the
    // comment would give two too many.
    gVar[0].Comment = "a, b, c";
    gVar[0].MemoryLocation = 0;
    // UserEditPropagate is the last item of a record, so it is the first to be lost if the layout
    // is judged too short.
    AddVar("Flag", 0, 1).UserEditPropagate = true;
    ASSERT_TRUE(WriteVarList(dir + "/x.lst"));
    ResetTables();
    ReadVarList(dir + "/x.lst", false);
    EXPECT_EQ(Var("Contrast").Comment, "a, b, c");
    EXPECT_TRUE(Var("Flag").UserEditPropagate);
    // Of the four commas one stands inside quotes, which leaves 3.
    EXPECT_EQ(CountCommasOutsideQuotes("\"a,b\",1,\"\",2"), 3);
}

TEST(VariableList, OlderLayoutOfSeventeenItems) {
    UseEmptyProgramFolder();
    ReadVarList(kFixtures + "layout17.lst", false);
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(gVarCount, 51);
    EXPECT_EQ(gVar[49].Name, "Speed");
    EXPECT_EQ(gVar[49].Comment, "km, per hour");
    EXPECT_EQ(gVar[49].Adresse, 0x3000);
    EXPECT_EQ(gVar[49].Init, Variant{int16_t{100}});
    EXPECT_EQ(gVar[50].Name, "Pressure");
    EXPECT_EQ(gVar[50].Adresse, 0x3002);
    EXPECT_EQ(gVar[50].Offset, Variant{1.5f});
    // This layout ends before the popup items, so they keep their empty defaults.
    EXPECT_EQ(gVar[50].PopupRelation, "");
    EXPECT_EQ(gEnum[0].Name, "Modes");
    EXPECT_EQ(gEnum[0].Entry[1], "On");
    EXPECT_EQ(gNV[0].Type, "SNVT_speed");
    EXPECT_EQ(gScheduler[0].Variable[0], "Speed");
    EXPECT_EQ(gLogic[0].Name, "Fast");
    EXPECT_EQ(gLogic[0].CompareValue, Variant{int16_t{50}});
    EXPECT_EQ(gSchedulerCount, 1);
    EXPECT_EQ(gLogicCount, 1);
}

TEST(VariableList, LayoutsByCommaCount) {
    // 18 to 21 commas read 19 to 22 items; the items a layout lacks stay empty.
    const std::string dir = UseEmptyProgramFolder();
    // The record has 22 items and 21 commas, none of them inside quotes, so the loop below may
    // count commas plainly.
    const std::string full = "\"V\",0,1,3,0,1,0,\"\",0,1,\"\",0,\"\",0,0,0,\"c\",\"=\",3,1,#TRUE#,#TRUE#";
    for (int items = 19; items <= 22; ++items) {
        ResetTables();
        std::string line;
        int commas = 0;
        for (char c : full) {
            // Stopping at comma number `items` leaves exactly that many items. For 22 there is no
            // such comma and the whole line is kept.
            if (c == ',' && ++commas == items) break;
            line += c;
        }
        WriteFileBytes(dir + "/l.lst", line + "\r\n" + line + "\r\n");
        ReadVarList(dir + "/l.lst", false);
        // The same record stands in the file twice and gives two rows: a repeated name is not
        // folded into one. The checks on row 50 also show that the layout found in the first
        // record holds for the next.
        EXPECT_EQ(gVarCount, 49 + 2) << items;
        EXPECT_EQ(gVar[49].PopupRelation, "=");
        EXPECT_EQ(gVar[50].PopupValue, 3.0f);
        // Memory location is item 20, NoPropagate item 21 and UserEditPropagate item 22, so each
        // takes effect only from that length on.
        EXPECT_EQ(gVar[50].MemoryLocation, items >= 20 ? 1 : 0);
        EXPECT_EQ(gVar[50].NoPropagate, items >= 21);
        EXPECT_EQ(gVar[50].UserEditPropagate, items >= 22);
    }
}

TEST(VariableList, LegacyNineItemList) {
    UseEmptyProgramFolder();
    gScheduler[0].Name = "Scheduler1";
    ReadVarList(kFixtures + "legacy9.lst", false);
    EXPECT_TRUE(TestUi().messages.empty());
    // The rows start at 0 with the list's own variables, as the predefined ones are not put in
    // front for this layout.
    EXPECT_EQ(gVarCount, 3);
    EXPECT_EQ(gVar[0].Name, "Temp");
    EXPECT_EQ(gVar[0].Typ, 8);
    EXPECT_EQ(gVar[0].Bereich, "deg");
    EXPECT_EQ(gVar[0].Offset, Variant{int16_t{5}});
    EXPECT_EQ(gVar[0].Adresse, 0);
    EXPECT_EQ(gVar[1].Adresse, 4096);
    EXPECT_EQ(gVar[2].Adresse, 8192);
    EXPECT_EQ(gVar[2].Offset, Variant{int16_t{-3}});
    EXPECT_EQ(gEnum[0].Name, "Mode");
    EXPECT_EQ(gEnum[0].ID, 42);
    EXPECT_EQ(gEnum[0].Entry[0], "Off");
    EXPECT_EQ(gEnum[0].Entry[1], "On");
    EXPECT_EQ(gNV[4].Name, "nviTemp");
    EXPECT_EQ(gNV[4].Polling, 4);
    EXPECT_EQ(gNV[4].ScaleInc, 10);
    EXPECT_EQ(gNV[4].Modifier, "1");
    EXPECT_EQ(gNVCount, 5);
    EXPECT_EQ(FindVarIndex("Contrast"), -1);   // the old list brings its own variables
}

TEST(VariableList, InitIniFromTheListFolder) {
    UseEmptyProgramFolder();
    const std::string dir = TempDir();
    // The offset "x" is no number and the factor is left empty, to show the values used instead: 0
    // for the offset and 1 for the factor. The last line names the columns and ends the block.
    WriteFileBytes(dir + "/Init.ini",
                   "\"Contrast\",0,1,3,0,1,4096,\"\",\"x\",,\"\",100,\"\",0,0,0,\"Internal Variable\",\"\",0,0,#FALSE#,#FALSE#\r\n"
                   "\"Beep\",0,1,1,0,1,4155,\"\",0,1,\"\",0,\"\",0,0,0,\"Internal Variable\",\"\",0,0,#FALSE#,#FALSE#\r\n"
                   "\"@EndOfBlock\",\"Typ\",\"Bytes\",\"Laenge\",\"Dezimal\",\"Array\",\"Adresse\",\"Bereich\",\"Offset\","
                   "\"Faktor\",\"SNVTVariable\",\"Init\",\"Backup\",\"Differential\",\"BlockLen\",\"SavingCycle\","
                   "\"Comment\",\"Popup-Relation\",\"Popup-Value\",\"Memory-location\",\"NoPropagate\",\"UserEditPropagate\"\r\n");
    // The list holds Contrast with other values and one variable of its own.
    WriteFileBytes(dir + "/p.lst",
                   "\"Contrast\",0,4,3,0,9,1234,\"\",0,5,\"\",50,\"\",0,0,0,\"mine\",\"\",0,0,#FALSE#,#FALSE#\r\n"
                   "\"Own\",0,1,3,0,1,0,\"\",0,1,\"\",0,\"\",0,0,0,\"\",\"\",0,0,#FALSE#,#FALSE#\r\n");
    // Two variables are defined but 3 is returned: row 2 stays empty and the list's own variables
    // begin at row 3, which is why the count is 4 after reading.
    EXPECT_EQ(InitVarList(dir + "/p.lst"), 3);
    EXPECT_EQ(gVar[0].Offset, Variant{int16_t{0}});   // not numeric
    EXPECT_EQ(gVar[0].Faktor, Variant{int16_t{1}});   // empty
    ResetTables();
    ReadVarList(dir + "/p.lst", false);
    EXPECT_EQ(gVarCount, 4);
    EXPECT_EQ(gVar[2].Name, "");
    EXPECT_EQ(gVar[3].Name, "Own");
    EXPECT_EQ(gVar[0].Adresse, 4096);      // from Init.ini
    EXPECT_EQ(gVar[0].Bytes, 1);
    EXPECT_EQ(gVar[0].Array, 1);
    EXPECT_EQ(gVar[0].Faktor, Variant{int16_t{1}});
    // For a predefined variable the list supplies what a user may change, such as comment and
    // initial value. Address, size, element count and factor stay those of Init.ini: 4096 and not
    // 1234, 1 byte and not 4.
    EXPECT_EQ(gVar[0].Comment, "mine");   // from the list
    EXPECT_EQ(gVar[0].Init, Variant{int16_t{50}});

    // Without an Init.ini anywhere the built-in list is used.
    ResetTables();
    // A fresh folder is needed, because `dir` still holds the Init.ini written above.
    EXPECT_EQ(InitVarList(TempDir() + "/q.lst"), 49);
}

TEST(VariableList, EmptyListKeepsThePredefinedVariablesAndSaysItEndsEarly) {
    const std::string dir = UseEmptyProgramFolder();
    WriteFileBytes(dir + "/e.lst", "");
    ReadVarList(dir + "/e.lst", false);
    EXPECT_EQ(gVarCount, 49);
    EXPECT_EQ(gVar[0].Name, "Contrast");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text,
              "The variable list " + dir + "/e.lst ends early: it is empty, so every definition is missing.");
}

TEST(VariableList, MissingFileIsReportedUnlessBatch) {
    const std::string dir = UseEmptyProgramFolder();
    ReadVarList(dir + "/none.lst", false);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "File: " + dir + "/none.lst not found !");
    EXPECT_EQ(TestUi().messages[0].title, "File not found");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(gVarCount, 49);
    // A command line marks a batch run. The second read adds no message, so the number recorded
    // stays 1.
    gCmdLine = "/p/plant.mvl";
    ReadVarList(dir + "/none.lst", false);
    EXPECT_EQ(TestUi().messages.size(), 1u);
}

TEST(VariableList, MergeKeepsExistingAndRenumbersMovedEnumerations) {
    const std::string dir = UseEmptyProgramFolder();
    // The list to merge: its enumeration Colors (ID 42) collides, Modes exists already.
    gVarCount = InitInternalVariables();
    AddVar("Level", 0, 1).Comment = "from the list";
    AddVar("Paint", 42, 1);
    AddVar("Mode2", 43, 1);
    // The counts are not set here. The writer goes by the names in the tables, so these entries
    // reach the file all the same.
    gEnum[0].Name = "Colors";
    gEnum[0].ID = 42;
    gEnum[0].MaxEntries = 2;
    gEnum[0].Entry.Set(1, "Red");
    gEnum[1].Name = "Modes";
    gEnum[1].ID = 43;
    gEnum[1].MaxEntries = 1;
    gNV[0].Name = "nviTemp";
    gNV[0].TypeID = 1;
    gNV[1].Name = "nvoOut";
    gNV[1].TypeID = 2;
    gScheduler[0].Name = "Scheduler1";
    gScheduler[0].Variable[0] = "list";
    gScheduler[1].Name = "Scheduler2";
    gLogic[0].Name = "L1";
    ASSERT_TRUE(WriteVarList(dir + "/other.lst"));

    // The project it is merged into.
    ResetTables();
    gVarCount = InitInternalVariables();
    // Same name as in the list but another comment, to see which side wins. The entries nviTemp
    // and Scheduler1 below serve the same purpose.
    AddVar("Level", 0, 1).Comment = "mine";
    // 100 bytes from 0x3000 on cover the address that Paint was given in the other list, so
    // keeping the addresses read would make the two overlap.
    AddVar("Big", 0, 100);
    gEnum[0].Name = "Modes";
    gEnum[0].ID = 42;
    gEnum[0].MaxEntries = 1;
    gEnumCount = 1;
    gNV[0].Name = "nviTemp";
    gNV[0].TypeID = 7;
    gNVCount = 1;
    gScheduler[0].Name = "Scheduler1";
    gScheduler[0].Variable[0] = "mine";
    gSchedulerCount = 1;
    gLogic[0].Name = "L1";
    gLogicCount = 1;

    ReadVarList(dir + "/other.lst", true);
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(Var("Level").Comment, "mine");
    EXPECT_EQ(gEnum[0].Name, "Modes");
    // An enumeration's row is its ID minus 42. Colors asks for row 0, which Modes holds, and moves
    // to the next free row and its ID.
    EXPECT_EQ(gEnum[1].Name, "Colors");       // moved from ID 42 to 43
    EXPECT_EQ(gEnum[1].ID, 43);
    EXPECT_EQ(gEnum[1].Entry[1], "Red");
    EXPECT_EQ(gEnumCount, 2);
    // The two numbers change places: 42 becomes 43 for Colors while 43 becomes 42 for Modes. Each
    // variable has to be renumbered once from its old value; applying the changes one after the
    // other would turn Paint's 42 into 43 and back into 42.
    EXPECT_EQ(Var("Paint").Typ, 43);           // follows its moved enumeration
    EXPECT_EQ(Var("Mode2").Typ, 42);           // takes the existing Modes
    EXPECT_EQ(gNV[0].TypeID, 7);
    EXPECT_EQ(gNV[1].Name, "nvoOut");
    EXPECT_EQ(gNVCount, 2);
    EXPECT_EQ(gScheduler[0].Variable[0], "mine");
    EXPECT_EQ(gScheduler[1].Name, "Scheduler2");
    EXPECT_EQ(gSchedulerCount, 2);
    EXPECT_EQ(gLogicCount, 2);                 // operations are always added
    EXPECT_EQ(gLogic[1].Name, "L1");
    // The placement ran again: no two variables overlap.
    EXPECT_EQ(Var("Level").Adresse, 0x2FFF);
    // Big takes the 100 bytes from 0x3000, so Paint follows at 0x3064 and Mode2, after one byte,
    // at 0x3065.
    EXPECT_EQ(Var("Big").Adresse, 0x3000);
    EXPECT_EQ(Var("Paint").Adresse, 0x3000 + 100);
    EXPECT_EQ(Var("Mode2").Adresse, 0x3000 + 101);

    // A list of the oldest layout is refused for a merge and changes nothing.
    TestUi().messages.clear();
    ReadVarList(kFixtures + "legacy9.lst", true);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("cannot be merged"), std::string::npos);
    EXPECT_EQ(FindVarIndex("Temp"), -1);
    // The address still being the merged one shows that the refusal comes before any table or
    // placement is touched.
    EXPECT_EQ(Var("Big").Adresse, 0x3000);
}

TEST(VariableList, EmptyEnumerationAndUntypedNetworkVariableAreReported) {
    const std::string dir = UseEmptyProgramFolder();
    gEnum[0].Name = "Empty";
    gEnum[0].ID = 42;
    gNV[0].Name = "nviNoType";
    // Both faults are only reported: the file is written and the call succeeds, with one message
    // naming the two.
    ASSERT_TRUE(WriteVarList(dir + "/r.lst"));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("Enumeration Empty (no entries)"), std::string::npos);
    EXPECT_NE(TestUi().messages[0].text.find("Network variable nviNoType (no type)"), std::string::npos);
}

TEST(VariableList, RecordsBeyondATableAreIgnoredAndReportedOnce) {
    const std::string dir = UseEmptyProgramFolder();
    // An empty list gives the five trailers; records are put in front of them.
    ASSERT_TRUE(WriteVarList(dir + "/empty.lst"));
    std::string text = ReadFileBytes(dir + "/empty.lst");
    // A trailer is recognised by its second item, so the records land at the end of the block it
    // closes. If the trailer were not found, insert would throw and not put them somewhere else.
    auto insertBefore = [&](const std::string& trailerStart, const std::string& records) {
        text.insert(text.find("\"@EndOfBlock\"," + trailerStart), records);
    };
    // Ignored records are counted singly, so two entries of the same enumeration count as 2. None
    // of them leaves an enumeration behind, and gEnumCount stays 0.
    insertBefore("\".ID\"", "\"Far\",200,1,1,0,\"x\",\"\"\r\n\"Far\",200,1,1,1,\"y\",\"\"\r\n");   // ID 200: no slot
    std::string schedulers;
    // Twelve schedulers against a table of ten leave 2 over.
    for (int i = 1; i <= 12; ++i) schedulers += "\"Scheduler" + std::to_string(i) + "\",\"a\",\"\",\"\",\"\"\r\n";
    insertBefore("\"Variable0\"", schedulers);
    insertBefore("\"Logic/Comare.Name\"", "\"Op\",\"\",0,,#TRUE#,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    WriteFileBytes(dir + "/big.lst", text);
    ReadVarList(dir + "/big.lst", false);
    EXPECT_EQ(gSchedulerCount, 10);
    EXPECT_EQ(gEnumCount, 0);
    EXPECT_EQ(gLogicCount, 1);   // the operation block is still read whole
    EXPECT_EQ(gLogic[0].Name, "Op");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "2 enumeration records ignored\r\n2 scheduler records ignored");
}

TEST(VariableList, BadInputGivesAMessageAndConsistentTables) {
    const std::string dir = UseEmptyProgramFolder();
    FillProject();
    ASSERT_TRUE(WriteVarList(dir + "/good.lst"));
    const std::string good = ReadFileBytes(dir + "/good.lst");

    // Truncated in the middle of a record of the network-variable block.
    const size_t cut = good.find("\"nviTemp\"") + 20;
    // The quoted name takes 9 of the 20 characters, so the file ends 11 characters further on,
    // inside the record.
    WriteFileBytes(dir + "/cut.lst", good.substr(0, cut));
    ResetTables();
    ReadVarList(dir + "/cut.lst", false);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    const std::string before = good.substr(0, good.find("\"nviTemp\""));
    // The line expected in the message is the one on which the broken record starts: the line ends
    // before it, plus one.
    const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    EXPECT_EQ(TestUi().messages[0].text,
              "The variable list " + dir + "/cut.lst, line " + std::to_string(line) + ": Input past end of file");
    EXPECT_EQ(gVarCount, 49 + 8);
    EXPECT_EQ(gEnumCount, 1);
    // The half-read record is not counted. The variable and enumeration blocks before it were
    // complete and are kept.
    EXPECT_EQ(gNVCount, 0);
    EXPECT_EQ(gSchedulerCount, 0);
    EXPECT_EQ(gLogicCount, 0);

    // Cut after a complete record, a third of the way in: what was read is kept and
    // the list is reported as incomplete, naming the last line there is.
    for (const size_t third : {good.size() / 3, good.find("\"@EndOfBlock\",\".ID\"")}) {
        // The cut is moved on to the next line end, so no record is broken and only the missing
        // rest can be noticed. The second position is the trailer of the enumerations, so that cut
        // falls exactly between two blocks.
        const size_t lineEnd = good.find("\r\n", third) + 2;
        const std::string kept = good.substr(0, lineEnd);
        WriteFileBytes(dir + "/third.lst", kept);
        ResetTables();
        TestUi().messages.clear();
        ReadVarList(dir + "/third.lst", false);
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text,
                  "The variable list " + dir + "/third.lst ends early after line " +
                      std::to_string(std::count(kept.begin(), kept.end(), '\n')) + ": what follows it is missing.");
        EXPECT_GE(gVarCount, 49);
    }

    // Bytes that are no list of any layout (no comma in the first line, so not a
    // later layout; not lines of the oldest one either) are refused: no table changes.
    {
        ResetTables();
        gVarCount = InitInternalVariables();
        // Markers in a row far behind the predefined variables and in another table show whether a
        // refused file has cleared anything.
        gVar[100].Name = "Kept";
        gEnum[0].Name = "KeptEnum";
        std::mt19937 garbage(3);
        std::string bytes(3000, '\0');
        for (char& c : bytes) c = static_cast<char>(garbage() % 256);
        // The fixed seed gives the same bytes in every run; this edit and the two after it steer
        // them past the other layouts and the NUL check to the refusal tested here.
        bytes[0] = 'x';
        std::replace(bytes.begin(), bytes.begin() + 200, ',', ';');
        std::replace(bytes.begin(), bytes.end(), '\0', '0');   // text bytes: a NUL refuses a file before its layout
        WriteFileBytes(dir + "/garbage.lst", bytes);
        TestUi().messages.clear();
        ReadVarList(dir + "/garbage.lst", false);
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_NE(TestUi().messages[0].text.find("The variable list " + dir + "/garbage.lst cannot be read: line "),
                  std::string::npos)
            << TestUi().messages[0].text;
        EXPECT_EQ(gVar[100].Name, "Kept");
        EXPECT_EQ(gVar[0].Name, "Contrast");
        EXPECT_EQ(gEnum[0].Name, "KeptEnum");
    }

    // An unclosed quote.
    TestUi().messages.clear();
    // The quote opened before Level closes only at the next quote in the line, so the items shift;
    // the last line holds another quote that never closes. One message is expected for all of it.
    WriteFileBytes(dir + "/open.lst", "\"Level,0,1,3,0,1,0,\"\",0,1,\"\",0,\"\",0,0,0,\"\",\"\",0,0,#FALSE#,#FALSE#\r\n\"x");
    ResetTables();
    ReadVarList(dir + "/open.lst", false);
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_LE(gVarCount, MaxVars);

    // Random bytes, of several seeds: never a crash, counts within the tables.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(2000, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() % 256);
        // Every second round starts with 300 bytes of a good list. That gets the reader past the
        // choice of the layout, so the random bytes meet the record reader too.
        if (round % 2) bytes = good.substr(0, 300) + bytes;
        WriteFileBytes(dir + "/rnd.lst", bytes);
        ResetTables();
        ReadVarList(dir + "/rnd.lst", false);
        EXPECT_LE(gVarCount, MaxVars);
        EXPECT_LE(gNVCount, 63);
        EXPECT_LE(gSchedulerCount, MaxSchedulers);
        EXPECT_LE(gLogicCount, MaxLogics);
        EXPECT_LE(gEnumCount, MaxEnums);
    }
}

// Most records are read straight away and only then held to their number of
// items; the full rules count the items first. Both give the same tables and the
// same messages (lines included) for records of every awkward shape, in a list
// and in Init.ini, each also with a damaged record after it.
TEST(VariableList, RecordsReadStraightAwayGiveWhatCountingFirstGives) {
    // The list lies one folder below the program folder, so an Init.ini put beside it is found as
    // the list's own and the program folder stays without one.
    const std::string dir = UseEmptyProgramFolder() + "/roads";
    fs::create_directories(dir);
    FillProject();
    ASSERT_TRUE(WriteVarList(dir + "/good.lst"));
    const std::string good = ReadFileBytes(dir + "/good.lst");
    const size_t level = good.find("\"Level\"");
    const size_t nv = good.find("\"nviTemp\"");
    const size_t firstTrailer = good.find("\"@EndOfBlock\"");
    const size_t lastTrailer = good.rfind("\"@EndOfBlock\"");
    const std::string levelLine = good.substr(level, good.find("\r\n", level) + 2 - level);
    // The predefined variables and the trailer.
    const std::string initIni =
        good.substr(0, level) + good.substr(firstTrailer, good.find("\r\n", firstTrailer) + 2 - firstTrailer);
    // The record at `pos` with a line end in place of its third comma.
    auto broken = [](const std::string& text, size_t pos) {
        // After three steps `pos` is just behind the third comma, so pos - 1 cuts the comma away.
        // The record of Level becomes "Level",0,1 on one line and goes on with its fourth item on
        // the next.
        for (int i = 0; i < 3; ++i) pos = text.find(',', pos) + 1;
        return text.substr(0, pos - 1) + "\r\n" + text.substr(pos);
    };
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. One case replaces a text by itself plus a
        // NUL; searching from the same place again would find it without end.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    auto at = [&](size_t pos, const std::string& inserted) {
        return good.substr(0, pos) + inserted + good.substr(pos);
    };
    struct Case {
        const char* what;
        std::string list;
        std::string init;   // "" : no Init.ini in the list's folder
    };
    const std::vector<Case> cases = {
        {"as written", good, ""},
        {"LF line ends", replaced(good, "\r\n", "\n"), ""},
        {"CR line ends", replaced(good, "\r\n", "\r"), ""},
        {"line ends inside quoted texts", replaced(good, "tank level, in %", "tank\r\nlevel\nin\r%"), ""},
        {"a record broken over two lines", broken(good, level), ""},
        {"a record broken in the middle of a number",
         good.substr(0, level + 20) + "\r\n" + good.substr(level + 21), ""},
        {"a record with two items more", at(good.find("\r\n", level), ",1,2"), ""},
        {"a record with an empty item more", at(good.find("\r\n", level), ","), ""},
        {"blank lines and blanks between records", at(level, "\r\n  \r\n\t\n\r"), ""},
        {"numbers out of range",
         replaced(replaced(good, "\"Level\",0", "\"Level\",99999"), "\"nviTemp\",39", "\"nviTemp\",40000"), ""},
        {"text after a closing quote", replaced(good, "\"Level\",", "\"Level\"x,"), ""},
        {"blanks in front of items", replaced(good, "\"Counter\",5,", "  \"Counter\", 5,\t"), ""},
        {"a name without quotes", replaced(good, "\"Counter\",", "Counter,"), ""},
        {"names that begin with @",
         at(level, "\"@Note\",0,0,0,0,0,0,\"\",0,1,\"\",0,\"\",0,0,0,\"\",\"\",0,0,#FALSE#,#FALSE#\r\n"
                   "\"@Short\",1\r\n"),
         ""},
        {"a variable named twice", at(firstTrailer, levelLine), ""},
        {"the same in a list of CR line ends", replaced(at(firstTrailer, levelLine), "\r\n", "\r"), ""},
        {"a record where another block's records stand", at(nv, levelLine), ""},
        {"no line end after the last record", good.substr(0, good.size() - 2), ""},
        {"cut in the middle of a record", good.substr(0, nv + 20), ""},
        {"cut after a comma", good.substr(0, good.find(',', nv) + 1), ""},
        {"a quote left open at the end", at(lastTrailer, "\"open,1,2\r\n"), ""},
        {"a quoted text running to the end", good.substr(0, nv) + "\"nviTemp\r\n", ""},
        {"an end-of-file mark", good + "\x1A", ""},
        {"a NUL inside an item", replaced(good, "\"Level\",0,1", "\"Level\",0,1" + std::string(1, '\0')), ""},
        {"Init.ini as written", good, initIni},
        {"Init.ini with a record broken over two lines and one out of range",
         good, [&] {
             // The first record is broken over two lines, then the type of InternalTime is
             // replaced. The quoted name and its comma are 15 characters long, so `typ` is where
             // the type item starts; 99999 does not fit into 16 bits. The message for it has to
             // name the right line although a record before it took two.
             const std::string cut = broken(initIni, 0);
             const size_t typ = cut.find("\"InternalTime\",") + 15;
             return cut.substr(0, typ) + "99999" + cut.substr(cut.find(',', typ));
         }()},
        {"Init.ini of LF line ends with a blank line", good, replaced(initIni, "\r\n", "\n\n")},
        {"Init.ini cut in a record", good, initIni.substr(0, initIni.size() / 2)},
    };
    // The tables as the writer gives them back, their counts and the messages.
    auto readBy = [&](const Case& c, bool countFirst) {
        SetVarListCountItemsFirst(countFirst);
        // An Init.ini left by the case before would otherwise be used for a case that has none.
        fs::remove(dir + "/Init.ini");
        if (!c.init.empty()) WriteFileBytes(dir + "/Init.ini", c.init);
        WriteFileBytes(dir + "/plant.lst", c.list);
        ResetTables();
        TestUi().messages.clear();
        ReadVarList(dir + "/plant.lst", false);
        std::string outcome = std::to_string(gVarCount) + " " + std::to_string(gEnumCount) + " " +
                              std::to_string(gNVCount) + " " + std::to_string(gSchedulerCount) + " " +
                              std::to_string(gLogicCount) + "\n";
        // The messages are collected before the tables are written, so that reports of the writer
        // do not mix with those of the reader.
        for (const auto& m : TestUi().Texts()) outcome += m + "\n";
        EXPECT_TRUE(WriteVarList(dir + "/again.lst"));
        // The switch is global, so it is set back before returning; later reads would otherwise go
        // on counting first.
        SetVarListCountItemsFirst(false);
        return outcome + ReadFileBytes(dir + "/again.lst");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readBy(c, false), readBy(c, true));
        // The same with a record out of range further on, whose message names its line.
        const Case later{c.what, replaced(c.list, "\"nviTemp\",39", "\"nviTemp\",40000"),
                         replaced(c.init, "\"Backlight\",0", "\"Backlight\",40000")};
        // The damaged number 40000 is above the 16-bit limit of 32767. Its message carries a line
        // number, so the two ways must also agree on how many lines the odd record before it took.
        EXPECT_EQ(readBy(later, false), readBy(later, true));
    }
}

// Definitions held aside stand in the program's place only within the guard's
// scope: a failure there leaves both sides as they were.
TEST(VariableList, HeldDefinitionsGoBackOnEveryWayOut) {
    AddVar("Project", 8, 2);
    const int16_t projectCount = gVarCount;
    HeldDefinitions held;
    held.vars.resize(1);
    held.vars[0].Name = "Incoming";
    held.varCount = 1;
    held.schedulers.resize(1);
    held.schedulers[0].Name = "Scheduler1";
    held.schedulerCount = 1;
    // The second pass starts from what the first one gave back, so it also shows that `held` was
    // restored completely.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "returning");
        try {
            // The guard needs a name: a temporary would be destroyed at the end of the statement
            // and the project would be back before the checks below.
            const DefinitionsSwappedIn looking(held);
            EXPECT_EQ(gVar[0].Name, "Incoming");
            EXPECT_EQ(gScheduler[0].Name, "Scheduler1");
            EXPECT_EQ(FindVarIndex("Project"), -1);
            // Leaving the block by the exception destroys the guard before the handler runs, so
            // the checks after it see the project's tables again.
            if (fails) throw std::runtime_error("the check failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_GE(FindVarIndex("Project"), 0);
        EXPECT_EQ(FindVarIndex("Incoming"), -1);
        EXPECT_EQ(gVarCount, projectCount);
        EXPECT_TRUE(gScheduler[0].Name.empty());
        EXPECT_EQ(held.vars[0].Name, "Incoming");
        EXPECT_EQ(held.varCount, 1);
        EXPECT_EQ(held.schedulers[0].Name, "Scheduler1");
    }
}

TEST(VariableList, WriterKeepsThePreviousFileAndWritesTheTemporaryCopy) {
    const std::string dir = UseEmptyProgramFolder();
    gVarListFile = dir + "/plant.lst";
    gVarCount = InitInternalVariables();
    ASSERT_TRUE(WriteVarList(gVarListFile));
    const std::string first = ReadFileBytes(gVarListFile);
    // One more variable makes the second file differ from the first, so the backup can be told
    // from the new list.
    AddVar("More", 0, 1);
    ASSERT_TRUE(WriteVarList(gVarListFile));
    // The previous content is kept under the full file name with .Bak added, plant.lst.Bak.
    EXPECT_EQ(ReadFileBytes(gVarListFile + ".Bak"), first);
    // A folder that does not exist makes the writer return false and report the system's reason;
    // no exception reaches the caller.
    EXPECT_FALSE(WriteVarList(dir + "/no/such/folder.lst"));
    EXPECT_EQ(TestUi().messages.back().text,
              "Path not found\r\nCannot write " + dir + "/no/such/folder.lst: No such file or directory");
}

}  // namespace
