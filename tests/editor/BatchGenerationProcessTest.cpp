// The program started with a project path, as a process without a display: the
// files the batch build writes into the project's folder and its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "data/Lookups.h"
#include "data/SourceRule.h"
#include "data/Tables.h"
#include "editor/ProgramState.h"
#include "editor/ProjectCommands.h"
#include "support/TestEnvironment.h"
#include "IdentifierPositions.h"
#include "NameClashCases.h"
#include "NetworkVariableWordCases.h"
#include "OddNames.h"
#include "support/ForeignEncodings.h"
#include "PlantProjectSupport.h"
#include "UnfitAliasCases.h"
#include "UnfitSchedulerCases.h"

namespace fs = std::filesystem;

namespace {

struct ProcessRun {
    int status = -1;
    std::string errors;   // standard error
    std::string output;   // standard output
};

// Where the per-user settings file of a run stands: below XDG_CONFIG_HOME, or
// in the plain place below HOME with no XDG variable set.
enum class SettingsPlace { ConfigHome, PlainHome };

// Runs the program without a display and with a home of its own (whose per-user
// settings file holds `settings`); env is put before the command (VAR=value ...).
// `makeSettings`, when given, is called with the folder of the settings files
// (the user's own is "morvelan/morvelan.ini" in it) to make them instead.
ProcessRun RunProgram(const std::string& project, const std::string& settings = "",
                      SettingsPlace place = SettingsPlace::ConfigHome, const std::string& env = "",
                      const std::function<void(const std::string&)>& makeSettings = nullptr) {
    const std::string home = TempDir();
    const std::string config = home + (place == SettingsPlace::ConfigHome ? "/config" : "/.config");
    if (!settings.empty()) {
        fs::create_directories(config + "/morvelan");
        WriteFileBytes(config + "/morvelan/morvelan.ini", settings);
    }
    if (makeSettings) {
        fs::create_directories(config + "/morvelan");
        makeSettings(config + "/");
    }
    fs::create_directory(home + "/run");
    fs::permissions(home + "/run", fs::perms::owner_all);
    const std::string xdg = place == SettingsPlace::ConfigHome ? "XDG_CONFIG_HOME='" + config + "' XDG_RUNTIME_DIR='" + home + "/run' "
                                                               : "-u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS ";
    const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY " + xdg + "HOME='" + home + "' " + env +
                                " '" + MORVELAN_BIN_DIR + "/morvelan' '" + project + "' >'" + home + "/out.txt' 2>'" + home +
                                "/err.txt'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(home + "/err.txt"),
            ReadFileBytes(home + "/out.txt")};
}

std::string CopyPlant() {
    const std::string dir = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_FIXTURES) + "/generator/plant"))
        fs::copy_file(entry.path(), dir + entry.path().filename().string());
    return dir;
}

using plant::FileNames;

// An X display number nobody serves on this machine: neither its socket nor its
// lock file is there.
int FreeXDisplayNumber() {
    for (int n = 379; n < 1379; ++n) {
        const std::string number = std::to_string(n);
        std::error_code error;
        if (!fs::exists("/tmp/.X11-unix/X" + number, error) && !error && !fs::exists("/tmp/.X" + number + "-lock", error) &&
            !error)
            return n;
    }
    ADD_FAILURE() << "no free X display number between 379 and 1378";
    return 379;
}

// Starts the editor on "plant.mvl" in the folder with the environment changes
// given (env's words): it must end with status 2, saying that it needs a display
// and how to run the batch build instead, having built nothing.
void ExpectTheEditorEndsForWantOfADisplay(const std::string& dir, const std::string& home, const std::string& env) {
    const std::string command = "cd '" + dir + "' && env " + env + " HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                "/config' '" + MORVELAN_BIN_DIR + "/morvelan' plant.mvl >'" + home + "/out.txt' 2>'" +
                                home + "/err.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string errors = ReadFileBytes(home + "/err.txt");
    EXPECT_NE(errors.find("the editor needs a graphical display"), std::string::npos) << errors;
    // The command the README gives for the batch build.
    EXPECT_NE(errors.find("\n    ./run.sh ./plant.mvl\n"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir + "plant.nc"));
}

}  // namespace

TEST(BatchGenerationProcess, WritesTheHeaderAndTheNeuronCFilesIntoTheProjectsFolder) {
    const std::string dir = CopyPlant();
    const ProcessRun run = RunProgram(dir + "plant.mvl");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(FileNames(dir), (std::set<std::string>{"SNVT.lst", "plant.mvl", "plant.lst", "plant.bib", "iVars.h",
                                                     "plant.nc", "plant.nc.old", "init.bin", "plant.mv$", "plant.ls$",
                                                     "plant.bi$"}));
    // The project's files are left as they were.
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib"})
        EXPECT_EQ(ReadFileBytes(dir + name),
                  ReadFileBytes(std::string(MORVELAN_FIXTURES) + "/generator/plant/" + name)) << name;

    const std::string header = ReadFileBytes(dir + "iVars.h");
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 3 * 49);
    EXPECT_NE(header.find("#define DispVer_pg   0x01\r\n"), std::string::npos);
    const std::string nc = ReadFileBytes(dir + "plant.nc");
    EXPECT_EQ(nc.substr(0, 34), "#pragma set_id_string \"PLANT-01\"\r\n");
    EXPECT_NE(nc.find("SNVT_temp_p  nvoTemp ;"), std::string::npos);
    EXPECT_GT(ReadFileBytes(dir + "plant.nc.old").size(), 1000u);
    EXPECT_GT(ReadFileBytes(dir + "init.bin").size(), 0u);
}

TEST(BatchGenerationProcess, ABrokenProjectFailsWithAMessage) {
    const std::string dir = CopyPlant();
    WriteFileBytes(dir + "plant.mvl", "\"Version 1.9.135 1.4\"\r\nno pages here\r\n");
    const ProcessRun run = RunProgram(dir + "plant.mvl");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("plant.mvl"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(dir + "plant.nc"));
    EXPECT_FALSE(fs::exists(dir + "iVars.h"));
}

