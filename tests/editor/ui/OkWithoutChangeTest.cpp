// Ok pressed without a change in the dialog of every object, as the user does it
// (Edit > Properties on the selected object, the real dialogs): the example
// project comes back byte for byte, and Open then Save writes its files back as
// they are; in the test projects a line changes only where Ok itself makes
// something of the object, each such change named here.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/ui/frmBitmap.h"
#include "dialogs/ui/frmPaintObject.h"
#include "editor/ClipboardCommands.h"
#include "editor/EditorState.h"
#include "editor/ProjectCommands.h"
#include "model/Document.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "support/ScriptedUi.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Opens the properties dialog the program opens for the object and presses Ok.
class OkUi : public ScriptedUi {
public:
    int RunModal(const std::string& window) override {
        modalWindows.push_back(window);
        if (window == "frmPaintObject") {
            frmPaintObject d;
            d.cmdOK->click();
            return d.result();
        }
        if (window == "frmBitmap") {
            frmBitmap d;
            d.cmdOK->click();
            return d.result();
        }
        return 0;
    }
};

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// A project in a fresh folder: the project file and its list, library and SNVT list.
struct ProjectCopy {
    std::string dir;
    std::string base;
    std::string File(const char* extension) const { return dir + base + "." + extension; }
};

ProjectCopy CopyProject(const std::string& projectFile, const std::string& list, const std::string& library,
                        const std::string& snvt, const std::string& extraLibrary = "") {
    ProjectCopy copy{TempDir() + "/" + fs::path(projectFile).stem().string() + "/", fs::path(projectFile).stem().string()};
    fs::create_directory(copy.dir);
    fs::copy_file(projectFile, copy.File("mvl"));
    fs::copy_file(list, copy.File("lst"));
    WriteFileBytes(copy.File("bib"), ReadFileBytes(library) + extraLibrary);
    fs::copy_file(snvt, copy.dir + "SNVT.lst");
    return copy;
}

bool Open(const ProjectCopy& project) {
    gSNVTFile = project.dir + "SNVT.lst";
    ReadSNVTList();
    return OpenProjectFile(project.File("mvl"));
}

// A line of the project file as it was saved before and after one Ok.
struct LineChange {
    std::string before, after;
    bool operator<(const LineChange& o) const { return before < o.before || (before == o.before && after < o.after); }
};

// Presses Ok in the dialog of every object that has one (every object), page by
// page, saving after each; returns the project-file lines each Ok changed. The
// variable list and the library must come back as they were.
std::vector<LineChange> OkOnEveryObject(const ProjectCopy& project, int& dialogs) {
    std::vector<LineChange> changes;
    EXPECT_TRUE(ProjectSave());
    std::map<std::string, std::string> saved;
    for (const char* extension : {"mvl", "lst", "bib"}) saved[extension] = ReadFileBytes(project.File(extension));
    const auto& ui = dynamic_cast<OkUi&>(*ThePlatform().ui);
    for (const PagePtr& page : *gPages) {
        gPage = page;
        gPageNr = page->PageNum();
        for (const PageObjectPtr& object : *page) {
            gAktObj = object;
            gMarked = true;
            const size_t opened = ui.modalWindows.size();
            mnuEditProperties_Click();
            EXPECT_EQ(ui.modalWindows.size(), opened + 1) << page->Name();
            ++dialogs;
            object->IsMarked(false);
            gMarked = false;
            EXPECT_TRUE(ProjectSave());
            for (const char* extension : {"lst", "bib"})
                EXPECT_EQ(ReadFileBytes(project.File(extension)), saved[extension]) << extension;
            const std::string now = ReadFileBytes(project.File("mvl"));
            const std::vector<std::string> before = Lines(saved["mvl"]), after = Lines(now);
            EXPECT_EQ(before.size(), after.size());
            for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
                if (before[i] != after[i]) changes.push_back({before[i], after[i]});
            saved["mvl"] = now;
        }
    }
    return changes;
}

std::shared_ptr<OkUi> InstallOkUi() {
    auto ui = std::make_shared<OkUi>();
    ThePlatform().ui = ui;
    return ui;
}

const std::string kExample = std::string(MORVELAN_EXAMPLES) + "/boiler/";
const std::string kPlant = std::string(MORVELAN_FIXTURES) + "/generator/plant/";
const std::string kStored = std::string(MORVELAN_FIXTURES) + "/store/project/";

}  // namespace

TEST(OkWithoutChange, TheExampleComesBackByteForByteFromOpenSaveAndEveryDialog) {
    const auto ui = InstallOkUi();
    const ProjectCopy example =
        CopyProject(kExample + "boiler.mvl", kExample + "boiler.lst", kExample + "boiler.bib", kExample + "SNVT.lst");
    ASSERT_TRUE(Open(example));
    int dialogs = 0;
    const std::vector<LineChange> changes = OkOnEveryObject(example, dialogs);
    EXPECT_EQ(dialogs, 89);
    for (const LineChange& c : changes) ADD_FAILURE() << c.before << "\n  became\n" << c.after;
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().text;
    // The first Save, before any Ok, wrote the files too.
    for (const char* extension : {"mvl", "lst", "bib"})
        EXPECT_EQ(ReadFileBytes(example.File(extension)), ReadFileBytes(kExample + "boiler." + extension)) << extension;
}

