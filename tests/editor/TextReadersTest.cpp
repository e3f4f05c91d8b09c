// Every reader of a text file, taken from the one list the readers share: with a
// UTF-8 byte-order mark in front each reads exactly what it reads without it; and
// each name the program reads, made a FIFO, a device, a socket, a folder, a link
// to one of these or a file over the size bound, is refused at once with one
// message naming it and what it is.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "data/InputFile.h"
#include "data/Tables.h"
#include "definitions/SchedulerPages.h"
#include "device/HexFile.h"
#include "editor/ProgramState.h"
#include "generator/CharGenerator.h"
#include "model/BitmapLookup.h"
#include "model/cPages.h"
#include "NameClashCases.h"
#include "OddNames.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "PlantProjectSupport.h"
#include "store/BitmapLibrary.h"
#include "store/ProjectFile.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

const std::string kMark = "\xEF\xBB\xBF";

std::string Messages() {
    std::string text;
    for (const RecordedMessage& m : TestUi().messages) text += "message: " + m.text + "\n";
    return text;
}

// What the project's readers left: the project's three files as written again,
// every variable slot's name, the SNVT types, and the messages shown.
std::string ProjectDigest() {
    const std::string out = TempDir() + "/";
    std::string digest = Messages();
    SaveProjectFile(out + "p.mvl");
    WriteVarList(out + "p.lst");
    SaveBitmapBibliothek(out + "p.bib");
    for (const char* file : {"p.mvl", "p.lst", "p.bib"}) digest += ReadFileBytes(out + file);
    for (const tVariable& v : gVar) digest += v.Name + ",";
    for (const tSNVT& t : gSNVT) digest += t.Name + ",";
    return digest;
}

// A reading of one kind of file: the file it reads is made by `make` (in a fresh
// folder, returned), `mark` puts the byte-order mark in front of it, and `read`
// runs the reader and tells what it read.
struct Reading {
    std::function<std::string()> make;
    std::string file;   // in the folder
    std::function<std::string(const std::string& dir)> read;
};

// The project's files, read by Open.
Reading ThroughOpen(const std::string& file) {
    return {[file] {
                const std::string dir = plant::CopyProject();
                if (file == "Init.ini") clash::WriteInit(dir, {});
                return dir;
            },
            file,
            [](const std::string& dir) {
                plant::ReadProject(dir);
                return ProjectDigest();
            }};
}

Reading ReadingOf(TextFileKind kind) {
    switch (kind) {
    case TextFileKind::ProjectFile: return ThroughOpen("plant.mvl");
    case TextFileKind::VariableList: return ThroughOpen("plant.lst");
    case TextFileKind::InitIni: return ThroughOpen("Init.ini");
    case TextFileKind::BitmapLibrary: return ThroughOpen("plant.bib");
    case TextFileKind::SNVTList: return ThroughOpen("SNVT.lst");
    case TextFileKind::HexFile:
        return {[] {
                    const std::string dir = TempDir() + "/";
                    WriteFileBytes(dir + "boot.hex", ":020000000102FB\r\n:020010000304E7\r\n:00000001FF\r\n");
                    return dir;
                },
                "boot.hex",
                [](const std::string& dir) {
                    HexImage image;
                    const bool read = ReadHexFile(dir + "boot.hex", image);
                    return Messages() + std::to_string(read) + " " + std::to_string(image.HexLow) + "-" +
                           std::to_string(image.HexHigh) + " " + image.fault + " " +
                           std::string(image.HexBuffer.begin(), image.HexBuffer.begin() + 32);
                }};
    case TextFileKind::CharGenerator:
        return {[] {
                    const std::string dir = TempDir() + "/";
                    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", dir + "char.cg");
                    return dir;
                },
                "char.cg",
                [](const std::string& dir) {
                    const CharGeneratorData data = ReadCharGenerator(dir + "char.cg");
                    return Messages() + std::to_string(data.found) + " " + std::to_string(data.count) + " " + data.bytes;
                }};
    case TextFileKind::PageTemplate:
        return {[] {
                    const std::string dir = TempDir() + "/";
                    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/sched_us.cfg", dir + "sched_us.cfg");
                    return dir;
                },
                "sched_us.cfg",
                [](const std::string& dir) {
                    ThePlatform().info.folder = dir;
                    return Messages() + ReadPageTemplate("sched_us.cfg", 3);
                }};
    }
    return {};
}

