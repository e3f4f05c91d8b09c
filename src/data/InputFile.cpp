/*
 * Reads regular files of bounded size in 64 KiB blocks and checks text before handing it out. Open
 * examines the name, opens it and examines the descriptor again; ReadBlock then copies from the
 * buffer and calls Refill whenever it is used up. Failures inside an InputFile after opening go
 * through Fail, which closes the descriptor before throwing. The opening counts are shared by all
 * InputFiles and kept without a lock.
 */
#include "data/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProgramError.h"

namespace fs = std::filesystem;

namespace {

std::map<TextFileKind, int> gOpenings;

constexpr size_t kBlock = 64 * 1024;

// What a file that is no regular file is, by its mode; "" for a regular file.
std::string WhatItIs(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "no regular file";
}

std::string SizeProblem(uint64_t size) {
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(MaxInputFileSize) +
           " bytes (64 MiB) a file read here may hold";
}

// The refusal of a name whose status is st: "" when it may be read.
std::string Refusal(const std::string& path, const struct stat& st) {
    const std::string what = WhatItIs(st.st_mode);
    if (!what.empty()) {
        // stat has followed any link, so lstat is needed to learn that the name itself is one and
        // to name its target in the message.
        struct stat own {};
        if (::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
            std::error_code ec;
            const fs::path target = fs::canonical(path, ec);
            return "it is a symbolic link to " + (ec ? std::string("something") : target.string()) + ", which is " + what +
                   ", not a regular file";
        }
        return "it is " + what + ", not a regular file";
    }
    if (static_cast<uint64_t>(st.st_size) > MaxInputFileSize) return SizeProblem(static_cast<uint64_t>(st.st_size));
    return "";
}

// The status of the name (links followed); fails as a missing or unreadable name.
struct stat StatusOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // errno is saved at once, since a later library call may change it.
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) RaiseError(err::FileNotFound);
        throw ProgramError(err::PathFileAccess, "Morvelan", std::strerror(e));
    }
    return st;
}

}  // namespace

const char* TextFileKindName(TextFileKind kind) {
    switch (kind) {
    case TextFileKind::ProjectFile: return "the project file";
    case TextFileKind::VariableList: return "the variable list";
    case TextFileKind::InitIni: return "Init.ini";
    case TextFileKind::BitmapLibrary: return "the bitmap library";
    case TextFileKind::SNVTList: return "the SNVT list";
    case TextFileKind::HexFile: return "the HEX file";
    case TextFileKind::CharGenerator: return "the character generator";
    case TextFileKind::PageTemplate: return "the page template";
    }
    return "";
}

std::string IrregularFileRefusal(const std::string& path) {
    struct stat st {};
    // A failed stat is no refusal here; the caller meets that error when it opens the file.
    if (::stat(path.c_str(), &st) != 0) return "";
    return Refusal(path, st);
}

void RefuseIrregularFile(const std::string& path) {
    const struct stat st = StatusOf(path);
    if (const std::string refusal = Refusal(path, st); !refusal.empty())
        throw ProgramError(err::PathFileAccess, "Morvelan", refusal);
}

InputFile::InputFile(const std::string& path, TextFileKind kind) : text_(true) {
    // Counted before Open, so an attempt that fails is counted as well.
    ++gOpenings[kind];
    Open(path);
}

// text_ stays false, so Refill neither skips a byte-order mark nor checks the encoding.
InputFile::InputFile(const std::string& path) { Open(path); }

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_),
      text_(other.text_),
      first_(other.first_),
      read_(other.read_),
      size_(other.size_),
      check_(std::move(other.check_)),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      end_(other.end_) {
    // The descriptor now belongs to the new object; without the -1 both destructors would close
    // it. The emptied range makes the old object read as ended.
    other.fd_ = -1;
    other.next_ = other.end_ = 0;
}

InputFile::~InputFile() { Close(); }