// Each damage the build meets fails it, with a message on standard error that names
// the file concerned; the project's own files are never touched.
TEST(BatchGenerationProcess, EveryMessageFailsTheBuildAndNamesItsFile) {
    const std::string fixtures = std::string(MORVELAN_FIXTURES) + "/generator/plant/";
    const std::string list = ReadFileBytes(fixtures + "plant.lst");
    size_t third = 0;
    for (int line = 0; line < 21; ++line) third = list.find('\n', third) + 1;
    struct Damage {
        const char* what;
        std::function<void(const std::string& dir)> make;
        std::vector<std::string> said;   // texts standard error must hold ({dir} = the folder)
        bool generates;
    };
    const Damage damages[] = {
        {"variable list cut after a third", [&](const std::string& dir) { WriteFileBytes(dir + "plant.lst", list.substr(0, third)); },
         {"{dir}plant.lst ends early after line 21"}, true},
        {"variable list of random bytes",
         [](const std::string& dir) { WriteFileBytes(dir + "plant.lst", "\x7f\x01 garbage\r\n\xff\xfe\"\r\n"); },
         {"{dir}plant.lst cannot be read: line 1"}, false},
        {"SNVT list without types", [](const std::string& dir) { WriteFileBytes(dir + "SNVT.lst", "no types here\r\n"); },
         {"No SNVT types found in {dir}SNVT.lst", "SNVT_temp_p of network variable nvoTemp is missing from the SNVT list {dir}SNVT.lst",
          "\"nvoTemp\" of the variable \"Temp\" (line 50 of {dir}plant.lst) is a destination the older file cannot assign "
          "to: it names the network variable \"nvoTemp\" of the type SNVT_temp_p, which the SNVT list does not hold"},
         false},
        {"init.bin cannot be written", [](const std::string& dir) { fs::create_directory(dir + "init.bin"); },
         {"Error in Export-Init", "{dir}init.bin"}, true},
        {"empty variable list", [](const std::string& dir) { WriteFileBytes(dir + "plant.lst", ""); },
         {"{dir}plant.lst ends early: it is empty"}, true},
        {"variable record two items short",
         [&](const std::string& dir) {
             const size_t end = list.find("\r\n", list.find('\n') + 1);
             const size_t cut = list.rfind(',', list.rfind(',', end - 1) - 1);
             WriteFileBytes(dir + "plant.lst", list.substr(0, cut) + list.substr(end));
         },
         {"{dir}plant.lst: records that could not be read were left out:\r\nline 2 holds 20 items instead of 22."},
         true},
        {"a variable named twice",
         [&](const std::string& dir) {
             const size_t level = list.find("\"Level\"");
             const size_t trailer = list.find("\"@EndOfBlock\"");
             WriteFileBytes(dir + "plant.lst", list.substr(0, trailer) + list.substr(level, list.find('\n', level) + 1 - level) +
                                                   list.substr(trailer));
         },
         {"{dir}plant.lst names a variable twice:\r\n\"Level\" on line 51 and line 59",
          "plant.nc and {dir}plant.nc.old were not written: a name would be declared twice."},
         false},
        {"Init.ini of random bytes",
         [](const std::string& dir) { WriteFileBytes(dir + "Init.ini", "\x93\x01,\"x\r\n\xff\xfe ,,\x80\r\n\"abc"); },
         {"The predefined variables of {dir}Init.ini were not read: line 1"}, true},
        {"empty Init.ini", [](const std::string& dir) { WriteFileBytes(dir + "Init.ini", ""); },
         {"The predefined variables of {dir}Init.ini were not read: the file ends early: it is empty."}, true},
        {"an SNVT type number given twice",
         [](const std::string& dir) {
             std::string snvt = ReadFileBytes(dir + "SNVT.lst");
             const std::string other = snvt;
             snvt += other.substr(0, other.find("Name: ")) + "Name: SNVT_other" + other.substr(other.find("\r\n", other.find("Name: ")));
             WriteFileBytes(dir + "SNVT.lst", snvt);
         },
         {"{dir}SNVT.lst holds a type twice:\r\nthe type number 105 on line 1 and line 14"}, true},
        {"a library without the bitmap the first page places",
         [&](const std::string& dir) {
             const std::string library = ReadFileBytes(fixtures + "plant.bib");
             const size_t b = library.find("\"B\""), c = library.find("\"C\"");
             WriteFileBytes(dir + "plant.bib", library.substr(0, b) + library.substr(c));
         },
         {"Bitmap Error: Bitmap (Index=3) doesn't exist !\r\nThe Bitmap B on page Main (1) of {dir}plant.mvl is not in the "
          "bitmap library.\n"},
         true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const std::string dir = CopyPlant();
        d.make(dir);
        const std::string listBefore = ReadFileBytes(dir + "plant.lst");
        const ProcessRun run = RunProgram(dir + "plant.mvl");
        EXPECT_EQ(run.status, 1) << run.errors;
        for (std::string said : d.said) {
            for (size_t at; (at = said.find("{dir}")) != std::string::npos;) said.replace(at, 5, dir);
            EXPECT_NE(run.errors.find(said), std::string::npos) << said << "\n" << run.errors;
        }
        EXPECT_EQ(fs::exists(dir + "plant.nc"), d.generates);
        EXPECT_EQ(ReadFileBytes(dir + "plant.mvl"), ReadFileBytes(fixtures + "plant.mvl"));
        EXPECT_EQ(ReadFileBytes(dir + "plant.lst"), listBefore);
    }
}

// A name that a generated file would declare twice, or that no C compiler takes,
// from any list the generator declares from, fails the build with a message naming
// the files and the lines; no file that would hold it is written.
TEST(BatchGenerationProcess, ANameDeclaredTwiceOrUnfitFailsTheBuildAndIsNotWritten) {
    const std::vector<std::pair<std::string, std::vector<clash::Case>>> kinds = {
        {"would declare a name twice in the generated files:", clash::Cases()},
        {"would declare names that a C compiler does not take in the generated files:", clash::UnfitCases()},
        {"were not written: a name would not be taken by a C compiler.", clash::AliasUseCases()}};
    for (const auto& [heading, cases] : kinds)
        for (const clash::Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string dir = CopyPlant();
            c.make(dir);
            const std::string list = ReadFileBytes(dir + "plant.lst");
            const ProcessRun run = RunProgram(dir + "plant.mvl");
            EXPECT_EQ(run.status, 1) << run.errors;
            EXPECT_NE(run.errors.find(heading), std::string::npos) << run.errors;
            for (const std::string& said : c.said)
                EXPECT_NE(run.errors.find(clash::InDir(said, dir)), std::string::npos) << said << "\n" << run.errors;
            EXPECT_EQ(fs::exists(dir + "plant.nc"), !c.neuronC);
            EXPECT_EQ(fs::exists(dir + "plant.nc.old"), !c.neuronC);
            EXPECT_EQ(fs::exists(dir + "iVars.h"), !c.header);
            EXPECT_EQ(ReadFileBytes(dir + "plant.lst"), list);
        }
}

namespace {

// The times `word` stands as a word in the lines of `text` that are no directive.
size_t WordCount(const std::string& text, const std::string& word) {
    const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t n = 0;
    for (const std::string& line : clash::Lines(text)) {
        if (line.rfind("#", 0) == 0) continue;
        for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1))
            if ((at == 0 || !part(line[at - 1])) && (at + word.size() >= line.size() || !part(line[at + word.size()])))
                ++n;
    }
    return n;
}

}  // namespace

// A definition bearing a word the generated files write for a network variable,
// and a destination the older file cannot assign to, fail the build naming the
// definition and the word's use (or the variable and its destination); neither
// Neuron C file is written. The cases that build pass the C preprocessor whole, and
// every type and member word of the network variables comes out of it as it went in.
TEST(BatchGenerationProcess, AWordWrittenForANetworkVariableOrADestinationNoLineCanAssignToFailsTheBuild) {
    std::vector<nvword::Case> cases = nvword::WordCases();
    for (nvword::Case& c : nvword::DestinationCases(nvword::kOfferedInTheExample)) cases.push_back(std::move(c));
    cases.push_back({"the example as it stands", "boiler", [](const std::string&) {}, ""});
    cases.push_back({"the fixture with its inputs", "plant", [](const std::string& dir) { clash::AddInputs(dir); }, ""});
    const bool preprocessor = std::system("cpp --version >/dev/null 2>&1") == 0;
    for (const nvword::Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = TempDir() + "/";
        const std::string from = c.project == "boiler" ? std::string(MORVELAN_EXAMPLES) + "/boiler"
                                                       : std::string(MORVELAN_FIXTURES) + "/generator/plant";
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), dir + entry.path().filename().string());
        c.make(dir);
        const ProcessRun run = RunProgram(dir + c.project + ".mvl");
        const std::string nc = dir + c.project + ".nc";
        if (!c.said.empty()) {
            EXPECT_EQ(run.status, 1) << run.errors;
            const std::string said = clash::InDir(c.said, dir);
            EXPECT_NE(run.errors.find(said.substr(said.find(": \""))), std::string::npos) << said << "\n" << run.errors;
            EXPECT_FALSE(fs::exists(nc));
            EXPECT_FALSE(fs::exists(nc + ".old"));
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        if (!preprocessor) continue;
        for (const std::string& file : {nc, nc + ".old", dir + "iVars.h"}) {
            const std::string text = ReadFileBytes(file);
            const int status = std::system(("cpp -P -undef -std=c89 -Werror '" + file + "' >'" + dir + "cpp.out' 2>'" +
                                            dir + "cpp.txt'").c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << file << "\n" << ReadFileBytes(dir + "cpp.txt");
            const std::string out = ReadFileBytes(dir + "cpp.out");
            for (const char* word : {"SNVT_temp_p", "SNVT_switch", "SNVT_str_asc", "SNVT_time_stamp", "state", "value",
                                     "nviHeatRequest", "nvoFlowTemp", "nvoTemp"})
                EXPECT_EQ(WordCount(out, word), WordCount(text, word)) << file << ": " << word;
        }
    }
}

