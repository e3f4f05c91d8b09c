#pragma once
// Names that are no regular file: a FIFO, a socket, a folder, a link to a
// character device, a link to each of the others, and a (sparse) file over the
// size bound of the files the program reads; and what the refusal says of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "data/InputFile.h"
#include "support/TestEnvironment.h"

namespace odd {

namespace fs = std::filesystem;

enum class Odd { Fifo, Socket, Folder, DevZero, DevNull, LinkToFifo, LinkToSocket, LinkToFolder, OverBound };

struct Case {
    Odd odd;
    const char* name;
    const char* says;   // what the message says the name is
};

inline const Case kCases[] = {
    {Odd::Fifo, "a FIFO", "it is a FIFO (named pipe)"},
    {Odd::Socket, "a socket", "it is a socket"},
    {Odd::Folder, "a folder", "it is a folder"},
    {Odd::DevZero, "a link to /dev/zero", "which is a character device"},
    {Odd::DevNull, "a link to /dev/null", "which is a character device"},
    {Odd::LinkToFifo, "a link to a FIFO", "which is a FIFO (named pipe)"},
    {Odd::LinkToSocket, "a link to a socket", "which is a socket"},
    {Odd::LinkToFolder, "a link to a folder", "which is a folder"},
    {Odd::OverBound, "a file over 64 MiB", "it holds 67108865 bytes"},
};

inline void MakeSocket(const std::string& path) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ::close(s);
}

// Makes the name of the given kind, replacing what stood there; what a link
// leads to stands in a folder "elsewhere" beside it.
inline void Make(const std::string& path, Odd odd) {
    std::error_code ec;
    fs::remove_all(path, ec);
    const std::string target = fs::path(path).parent_path().string() + "/elsewhere_" + fs::path(path).filename().string();
    switch (odd) {
    case Odd::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Odd::Socket: MakeSocket(path); break;
    case Odd::Folder: fs::create_directory(path); break;
    case Odd::DevZero: fs::create_symlink("/dev/zero", path); break;
    case Odd::DevNull: fs::create_symlink("/dev/null", path); break;
    case Odd::LinkToFifo:
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        fs::create_symlink(target, path);
        break;
    case Odd::LinkToSocket:
        MakeSocket(target);
        fs::create_symlink(target, path);
        break;
    case Odd::LinkToFolder:
        fs::create_directory(target);
        fs::create_symlink(target, path);
        break;
    case Odd::OverBound:
        // Sparse: it takes no room, and the reading must not look inside.
        WriteFileBytes(path, "");
        fs::resize_file(path, MaxInputFileSize + 1);
        break;
    }
}

// What stands at the name: its own kind, the kind it leads to and its size, so
// that a test sees it left as it was.
inline std::string KindOf(const std::string& path) {
    struct stat own {}, target {};
    if (::lstat(path.c_str(), &own) != 0) return "nothing";
    const auto kind = [](mode_t mode) -> std::string {
        if (S_ISREG(mode)) return "file";
        if (S_ISFIFO(mode)) return "FIFO";
        if (S_ISSOCK(mode)) return "socket";
        if (S_ISDIR(mode)) return "folder";
        if (S_ISCHR(mode)) return "character device";
        if (S_ISLNK(mode)) return "link";
        return "other";
    };
    std::string what = kind(own.st_mode);
    if (S_ISLNK(own.st_mode)) {
        std::error_code ec;
        what += " to " + fs::read_symlink(path, ec).string();
        what += ::stat(path.c_str(), &target) == 0 ? ", a " + kind(target.st_mode) : ", leading nowhere";
    } else if (S_ISREG(own.st_mode)) {
        what += " of " + std::to_string(own.st_size) + " bytes";
    }
    return what;
}

}  // namespace odd
