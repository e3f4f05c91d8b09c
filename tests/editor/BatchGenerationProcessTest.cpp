// The program started with a project path, as a process without a display: the
// files the batch build writes into the project's folder and its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

struct ProcessRun {
    int status = -1;
    std::string errors;   // standard error
    std::string output;   // standard output
};

// Runs the program without a display and with a home of its own (whose per-user
// settings file holds `settings`).
ProcessRun RunProgram(const std::string& project, const std::string& settings = "") {
    const std::string home = TempDir();
    if (!settings.empty()) {
        fs::create_directories(home + "/config/morvelan");
        WriteFileBytes(home + "/config/morvelan/morvelan.ini", settings);
    }
    fs::create_directory(home + "/run");
    fs::permissions(home + "/run", fs::perms::owner_all);
    const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home +
                                "' XDG_CONFIG_HOME='" + home + "/config' XDG_RUNTIME_DIR='" + home + "/run' '" + MORVELAN_BIN_DIR + "/morvelan' '" +
                                project + "' >'" + home + "/out.txt' 2>'" + home + "/err.txt'";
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

std::set<std::string> FileNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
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
         {"No SNVT types found in {dir}SNVT.lst", "SNVT_temp_p of network variable nvoTemp is missing from the SNVT list {dir}SNVT.lst"},
         true},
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
         {"{dir}plant.lst names a variable twice:\r\n\"Level\" on line 51 and line 59"}, true},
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
    const std::string command = "cd '" + dir + "' && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home +
                                "' XDG_CONFIG_HOME='" + home + "/config' '" + MORVELAN_BIN_DIR +
                                "/morvelan' plant.mvl >'" + home + "/out.txt' 2>'" + home + "/err.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string errors = ReadFileBytes(home + "/err.txt");
    EXPECT_NE(errors.find("the editor needs a graphical display"), std::string::npos) << errors;
    EXPECT_NE(errors.find("morvelan ./plant.mvl"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir + "plant.nc"));
}

TEST(BatchGenerationProcess, RunShPassesRelativePathsAsTheCallerMeantThem) {
    // run.sh beside a stand-in for the build: the package check and cmake do nothing,
    // and the "program" tells its folder and arguments.
    const std::string repo = TempDir() + "/";
    fs::copy_file(std::string(MORVELAN_FIXTURES) + "/../../run.sh", repo + "run.sh");
    fs::create_directories(repo + ".ci");
    WriteFileBytes(repo + ".ci/packages.sh", "ensure_packages() { :; }\n");
    fs::create_directories(repo + "tools");
    WriteFileBytes(repo + "tools/cmake", "#!/bin/sh\nexit 0\n");
    fs::create_directories(repo + "build/release/bin");
    WriteFileBytes(repo + "build/release/bin/morvelan",
                   "#!/bin/sh\necho \"folder=$(pwd)\"\nfor a in \"$@\"; do test -f \"$a\" && echo \"found=$a\"; done\n");
    for (const char* exe : {"run.sh", "tools/cmake", "build/release/bin/morvelan"})
        fs::permissions(repo + exe, fs::perms::owner_all, fs::perm_options::add);

    const std::string caller = TempDir();
    fs::create_directories(caller + "/projects");
    WriteFileBytes(caller + "/projects/plant.mvl", "");
    const std::string out = TempDir() + "/out.txt";
    const std::string command = "cd '" + caller + "' && PATH='" + repo + "tools':\"$PATH\" '" + repo +
                                "run.sh' projects/plant.mvl >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(out);
    const std::string said = ReadFileBytes(out);
    EXPECT_NE(said.find("folder=" + fs::canonical(caller).string() + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("found=projects/plant.mvl"), std::string::npos) << said;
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
