/*
 * Works out the program's folder, name, date and command line from the running executable and its
 * arguments.
 */
#include "platform/ProgramInfo.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string ProgramInfo::Version() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

ProgramInfo ProgramInfoFromArgs(int argc, char** argv) {
    ProgramInfo info;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // argv[0] is used only when the link cannot be read; the error code keeps both calls from
    // throwing on file system errors.
    if (ec && argc > 0) exe = fs::absolute(argv[0], ec);
    info.folder = exe.parent_path().string();
    info.exeName = exe.stem().string();
    struct stat st {};
    // If this fails, exeDate stays empty.
    if (::stat(exe.c_str(), &st) == 0) {
        const std::time_t t = st.st_mtime;
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[32];
        // tm_mon counts from 0 and tm_year from 1900, so March 2024 arrives as 2 and 124.
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
        info.exeDate = buf;
    }
    for (int i = 1; i < argc; ++i) {
        if (i > 1) info.commandLine += ' ';
        info.commandLine += argv[i];
    }
    return info;
}
