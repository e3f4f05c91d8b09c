// Every kind of diagram and bargraph comes back as the same kind, with all its
// settings, from the project file and from the clipboard.
#include <gtest/gtest.h>

#include <algorithm>

#include "CanvasTestSupport.h"
#include "editor/ClipboardCommands.h"
#include "model/cGraph.h"
#include "model/cPages.h"
#include "store/ProjectFile.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace {

// Takes a table of bargraph and diagram settings, builds a graph from each row and checks that it
// survives two trips: copied as text records and pasted onto an empty page, then saved and read
// into a fresh page set. Graphs are compared through one-line text descriptions, so a setting is
// covered only if the description prints it. The test works on the global page and page set, which
// it swaps between the steps.
struct Kind {
    int16_t tag, typ;
    bool lineTyp;
    int16_t rahmen;
    const char* word;
};
// The last row repeats typ 0 with lineTyp false, so both line kinds of that diagram are covered.
const Kind kinds[] = {
    {ObjectKind::Bargraph, 3, true, 0, "Vertical"},        {ObjectKind::Bargraph, 4, true, 1, "Horizontal"},
    {ObjectKind::Bargraph, 5, true, 1, "VerticalDouble"},  {ObjectKind::Bargraph, 6, true, 0, "HorizontalDouble"},
    {ObjectKind::Diagram, 0, true, 0, "XY-Achse"},         {ObjectKind::Diagram, 1, false, 0, "X-Achse"},
    {ObjectKind::Diagram, 2, true, 0, "Y-Achse"},          {ObjectKind::Diagram, 0, false, 0, "XY-Achse"},
};

std::shared_ptr<cGraph> MakeGraph(const Kind& k, int n) {
    auto g = std::make_shared<cGraph>();
    g->Tag(k.tag);
    g->Typ(k.typ);
    g->LineTyp(k.lineTyp);
    g->Rahmen(k.rahmen);
    // Shifting X by the row index keeps descriptions distinct: row 2 spans 12 to 102.
    g->X1(static_cast<int16_t>(10 + n));
    g->Y1(20);
    g->X2(static_cast<int16_t>(100 + n));
    g->Y2(90);
    g->Variable("Level");
    g->Variable2("Flow");
    g->Variable3("Head");
    g->Maximum("Constant");
    // With 65535 and -32768, a trip through the wrong 16-bit type shows: 65535 read as signed
    // would become -1.
    g->Max(65535);
    g->Minimum("Constant");
    g->Min(-32768);
    g->Zeit("Constant");
    if (k.tag == ObjectKind::Diagram) {
        g->TickX(5);
        g->TickY(7);
        g->Ursprung(1);
        g->iZeit(30);
        g->Anzahl("Constant");
        g->iAnzahl(120);
    }
    return g;
}

std::string Describe(const PageObjectPtr& o) {
    // The cast gives null for another object type, so a wrong kind appears as a mismatch instead
    // of a crash.
    const auto g = std::dynamic_pointer_cast<cGraph>(o);
    if (!g) return "no graph";
    std::string s = std::to_string(g->Tag()) + " " + g->TypWord() + " " + std::to_string(g->Typ()) + " " +
                    // A bargraph has no line kind of its own to keep.
                    (g->Tag() == ObjectKind::Diagram ? (g->LineTyp() ? "G" : "K") : "B") + " r" + std::to_string(g->Rahmen()) + " " +
                    std::to_string(g->X1()) + "," + std::to_string(g->Y1()) + "," + std::to_string(g->X2()) + "," +
                    std::to_string(g->Y2()) + " " + g->Variable() + "/" + g->Variable2() + "/" + g->Variable3() +
                    " " + g->Maximum() + std::to_string(g->Max()) + " " + g->Minimum() + std::to_string(g->Min()) +
                    " " + g->Zeit();
    if (g->Tag() == ObjectKind::Diagram)
        s += " t" + std::to_string(g->TickX()) + "," + std::to_string(g->TickY()) + " u" +
             std::to_string(g->Ursprung()) + " " + std::to_string(g->iZeit()) + " " + g->Anzahl() +
             std::to_string(g->iAnzahl());
    return s;
}

}  // namespace

TEST(GraphRoundTrip, EveryKindThroughTheProjectFileAndTheClipboard) {
    StartEditor(0);
    std::vector<std::string> expected;
    int n = 0;
    for (const Kind& k : kinds) {
        auto g = MakeGraph(k, n++);
        // Checked against a fixed word, because a wrong word on both sides of the later
        // comparisons would go unnoticed.
        ASSERT_EQ(g->TypWord(), k.word);
        gPage->Add(g);
        expected.push_back(Describe(g));
    }
    // Captures nothing and reads gPage at each call, so it describes whichever page is current.
    auto described = [] {
        std::vector<std::string> d;
        for (const PageObjectPtr& o : *gPage) d.push_back(Describe(o));
        return d;
    };

    // The clipboard: the records of the page pasted onto an empty one.
    std::string records;
    for (const PageObjectPtr& o : *gPage) records += o->Copy(true);
    const PagePtr first = gPage;
    gPage = gPages->Add(2, "copy", 0, 0, 239, 127, 0);
    PasteObjects(records);
    // Compared unsorted, so pasting must also keep the order of the records.
    EXPECT_EQ(described(), expected);

    // The project file.
    gPage = first;
    // Otherwise the saved project would hold the pasted copies too.
    gPages->Remove(2L);
    const std::string path = TempDir() + "/graphs.mvl";
    gProjectFile = path;
    ASSERT_TRUE(SaveProjectFile(path));
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, "other", 0, 0, 239, 127, 0);
    ASSERT_TRUE(ReadProjectFile(path, false));
    ASSERT_TRUE(gPage);
    // The file keeps the diagrams ahead of the bargraphs.
    std::vector<std::string> read = described(), sorted = expected;
    // Sorting gives up the order but still catches a lost, doubled or altered graph.
    std::sort(read.begin(), read.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(read, sorted);
    EXPECT_TRUE(TestUi().messages.empty());
}
