#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/cBitmaps.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "store/IdInUse.h"
#include "support/TestEnvironment.h"

namespace {
void ExpectIdInUseShown(size_t times) {
    ASSERT_EQ(TestUi().messages.size(), times);
    for (const auto& m : TestUi().messages) {
        EXPECT_EQ(m.text, "This ID is already in use");
        EXPECT_EQ(m.title, "");
        EXPECT_EQ(m.buttons, MsgButtons::OK);
        EXPECT_EQ(m.icon, MsgIcon::None);
    }
}
}  // namespace

// The model only reports a kept ID; the adding caller shows the message, once
// for each object that kept its ID, and the object stays under its own key.
TEST(IdInUse, PageAddReportsAKeptIdAndTheCallerShowsIt) {
    struct Case {
        const char* what;
        std::function<PageObjectPtr()> make;
        std::string ownId;   // "" when the object comes without an ID
        IdSet expected;
        bool keepsIds;   // lines and bitmaps accept an ID once
    };
    const std::vector<Case> cases = {
        {"fresh line", [] { return std::make_shared<cLine>(); }, "", IdSet::Taken, true},
        {"line with an ID", [] { return std::make_shared<cLine>(); }, "00007", IdSet::InUse, true},
        {"bitmap with an ID", [] { return std::make_shared<cBitmap>(); }, "00009", IdSet::InUse, true},
        {"text with an ID", [] { return std::make_shared<cText>(); }, "00009", IdSet::Taken, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestUi().messages.clear();
        cLines page;
        PageObjectPtr object = c.make();
        if (!c.ownId.empty()) object->ID(c.ownId);

        IdSet set = IdSet::Taken;
        page.Add(object, &set);
        EXPECT_EQ(set, c.expected);
        EXPECT_TRUE(TestUi().messages.empty());
        EXPECT_EQ(object->ID(), c.expected == IdSet::InUse ? c.ownId : "00001");

        cLines other;
        EXPECT_EQ(AddShowingIdInUse(other, object), object);
        ExpectIdInUseShown(c.keepsIds ? 1 : 0);
        EXPECT_EQ(other.Item(object->ID()), object);

        // Handed over by move, the page holds the caller's pointer itself.
        TestUi().messages.clear();
        cLines third;
        PageObjectPtr handed = object;
        AddShowingIdInUse(third, std::move(handed));
        EXPECT_FALSE(handed);
        ExpectIdInUseShown(c.keepsIds ? 1 : 0);
        EXPECT_EQ(third.Item(object->ID()), object);
    }
}

TEST(IdInUse, LibraryAddReportsAKeptKeyAndTheCallerShowsIt) {
    cBitmaps library;
    auto fresh = std::make_shared<cBitmap>();
    IdSet set = IdSet::InUse;
    library.Add(fresh, &set);
    EXPECT_EQ(set, IdSet::Taken);
    EXPECT_EQ(fresh->BiblioID(), "00001");

    auto keyed = std::make_shared<cBitmap>();
    keyed->BiblioID("00005");
    library.Add(keyed, &set);
    EXPECT_EQ(set, IdSet::InUse);
    EXPECT_TRUE(TestUi().messages.empty());

    cBitmaps other;
    AddShowingIdInUse(other, fresh);   // keeps "00001": the key it is added under
    AddShowingIdInUse(other, std::make_shared<cBitmap>());   // "00002"
    ExpectIdInUseShown(1);
    EXPECT_EQ(other.ItemByKey("00001"), fresh);
    EXPECT_EQ(other.Count(), 2);
}
