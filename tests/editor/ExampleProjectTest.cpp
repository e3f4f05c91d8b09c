// The example project that ships for users (examples/boiler): it opens without a
// word, it is laid out as its README describes it and as the editor's tools make
// objects, and the program itself builds it with exit status 0. (Open then Save
// and Ok in every dialog: tests/editor/ui/OkWithoutChangeTest.cpp.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>

#include "data/DisplaySettings.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/SchedulerVariables.h"
#include "editor/ProjectCommands.h"
#include "model/Document.h"
#include "model/cGraph.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "store/TypeTables.h"
#include "support/TestEnvironment.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kExample = std::string(MORVELAN_EXAMPLES) + "/boiler";
const std::set<std::string> kProjectFiles = {"SNVT.lst", "boiler.mvl", "boiler.lst", "boiler.bib"};

// The example copied into a fresh folder (saving and building write into it).
std::string CopyExample() {
    const std::string dir = TempDir() + "/boiler/";
    fs::create_directory(dir);
    for (const std::string& name : kProjectFiles) fs::copy_file(kExample + "/" + name, dir + name);
    return dir;
}

using plant::FileNames;

}  // namespace

TEST(ExampleProject, HoldsOnlyItsOwnFiles) {
    EXPECT_EQ(FileNames(kExample), (std::set<std::string>{"README.md", "SNVT.lst", "boiler.mvl", "boiler.lst",
                                                          "boiler.bib"}));
}

TEST(ExampleProject, OpensSilentlyWithPagesInOrderAndEveryObjectKindOnce) {
    const std::string dir = CopyExample();
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    ASSERT_TRUE(OpenProjectFile(dir + "boiler.mvl"));
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages.front().text;

    // Pages 1, 2, 3, ... without a gap; the user's pages first, then the two the
    // scheduler generated.
    std::vector<std::string> pages;
    int16_t expected = 1;
    std::map<int16_t, int> kinds;   // on the user's pages
    for (const PagePtr& page : *gPages) {
        EXPECT_EQ(page->PageNum(), expected++) << page->Name();
        pages.push_back(page->Name());
        if (page->Name().rfind("__", 0) == 0) continue;
        for (const PageObjectPtr& o : *page) ++kinds[o->Tag()];
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Overview", "Settings", "History", "__SchedulerHolidays",
                                               "__Scheduler1"}));
    for (int16_t kind : {ObjectKind::Rectangle, ObjectKind::Clock, ObjectKind::Bitmap, ObjectKind::Diagram,
                         ObjectKind::Bargraph, ObjectKind::Remark})
        EXPECT_EQ(kinds[kind], 1) << "object kind " << kind;
    EXPECT_GE(kinds[ObjectKind::Line], 1);
    EXPECT_GE(kinds[ObjectKind::Text], 1);

    // What the tools and the dialogs make: the diagram shows an array (its list
    // offers nothing else), the clock is 71 pixels square inside the display.
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& o : *page) {
            if (const auto diagram = std::dynamic_pointer_cast<cGraph>(o); diagram && o->Tag() == ObjectKind::Diagram) {
                const int16_t slot = FindVarIndex(diagram->Variable());
                ASSERT_GE(slot, 0) << diagram->Variable();
                EXPECT_GT(gVar[static_cast<size_t>(slot)].Array, 1) << diagram->Variable();
            }
            if (o->Tag() == ObjectKind::Clock) {
                EXPECT_EQ(o->X2() - o->X1(), 70);
                EXPECT_EQ(o->Y2() - o->Y1(), 70);
                EXPECT_GE(o->X1(), 0);
                EXPECT_GE(o->Y1(), 0);
                EXPECT_LE(o->X2(), gMaxX);
                EXPECT_LE(o->Y2(), gMaxY);
            }
        }

    // The definitions the README names.
    EXPECT_EQ(gEnum[0].Name, "BurnerState");
    std::set<std::string> nvs, operations;
    for (const tNV& nv : gNV)
        if (!nv.Name.empty()) nvs.insert(nv.Name);
    for (const tLogic& op : gLogic)
        if (!op.Name.empty()) operations.insert(op.Name);
    EXPECT_EQ(nvs, (std::set<std::string>{"nviOutsideTemp", "nvoFlowTemp", "nviHeatRequest"}));
    EXPECT_EQ(operations, (std::set<std::string>{"FlowTooCold", "BurnerDemand"}));
    EXPECT_EQ(gScheduler[0].Name, "Scheduler1");
    EXPECT_EQ(gScheduler[0].Variable[0], "NightMode");
    // Its scheduler finds each of its variables in the shape it needs, and a
    // second one may stand beside it (the type names as the program's start fills them).
    FillTypeTables(false);
    for (const SchedulerVariableShape& need : SchedulerVariableShapes(1)) {
        const int16_t slot = FindVarIndex(need.name);
        ASSERT_GE(slot, 0) << need.name;
        const tVariable& v = gVar[static_cast<size_t>(slot)];
        EXPECT_TRUE(FitsShape(v.Typ, v.Laenge, v.Array, need))
            << need.name;
    }
    EXPECT_EQ(SchedulerShapeConflicts(2), "");
}

TEST(ExampleProject, TheProgramBuildsItWithExitStatusZero) {
    const std::string dir = CopyExample();
    const std::string home = TempDir();
    const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home +
                                "' XDG_CONFIG_HOME='" + home + "/config' '" + MORVELAN_BIN_DIR + "/morvelan' '" + dir +
                                "boiler.mvl' >'" + home + "/out.txt' 2>'" + home + "/err.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(home + "/err.txt");
    EXPECT_EQ(ReadFileBytes(home + "/err.txt"), "");
    std::set<std::string> expected = kProjectFiles;
    for (const char* name : {"iVars.h", "boiler.nc", "boiler.nc.old", "init.bin", "boiler.mv$", "boiler.ls$", "boiler.bi$"})
        expected.insert(name);
    EXPECT_EQ(FileNames(dir), expected);
    EXPECT_NE(ReadFileBytes(dir + "boiler.nc").find("SNVT_temp_p  nvoFlowTemp ;"), std::string::npos);
    // The project's own files are left as they were.
    for (const std::string& name : kProjectFiles)
        EXPECT_EQ(ReadFileBytes(dir + name), ReadFileBytes(kExample + "/" + name)) << name;
}