// A project with an array in each memory and element aliases of them builds, and
// writes no define of an alias (whose name is no identifier); every define of the
// three files passes the C preprocessor, as do the example's.
TEST(BatchGenerationProcess, ArraysAndTheirAliasesBuildAndEveryDefinePassesThePreprocessor) {
    const std::string dir = CopyPlant();
    clash::AddArraysAndAliases(dir);
    const ProcessRun run = RunProgram(dir + "plant.mvl");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string example = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
        fs::copy_file(entry.path(), example + entry.path().filename().string());
    const ProcessRun built = RunProgram(example + "boiler.mvl");
    EXPECT_EQ(built.status, 0) << built.errors;

    // Each file on its own, as a compiler meets it.
    std::vector<std::pair<std::string, std::string>> defines;
    const auto keep = [&](const std::string& file, const std::string& text) {
        std::string lines;
        for (const std::string& line : clash::Lines(text))
            if (line.rfind("#define", 0) == 0) lines += line;
        EXPECT_NE(lines, "") << file;
        defines.emplace_back(file, lines);
    };
    for (const std::string file : {"plant.nc", "plant.nc.old", "iVars.h"}) {
        const std::string text = ReadFileBytes(dir + file);
        for (const char* alias : {"Hist<", "Flash<", "Card<", "Contrast<"})
            EXPECT_EQ(text.find(alias), std::string::npos) << file << ": " << alias;
        keep(file, text);
    }
    const std::string old = ReadFileBytes(dir + "plant.nc.old");
    for (const char* array : {"#define  Hist_pg  0x", "#define  Flash_pg  0x", "#define  Card_pg  0x"})
        EXPECT_NE(old.find(array), std::string::npos) << array;
    EXPECT_NE(ReadFileBytes(dir + "iVars.h").find("#define Contrast_pg   0x"), std::string::npos);
    for (const std::string file : {"boiler.nc", "boiler.nc.old", "iVars.h"}) keep(file, ReadFileBytes(example + file));

    if (std::system("cpp --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C preprocessor (cpp) here";
    const std::string home = TempDir();
    for (const auto& [file, lines] : defines) {
        WriteFileBytes(home + "/defines.h", lines);
        const int status = std::system(("cpp -undef -std=c89 -Werror '" + home + "/defines.h' >/dev/null 2>'" + home +
                                        "/cpp.txt'").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << file << "\n" << ReadFileBytes(home + "/cpp.txt");
    }
}

// Tables carry an alias's address, not its name: an alias as a scheduler's target
// and as the operand of a compare and of a logic operation builds with nothing
// said. Every name the generated files of the test projects and of the example
// write where C expects a name is one, and so is every one of the stored files
// the generator's tests compare with; the scan looks at each kind of place.
TEST(BatchGenerationProcess, AnAliasTheTablesCarryBuildsAndEveryWrittenNameIsAName) {
    const std::string examples = std::string(MORVELAN_EXAMPLES) + "/boiler";
    const auto copyExample = [&] {
        const std::string dir = TempDir() + "/";
        for (const auto& entry : fs::directory_iterator(examples))
            fs::copy_file(entry.path(), dir + entry.path().filename().string());
        return dir;
    };
    struct Built {
        std::string dir, base;
    };
    std::vector<Built> built;
    built.push_back({CopyPlant(), "plant"});
    {
        const std::string dir = CopyPlant();
        clash::AddArraysAndAliases(dir);
        clash::AddInputs(dir);
        built.push_back({dir, "plant"});
    }
    built.push_back({copyExample(), "boiler"});
    {
        const std::string dir = copyExample();
        std::string list = ReadFileBytes(dir + "boiler.lst");
        const std::string after = "\"FlowHistory\",";
        const size_t at = list.find('\n', list.find(after)) + 1;
        list.insert(at, clash::Record("Modes", 0, 4, 4) + "\r\n" + clash::Record("Modes<2>", 0, 1, 1) + "\r\n" +
                            clash::Record("Modes<1>", 0, 1, 1) + "\r\n" + clash::Record("Setpoints", 5, 8, 4) + "\r\n" +
                            clash::Record("Setpoints<1>", 5, 2, 1) + "\r\n");
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"\"Scheduler1\",\"NightMode\"", "\"Scheduler1\",\"Modes<2>\""},
                 {"\"FlowTemp\",\"FlowSetpoint\"", "\"FlowTemp\",\"Setpoints<1>\""},
                 {"\"HeatRequest\",\"TooCold\"", "\"Modes<1>\",\"TooCold\""}}) {
            const size_t found = list.find(from);
            ASSERT_NE(found, std::string::npos) << from;
            list.replace(found, from.size(), to);
        }
        WriteFileBytes(dir + "boiler.lst", list);
        built.push_back({dir, "boiler"});
    }

    std::map<std::string, int> seen;
    const auto scan = [&](const std::string& file, const std::string& text) {
        const names::Scan found = names::ScanIdentifierPositions(text);
        EXPECT_EQ(found.findings, std::vector<std::string>()) << file;
        for (const auto& [kind, count] : found.seen) seen[kind] += count;
    };
    for (const Built& b : built) {
        SCOPED_TRACE(b.dir + b.base);
        const ProcessRun run = RunProgram(b.dir + b.base + ".mvl");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        for (const std::string& file : {b.base + ".nc", b.base + ".nc.old", std::string("iVars.h")})
            scan(b.dir + file, ReadFileBytes(b.dir + file));
    }
    const std::string old = ReadFileBytes(built[3].dir + "boiler.nc.old");
    for (const char* alias : {"Modes<", "Setpoints<"}) EXPECT_EQ(old.find(alias), std::string::npos) << alias;
    int stored = 0;
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_FIXTURES) + "/generator")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".nc") && !name.ends_with(".nc.old")) continue;
        ++stored;
        scan(entry.path().string(), ReadFileBytes(entry.path().string()));
    }
    EXPECT_GE(stored, 4);
    for (const char* kind : {"define", "declaration", "function", "pointer entry", "comparison", "assigned to",
                             "assigned from", "argument of write_ext_mem", "argument of add2_addr",
                             "argument of propagate", "argument of nv_table_index", "argument of nv_update_occurs",
                             "argument of nv_up_switch"})
        EXPECT_GT(seen[kind], 0) << kind;
}

// Each text file the build reads, saved in another encoding: the build fails with
// a message naming the file and what it looks like; neither a message nor a file
// written holds a NUL byte. A UTF-8 byte-order mark is taken as it always was.
TEST(BatchGenerationProcess, ATextFileInAnotherEncodingIsRefusedWhole) {
    for (const char* file : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst", "Init.ini"}) {
        for (const foreign::Encoding& e : foreign::Encodings()) {
            SCOPED_TRACE(std::string(file) + " " + e.name);
            const std::string dir = CopyPlant();
            if (std::string(file) == "Init.ini") clash::WriteInit(dir, {});
            WriteFileBytes(dir + file, e.encode(ReadFileBytes(dir + file)));
            const ProcessRun run = RunProgram(dir + "plant.mvl");
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.errors.find(dir + file), std::string::npos) << run.errors;
            EXPECT_NE(run.errors.find(std::string(": the file ") + e.looks), std::string::npos) << run.errors;
            EXPECT_EQ(run.errors.find('\0'), std::string::npos);
            for (const char* written : {"iVars.h", "plant.nc", "plant.nc.old", "plant.mv$", "plant.ls$", "plant.bi$"})
                if (fs::exists(dir + written)) {
                    EXPECT_EQ(ReadFileBytes(dir + written).find('\0'), std::string::npos) << written;
                }
            // A project that cannot be read generates nothing.
            if (std::string(file) == "plant.mvl" || std::string(file) == "plant.lst") {
                EXPECT_FALSE(fs::exists(dir + "plant.nc"));
            }
        }
    }
    const std::string dir = CopyPlant();
    WriteFileBytes(dir + "SNVT.lst", "\xEF\xBB\xBF" + ReadFileBytes(dir + "SNVT.lst"));
    const ProcessRun run = RunProgram(dir + "plant.mvl");
    EXPECT_EQ(run.status, 0) << run.errors;
}

// A UTF-8 byte-order mark in front of any text file the build reads changes no
// byte of what it writes.
TEST(BatchGenerationProcess, AUtf8ByteOrderMarkChangesNoByteOfTheOutput) {
    const std::string plain = CopyPlant();
    clash::WriteInit(plain, {});
    ASSERT_EQ(RunProgram(plain + "plant.mvl").status, 0);
    for (const char* file : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst", "Init.ini"}) {
        SCOPED_TRACE(file);
        const std::string dir = CopyPlant();
        clash::WriteInit(dir, {});
        WriteFileBytes(dir + file, "\xEF\xBB\xBF" + ReadFileBytes(dir + file));
        const ProcessRun run = RunProgram(dir + "plant.mvl");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        ASSERT_EQ(FileNames(dir), FileNames(plain));
        for (const std::string& name : FileNames(plain))
            if (name != file) {
                EXPECT_EQ(ReadFileBytes(dir + name), ReadFileBytes(plain + name)) << name;
            }
    }
}

// Each file the build reads made a name that is no regular file, or one over the
// size bound: the build ends at once (nothing waits for a FIFO's writer), fails,
// and names the file and what it is.
TEST(BatchGenerationProcess, ANameThatIsNoFileFailsTheBuildAtOnceNamingIt) {
    for (const char* file : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst", "Init.ini"}) {
        for (const odd::Case& c : odd::kCases) {
            SCOPED_TRACE(std::string(file) + " as " + c.name);
            const std::string dir = CopyPlant();
            odd::Make(dir + file, c.odd);
            const ProcessRun run = RunProgram(dir + "plant.mvl", "", SettingsPlace::ConfigHome, "timeout 60");
            EXPECT_EQ(run.status, 1) << run.errors;
            const size_t at = run.errors.find(dir + file);
            ASSERT_NE(at, std::string::npos) << run.errors;
            EXPECT_NE(run.errors.find(c.says, at), std::string::npos) << run.errors;
        }
    }
}

