#include <gtest/gtest.h>

#include "editor/ProgramState.h"
#include "editor/Repaint.h"
#include "editor/Simulation.h"
#include "data/ItemFile.h"
#include "support/TestEnvironment.h"
#include "PagesTestSupport.h"

namespace {

// The page lines and object lines the project file holds of every page.
std::string PagesAsStored() {
    ItemFileWriter w;
    for (const PagePtr& page : *gPages) {
        page->Save(w);
        for (const PageObjectPtr& o : *page) o->Save(w);
    }
    return w.Buffer();
}

std::vector<int16_t> HighlightedIndexes() {
    std::vector<int16_t> indexes;
    for (const PageObjectPtr& o : *gPage)
        if (IsSimuHighlighted(o.get())) indexes.push_back(std::dynamic_pointer_cast<cText>(o)->Index());
    return indexes;
}

}  // namespace

TEST(Simulation, HighlightMovesThroughTheIndexesInOrderAndWraps) {
    StartWithPages({"Main", "A", "B", "C"});
    AddField(gPage, 0, 0, "nine", 9, "C");
    AddField(gPage, 0, 8, "two", 2, "A");
    AddField(gPage, 0, 16, "none", 0, "B");
    AddField(gPage, 0, 24, "five", 5, "B");
    AddField(gPage, 0, 32, "far", 40, "B");
    AddLine(gPage, ObjectKind::Line, 100, 100, 120, 120);
    SimulationStart();
    EXPECT_TRUE(HighlightedIndexes().empty());

    const std::vector<int16_t> up = {2, 5, 9, 2, 5};
    for (int16_t expected : up) {
        SimuUpClick();
        EXPECT_EQ(HighlightedIndexes(), std::vector<int16_t>{expected});
        EXPECT_EQ(SimuIndex, expected);
    }
    EXPECT_EQ(gSimuLink, "B");
    EXPECT_EQ(gSimuID, "00004");
    const std::vector<int16_t> down = {2, 9, 5};
    for (int16_t expected : down) {
        SimuDownClick();
        EXPECT_EQ(HighlightedIndexes(), std::vector<int16_t>{expected});
    }
    // From the start, down shows the highest index.
    SimulationEnd();
    SimulationStart();
    SimuDownClick();
    EXPECT_EQ(HighlightedIndexes(), std::vector<int16_t>{9});
}

TEST(Simulation, HighlightLooksLikeAnInvertedFieldAndLeavesTheAttributeAlone) {
    StartWithPages({"Main"});
    auto highlighted = AddField(gPage, 16, 16, "Menu", 1, "Main");
    auto own = AddField(gPage, 16, 40, "Own", 2, "Main");
    own->IsInverse(true);   // the user's own setting
    SimulationStart();
    SimuUpClick();
    const Picture during = picTemp;
    EXPECT_FALSE(highlighted->IsInverse());
    EXPECT_TRUE(own->IsInverse());

    // The same picture as when only the highlighted field were inverted.
    SimulationEnd();
    highlighted->IsInverse(true);
    own->IsInverse(false);
    Update_picTemp();
    EXPECT_TRUE(picTemp == during);
    // The highlight is gone when the simulation has ended.
    highlighted->IsInverse(false);
    own->IsInverse(true);
    const Picture plainOwn = picTemp;
    Update_picTemp();
    EXPECT_FALSE(picTemp == plainOwn);
    SimulationStart();
    SimuUpClick();
    SimulationEnd();
    const Picture after = picTemp;
    Update_picTemp();
    EXPECT_TRUE(picTemp == after);
}

