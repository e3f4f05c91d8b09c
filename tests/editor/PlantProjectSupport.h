#pragma once
// The fixture project "plant" (three pages with texts, a diagram, a bargraph and a
// bitmap, nine variables, the output network variable nvoTemp of SNVT_temp_p,
// the bitmap library A, B, C and the folder's own SNVT list) in a temporary
// folder, read as the batch build and the Open command read it.
#include <filesystem>
#include <set>
#include <string>

#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "generator/GeneratorTestSupport.h"

// A device view that shows nothing, for the runs that download without a window.
struct QuietDeviceView : DeviceView {
    void SetMenusEnabled(bool) override {}
    void ShowLinkTree(bool) override {}
    void ShowTransferPanel(bool) override {}
    void ShowAddress(const std::string&) override {}
    void ShowChecksumError(bool) override {}
    void EndProgram() override {}
};

namespace plant {

// Copies the project into a fresh folder (with a program folder holding the
// character generator) and returns the folder, with a trailing "/".
inline std::string CopyProject() {
    namespace fs = std::filesystem;
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    const std::string dir = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_FIXTURES) + "/generator/plant"))
        fs::copy_file(entry.path(), dir + entry.path().filename().string());
    return dir;
}

// Reads the project in the folder: its SNVT list, then the project with its companions.
inline bool ReadProject(const std::string& dir) {
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    return OpenProjectFile(dir + "plant.mvl");
}

// The names of the files in the folder.
inline std::set<std::string> FileNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace plant
