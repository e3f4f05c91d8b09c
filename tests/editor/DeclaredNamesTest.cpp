// Names the generated files declare: a name that one of them would declare twice is
// reported when the project is opened and refused by the exports; a build that
// succeeds never declares a name twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "generator/BatchGeneration.h"
#include "generator/InternalVarHeader.h"
#include "generator/NeuronCExport.h"
#include "store/ReaderMessages.h"
#include "NameClashCases.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

std::string AllMessages() {
    std::string text;
    for (const RecordedMessage& m : TestUi().messages) text += m.text + "\n";
    return text;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The last word of a declarator: "far network ... nvoTemp[3] ={2,2,2}" -> "nvoTemp".
std::string Declared(std::string text) {
    text = text.substr(0, text.find('='));
    text = text.substr(0, text.find(';'));
    text = Trim(text);
    if (!text.empty() && text.back() == ']') text = Trim(text.substr(0, text.rfind('[')));
    const size_t blank = text.find_last_of(" \t*");
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// Every name a generated file declares, with the number of its declarations, read
// from the file's text as a C compiler would meet them: defines, constants and
// other declarations at the start of a line, network variables, and functions.
std::map<std::string, int> Declarations(const std::string& text) {
    std::map<std::string, int> names;
    for (std::string line : clash::Lines(text)) {
        line = line.substr(0, line.find_last_not_of("\r\n") + 1);
        std::string name;
        const std::string trimmed = Trim(line);
        if (line.rfind("#define", 0) == 0) {
            const std::string rest = Trim(line.substr(7));
            name = rest.substr(0, rest.find_first_of(" \t"));
        } else if (trimmed.rfind("network ", 0) == 0 || line.rfind("far ", 0) == 0 || line.rfind("const ", 0) == 0 ||
                   line.rfind("UNS16 ", 0) == 0) {
            name = Declared(line);
        } else if (line.rfind("void ", 0) == 0) {
            name = Trim(line.substr(5, line.find('(') - 5));
        }
        if (!name.empty()) ++names[name];
    }
    return names;
}

}  // namespace

// Open reports each clash with the files and both lines; the exports then refuse to
// write the files that would hold it, and say so.
TEST(DeclaredNames, OpenReportsAClashAndTheExportsRefuseIt) {
    for (const clash::Case& c : clash::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = plant::CopyProject();
        c.make(dir);
        TestUi().messages.clear();
        OpenProjectFile(dir + "plant.mvl");
        const std::string said = AllMessages();
        EXPECT_NE(said.find("The definitions read with the variable list " + dir +
                            "plant.lst would declare a name twice in the generated files:"),
                  std::string::npos)
            << said;
        for (const std::string& text : c.said) EXPECT_NE(said.find(clash::InDir(text, dir)), std::string::npos) << text << "\n" << said;

        TestUi().messages.clear();
        EXPECT_EQ(ExportDefine(dir + "iVars.h"), !c.header);
        EXPECT_EQ(fs::exists(dir + "iVars.h"), !c.header);
        EXPECT_EQ(ExportNeuronC(dir + "plant.nc"), !c.neuronC);
        EXPECT_EQ(fs::exists(dir + "plant.nc"), !c.neuronC);
        EXPECT_EQ(fs::exists(dir + "plant.nc.old"), !c.neuronC);
        EXPECT_EQ(AllMessages().find(dir + "plant.nc and " + dir + "plant.nc.old were not written: a name would be declared twice.") !=
                      std::string::npos,
                  c.neuronC)
            << AllMessages();
    }
}

// The project as it stands declares no name twice: a list variable that bears a
// predefined name ("Contrast") is that variable, not a second one.
TEST(DeclaredNames, TheFixtureProjectDeclaresEachNameOnce) {
    const std::string dir = plant::CopyProject();
    gCmdLine = dir + "plant.mvl";
    ASSERT_TRUE(plant::ReadProject(dir));
    ASSERT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 0) << AllMessages();
    for (const char* file : {"plant.nc", "plant.nc.old", "iVars.h"}) {
        const std::map<std::string, int> names = Declarations(ReadFileBytes(dir + file));
        EXPECT_GT(names.size(), 10u) << file;
        EXPECT_EQ(names.count("Contrast") + names.count("nvoTemp") + names.count("MaxBuffer"),
                  std::string(file) == "iVars.h" ? 1u : std::string(file) == "plant.nc" ? 2u : 3u)
            << file;
        for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << file << ": " << name;
    }
}

