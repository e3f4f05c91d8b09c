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

// Runs the program without a display and with a home of its own.
ProcessRun RunProgram(const std::string& project) {
    const std::string home = TempDir();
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
