#include <gtest/gtest.h>

#include "model/Document.h"
#include "model/ModelTestSupport.h"
#include "model/KeyedList.h"
#include "model/PageObjectFactory.h"
#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "support/TestEnvironment.h"

TEST(cLines, AddGivesFiveDigitIdsNeverReused) {
    cLines page;
    EXPECT_EQ(page.Count(), 0);
    auto a = page.Add(std::make_shared<cText>());
    EXPECT_EQ(a->ID(), "00001");
    page.Delete("00001");
    auto b = page.Add(std::make_shared<cText>());
    EXPECT_EQ(b->ID(), "00002");
    auto c = page.Add(std::make_shared<cLine>());
    EXPECT_EQ(page.Item("00003"), c);
    EXPECT_EQ(page.Item(1L), b);
    std::vector<std::string> ids;
    for (const auto& o : page) ids.push_back(o->ID());
    EXPECT_EQ(ids, (std::vector<std::string>{"00002", "00003"}));
    EXPECT_THROW(page.Item("00001"), ProgramError);
    EXPECT_THROW(page.Item(3L), ProgramError);
    EXPECT_THROW(page.Delete(0L), ProgramError);
}

TEST(cLines, LineWithAnIdKeepsItAndTheKeyClashFails) {
    cLines page;
    auto l = std::make_shared<cLine>();
    l->ID("00001");
    IdSet set = IdSet::Taken;
    page.Add(l, &set);   // gets counter 1: the same key it already has
    EXPECT_EQ(l->ID(), "00001");
    EXPECT_EQ(set, IdSet::InUse);
    EXPECT_TRUE(TestUi().messages.empty());   // the caller tells the user
    auto m = std::make_shared<cLine>();
    m->ID("00001");
    try {
        page.Add(m);
        ADD_FAILURE();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 457);
    }
    // One handed over by move stays with the caller.
    PageObjectPtr handed = m;
    EXPECT_THROW(page.Add(std::move(handed)), ProgramError);
    EXPECT_EQ(handed, m);
    EXPECT_EQ(page.Count(), 1);
}

TEST(cLines, ThirtyTwoThousandSevenHundredSixtyEighthAddOverflows) {
    cLines page;
    auto t = std::make_shared<cText>();
    for (int i = 0; i < 32767; ++i) {
        page.Add(t);
        page.Delete(1L);
    }
    EXPECT_THROW(page.Add(t), ProgramError);
}

