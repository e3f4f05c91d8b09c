#include "data/ErrorLog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ItemFile.h"
#include "data/RunState.h"

namespace fs = std::filesystem;

static bool IsWritableFolder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
}

std::string ErrorLogPath() {
    const std::string& folder = TheProgram().folder;
    if (IsWritableFolder(folder)) {
        const fs::path file = fs::path(folder) / "error.txt";
        std::error_code ec;
        if (!fs::exists(file, ec) || ::access(file.c_str(), W_OK) == 0) return file.string();
    }
    const char* home = std::getenv("HOME");
    fs::path state = fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "morvelan";
    std::error_code ec;
    fs::create_directories(state, ec);
    return (state / "error.txt").string();
}

void WriteErrorLog(const std::string& text) {
    // A generation run may meet the same fault in several steps; the log names it once.
    if (std::find(gLoggedErrors.begin(), gLoggedErrors.end(), text) != gLoggedErrors.end()) {
        gErrorsLogged = true;
        return;
    }
    gLoggedErrors.push_back(text);
    try {
        ItemFileWriter w;
        w.Write(text);
        w.EndRecord();
        w.AppendTo(ErrorLogPath());
    } catch (const ProgramError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::None, "Error WriteErrorLog");
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, "Error WriteErrorLog");
    }
    gErrorsLogged = true;
}

void ClearErrorLog() {
    std::error_code ec;
    const std::string path = ErrorLogPath();
    if (!fs::remove(path, ec) && ec && ec != std::errc::no_such_file_or_directory)
        MsgBox(ErrorDescription(err::PathFileAccess), MsgButtons::OK, MsgIcon::None, "Error ClearErrorLog");
    gErrorsLogged = false;
    gLoggedErrors.clear();
}

std::string GetProjectPath() { return gWorkDir; }

std::string GetPath(const std::string& path) {
    const size_t last = path.find_last_of("/\\");
    if (last != std::string::npos) return path.substr(0, last + 1);
    std::string folder = TheProgram().folder;
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder;
}