TEST(Simulation, OkFollowsTheHighlightedLink) {
    StartWithPages({"Main", "Setup", "Info"});
    AddField(gPage, 0, 0, "first", 3, "Info");
    AddField(gPage, 0, 8, "second", 3, "Setup");   // same index: both shown, the later one followed
    const PagePtr setup = PageNamed("Setup");
    AddField(setup, 0, 0, "back", 4, "Main");
    AddField(setup, 0, 8, "gone", 7, "Nowhere");
    SimulationStart();
    SimuUpClick();
    EXPECT_EQ(HighlightedIndexes(), (std::vector<int16_t>{3, 3}));

    SimuOkClick();
    EXPECT_EQ(gPage, setup);
    EXPECT_EQ(gPageNr, 1);   // following a link leaves the number alone
    EXPECT_EQ(gPageStatus.panel1, "Page: 2(popup)");
    EXPECT_EQ(gPageStatus.label, "Setup");
    EXPECT_EQ(HighlightedIndexes(), std::vector<int16_t>{4});   // the lowest index of the page shown

    // A link to no page: the page stays, the lowest index is shown again.
    SimuUpClick();
    EXPECT_EQ(gSimuLink, "Nowhere");
    SimuOkClick();
    EXPECT_EQ(gPage, setup);
    EXPECT_EQ(HighlightedIndexes(), std::vector<int16_t>{4});

    // The spin control steps from the page where the simulation started.
    PageForwardCommand();
    EXPECT_EQ(gPageNr, 2);
    EXPECT_EQ(gPage, setup);
    EXPECT_EQ(HighlightedIndexes(), std::vector<int16_t>{4});
    SimuOkClick();
    EXPECT_EQ(gPage->Name(), "Main");

    // Ending goes on from the page shown, with one snapshot of it.
    SimuUpClick();
    SimuOkClick();   // to "Setup" again
    const int16_t before = gUndoRing.Pos();
    SimulationEnd();
    EXPECT_EQ(gPageNr, 2);
    EXPECT_EQ(gUndoRing.Pos(), before + 1);
    EXPECT_EQ(gUndoRing.Entry(gUndoRing.Pos()).substr(0, 8), "0#Setup,");
    EXPECT_TRUE(HighlightedIndexes().empty());
}

TEST(Simulation, PageWithoutIndexesHighlightsNothingAndOkFollowsTheLastLink) {
    StartWithPages({"Main", "Setup"});
    AddField(PageNamed("Setup"), 0, 0, "plain", 0, "Main");
    gSimuLink = "Setup";   // from an earlier simulation
    gPage = PageNamed("Setup");
    gPageNr = 2;
    SimulationStart();
    SimuUpClick();
    EXPECT_TRUE(HighlightedIndexes().empty());
    SimuDownClick();
    EXPECT_TRUE(HighlightedIndexes().empty());
    gPage = PageNamed("Main");
    SimuOkClick();
    EXPECT_EQ(gPage->Name(), "Setup");
    SimulationEnd();
}

TEST(Simulation, NothingStoredChangesThroughASimulation) {
    StartWithPages({"Main", "Setup"});
    AddField(gPage, 0, 0, "to setup", 1, "Setup")->IsInverse(true);
    AddField(gPage, 0, 8, "stay", 2, "Main");
    AddLine(gPage, ObjectKind::Rectangle, 100, 10, 150, 40);
    AddField(PageNamed("Setup"), 0, 0, "back", 1, "Main");
    AddField(PageNamed("Setup"), 0, 8, "inverse", 2, "Main")->IsInverse(true);
    const std::string stored = PagesAsStored();

    SimulationStart();
    for (int i = 0; i < 3; ++i) SimuUpClick();
    SimuDownClick();
    SimuOkClick();
    SimuUpClick();
    SimuOkClick();
    SimuUpClick();
    SimuOkClick();
    SimulationEnd();
    EXPECT_EQ(PagesAsStored(), stored);
}

TEST(Simulation, TheProgramResetEndsARunningSimulation) {
    StartWithPages({"Main", "Setup"});
    AddField(gPage, 0, 0, "go", 3, "Setup");
    SimulationStart();
    SimuUpClick();
    ASSERT_EQ(gSimuLink, "Setup");

    ResetProgramState();
    EXPECT_FALSE(gSimuActive);
    EXPECT_EQ(SimuIndex, 0);
    EXPECT_EQ(gSimuLink, "");
    EXPECT_EQ(gSimuID, "");

    // The hook that shows the page status of a followed link is set again.
    StartWithPages({"Main", "Setup"});
    AddField(gPage, 0, 0, "go", 3, "Setup");
    SimulationStart();
    SimuUpClick();
    SimuOkClick();
    EXPECT_EQ(gPageStatus.label, "Setup");
}