// The per-user settings file made a name that is no file, or one over the size
// bound (the user's own, in either place, and one QSettings merges in): the build
// opens none of them and waits for nothing, says so once naming the file and what
// it is, builds with the default settings what it builds without a settings
// file, fails, and leaves the name as it was.
TEST(BatchGenerationProcess, ASettingsFileThatIsNoFileIsReportedOnceAndLeftAsItIs) {
    const std::string plain = CopyPlant();
    ASSERT_EQ(RunProgram(plain + "plant.mvl").status, 0);
    struct Place {
        const char* name;
        SettingsPlace place;
        const char* file;   // in the folder of the settings files
    };
    const Place places[] = {{"the user's file below XDG_CONFIG_HOME", SettingsPlace::ConfigHome, "morvelan/morvelan.ini"},
                            {"the user's file in the plain place", SettingsPlace::PlainHome, "morvelan/morvelan.ini"},
                            {"the file merged in beside it", SettingsPlace::ConfigHome, "morvelan.ini"}};
    for (const Place& place : places)
        for (const odd::Case& c : odd::kCases) {
            SCOPED_TRACE(std::string(place.name) + " as " + c.name);
            const std::string dir = CopyPlant();
            std::string file, before;
            const ProcessRun run = RunProgram(dir + "plant.mvl", "", place.place, "timeout 60",
                                              [&](const std::string& config) {
                                                  file = config + place.file;
                                                  odd::Make(file, c.odd);
                                                  before = odd::KindOf(file);
                                              });
            EXPECT_EQ(run.status, 1) << run.errors;
            size_t count = 0;
            for (size_t at = run.errors.find("The settings file "); at != std::string::npos;
                 at = run.errors.find("The settings file ", at + 1))
                ++count;
            EXPECT_EQ(count, 1u) << run.errors;
            const size_t at = run.errors.find("The settings file " + file + " is not read: ");
            ASSERT_NE(at, std::string::npos) << run.errors;
            EXPECT_NE(run.errors.find(c.says, at), std::string::npos) << run.errors;
            for (const char* built : {"plant.nc", "plant.nc.old", "iVars.h"})
                EXPECT_EQ(ReadFileBytes(dir + built), ReadFileBytes(plain + built)) << built;
            EXPECT_EQ(odd::KindOf(file), before);
        }
}

// A project comment of several lines (as the settings dialog writes it, with a
// line end of every kind, an empty line and a line of 255 characters) neither
// stops the build nor changes a byte of what it builds; the program identifier
// in front of it reaches the Neuron C file, and the temporary copy the build reads
// back holds the comment whole. A folder's "SNVT.lst" of nothing but a byte-order
// mark counts as none: the settings' list is used.
TEST(BatchGenerationProcess, ACommentOfSeveralLinesAndAListOfOnlyAMarkBuildAsBefore) {
    const std::string plain = CopyPlant();
    ASSERT_EQ(RunProgram(plain + "plant.mvl").status, 0);
    ASSERT_NE(ReadFileBytes(plain + "plant.nc").find("PLANT-01"), std::string::npos);

    const std::string commented = CopyPlant();
    const std::string comment = "Boiler house\r\nBuilding B\n\r\n" + std::string(255, 'x') + "\r\n@#0815";
    std::string project = ReadFileBytes(commented + "plant.mvl");
    const size_t at = project.find("\"Boiler house @#0815\"");
    ASSERT_NE(at, std::string::npos);
    project.replace(at, 21, "\"" + comment + "\"");
    WriteFileBytes(commented + "plant.mvl", project);
    ProcessRun run = RunProgram(commented + "plant.mvl");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(ReadFileBytes(commented + "plant.mv$").find(",1,\"" + comment + "\"\r\n"), std::string::npos);

    const std::string marked = CopyPlant();
    const std::string settingsList = TempDir() + "/SNVT settings.lst";
    fs::rename(marked + "SNVT.lst", settingsList);
    WriteFileBytes(marked + "SNVT.lst", "\xEF\xBB\xBF");
    run = RunProgram(marked + "plant.mvl", "[Variablen]\r\nSNVTPath=" + settingsList + "\r\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    for (const char* built : {"plant.nc", "plant.nc.old", "iVars.h"}) {
        EXPECT_EQ(ReadFileBytes(commented + built), ReadFileBytes(plain + built)) << built;
        EXPECT_EQ(ReadFileBytes(marked + built), ReadFileBytes(plain + built)) << built;
    }
}

// Import > "Variable-List..." of the project's own list keeps the project's
// number of array buffers (12, not the 10 a list read for a project starts
// from): the project saved after it, and what the batch build makes of that,
// are those of before, byte for byte, but for init.bin's generation stamp.
TEST(BatchGenerationProcess, ImportingTheProjectsOwnListChangesNothingItSavesOrBuilds) {
    const std::vector<std::string> saved = {"plant.mvl", "plant.lst", "plant.bib"};
    const std::vector<std::string> built = {"plant.nc", "plant.nc.old", "iVars.h", "init.bin"};
    // The project opened and saved in a folder of its own, then built.
    const auto saveAndBuild = [&](bool import) {
        const std::string dir = CopyPlant();
        EXPECT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        EXPECT_EQ(gProject.MaxArrayBuffers, 12);
        if (import) {
            TestUi().messages.clear();
            TestUi().files.push_back(dir + "plant.lst");
            EXPECT_TRUE(ImportVarList());
            EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
            EXPECT_EQ(gProject.MaxArrayBuffers, 12);
        }
        EXPECT_TRUE(ProjectSave());
        const ProcessRun run = RunProgram(dir + "plant.mvl");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        return dir;
    };
    const std::string before = saveAndBuild(false);
    const std::string after = saveAndBuild(true);
    for (const std::string& name : saved) EXPECT_EQ(ReadFileBytes(after + name), ReadFileBytes(before + name)) << name;
    EXPECT_NE(ReadFileBytes(after + "plant.mvl").find(",12,"), std::string::npos);
    EXPECT_NE(ReadFileBytes(after + "plant.nc").find("#define MaxBufferConst     12\r\n"), std::string::npos);
    for (const std::string& name : built) {
        std::string a = ReadFileBytes(after + name), b = ReadFileBytes(before + name);
        if (name == "init.bin") {
            // The stamp: the day, month, year and hour of the build in front of
            // the program identifier.
            const size_t at = a.find("PLANT-01");
            ASSERT_NE(at, std::string::npos);
            ASSERT_GE(at, 8u);
            ASSERT_EQ(b.find("PLANT-01"), at);
            a.replace(at - 8, 8, 8, '#');
            b.replace(at - 8, 8, 8, '#');
        }
        EXPECT_TRUE(a == b) << name;
    }
}

// An item behind the closing quote of a comment of several lines is treated as
// behind a comment of one line: the build says the same of it, naming its line,
// ends the same, and builds the same files with the project's own identifier.
TEST(BatchGenerationProcess, AnItemBehindACommentOfSeveralLinesIsReportedAsBehindOneOfOneLine) {
    struct Build {
        std::string dir;
        ProcessRun run;
    };
    const auto build = [](const std::string& comment) {
        const std::string dir = CopyPlant();
        std::string project = ReadFileBytes(dir + "plant.mvl");
        const size_t at = project.find("\"Boiler house @#0815\"\r\n");
        EXPECT_NE(at, std::string::npos);
        project.replace(at, 23, comment + "   ,\"x\"\r\n");
        WriteFileBytes(dir + "plant.mvl", project);
        return Build{dir, RunProgram(dir + "plant.mvl")};
    };
    const Build one = build("\"Boiler house @#0815\"");
    const Build several = build("\"Boiler\r\nhouse @#0815\"");
    EXPECT_NE(one.run.errors.find("plant.mvl, line 16: Error: x"), std::string::npos) << one.run.errors;
    EXPECT_NE(several.run.errors.find("plant.mvl, line 17: Error: x"), std::string::npos) << several.run.errors;
    EXPECT_EQ(several.run.errors.find("A quote is not closed"), std::string::npos) << several.run.errors;
    EXPECT_EQ(several.run.status, one.run.status);
    for (const char* name : {"plant.nc", "plant.nc.old", "iVars.h"})
        EXPECT_EQ(ReadFileBytes(several.dir + name), ReadFileBytes(one.dir + name)) << name;
    EXPECT_EQ(ReadFileBytes(several.dir + "plant.nc").substr(0, 34), "#pragma set_id_string \"PLANT-01\"\r\n");
}

TEST(BatchGenerationProcess, AnSNVTTypeRepeatedLineForLineIsReadOnce) {
    const std::string once = CopyPlant();
    ASSERT_EQ(RunProgram(once + "plant.mvl").status, 0);
    const std::string twice = CopyPlant();
    const std::string snvt = ReadFileBytes(twice + "SNVT.lst");
    WriteFileBytes(twice + "SNVT.lst", snvt + snvt);
    const ProcessRun run = RunProgram(twice + "plant.mvl");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // No element is listed twice: the Neuron C file is the one of the single list.
    EXPECT_EQ(ReadFileBytes(twice + "plant.nc"), ReadFileBytes(once + "plant.nc"));
}

TEST(BatchGenerationProcess, TheEditorWithoutADisplaySaysSoAndHowToBuild) {
    const std::string dir = CopyPlant();
    const std::string home = TempDir();
    // A file name without a folder starts the editor, which needs a display.
    ExpectTheEditorEndsForWantOfADisplay(dir, home, "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY");
}

