#pragma once
// The one road by which the program reads a file. Every reader of a text file
// (the kinds below) and of a generated binary part goes through InputFile:
//
// - Only a regular file is read. A symbolic link is followed; a name that is, or
//   leads to, a FIFO, a device, a socket or a folder is refused before it is
//   opened for reading, so nothing waits for a writer and nothing is read. The
//   file is opened without blocking and looked at again once open, so a name
//   changed in between is refused too.
// - A file of more than MaxInputFileSize bytes is refused before it is read; one
//   that grows past it while it is read is refused when it does.
// - A text file is checked block by block as it is read (TextEncoding.h): the
//   block that shows a foreign byte-order mark or a NUL byte ends the reading.
//   A UTF-8 byte-order mark at its start is passed over here, so every reader
//   sees the file as it would be without it.
// - The file is read in blocks of 64 KiB into a buffer of the InputFile's own,
//   each block checked whole before any of its bytes is handed out, whatever
//   size a reader asks for.
//
// Failures are ProgramErrors: 53 "File not found" for a name that does not exist,
// 75 with what the system says ("Permission denied") or what the name is ("it is
// a FIFO (named pipe), not a regular file") for one that cannot be read, and
// ForeignEncodingError for a text file of other bytes. The descriptions do not
// name the file: each reader's message does.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/TextEncoding.h"

// The text files the program reads, one kind for each reader.
enum class TextFileKind {
    ProjectFile,
    VariableList,
    InitIni,
    BitmapLibrary,
    SNVTList,
    HexFile,
    CharGenerator,
    PageTemplate,
};
inline constexpr std::array kTextFileKinds = {
    TextFileKind::ProjectFile, TextFileKind::VariableList,  TextFileKind::InitIni,      TextFileKind::BitmapLibrary,
    TextFileKind::SNVTList,    TextFileKind::HexFile,       TextFileKind::CharGenerator, TextFileKind::PageTemplate,
};
// "the variable list"
const char* TextFileKindName(TextFileKind kind);

// The largest file that is read (64 MiB; a project at every limit has about 1.3 MB).
constexpr uint64_t MaxInputFileSize = uint64_t{64} << 20;

class InputFile {
public:
    // A text file of the kind.
    InputFile(const std::string& path, TextFileKind kind);
    // A file read as bytes, as it stands.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;

    // Appends the next `size` bytes of the file to `into` (fewer only at the end
    // of the file; a text file's UTF-8 byte-order mark does not count) and
    // returns how many; 0 at the end.
    size_t ReadBlock(std::string& into, size_t size);
    // The rest of the file.
    std::string ReadRest();
    void Close();

private:
    void Open(const std::string& path);
    // Reads the next block of the file into the buffer and checks it; false at
    // the end of the file.
    bool Refill();
    [[noreturn]] void Fail(int32_t number, const std::string& description);

    int fd_ = -1;
    bool text_ = false;
    bool first_ = true;
    uint64_t read_ = 0;
    uint64_t size_ = 0;   // as the file was opened
    TextEncodingCheck check_;
    // The block read last: its bytes from next_ to end_ are not handed out yet.
    // Made once, without filling it, when the first block is read.
    std::unique_ptr<char[]> buffer_;
    size_t next_ = 0;
    size_t end_ = 0;
};

// The whole of a text file of the kind, its UTF-8 byte-order mark passed over.
std::string ReadTextFile(const std::string& path, TextFileKind kind);
// The bytes of a file as they stand.
std::string ReadBinaryFile(const std::string& path);
// Refuses a name that does not lead to a regular file of at most MaxInputFileSize
// bytes, as InputFile does, for a reader that hands the name on to a library.
void RefuseIrregularFile(const std::string& path);
// What RefuseIrregularFile would refuse the name for ("it is a FIFO (named pipe),
// not a regular file", "it holds ... bytes, ..."); "" for a regular file within the
// bound, a name that does not exist and one whose status cannot be had.
std::string IrregularFileRefusal(const std::string& path);

// How often a text file of the kind was opened since the last reset: a test sees
// through it that a reader takes the road above.
int TextFileOpenings(TextFileKind kind);
void ResetInputFiles();