TEST(cLines, PageIdAcceptedOnce) {
    cLines page;
    EXPECT_EQ(page.ID("Page00001"), IdSet::Taken);
    EXPECT_EQ(page.ID("Page00002"), IdSet::InUse);
    EXPECT_EQ(page.ID(), "Page00001");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(cLines, HeaderRecordClampsAndOrdersTheAreaAndLeavesThePage) {
    struct Case {
        int x1, y1, x2, y2, akt, num;
        std::string record;
    };
    const Case cases[] = {
        {239, 0, 0, 127, 5, 3, Bytes({'S', 0, 0, 239, 127, 5, 3, 3})},
        {150, 0, 239, 127, 0, 1, Bytes({'S', 150, 0, 89, 127, 0, 1, 1})},
        {0, 0, 239, 127, 300, 2, Bytes({'S', 0, 0, 239, 127, 255, 2, 2})},
        {-4, 140, 10, 20, 1, 1, Bytes({'S', 0, 20, 10, 107, 1, 1, 1})},
    };
    for (const auto& c : cases) {
        cLines p;
        p.X1(c.x1);
        p.Y1(c.y1);
        p.X2(c.x2);
        p.Y2(c.y2);
        p.AktZeit(c.akt);
        p.PageNum(c.num);
        EXPECT_EQ(p.Export(239, 127), c.record) << c.x1;
        EXPECT_EQ(p.X1(), c.x1);
        EXPECT_EQ(p.Y1(), c.y1);
        EXPECT_EQ(p.X2(), c.x2);
        EXPECT_EQ(p.Y2(), c.y2);
        EXPECT_EQ(p.AktZeit(), c.akt);
    }
    // The display the record is made for is the caller's: the same page gives
    // each display its own record and the program-wide one is not read.
    cLines small;
    small.X2(239);
    small.Y2(100);
    gMaxX = 0;
    gMaxY = 0;
    EXPECT_EQ(small.Export(127, 63), Bytes({'S', 0, 0, 127, 63, 0, 0, 0}));
    EXPECT_EQ(small.Export(239, 127), Bytes({'S', 0, 0, 239, 100, 0, 0, 0}));
    EXPECT_EQ(small.X2(), 239);
    cLines bad;
    bad.AktZeit(-1);
    EXPECT_THROW(bad.Export(239, 127), ProgramError);
    bad.AktZeit(0);
    bad.PageNum(256);
    EXPECT_THROW(bad.Export(239, 127), ProgramError);
}

TEST(cPages, AddKeysAndLookups) {
    cPages list;
    auto p1 = list.Add(1, "Main", 0, 0, 239, 127, 5);
    EXPECT_EQ(p1->ID(), "Page00001");
    EXPECT_EQ(p1->Name(), "Main");
    EXPECT_EQ(p1->AktZeit(), 5);
    EXPECT_EQ(p1->Y2(), 127);
    list.Remove("Page00001");
    auto p2 = list.Add(1, "Other", 0, 0, 10, 10, 0);
    EXPECT_EQ(p2->ID(), "Page00002");
    auto p3 = list.Add(2, "Third", 0, 0, 10, 10, 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item("Page00003"), p3);
    EXPECT_EQ(list.Item(1L), p2);
    EXPECT_THROW(list.Item("Page00001"), ProgramError);
    EXPECT_THROW(list.Remove(5L), ProgramError);
    list.Remove(1L);
    EXPECT_EQ(list.Item(1L), p3);
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(cBitmaps, KeysPositionsAndMessages) {
    cBitmaps lib;
    EXPECT_EQ(lib.Item("1").entry, nullptr);   // an empty library gives nothing
    EXPECT_EQ(lib.Item("1").message, "Bitmap (Index=1) doesn't exist !");
    std::vector<BitmapPtr> e;
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_shared<cBitmap>();
        b->Name("B" + std::to_string(i + 1));
        e.push_back(lib.Add(b));
    }
    EXPECT_EQ(e[0]->BiblioID(), "00001");
    EXPECT_EQ(e[2]->BiblioID(), "00003");
    struct Case {
        std::string index;
        BitmapPtr entry;
        std::string message, title;
    };
    const Case cases[] = {
        {"00002", e[1], "", ""},
        {"4", e[0], "Bitmap (Index=4) doesn't exist !", "Bitmap Error"},
        {"0", e[0], "Bitmap (Index=0) doesn't exist !", "Bitmap Error"},
        {"", nullptr, "", ""},
        {"abc", nullptr, "Type mismatch", ""},
    };
    for (const Case& c : cases) {
        const cBitmaps::ItemLookup found = lib.Item(c.index);
        EXPECT_EQ(found.entry, c.entry) << c.index;
        EXPECT_EQ(found.message, c.message) << c.index;
        EXPECT_EQ(found.title, c.title) << c.index;
    }
    EXPECT_EQ(lib.Item(4L).message, "Bitmap (Index=4) doesn't exist !");
    EXPECT_TRUE(TestUi().messages.empty());   // the caller shows them
    // After deleting the first entry positions shift, keys do not.
    lib.Delete("00001");
    EXPECT_EQ(lib.Item(2L).entry, e[2]);
    EXPECT_EQ(lib.ItemByKey("00002"), e[1]);
    EXPECT_EQ(lib.ItemByKey("00001"), nullptr);
    EXPECT_EQ(lib.FindByName("B3"), e[2]);
    EXPECT_EQ(lib.PositionOfName("B3"), 2);
    EXPECT_THROW(lib.Delete("00001"), ProgramError);
    EXPECT_THROW(lib.Delete(3L), ProgramError);
    auto n = lib.Add(std::make_shared<cBitmap>());
    EXPECT_EQ(n->BiblioID(), "00004");
}

// Keys, positions and the order stay in step through adds and deletes of both
// kinds on a full page.
TEST(cLines, KeysAndPositionsAgreeOnAFullPage) {
    cLines page;
    std::vector<PageObjectPtr> kept;
    for (int i = 0; i < 300; ++i) kept.push_back(page.Add(std::make_shared<cText>()));
    page.Delete(1L);
    page.Delete("00150");
    page.Delete(page.Count());
    kept.erase(kept.end() - 1);      // "00300"
    kept.erase(kept.begin() + 149);  // "00150"
    kept.erase(kept.begin());        // "00001"
    kept.push_back(page.Add(std::make_shared<cLine>()));
    EXPECT_EQ(kept.back()->ID(), "00301");
    ASSERT_EQ(page.Count(), static_cast<long>(kept.size()));
    long position = 0;
    for (const auto& o : page) {
        ++position;
        EXPECT_EQ(o, kept[static_cast<size_t>(position - 1)]);
        EXPECT_EQ(page.Item(position), o);
        EXPECT_EQ(page.Item(o->ID()), o);
    }
    for (const std::string gone : {"00001", "00150", "00300"}) {
        EXPECT_THROW(page.Item(gone), ProgramError);
        EXPECT_THROW(page.Delete(gone), ProgramError);
    }
}

// An emptied page forgets its keys with its objects: the IDs start again at
// "00001" without a clash, and an old key finds nothing.
TEST(cLines, ClearEmptiesTheKeysWithTheObjects) {
    cLines page;
    for (int i = 0; i < 3; ++i) page.Add(std::make_shared<cText>());
    page.Clear();
    EXPECT_EQ(page.Count(), 0);
    EXPECT_THROW(page.Item("00002"), ProgramError);
    auto a = page.Add(std::make_shared<cLine>());
    auto b = page.Add(std::make_shared<cText>());
    EXPECT_EQ(a->ID(), "00001");
    EXPECT_EQ(page.Item("00001"), a);
    EXPECT_EQ(page.Item("00002"), b);
    EXPECT_EQ(page.Item(2L), b);
    EXPECT_THROW(page.Item("00003"), ProgramError);
    page.Delete("00001");
    EXPECT_EQ(page.Item(1L), b);
    EXPECT_TRUE(TestUi().messages.empty());
}

// Objects that bring an ID of their own (moved from another page, or given one
// by hand) are kept under it, out of the page's order or in another form: each
// is found by exactly that key, other spellings of the number find nothing, and
// a key already on the page is refused.
TEST(cLines, KeysBroughtByTheObjectsAreFoundAsTheyStand) {
    cLines other;
    std::vector<PageObjectPtr> moved;
    // Lines keep an ID once given (a text takes the new one).
    for (int i = 0; i < 5; ++i) moved.push_back(other.Add(std::make_shared<cLine>()));   // "00001" .. "00005"
    cLines page;
    auto a = page.Add(std::make_shared<cText>());   // "00001"
    auto b = page.Add(std::make_shared<cText>());   // "00002"
    page.Add(moved[4]);                             // keeps "00005", the counter is at 3
    auto c = page.Add(std::make_shared<cText>());   // "00004": lower than the key before it
    auto named = std::make_shared<cLine>();
    named->ID("Head");
    page.Add(named);
    TestUi().messages.clear();
    struct Case {
        std::string key;
        PageObjectPtr found;   // nullptr: none
    };
    const Case cases[] = {
        {"00001", a}, {"00002", b}, {"00005", moved[4]}, {"00004", c}, {"Head", named},
        {"00003", nullptr}, {"4", nullptr}, {"000004", nullptr}, {"0000x", nullptr}, {"head", nullptr}, {"", nullptr},
    };
    for (const Case& k : cases) {
        if (k.found)
            EXPECT_EQ(page.Item(k.key), k.found) << k.key;
        else
            EXPECT_THROW(page.Item(k.key), ProgramError) << k.key;
    }
    // Clashes with a key of either form fail 457 and leave the page as it was.
    for (const std::string key : {"00004", "Head"}) {
        auto clash = std::make_shared<cLine>();
        clash->ID(key);
        try {
            page.Add(clash);
            ADD_FAILURE() << key;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), 457) << key;
        }
    }
    EXPECT_EQ(page.Count(), 5);
    page.Delete("Head");
    page.Delete("00005");
    EXPECT_EQ(page.Count(), 3);
    EXPECT_EQ(page.Item(3L), c);
    EXPECT_EQ(page.Item("00004"), c);
    EXPECT_THROW(page.Item("Head"), ProgramError);
    // The next object takes the next number as ever.
    EXPECT_EQ(page.Add(std::make_shared<cLine>())->ID(), "00008");
    EXPECT_EQ(page.Item("00008"), page.Item(4L));
}