// A display named but not there (an X display nobody answers on, a Wayland socket
// that is missing) ends the editor as no display does.
TEST(BatchGenerationProcess, TheEditorWithADisplayItCannotReachSaysSoAndHowToBuild) {
    const std::string dir = CopyPlant();
    const std::string home = TempDir();
    const std::string x = ":" + std::to_string(FreeXDisplayNumber());
    for (const std::string& env : {std::string("-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=") + x,
                                   std::string("-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=") + x + ".0",
                                   std::string("-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-79"),
                                   std::string("-u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY=wayland-79")}) {
        SCOPED_TRACE(env);
        ExpectTheEditorEndsForWantOfADisplay(dir, home, env + " XDG_RUNTIME_DIR='" + home + "'");
    }
}

TEST(BatchGenerationProcess, RunShPassesRelativePathsAsTheCallerMeantThem) {
    // run.sh beside a stand-in for the build: the package check and cmake only
    // talk on standard output, as apt-get and ninja do, and the "program" tells
    // its folder and arguments.
    const std::string repo = TempDir() + "/";
    fs::copy_file(std::string(MORVELAN_FIXTURES) + "/../../run.sh", repo + "run.sh");
    fs::create_directories(repo + ".ci");
    fs::copy_file(std::string(MORVELAN_FIXTURES) + "/../../.ci/jobs.sh", repo + ".ci/jobs.sh");
    WriteFileBytes(repo + ".ci/packages.sh", "ensure_packages() { echo 'package check'; }\n");
    fs::create_directories(repo + "tools");
    WriteFileBytes(repo + "tools/cmake", "#!/bin/sh\necho \"build: $*\"\nexit 0\n");
    fs::create_directories(repo + "build/release/bin");
    WriteFileBytes(repo + "build/release/bin/morvelan",
                   "#!/bin/sh\necho \"folder=$(pwd)\"\nfor a in \"$@\"; do test -f \"$a\" && echo \"found=$a\"; done\n");
    for (const char* exe : {"run.sh", "tools/cmake", "build/release/bin/morvelan"})
        fs::permissions(repo + exe, fs::perms::owner_all, fs::perm_options::add);

    const std::string caller = TempDir();
    fs::create_directories(caller + "/projects");
    WriteFileBytes(caller + "/projects/plant.mvl", "");
    const std::string out = TempDir() + "/out.txt", err = TempDir() + "/err.txt";
    const std::string command = "cd '" + caller + "' && unset MORVELAN_JOBS && PATH='" + repo +
                                "tools':\"$PATH\" '" + repo + "run.sh' projects/plant.mvl >'" + out + "' 2>'" +
                                err + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(err);
    // Standard output holds what the program printed and nothing else; what the
    // package check and the build said went to standard error.
    EXPECT_EQ(ReadFileBytes(out), "folder=" + fs::canonical(caller).string() + "\nfound=projects/plant.mvl\n");
    const std::string said = ReadFileBytes(err);
    EXPECT_NE(said.find("package check\n"), std::string::npos) << said;
    EXPECT_NE(said.find("build: --build build/release --target morvelan\n"), std::string::npos) << said;
    // A machine busy with other work: fewer jobs for the build, and a number
    // that is none is refused before anything is built.
    const std::string fewer = "cd '" + caller + "' && MORVELAN_JOBS=2 PATH='" + repo + "tools':\"$PATH\" '" + repo +
                              "run.sh' projects/plant.mvl >'" + out + "' 2>'" + err + "'";
    const int fewerStatus = std::system(fewer.c_str());
    EXPECT_TRUE(WIFEXITED(fewerStatus) && WEXITSTATUS(fewerStatus) == 0) << ReadFileBytes(err);
    EXPECT_NE(ReadFileBytes(err).find("build: --build build/release --target morvelan -j 2\n"), std::string::npos)
        << ReadFileBytes(err);
    const std::string none = "cd '" + caller + "' && MORVELAN_JOBS=many '" + repo + "run.sh' projects/plant.mvl >'" +
                             out + "' 2>'" + err + "'";
    const int noneStatus = std::system(none.c_str());
    EXPECT_TRUE(WIFEXITED(noneStatus) && WEXITSTATUS(noneStatus) == 2);
    EXPECT_NE(ReadFileBytes(err).find("MORVELAN_JOBS must be a whole number"), std::string::npos) << ReadFileBytes(err);
    EXPECT_EQ(ReadFileBytes(out), "");
}

TEST(BatchGenerationProcess, NoSNVTListAnywhereNamesEveryPlaceLookedAt) {
    const std::string dir = CopyPlant();
    fs::remove(dir + "SNVT.lst");
    const std::string missing = TempDir() + "/gone/SNVT.LST";
    const ProcessRun run = RunProgram(dir + "plant.mvl", "[Variablen]\nSNVTPath=" + missing + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("No SNVT list was found. It was looked for at:\r\n" + dir + "SNVT.lst\r\n" + missing),
              std::string::npos)
        << run.errors;
}

TEST(BatchGenerationProcess, TheSNVTListOfTheUsersSettingsIsReadWhereverTheyAreKept) {
    // A plain file in the plain place is read without QSettings; one with a list
    // in it, or one below XDG_CONFIG_HOME, by QSettings: the same path each time.
    struct Case {
        const char* name;
        SettingsPlace place;
        std::string more;
    };
    const std::vector<Case> cases = {
        {"plain", SettingsPlace::PlainHome, ""},
        {"with a list in it", SettingsPlace::PlainHome, "[Comm]\r\nModemInit=AT,Z\r\n"},
        {"below XDG_CONFIG_HOME", SettingsPlace::ConfigHome, ""},
    };
    for (const Case& c : cases) {
        const std::string dir = CopyPlant();
        fs::remove(dir + "SNVT.lst");
        const std::string gone = TempDir() + "/gone/";
        const std::string missing = gone + "\xC4rger/SNVT.LST";       // as the program names it
        const std::string utf8 = gone + "\xC3\x84rger/SNVT.LST";     // as the settings file holds it
        const ProcessRun run = RunProgram(dir + "plant.mvl", "[Variablen]\r\nSNVTPath=\"" + utf8 + "\"\r\n" + c.more, c.place);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.errors.find("It was looked for at:\r\n" + dir + "SNVT.lst\r\n" + missing), std::string::npos)
            << c.name << "\n" << run.errors;
    }
}

TEST(BatchGenerationProcess, TheUsersLocaleChangesNoByteOfTheOutput) {
    // A locale with a decimal comma, compiled into a folder of the test's own.
    const std::string locales = TempDir();
    std::system(("localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1").c_str());
    if (!fs::exists(locales + "/de_DE.UTF-8/LC_NUMERIC")) GTEST_SKIP() << "no German locale can be made here";
    // Numbers with decimals in the variable list: read, saved and read back.
    std::vector<std::string> dirs;
    for (const std::string& env : {std::string("LC_ALL=C"), "LOCPATH='" + locales + "' LC_ALL=de_DE.UTF-8"}) {
        const std::string dir = CopyPlant();
        std::string list = ReadFileBytes(dir + "plant.lst");
        const std::string line = "\"Contrast\",0,1,3,0,1,4096,\"\",0,1,\"\",100,";
        ASSERT_NE(list.find(line), std::string::npos);
        list.replace(list.find(line), line.size(), "\"Contrast\",0,1,3,0,1,4096,\"\",0.25,0.5,\"\",1.5,");
        WriteFileBytes(dir + "plant.lst", list);
        const ProcessRun run = RunProgram(dir + "plant.mvl", "", SettingsPlace::PlainHome, env);
        EXPECT_EQ(run.status, 0) << env << "\n" << run.errors;
        dirs.push_back(dir);
    }
    EXPECT_NE(ReadFileBytes(dirs[0] + "plant.ls$").find(",0.25,"), std::string::npos);
    ASSERT_EQ(FileNames(dirs[0]), FileNames(dirs[1]));
    for (const std::string& name : FileNames(dirs[0]))
        EXPECT_EQ(ReadFileBytes(dirs[0] + name), ReadFileBytes(dirs[1] + name)) << name;
}