TEST(TextReaders, AUtf8ByteOrderMarkReadsAsWithoutIt) {
    for (const TextFileKind kind : kTextFileKinds) {
        SCOPED_TRACE(TextFileKindName(kind));
        const Reading reading = ReadingOf(kind);
        std::string results[2];
        for (const bool marked : {false, true}) {
            ResetProgramState();
            const std::string dir = reading.make();
            if (marked) WriteFileBytes(dir + reading.file, kMark + ReadFileBytes(dir + reading.file));
            TestUi().messages.clear();
            const int before = TextFileOpenings(kind);
            results[marked] = reading.read(dir);
            // The reader took the shared road, as this kind of file.
            EXPECT_GT(TextFileOpenings(kind), before);
        }
        EXPECT_EQ(results[1], results[0]);
        EXPECT_EQ(results[1].find(kMark), std::string::npos);
    }
}

// ---------------------------------------------------------------- names that are no file

// The messages that name the path and say what it is.
int Naming(const std::string& path, const char* says) {
    int n = 0;
    for (const RecordedMessage& m : TestUi().messages)
        if (m.text.find(path) != std::string::npos && m.text.find(says) != std::string::npos) ++n;
    return n;
}

TEST(TextReaders, ANameThatIsNoFileIsRefusedAtOnceNamingItByOpen) {
    for (const char* file : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst", "Init.ini"}) {
        for (const odd::Case& c : odd::kCases) {
            SCOPED_TRACE(std::string(file) + " as " + c.name);
            ResetProgramState();
            const std::string dir = plant::CopyProject();
            odd::Make(dir + file, c.odd);
            gProjectFile = "before.mvl";
            TestUi().messages.clear();
            alarm(60);   // a FIFO opened for reading would wait here for a writer
            OpenProjectFile(dir + "plant.mvl");
            alarm(0);
            EXPECT_EQ(Naming(dir + file, c.says), 1) << Messages();
            if (std::string(file) == "plant.mvl" || std::string(file) == "plant.lst") {
                EXPECT_EQ(gProjectFile, "before.mvl");
            }
        }
    }
    // A character device named as the project itself.
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        TestUi().messages.clear();
        OpenProjectFile(device);
        EXPECT_EQ(Naming(device, "it is a character device"), 1) << Messages();
    }
}

TEST(TextReaders, ANameThatIsNoFileIsRefusedByTheBootloadersReading) {
    for (const odd::Case& c : odd::kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempDir() + "/boot.hex";
        odd::Make(path, c.odd);
        TestUi().messages.clear();
        HexImage image;
        image.HexLow = 0;   // an earlier file's image is not kept
        alarm(60);
        EXPECT_FALSE(ReadHexFile(path, image));
        alarm(0);
        EXPECT_EQ(Naming(path, c.says), 1) << Messages();
        EXPECT_EQ(TestUi().messages.size(), 1u);
        EXPECT_FALSE(image.Loaded());
        EXPECT_NE(image.fault.find(c.says), std::string::npos) << image.fault;
    }
}

// Every kind of reader refuses such a name through the shared road: the check of
// a name comes before it is opened, and of the size before anything is read.
TEST(TextReaders, TheSharedRoadRefusesEveryOddNameForEveryKind) {
    for (const TextFileKind kind : kTextFileKinds) {
        for (const odd::Case& c : odd::kCases) {
            SCOPED_TRACE(std::string(TextFileKindName(kind)) + " as " + c.name);
            const std::string path = TempDir() + "/file";
            odd::Make(path, c.odd);
            try {
                alarm(60);
                ReadTextFile(path, kind);
                alarm(0);
                ADD_FAILURE() << "read";
            } catch (const ProgramError& e) {
                alarm(0);
                EXPECT_EQ(e.Number(), err::PathFileAccess);
                EXPECT_NE(e.Description().find(c.says), std::string::npos) << e.Description();
            }
        }
    }
}