// An object's ID reads back exactly as it was written, whatever its form.
TEST(cLines, ObjectIdsReadBackAsWritten) {
    for (const std::string id : {"00001", "00000", "99999", "32767", "1", "000001", "0000x", "-0001", "Head", " 0001", ""}) {
        cText t;
        t.ID("Other text first");
        t.ID(id);
        EXPECT_EQ(t.ID(), id);
        cText copy = t;
        EXPECT_EQ(copy.ID(), id);
        cLine once;
        once.ID(id);
        EXPECT_EQ(once.ID(), id);
    }
}

// Reserving room changes nothing a page shows.
TEST(cLines, ReserveKeepsTheObjects) {
    cLines page;
    auto a = page.Add(std::make_shared<cText>());
    page.Reserve(1000);
    page.Reserve(0);
    auto b = page.Add(std::make_shared<cText>());
    EXPECT_EQ(page.Count(), 2);
    EXPECT_EQ(page.Item("00001"), a);
    EXPECT_EQ(page.Item(2L), b);
}

// The library's lookup by name follows every change: entries added and
// deleted, names changed after the entry was added, several entries of one
// name (the first counts).
TEST(cBitmaps, LookupByNameFollowsEveryChange) {
    cBitmaps lib;
    auto entry = [&](const std::string& name) {
        auto b = std::make_shared<cBitmap>();
        b->Name(name);
        return lib.Add(b);
    };
    auto a = entry("Pump");
    auto b = entry("Valve");
    auto c = entry("Pump");
    auto check = [&](const std::string& name, const BitmapPtr& found, long position) {
        EXPECT_EQ(lib.FindByName(name), found) << name;
        EXPECT_EQ(lib.PositionOfName(name), position) << name;
    };
    check("Pump", a, 1);
    check("Valve", b, 2);
    check("pump", nullptr, 0);
    check("", nullptr, 0);
    a->Name("Motor");   // renamed in the library: the second "Pump" is now the first
    check("Pump", c, 3);
    check("Motor", a, 1);
    b->Name("Fan	A");   // stored with a blank
    check("Fan A", b, 2);
    check("Valve", nullptr, 0);
    lib.Delete(1L);
    check("Motor", nullptr, 0);
    check("Pump", c, 2);
    auto d = entry("Motor");
    check("Motor", d, 3);
    lib.Delete("00003");
    check("Pump", nullptr, 0);
    check("Motor", d, 2);
    // A placed bitmap of the same name is no entry of the library.
    cBitmap placed;
    placed.Name("Pump");
    check("Pump", nullptr, 0);
}

