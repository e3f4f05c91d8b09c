/*
 * Collects error texts in gLoggedErrors and appends each new one to error.txt, falling back to
 * standard error and a single message when the file fails. ErrorLogNotice builds the user's notice
 * from the same shared state, which lasts until ClearErrorLog resets it. The path helpers at the
 * end serve the work directory and file names.
 */
#include "data/ErrorLog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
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
        // An existing error.txt that is read-only sends the log to the state folder, even though
        // the program folder is writable.
        if (!fs::exists(file, ec) || ::access(file.c_str(), W_OK) == 0) return file.string();
    }
    const char* home = std::getenv("HOME");
    // An unset or empty HOME puts the state folder under /tmp.
    fs::path state = fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "morvelan";
    std::error_code ec;
    fs::create_directories(state, ec);
    return (state / "error.txt").string();
}

void WriteErrorLog(const std::string& text) {
    // A generation run may meet the same fault in several steps; the log names it once.
    if (std::find(gLoggedErrors.begin(), gLoggedErrors.end(), text) != gLoggedErrors.end()) {
        // Raised for a repeated text too, so the error counts even if the flag was lowered while
        // the list was kept.
        gErrorsLogged = true;
        return;
    }
    // Listed before the write, so ErrorLogNotice can show the text even when the file cannot take
    // it.
    gLoggedErrors.push_back(text);
    const std::string path = ErrorLogPath();
    std::string failure;
    try {
        ItemFileWriter w;
        w.Write(text);
        w.EndRecord();
        w.AppendTo(path);
    } catch (const std::exception& e) {
        failure = FailureDescription(e);
    }
    gErrorsLogged = true;
    if (failure.empty()) return;
    std::cerr << "Morvelan: " << text << std::endl;
    // Every new text that fails reaches standard error, but the message box appears only for the
    // first.
    if (gErrorLogUnwritable) return;
    gErrorLogUnwritable = true;
    MsgBox("The error log " + path + " cannot be written: " + failure, MsgButtons::OK, MsgIcon::None,
           "Error WriteErrorLog");
}

std::string ErrorLogNotice(bool withLines) {
    std::string notice;
    if (gErrorLogUnwritable) {
        notice = "Errors occured. The error log " + ErrorLogPath() + " could not be written; the errors were:";
        withLines = true;
    } else {
        notice = "Errors occured. Please see File ERROR.TXT for details.\n" + ErrorLogPath();
    }
    if (withLines)
        for (const std::string& line : gLoggedErrors) notice += "\n" + line;
    return notice;
}

void ClearErrorLog() {
    std::error_code ec;
    const std::string path = ErrorLogPath();
    if (!fs::remove(path, ec) && ec && ec != std::errc::no_such_file_or_directory)
        MsgBox("The error log " + path + " cannot be cleared: " + ec.message(), MsgButtons::OK, MsgIcon::None,
               "Error ClearErrorLog");
    // The state is reset even when the file could not be removed, so old lines may remain in it
    // while their texts can be logged again.
    gErrorsLogged = false;
    gLoggedErrors.clear();
    gErrorLogUnwritable = false;
}

std::string GetProjectPath() { return gWorkDir; }

std::string GetPath(const std::string& path) {
    const size_t last = path.find_last_of("/\\");
    // "a/b.txt" gives "a/"; a bare file name gives the program folder.
    if (last != std::string::npos) return path.substr(0, last + 1);
    std::string folder = TheProgram().folder;
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder;
}