TEST(TextReaders, TheSystemsCauseIsGivenAndForeignBytesEndTheReadingAtTheirBlock) {
    const std::string dir = TempDir() + "/";
    const auto cause = [](const std::string& path) {
        try {
            ReadTextFile(path, TextFileKind::VariableList);
        } catch (const ProgramError& e) {
            return e.Description();
        }
        return std::string("read");
    };
    fs::create_symlink("loop.lst", dir + "loop.lst");
    EXPECT_EQ(cause(dir + "loop.lst"), "Too many levels of symbolic links");
    WriteFileBytes(dir + "locked.lst", "\"a\"\r\n");
    ::chmod((dir + "locked.lst").c_str(), 0);
    if (::access((dir + "locked.lst").c_str(), R_OK) != 0) {   // not for a user who reads every file
        EXPECT_EQ(cause(dir + "locked.lst"), "Permission denied");
    }
    // A NUL byte as the very last byte, behind more than one block of text.
    WriteFileBytes(dir + "nul.lst", std::string(200000, 'a') + std::string(1, '\0'));
    InputFile in(dir + "nul.lst", TextFileKind::VariableList);
    std::string read;
    EXPECT_EQ(in.ReadBlock(read, 65536), 65536u);
    EXPECT_EQ(in.ReadBlock(read, 65536), 65536u);
    EXPECT_EQ(in.ReadBlock(read, 65536), 65536u);
    try {
        in.ReadBlock(read, 65536);
        ADD_FAILURE() << "the last block was taken";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), ForeignEncodingError);
    }
    EXPECT_EQ(read.size(), 3u * 65536);
}

}  // namespace

namespace {

// The file read through InputFile in requests of `size` bytes; "refused: ..."
// with the bytes handed out before when the reading is refused.
std::string ReadInSteps(const std::string& path, size_t size) {
    InputFile in(path, TextFileKind::VariableList);
    std::string read;
    try {
        while (in.ReadBlock(read, size) == size) {
        }
    } catch (const ProgramError& e) {
        return "refused after " + std::to_string(read.size()) + ": " + e.Description();
    }
    return read;
}

}  // namespace

// Whatever size a reader asks for, from one byte up, it gets the same bytes: the
// UTF-8 mark passed over (alone, in front of a short text, in front of more than
// a block), a file that only begins like the mark kept whole, and a foreign mark
// or a NUL anywhere refused before any byte of its block is handed out.
TEST(TextReaders, EveryRequestSizeReadsTheSameBytes) {
    const std::string dir = TempDir() + "/";
    const std::string block(65536, 'b');
    struct Case {
        const char* name;
        std::string bytes;
        std::string read;   // what every size reads
    };
    const std::vector<Case> cases = {
        {"the mark alone", kMark, ""},
        {"the mark and one byte", kMark + "x", "x"},
        {"the mark and more than a block", kMark + block + "tail", block + "tail"},
        {"the mark twice", kMark + kMark + "x", kMark + "x"},
        {"two bytes of the mark", "\xEF\xBB", "\xEF\xBB"},
        {"no mark", "a\r\nb", "a\r\nb"},
        {"empty", "", ""},
        {"a NUL in the last byte", block + block + std::string(1, '\0'),
         "refused after 131072: the file holds NUL bytes, which no text file holds; save it as plain text (ANSI, "
         "Windows-1252). Nothing was read from it."},
        {"a NUL in the first block", "ab" + std::string(1, '\0') + block,
         "refused after 0: the file holds NUL bytes, which no text file holds; save it as plain text (ANSI, "
         "Windows-1252). Nothing was read from it."},
        {"UTF-16 with its mark", std::string("\xFF\xFE" "a\0b\0", 6),
         "refused after 0: the file is saved as UTF-16; save it as plain text (ANSI, Windows-1252). Nothing was read "
         "from it."},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir + "f.lst", c.bytes);
        for (const size_t size : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{1000}, size_t{65535},
                                  size_t{65536}, size_t{65537}, size_t{200000}}) {
            SCOPED_TRACE(std::string(c.name) + ", requests of " + std::to_string(size));
            EXPECT_EQ(ReadInSteps(dir + "f.lst", size), c.read);
        }
    }
}