// The names the build writes, as the user may have left them: a temporary copy is
// always a file of its own (never written through a link or a second name into
// the project's files), a generated file that is a link is written where the link
// leads unless that is one of the project's files, and a name that cannot be
// written fails the build with a message naming it. The project's files stay as
// they were.
TEST(BatchGenerationProcess, EachKindOfNameIsWrittenAsAFileOfItsOwnOrRefused) {
    const std::string fixtures = std::string(MORVELAN_FIXTURES) + "/generator/plant/";
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> make;
        int status;
        std::vector<std::string> said;                       // ({dir} = the folder)
        std::function<void(const std::string& dir)> check;   // what is left
    };
    const Case cases[] = {
        {"copy a link to the project file", [](const std::string& dir) { fs::create_symlink("plant.mvl", dir + "plant.mv$"); },
         0, {}, [](const std::string& dir) { EXPECT_FALSE(fs::is_symlink(dir + "plant.mv$")); }},
        {"copy a second name of the list", [](const std::string& dir) {
             ASSERT_EQ(::link((dir + "plant.lst").c_str(), (dir + "plant.ls$").c_str()), 0);
         }, 0, {}, [](const std::string& dir) { EXPECT_EQ(fs::hard_link_count(dir + "plant.lst"), 1u); }},
        {"copy a folder", [](const std::string& dir) { fs::create_directory(dir + "plant.bi$"); },
         1, {"{dir}plant.bi$: Is a directory"}, [](const std::string& dir) { EXPECT_TRUE(fs::is_directory(dir + "plant.bi$")); }},
        {"Neuron C file a link to the project file", [](const std::string& dir) { fs::create_symlink("plant.mvl", dir + "plant.nc"); },
         1, {"{dir}plant.nc: it is a link to the project's file {dir}plant.mvl"},
         [](const std::string& dir) { EXPECT_TRUE(fs::is_symlink(dir + "plant.nc")); }},
        {"Neuron C file a link elsewhere", [](const std::string& dir) {
             fs::create_directory(dir + "out");
             WriteFileBytes(dir + "out/plant.nc", "old");
             fs::create_symlink("out/plant.nc", dir + "plant.nc");
         }, 0, {}, [](const std::string& dir) {
             EXPECT_TRUE(fs::is_symlink(dir + "plant.nc"));
             EXPECT_EQ(ReadFileBytes(dir + "out/plant.nc").substr(0, 23), "#pragma set_id_string \"");
         }},
        {"header a link loop", [](const std::string& dir) { fs::create_symlink("iVars.h", dir + "iVars.h"); },
         1, {"{dir}iVars.h: Too many levels of symbolic links"}, [](const std::string& dir) { EXPECT_TRUE(fs::is_symlink(dir + "iVars.h")); }},
        {"init.bin read-only", [](const std::string& dir) {
             WriteFileBytes(dir + "init.bin", "old");
             fs::permissions(dir + "init.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }, 0, {}, [](const std::string& dir) {
             EXPECT_EQ(fs::status(dir + "init.bin").permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             EXPECT_GT(fs::file_size(dir + "init.bin"), 3u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = CopyPlant();
        c.make(dir);
        const ProcessRun run = RunProgram(dir + "plant.mvl");
        EXPECT_EQ(run.status, c.status) << run.errors;
        if (c.said.empty()) {
            EXPECT_EQ(run.errors, "");
        }
        for (std::string said : c.said) {
            for (size_t at; (at = said.find("{dir}")) != std::string::npos;) said.replace(at, 5, dir);
            EXPECT_NE(run.errors.find(said), std::string::npos) << said << "\n" << run.errors;
        }
        c.check(dir);
        for (const char* name : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst"})
            EXPECT_EQ(ReadFileBytes(dir + name), ReadFileBytes(fixtures + name)) << name;
    }
}

// The build killed part way through a write (past a file-size limit), over the
// longer files of an earlier build: every file it writes holds the earlier or the
// new content whole, and the project's files are untouched.
TEST(BatchGenerationProcess, AKillPartWayLeavesEveryFileWholeOldOrNew) {
    const std::string fixtures = std::string(MORVELAN_FIXTURES) + "/generator/plant/";
    const char* const written[] = {"plant.mv$", "plant.ls$", "plant.bi$", "iVars.h", "plant.nc", "plant.nc.old", "init.bin"};
    const std::string built = CopyPlant();
    ASSERT_EQ(RunProgram(built + "plant.mvl").status, 0);
    const auto old = [](const char* name) { return std::string(200000, 'o') + name; };
    const auto signalBefore = std::signal(SIGXFSZ, SIG_DFL);   // a write past the limit ends the build
    for (const unsigned long limit : {1ul, 600ul, 3000ul, 20000ul, 150000ul}) {
        SCOPED_TRACE("killed past byte " + std::to_string(limit));
        const std::string dir = CopyPlant();
        for (const char* name : written) WriteFileBytes(dir + name, old(name));
        RunProgram(dir + "plant.mvl", "", SettingsPlace::ConfigHome, "prlimit --fsize=" + std::to_string(limit));
        for (const char* name : written) {
            const std::string bytes = ReadFileBytes(dir + name);
            EXPECT_TRUE(bytes == old(name) || bytes == ReadFileBytes(built + name)) << name << " holds " << bytes.size() << " bytes";
        }
        for (const char* name : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst"})
            EXPECT_EQ(ReadFileBytes(dir + name), ReadFileBytes(fixtures + name)) << name;
    }
    std::signal(SIGXFSZ, signalBefore);
}

// A standing scheduler that misses a variable or finds it in another shape fails
// the build, naming the scheduler and the variable; nothing is written. The whole
// scheduler builds.
TEST(BatchGenerationProcess, AnUnfitSchedulerFailsTheBuildBeforeAnyFileIsWritten) {
    {
        const std::string dir = unfit::SavedProject(nullptr);
        const ProcessRun run = RunProgram(dir + "plant.mvl");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(fs::exists(dir + "plant.nc"));
    }
    for (const unfit::Case& c : unfit::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = unfit::SavedProject(&c);
        const std::set<std::string> before = FileNames(dir);
        const ProcessRun run = RunProgram(dir + "plant.mvl");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.line), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("Nothing was generated"), std::string::npos) << run.errors;
        EXPECT_EQ(FileNames(dir), before);
    }
}

// An element alias that names no element of an array: exit 1 naming it, and
// neither Neuron C file is written.
TEST(BatchGenerationProcess, AnUnfitElementAliasFailsTheBuildNamingIt) {
    for (const unfitalias::Case& c : unfitalias::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = unfitalias::Project(&c);
        const ProcessRun run = RunProgram(dir + "boiler.mvl");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("Nothing was generated: these element aliases name no element of an array:"),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find(unfitalias::Line(c, dir)), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(dir + "boiler.nc"));
        EXPECT_FALSE(fs::exists(dir + "boiler.nc.old"));
    }
}

namespace {

// A network-variable line of a list.
std::string NetworkVariableLine(const std::string& name, int typeID, const std::string& type, const char* io,
                                int elements) {
    return "\"" + name + "\"," + std::to_string(typeID) + ",\"" + type + "\",\"" + io + "\",\"\",\"\",\"\",\"\"," +
           std::to_string(elements) + ",\"\",0,0,\"\"";
}

// A type of three numbers in one member array, for the example's SNVT list.
const char* const kTrioType =
    "\r\nType ID: 200\r\nName: SNVT_trio\r\nCmt: Three values\r\nFmt: %d %d %d\r\nLen: 6\r\nFlds: 1\r\n"
    "Type: struct of 1 fields\r\n  val is array [3] of signed long\r\nRange: 8000,7FFF\r\nScale: 1,0,0\r\n"
    "Offset: 0\r\nSize: 6\r\nUnits: values\r\n";

// The example with a switch output, an output array of three switches, input
// arrays of three and of four temperatures, and network variables of SNVT_trio
// (one input, one input array of three, one output); the records go in as its
// first variables after the predefined ones (line 73 on), followed by "Temps2",
// an array of three temperatures.
std::string BindingExample(const std::vector<std::string>& records) {
    const std::string dir = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
        fs::copy_file(entry.path(), dir + entry.path().filename().string());
    WriteFileBytes(dir + "SNVT.lst", ReadFileBytes(dir + "SNVT.lst") + kTrioType);
    const std::vector<std::string> networkVariables = {
        NetworkVariableLine("nvoSwitch", 95, "SNVT_switch", "output", 1),
        NetworkVariableLine("nvoSwArr", 95, "SNVT_switch", "output", 3),
        NetworkVariableLine("nviTemps", 105, "SNVT_temp_p", "input", 3),
        NetworkVariableLine("nviTemps4", 105, "SNVT_temp_p", "input", 4),
        NetworkVariableLine("nviTrio", 200, "SNVT_trio", "input", 1),
        NetworkVariableLine("nviTrios", 200, "SNVT_trio", "input", 3),
        NetworkVariableLine("nvoTrio", 200, "SNVT_trio", "output", 1)};
    for (size_t i = 0; i < networkVariables.size(); ++i)
        nvword::InsertInList(dir, "boiler", nvword::kExampleNetworkVariable + i, networkVariables[i]);
    std::vector<std::string> lines = records;
    lines.push_back(clash::Record("Temps2", 5, 6, 3));
    for (size_t i = 0; i < lines.size(); ++i) nvword::InsertInList(dir, "boiler", nvword::kExampleVariable + i, lines[i]);
    return dir;
}

// The fixture with its inputs (clash::AddInputs); the records go in from line 59 on.
std::string BindingPlant(const std::vector<std::string>& records) {
    const std::string dir = CopyPlant();
    clash::AddInputs(dir);
    for (size_t i = 0; i < records.size(); ++i)
        nvword::InsertInList(dir, "plant", nvword::kPlantVariable + i, records[i]);
    return dir;
}

// The items of a list record, split at the commas outside quotes, and joined again.
std::vector<std::string> RecordItems(const std::string& line) {
    std::vector<std::string> items(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) items.emplace_back();
        else items.back() += c;
    }
    return items;
}

std::string JoinedItems(const std::vector<std::string>& items) {
    std::string line;
    for (const std::string& item : items) line += (line.empty() ? "" : ",") + item;
    return line;
}

// Each file the build wrote through the C preprocessor (when there is one):
// empty when all pass, else the first file's complaint. The Neuron C file's "//"
// comments (which its compiler takes) are left out first: they are no C89.
std::string PreprocessorComplaint(const std::string& dir, const std::vector<std::string>& files) {
    if (std::system("cpp --version >/dev/null 2>&1") != 0) return "";
    for (const std::string& file : files) {
        std::string text;
        for (std::string line : clash::Lines(ReadFileBytes(dir + file))) {
            if (const size_t comment = line.find("//"); comment != std::string::npos) line.replace(comment, line.size() - comment, "\r\n");
            text += line;
        }
        WriteFileBytes(dir + "cpp.c", text);
        const int status = std::system(("cpp -P -undef -std=c89 -Werror '" + dir + "cpp.c' >/dev/null 2>'" + dir +
                                        "cpp.txt'").c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return file + ": " + ReadFileBytes(dir + "cpp.txt");
    }
    return "";
}

}  // namespace

// Sources and destinations over the network variables of the example and the
// fixture: what the variable's lists offer builds, and its generated files pass
// the C preprocessor; anything else fails the build naming the variable and its
// text, and no Neuron C file is written. A number member array's element is an
// output's destination, never an input's source, and "[k]" with a member array
// is no array variable's source.
TEST(BatchGenerationProcess, ASourceOrDestinationBuildsOnlyAsItsListsOfferIt) {
    struct Case {
        std::string project;   // "boiler" (BindingExample) or "plant" (BindingPlant)
        std::string variable;  // Probe (a temperature), Flag (a byte), Temps (three temperatures); Level (plant)
        bool destination;
        std::string text;
        std::string why;       // "" builds; else the reason the refusal gives
    };
    const std::string noSuchElement3 = "names no element of \"nviTemps\" (it has 3 elements, [0] to [2])";
    const Case cases[] = {
        // Elements of network-variable arrays, in and out of range.
        {"boiler", "Probe", false, "nviTemps[0]", ""},
        {"boiler", "Probe", false, "nviTemps[2]", ""},
        {"boiler", "Probe", false, "nviTemps[3]", noSuchElement3},
        {"boiler", "Probe", false, "nviTemps[02]", "names no element of \"nviTemps\""},
        {"boiler", "Probe", false, "nviTemps", "names the array \"nviTemps\" without an element"},
        {"boiler", "Probe", false, "nviOutsideTemp[0]", "names an element of \"nviOutsideTemp\", which is no array"},
        {"boiler", "Flag", true, "nvoSwArr[2].state", ""},
        {"boiler", "Flag", true, "nvoSwArr[3].state", "names no element of \"nvoSwArr\" (it has 3 elements, [0] to [2])"},
        {"boiler", "Flag", true, "nvoSwArr.state", "names the array \"nvoSwArr\" without an element"},
        {"boiler", "Flag", true, "nvoSwitch[1].state", "names an element of \"nvoSwitch\", which is no array"},
        // [k] on input arrays of the variable's count and of another.
        {"boiler", "Temps", false, "nviTemps[k]", ""},
        {"boiler", "Temps", false, "nviTemps4[k]", "names the network variable \"nviTemps4\" of 4 elements for an array of 3"},
        {"boiler", "Temps", false, "nviTemps[1]", "names the network variable \"nviTemps\" without its element \"[k]\""},
        {"boiler", "Probe", false, "nviTemps[k]", "names no element of \"nviTemps\""},
        // Every member, a wrong one, a member on a plain type, what typing leaves behind.
        {"boiler", "Probe", false, "nviHeatRequest.value", ""},
        {"boiler", "Flag", false, "nviHeatRequest.state", ""},
        {"boiler", "Flag", true, "nvoSwitch.value", ""},
        {"boiler", "Flag", true, "nvoSwitch.state", ""},
        {"boiler", "Flag", false, "nviHeatRequest.stat", "names no member of \"nviHeatRequest\" (SNVT_switch)"},
        {"boiler", "Flag", true, "nvoSwitch.nope", "names no member of \"nvoSwitch\" (SNVT_switch)"},
        {"boiler", "Flag", true, "nvoSwitch.state;x", "names no member of \"nvoSwitch\" (SNVT_switch)"},
        {"boiler", "Probe", true, "nvoFlowTemp.state", "names no member of \"nvoFlowTemp\" (SNVT_temp_p)"},
        {"boiler", "Probe", true, "nvoFlowTemp.", "names no member of \"nvoFlowTemp\" (SNVT_temp_p)"},
        {"boiler", "Probe", true, "nvoFlowTemp[", "names an element of \"nvoFlowTemp\", which is no array"},
        {"boiler", "Probe", false, "nviOutsideTemp.value", "names no member of \"nviOutsideTemp\" (SNVT_temp_p)"},
        // The direction, and names of nothing.
        {"boiler", "Probe", true, "nvoFlowTemp", ""},
        {"boiler", "Probe", false, "nviOutsideTemp", ""},
        {"boiler", "Flag", true, "nviHeatRequest.state",
         "names the input network variable \"nviHeatRequest\", which takes no value from a variable"},
        {"boiler", "Probe", false, "nvoFlowTemp", "names the output network variable \"nvoFlowTemp\", which is no source"},
        {"boiler", "Probe", false, "Nowhere", "names no network variable and no variable"},
        {"boiler", "Probe", true, "Nowhere", "names no network variable"},
        // Variables: an array's elements as sources; an array's destination is a backup array.
        {"boiler", "Probe", false, "FlowHistory[99]", ""},
        {"boiler", "Probe", false, "FlowHistory[100]",
         "names no element of the array \"FlowHistory\" (it has 100 elements, [0] to [99])"},
        {"boiler", "Temps", true, "Temps2", ""},
        {"boiler", "Temps", true, "FlowHistory",
         "names the variable \"FlowHistory\", which is no array of the same type and 3 elements"},
        // A number member array: an output's element is a destination, the two other forms are refused.
        {"boiler", "Probe", true, "nvoTrio.val[2]", ""},
        {"boiler", "Probe", true, "nvoTrio.val[3]", "names no member of \"nvoTrio\" (SNVT_trio)"},
        {"boiler", "Probe", true, "nvoTrio.val", "names no member of \"nvoTrio\" (SNVT_trio)"},
        {"boiler", "Probe", false, "nviTrio.val[1]", "names no member of \"nviTrio\" (SNVT_trio)"},
        {"boiler", "Temps", false, "nviTrios[k].val", "names no member of \"nviTrios\" (SNVT_trio)"},
        // The fixture's inputs: an array of three, a time stamp.
        {"plant", "Probe", false, "nviLevels[1]", ""},
        {"plant", "Probe", false, "nviLevels[3]", "names no element of \"nviLevels\" (it has 3 elements, [0] to [2])"},
        {"plant", "Probe", false, "nviTime.year", ""},
        {"plant", "Probe", false, "nviTime.yeer", "names no member of \"nviTime\" (SNVT_time_stamp)"},
        {"plant", "Probe", true, "nvoTemp", ""},
        {"plant", "Probe", true, "nvoTemp[0]", "names an element of \"nvoTemp\", which is no array"},
        {"plant", "Probe", true, "nviTemp", "names the input network variable \"nviTemp\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project + ": " + c.variable + (c.destination ? " to " : " from ") + c.text);
        const auto record = [&](const std::string& name, int typ, int bytes, int elements) {
            return c.variable != name ? clash::Record(name, typ, bytes, elements)
                   : c.destination    ? clash::Record(name, typ, bytes, elements, "", c.text)
                                      : clash::Record(name, typ, bytes, elements, c.text);
        };
        const std::string dir =
            c.project == "boiler"
                ? BindingExample({record("Probe", 5, 2, 1), record("Flag", 0, 1, 1), record("Temps", 5, 6, 3)})
                : BindingPlant({record("Probe", 5, 2, 1)});
        const ProcessRun run = RunProgram(dir + c.project + ".mvl");
        const std::string nc = c.project + ".nc";
        if (c.why.empty()) {
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(PreprocessorComplaint(dir, {nc, nc + ".old", "iVars.h"}), "");
            continue;
        }
        const int line = c.project == "plant" ? 59 : c.variable == "Probe" ? 73 : c.variable == "Flag" ? 74 : 75;
        const std::string said = "\"" + c.text + "\" of the variable \"" + c.variable + "\" (line " +
                                 std::to_string(line) + " of " + dir + c.project + ".lst) is a " +
                                 (c.destination ? "destination the older file cannot assign to: it "
                                                : "source the older file cannot copy as meant: it ") + c.why;
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(nc + ".old: " + said), std::string::npos) << said << "\n" << run.errors;
        EXPECT_FALSE(fs::exists(dir + nc));
        EXPECT_FALSE(fs::exists(dir + nc + ".old"));
    }
}

// Every entry the source and destination lists offer the variables of the
// example and of the fixture builds, with nothing said, and the generated files
// pass the C preprocessor. The projects are those of the table above, with more
// variables of the example's kinds, so that a few builds give each entry to one
// variable of each type and count.
TEST(BatchGenerationProcess, EveryEntryTheListsOfferBuilds) {
    std::vector<std::string> probes;
    for (int i = 0; i < 12; ++i) probes.push_back(clash::Record("P" + std::to_string(i), 5, 2, 1));
    for (int i = 0; i < 4; ++i) probes.push_back(clash::Record("F" + std::to_string(i), 0, 1, 1));
    for (int i = 0; i < 8; ++i) probes.push_back(clash::Record("A" + std::to_string(i), 5, 4, 2));
    probes.push_back(clash::Record("Temps", 5, 6, 3));
    struct Project {
        std::string dir, base;
    };
    for (const Project& p : {Project{BindingExample(probes), "boiler"}, Project{BindingPlant(probes), "plant"}}) {
        SCOPED_TRACE(p.base);
        ResetProgramState();
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(p.dir + p.base + ".mvl"));
        ASSERT_TRUE(TestUi().messages.empty()) << TestUi().messages.front().text;
        struct Offered {
            std::string name;
            SourceLists lists;
        };
        std::vector<Offered> offered;
        for (const tVariable& v : gVar)
            if (!v.Name.empty() && v.Comment != "Internal Variable")
                offered.push_back({v.Name, OfferedLists(v.Typ, v.Array, v.Name)});
        // Each entry once for each kind of variable the lists tell apart (a
        // number, text, one of the time types; one element or several), source
        // and destination apart.
        const auto kind = [](const tVariable& v) {
            const bool number = v.Typ < 16 || v.Typ > 37;
            return (number ? std::string("number") : std::to_string(v.Typ)) + (v.Array > 1 ? " array" : "");
        };
        std::set<std::string> given;
        const std::string list = ReadFileBytes(p.dir + p.base + ".lst");
        int builds = 0;
        for (;;) {
            std::string changed = list;
            size_t entries = 0;
            for (const Offered& o : offered) {
                const tVariable& v = gVar[static_cast<size_t>(FindVarIndex(o.name))];
                const size_t at = changed.find("\n\"" + o.name + "\",") + 1;
                const size_t end = changed.find("\r\n", at);
                std::vector<std::string> items = RecordItems(changed.substr(at, end - at));
                ASSERT_GE(items.size(), 13u) << o.name;
                for (const bool destination : {false, true}) {
                    for (const std::string& entry : destination ? o.lists.backup : o.lists.source) {
                        const std::string key = std::to_string(destination) + " " + kind(v) + " " + entry;
                        if (entry.empty() || !given.insert(key).second) continue;
                        items[destination ? 12 : 10] = "\"" + entry + "\"";
                        ++entries;
                        break;
                    }
                }
                changed.replace(at, end - at, JoinedItems(items));
            }
            if (entries == 0) break;
            ++builds;
            SCOPED_TRACE("build " + std::to_string(builds));
            const std::string dir = TempDir() + "/";
            for (const auto& file : fs::directory_iterator(p.dir))
                fs::copy_file(file.path(), dir + file.path().filename().string());
            WriteFileBytes(dir + p.base + ".lst", changed);
            const ProcessRun run = RunProgram(dir + p.base + ".mvl");
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(PreprocessorComplaint(dir, {p.base + ".nc", p.base + ".nc.old", "iVars.h"}), "");
        }
        EXPECT_GT(given.size(), 50u) << "entries given out";
    }
}

namespace {

// SNVT_time_passed, a count of time in numbers, for the example's SNVT list.
const char* const kTimePassedType =
    "\r\nType ID: 40\r\nName: SNVT_time_passed\r\nCmt: Elapsed time\r\nFmt: %u %u\r\nLen: 4\r\nFlds: 2\r\n"
    "Type: struct of 2 fields\r\n  day is unsigned short\r\nRange: 0,FFFF\r\nScale: 1,0,0\r\nOffset: 0\r\n"
    "Size: 2\r\nUnits: days\r\n  hour is unsigned short\r\nRange: 0,17\r\nScale: 1,0,0\r\nOffset: 2\r\nSize: 2\r\n"
    "Units: hours\r\n";

// The messages of opening the project in this process.
std::vector<std::string> OpeningMessages(const std::string& project) {
    ResetProgramState();
    TestUi().messages.clear();
    EXPECT_TRUE(OpenProjectFile(project));
    return TestUi().Texts();
}

bool AnyHolds(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

}  // namespace

// SNVT_time_passed counts time: a number variable takes its members and builds; a
// Time variable given an SNVT_time_passed input as its source is named on Open and
// fails the build naming the variable and its text, and no Neuron C file is written.
TEST(BatchGenerationProcess, ATimeVariableOnAnSNVTTimePassedInputIsRefusedNamingBoth) {
    for (const bool time : {false, true}) {
        SCOPED_TRACE(time ? "Time" : "unsigned short");
        const std::string dir = BindingExample(
            {time ? clash::Record("Clock", 32, 7, 1, "nviPassed") : clash::Record("Count", 0, 1, 1, "nviPassed.hour")});
        WriteFileBytes(dir + "SNVT.lst", ReadFileBytes(dir + "SNVT.lst") + kTimePassedType);
        std::string list = ReadFileBytes(dir + "boiler.lst");
        list.insert(list.find("\"nviOutsideTemp\",105"),
                    NetworkVariableLine("nviPassed", 40, "SNVT_time_passed", "input", 1) + "\r\n");
        WriteFileBytes(dir + "boiler.lst", list);
        const std::string said =
            "\"nviPassed\" of the variable \"Clock\" (line 73 of " + dir +
            "boiler.lst) is a source the older file cannot copy as meant: it names the network variable \"nviPassed\" "
            "of the type SNVT_time_passed, a number and no date or time, which the variable \"Clock\" does not take";
        EXPECT_EQ(AnyHolds(OpeningMessages(dir + "boiler.mvl"), said), time);
        const ProcessRun run = RunProgram(dir + "boiler.mvl");
        if (!time) {
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(PreprocessorComplaint(dir, {"boiler.nc", "boiler.nc.old", "iVars.h"}), "");
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("boiler.nc.old: " + said), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(dir + "boiler.nc"));
        EXPECT_FALSE(fs::exists(dir + "boiler.nc.old"));
    }
}

// The example saved, then its SNVT list edited to give SNVT_temp_p's number 105
// another name: the network variables of that type declare a type the list does
// not hold, as if it lacked the type. Open names the variables bound to them, and
// the build fails naming each of them; with the name kept the example builds.
TEST(BatchGenerationProcess, AnSNVTListRenamingATypeAfterSaveFailsTheBuildNamingItsNetworkVariables) {
    const std::string saved = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
        fs::copy_file(entry.path(), saved + entry.path().filename().string());
    ResetProgramState();
    ASSERT_TRUE(OpenProjectFile(saved + "boiler.mvl"));
    ASSERT_TRUE(ProjectSave());
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "kept");
        const std::string dir = TempDir() + "/";
        for (const auto& entry : fs::directory_iterator(saved))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir + entry.path().filename().string());
        std::string types = ReadFileBytes(dir + "SNVT.lst");
        const size_t name = types.find("Name: SNVT_temp_p\r\n");
        ASSERT_NE(name, std::string::npos);
        if (renamed) types.replace(name, 19, "Name: SNVT_temp_out\r\n");
        WriteFileBytes(dir + "SNVT.lst", types);
        const std::vector<std::string> opened = OpeningMessages(dir + "boiler.mvl");
        const ProcessRun run = RunProgram(dir + "boiler.mvl");
        if (!renamed) {
            EXPECT_EQ(opened, std::vector<std::string>{});
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            continue;
        }
        EXPECT_TRUE(AnyHolds(opened, "\"nviOutsideTemp\" of the variable \"OutsideTemp\" (line 50 of " + dir +
                                         "boiler.lst) is a source the older file cannot copy as meant: it names the "
                                         "network variable \"nviOutsideTemp\" of the type SNVT_temp_p, which the SNVT "
                                         "list does not hold (it names the type 105 SNVT_temp_out)"));
        EXPECT_EQ(run.status, 1);
        for (const char* nv : {"nviOutsideTemp", "nvoFlowTemp"})
            EXPECT_NE(run.errors.find(std::string("The type SNVT_temp_p of network variable ") + nv +
                                      " is missing from the SNVT list " + dir +
                                      "SNVT.lst, which names the type 105 SNVT_temp_out: its bindings cannot be "
                                      "generated."),
                      std::string::npos)
                << run.errors;
        EXPECT_FALSE(fs::exists(dir + "boiler.nc"));
    }
}