TEST(OkWithoutChange, TestProjectsChangeOnlyWhereOkMakesSomethingOfTheObject) {
    // What "Ok" writes of its own accord, by the object's line before and after.
    const std::string valueText =
        "Ok writes a value or variable field's text from the placeholder its variable and format give, and the "
        "field's extent follows that text";
    const std::string rangeNumber =
        "Ok writes the number beside a bound or count that a variable gives from its box, which shows the start "
        "of the variable's range text (none: 0)";
    const std::string barPeriod = "Ok writes a bargraph's period from its hidden list, never filled: empty";
    const std::string lostLink = "Ok writes a link to a page that does not exist from its empty link box: none";
    const std::map<LineChange, std::string> made = {
        {{R"("Text",16,24,32,32,"Hi","Setup",1,#TRUE#,1,5,1,"Temp","Constant",30)",
          R"("Text",16,24,56,32,"000,0","Setup",1,#TRUE#,1,5,1,"Temp","Constant",30)"},
         valueText},
        {{R"("Text",80,40,96,48,"Ab","",0,#FALSE#,2,4,1,"V","Z",0)",
          R"("Text",80,40,112,48,"00,0","",0,#FALSE#,2,4,1,"V","Z",0)"},
         valueText},
        {{R"("Text",0,8,8,16,"A","",0,#FALSE#,2,4,1,"V","Z",0)", R"("Text",0,8,32,16,"00,0","",0,#FALSE#,2,4,1,"V","Z",0)"},
         valueText},
        {{R"("Text",0,8,8,16,"B","",0,#FALSE#,2,4,1,"V","Z",0)", R"("Text",0,8,32,16,"00,0","",0,#FALSE#,2,4,1,"V","Z",0)"},
         valueText},
        {{R"("Text",0,8,8,16,"C","",0,#FALSE#,2,4,1,"V","Z",0)", R"("Text",0,8,32,16,"00,0","",0,#FALSE#,2,4,1,"V","Z",0)"},
         valueText},
        {{R"("Diagram",10,20,110,60,"Y-Achse","Temp",10,5,3,#TRUE#,"Constant","Low",60000,-70000,"V2","V3","Constant",12,"Count",50)",
          R"("Diagram",10,20,110,60,"Y-Achse","Temp",10,5,3,#TRUE#,"Constant","Low",60000,0,"V2","V3","Constant",12,"Count",0)"},
         rangeNumber},
        {{R"("Bargraph",5,6,15,50,"VerticalDouble","Level",1,"Constant","Constant",100,0,"","","Z")",
          R"("Bargraph",5,6,15,50,"VerticalDouble","Level",1,"Constant","Constant",100,0,"","","")"},
         barPeriod},
        {{R"("Bargraph",5,6,15,50,"VerticalDouble","Level",1,"Constant","",100,0,"","","Z")",
          R"("Bargraph",5,6,15,50,"VerticalDouble","Level",1,"Constant","",100,0,"","","")"},
         barPeriod},
        {{R"("Text",8,8,40,16,"Back","MAIN",0,#FALSE#,0,0,0,"","",0)",
          R"("Text",8,8,40,16,"Back","",0,#FALSE#,0,0,0,"","",0)"},
         lostLink},
    };
    // The stored projects lean on the plant's definitions; their placed bitmap
    // "ArrowUp" gets a library entry of its own.
    std::string arrowUp = "\"ArrowUp\",16,16\r\n";
    for (int row = 0; row < 16; ++row) arrowUp += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
    std::vector<std::string> projects = {kPlant + "plant.mvl"};
    for (const char* name : {"full.mvl", "alt.mvl", "merge.mvl", "v11.mvl", "v12.mvl", "v13.mvl"})
        projects.push_back(kStored + name);
    std::set<LineChange> seen;
    for (const std::string& file : projects) {
        SCOPED_TRACE(file);
        InstallOkUi();
        const ProjectCopy project =
            CopyProject(file, kPlant + "plant.lst", kPlant + "plant.bib", kPlant + "SNVT.lst", arrowUp);
        ASSERT_TRUE(Open(project));
        int dialogs = 0;
        for (const LineChange& c : OkOnEveryObject(project, dialogs)) {
            if (made.count(c)) {
                seen.insert(c);
                continue;
            }
            ADD_FAILURE() << c.before << "\n  became\n" << c.after;
        }
        EXPECT_GT(dialogs, 0);
    }
    for (const auto& [change, why] : made) EXPECT_TRUE(seen.count(change)) << "not met: " << why << "\n" << change.before;
}