// Definition lists with repeats and awkward names (a leading "__", names of the
// generator's own, counters and page defines of other names, letters of
// Windows-1252): whenever the build succeeds, no generated file declares a name twice.
TEST(DeclaredNames, ABuildThatSucceedsNeverDeclaresANameTwice) {
    const std::vector<std::string> awkward = {
        "Alpha",   "Alpha",       "__Alpha",   "Alpha_pg", "Alpha_adr", "CntnviA", "nviA",    "CntnvoTemp",
        "MaxBuffer", "cFl1",      "cS320",     "Set_Clock", "PollNVs",  "Modes",   "Level",   "Contrast",
        "Timer1Enable", "\xC4rger",  "Level_pg", "nvoTemp",   "Temp",    "nv_file_status"};
    std::mt19937 random(32);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto name = [&](const std::string& fresh) {
        return pick(100) < 12 ? awkward[static_cast<size_t>(pick(static_cast<int>(awkward.size())))] : fresh;
    };
    int succeeded = 0, failed = 0;
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string dir = plant::CopyProject();
        const std::vector<std::string> list = clash::Lines(ReadFileBytes(dir + "plant.lst"));
        std::vector<std::string> lines(list.begin(), list.begin() + 58);   // the variables
        for (int i = pick(6); i > 0; --i) lines.push_back(clash::Variable(name("v" + std::to_string(pick(1000))), 0) + "\r\n");
        lines.push_back(list[58]);
        for (int i = pick(4); i > 0; --i)
            lines.push_back("\"" + name("e" + std::to_string(pick(1000))) + "\"," + std::to_string(42 + pick(8)) +
                            ",4,1,0,\"On\",\"\"\r\n");
        lines.push_back(list[59]);
        lines.push_back(list[60]);   // nvoTemp
        for (int i = pick(4); i > 0; --i)
            lines.push_back("\"" + name("nv" + std::to_string(pick(1000))) + "\",105,\"SNVT_temp_p\",\"" +
                            (pick(2) ? "input" : "output") + "\",\"\",\"\",\"\",\"\",1,\"\"," + (pick(2) ? "30" : "0") +
                            ",0,\"\"\r\n");
        lines.insert(lines.end(), list.begin() + 61, list.end());
        WriteFileBytes(dir + "plant.lst", clash::Join(lines));
        if (pick(3) == 0) {
            std::vector<std::string> extra;
            for (int i = pick(3); i > 0; --i) extra.push_back(clash::Variable(name("p" + std::to_string(pick(1000))), 100 + 2 * i));
            clash::WriteInit(dir, extra);
        }

        gCmdLine = dir + "plant.mvl";
        TestUi().messages.clear();
        plant::ReadProject(dir);
        const int status = GenerateBatchFiles(dir + "plant.mvl");
        (status == 0 ? succeeded : failed)++;
        if (status != 0) continue;
        for (const char* file : {"plant.nc", "plant.nc.old", "iVars.h"})
            for (const auto& [declared, count] : Declarations(ReadFileBytes(dir + file)))
                EXPECT_EQ(count, 1) << file << ": " << declared << "\n" << ReadFileBytes(dir + "plant.lst");
    }
    // Both roads were taken.
    EXPECT_GT(succeeded, 10);
    EXPECT_GT(failed, 10);
}