// May be called repeatedly. Afterwards Refill returns false, so reading a closed file looks like
// its end, not like an error.
void InputFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.reset();
    next_ = end_ = 0;
}

void InputFile::Open(const std::string& path) {
    // Looked at before it is opened: opening a FIFO for reading would wait for a
    // writer, and a device would be read without end.
    RefuseIrregularFile(path);
    // O_NONBLOCK keeps a FIFO put in place after the check from stalling the open, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int e = errno;
        if (e == ENOENT) RaiseError(err::FileNotFound);
        throw ProgramError(err::PathFileAccess, "Morvelan", std::strerror(e));
    }
    // The name may have been replaced in between: what was opened counts.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(err::PathFileAccess, std::strerror(errno));
    if (const std::string refusal = Refusal(path, st); !refusal.empty()) Fail(err::PathFileAccess, refusal);
    // Only a size hint for ReadRest; the file may still grow or shrink, and Refill counts what is
    // really read.
    size_ = static_cast<uint64_t>(st.st_size);
}

void InputFile::Fail(int32_t number, const std::string& description) {
    // Open runs inside the constructor, and a constructor that throws gets no destructor call, so
    // the descriptor would leak without this Close.
    Close();
    throw ProgramError(number, "Morvelan", description);
}

bool InputFile::Refill() {
    if (fd_ < 0) return false;
    // The bytes are read over at once: the buffer is not filled first.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBlock);
    char* const block = buffer_.get();
    size_t got = 0;
    // read may return fewer bytes than asked for, so the loop goes on until the block is full or
    // the file ends. EINTR only means a signal came first, and the read is repeated.
    while (got < kBlock) {
        const ssize_t n = ::read(fd_, block + got, kBlock - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(err::PathFileAccess, std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    read_ += got;
    // read_ is the total over all blocks: exactly 67108864 bytes pass, one more fails, even if the
    // file was smaller when opened.
    if (read_ > MaxInputFileSize) Fail(err::PathFileAccess, SizeProblem(read_));
    size_t from = 0;
    if (text_) {
        // The first block is a whole one (or the whole file), so the mark is
        // seen whatever size the reader asked for.
        if (first_ && got >= 3 && std::memcmp(block, "\xEF\xBB\xBF", 3) == 0) from = 3;
        first_ = false;
        check_.Feed(std::string_view(block + from, got - from));
        if (!check_.Problem().empty()) Fail(ForeignEncodingError, check_.Problem());
    }
    // The range is set only after the checks, so no byte of a refused block can be handed out.
    next_ = from;
    end_ = got;
    // Tells whether bytes were read, not whether any are left to hand out: a text file holding
    // only the mark returns true with next_ == end_ == 3, and ReadBlock simply calls again.
    return got > 0;
}

size_t InputFile::ReadBlock(std::string& into, size_t size) {
    size_t handed = 0;
    while (handed < size) {
        // A request may span several blocks, and what is left of a block stays buffered for the
        // next call.
        if (next_ == end_ && !Refill()) break;
        const size_t n = std::min(size - handed, end_ - next_);
        into.append(buffer_.get() + next_, n);
        next_ += n;
        handed += n;
    }
    return handed;
}

std::string InputFile::ReadRest() {
    std::string data;
    data.reserve(static_cast<size_t>(size_));
    // A short block means the end: 100000 bytes arrive as 65536 and then 34464, which stops the
    // loop.
    while (ReadBlock(data, kBlock) == kBlock) {
    }
    Close();
    return data;
}

std::string ReadTextFile(const std::string& path, TextFileKind kind) { return InputFile(path, kind).ReadRest(); }

std::string ReadBinaryFile(const std::string& path) { return InputFile(path).ReadRest(); }

int TextFileOpenings(TextFileKind kind) {
    // find is used because operator[] would add an entry for a kind never opened.
    const auto it = gOpenings.find(kind);
    return it == gOpenings.end() ? 0 : it->second;
}

void ResetInputFiles() { gOpenings.clear(); }