TEST(KeyedList, FiveDigitsAsTheCounterIsWritten) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00000"}, {7, "00007"}, {120, "00120"}, {32767, "32767"}, {99999, "99999"}, {100000, "100000"},
        {-1, "-0001"}, {-32768, "-32768"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FiveDigits(value), text) << value;
}

// The number a page gives an object leaves the same ID, answer and key as its
// five-digit text would, for every kind and whatever ID the object had.
TEST(cLines, PageNumberActsAsItsFiveDigitText) {
    const int16_t kinds[] = {ObjectKind::Line,    ObjectKind::Rectangle, ObjectKind::Clock, ObjectKind::Bitmap,
                             ObjectKind::Diagram, ObjectKind::Bargraph,  ObjectKind::Text,  ObjectKind::Remark};
    for (const int16_t kind : kinds)
        for (const std::string before : {"", "00007", "Head", "123456"})
            for (const int number : {1, 7, 32767, 99999, 0, -1, 100000}) {
                SCOPED_TRACE(::testing::Message() << kind << " '" << before << "' " << number);
                PageObjectPtr byNumber = NewPageObject(kind), byText = NewPageObject(kind);
                if (!before.empty()) {
                    byNumber->ID(before);
                    byText->ID(before);
                }
                EXPECT_EQ(byNumber->TakePageNumber(number), byText->ID(FiveDigits(number)));
                EXPECT_EQ(byNumber->ID(), byText->ID());
                EXPECT_EQ(byNumber->IDNumber(), FiveDigitNumber(byText->ID()));
            }
}
