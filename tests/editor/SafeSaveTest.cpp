// A save that fails at any step leaves the project's three old files in place,
// says which file failed and why, and leaves no scratch file behind.
#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/EditorState.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/Backup.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// The folder's files (name -> bytes), the backups left out: a failed save may have
// refreshed them from the very files it kept.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const std::string& dir) {
    Snapshot s;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() < 4 || name.substr(name.size() - 4) != ".Bak") s[name] = ReadFileBytes(e.path().string());
    }
    return s;
}

// The names whose content differs, or that are only on one side.
std::vector<std::string> Changed(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes) changed.push_back(name);
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) changed.push_back(name);
    return changed;
}

// A saved project "plant" in a folder of its own, saved twice (so the backups exist),
// then changed in memory.
std::string SavedProject() {
    EXPECT_TRUE(ProjectNew());
    const std::string dir = TempDir();
    TestUi().files.push_back(dir + "/plant.mvl");
    EXPECT_TRUE(ProjectSave());
    gPage->Name("Changed once");
    EXPECT_TRUE(ProjectSave());
    gPage->Name("Changed twice");
    gVar[300].Name = "Added";
    gVar[300].Bytes = 1;
    gVar[300].Array = 1;
    gSaved = false;
    return dir;
}

struct SaveFault {
    const char* what;
    SaveStep step;
    const char* file;   // the file whose step fails
    int error;
    const char* cause;
};

TEST(SafeSave, AFailureAtAnyStepKeepsAllThreeOldFiles) {
    const SaveFault faults[] = {
        {"scratch of the project file", SaveStep::Write, "plant.mvl", ENOSPC, "No space left on device"},
        {"scratch of the variable list", SaveStep::Write, "plant.lst", EACCES, "Permission denied"},
        {"flush of the library", SaveStep::Flush, "plant.bib", EIO, "Input/output error"},
        {"backup of the variable list", SaveStep::Backup, "plant.lst.Bak", EROFS, "Read-only file system"},
        {"rename of the project file", SaveStep::Rename, "plant.mvl", EACCES, "Permission denied"},
        {"rename of the library", SaveStep::Rename, "plant.bib", EROFS, "Read-only file system"},
    };
    for (const SaveFault& f : faults) {
        SCOPED_TRACE(f.what);
        const std::string dir = SavedProject();
        const Snapshot before = Take(dir);
        TestUi().messages.clear();
        SetSaveFault([&](SaveStep step, const std::string& path) {
            return step == f.step && fs::path(path).filename() == f.file ? f.error : 0;
        });
        EXPECT_FALSE(ProjectSave());
        SetSaveFault(nullptr);
        EXPECT_FALSE(gSaved);
        EXPECT_EQ(Changed(before, Take(dir)), std::vector<std::string>{});   // none changed, none left over
        ASSERT_EQ(TestUi().messages.size(), 1u);
        const std::string& text = TestUi().messages[0].text;
        EXPECT_NE(text.find(dir + "/" + f.file), std::string::npos) << text;
        EXPECT_NE(text.find(f.cause), std::string::npos) << text;

        // The old project opens as it was saved.
        ASSERT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
        EXPECT_EQ(gPage->Name(), "Changed once");
        EXPECT_LT(FindVarIndex("Added"), 0);
        // And the next save goes through.
        gSaved = false;
        EXPECT_TRUE(ProjectSave());
    }
}

TEST(SafeSave, TheNameHoldsTheOldOrTheNewContentAtEveryStep) {
    const std::string dir = SavedProject();
    const std::string project = dir + "/plant.mvl";
    const std::string old = ReadFileBytes(project);
    int checks = 0;
    SetSaveFault([&](SaveStep, const std::string&) {
        // Whatever the step, the three names are there and whole.
        for (const char* ext : {"mvl", "lst", "bib"}) EXPECT_TRUE(fs::exists(dir + "/plant." + ext)) << ext;
        ++checks;
        return 0;
    });
    EXPECT_TRUE(ProjectSave());
    SetSaveFault(nullptr);
    EXPECT_GE(checks, 12);
    EXPECT_EQ(ReadFileBytes(project + ".Bak"), old);
    EXPECT_NE(ReadFileBytes(project), old);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("tmp~"), std::string::npos) << e.path();
}

// A full disk, made by a file-size limit in a child process: the variable list does
// not fit, the small project file would; nothing is replaced.
TEST(SafeSave, AFullDiskKeepsAllThreeOldFiles) {
    const std::string dir = SavedProject();
    const Snapshot before = Take(dir);
    const size_t projectSize = before.at("plant.mvl").size();
    const size_t listSize = before.at("plant.lst").size();
    ASSERT_LT(projectSize + 256, listSize);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = projectSize + 256;
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        TestUi().messages.clear();
        const bool saved = ProjectSave();
        const bool told = TestUi().messages.size() == 1 &&
                          TestUi().messages[0].text.find(dir + "/plant.lst: File too large") != std::string::npos;
        _exit(saved ? 1 : told ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Changed(before, Take(dir)), std::vector<std::string>{});
    ASSERT_TRUE(OpenProjectFile(dir + "/plant.mvl"));
    EXPECT_EQ(gPage->Name(), "Changed once");
}

// The temporary copy: the editor waits for the disk to take each of its three
// files, as for every save; the batch build, which reads the copy back at once
// and makes it anew on every run, does not. Both copies are complete.
TEST(SafeSave, OnlyTheEditorsTemporaryCopyIsFlushed) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch build" : "editor");
        const std::string dir = SavedProject();
        gCmdLine = batch ? dir + "/plant.mvl" : "";
        std::vector<std::string> flushed;
        SetSaveFault([&](SaveStep step, const std::string& path) {
            if (step == SaveStep::Flush) flushed.push_back(fs::path(path).filename().string());
            return 0;
        });
        EXPECT_TRUE(SaveTempProject());
        SetSaveFault(nullptr);
        gCmdLine.clear();
        const std::vector<std::string> expected =
            batch ? std::vector<std::string>{} : std::vector<std::string>{"plant.mv$", "plant.ls$", "plant.bi$"};
        EXPECT_EQ(flushed, expected);
        EXPECT_TRUE(FlushesToDisk());   // the next save flushes again
        for (const char* name : {"plant.mv$", "plant.ls$", "plant.bi$"})
            EXPECT_GT(fs::file_size(dir + "/" + name), 0u) << name;
    }
}

const char* const kCopies[] = {"plant.mv$", "plant.ls$", "plant.bi$"};

// The batch build's temporary copy: byte for byte what the editor's road writes,
// each copy a plain file of its own, renamed over the old copy, with the old copy's
// mode. A copy that is a symbolic link or a second name of another file becomes a
// file of its own; the file the link led to and the other name keep what they hold.
TEST(SafeSave, TheBatchBuildsTemporaryCopyIsAFileOfItsOwn) {
    const std::string dir = SavedProject();
    ASSERT_TRUE(SaveTempProject());   // the editor's road
    std::map<std::string, std::string> expected;
    for (const char* name : kCopies) expected[name] = ReadFileBytes(dir + "/" + name);
    for (const bool longerBefore : {true, false}) {
        SCOPED_TRACE(longerBefore ? "old copies longer" : "old copies shorter");
        for (const char* name : kCopies) WriteFileBytes(dir + "/" + name, std::string(longerBefore ? 300000 : 10, 'x'));
        const Snapshot before = Take(dir);
        gCmdLine = dir + "/plant.mvl";
        EXPECT_TRUE(SaveTempProject());
        gCmdLine.clear();
        for (const char* name : kCopies) EXPECT_EQ(ReadFileBytes(dir + "/" + name), expected[name]) << name;
        EXPECT_EQ(Changed(before, Take(dir)), (std::vector<std::string>{"plant.bi$", "plant.ls$", "plant.mv$"}));
    }
    // A copy's mode stays; a copy that is a link is replaced by a file of its own.
    ASSERT_EQ(::chmod((dir + "/plant.ls$").c_str(), 0600), 0);
    fs::create_directory(dir + "/elsewhere");
    fs::rename(dir + "/plant.bi$", dir + "/elsewhere/library.bi$");
    const std::string linkedBefore = ReadFileBytes(dir + "/elsewhere/library.bi$");
    fs::create_symlink("elsewhere/library.bi$", dir + "/plant.bi$");
    gCmdLine = dir + "/plant.mvl";
    gPage->Name("Changed by the copy");
    EXPECT_TRUE(SaveTempProject());
    gCmdLine.clear();
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/plant.ls$").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::is_symlink(dir + "/plant.bi$"));
    EXPECT_EQ(ReadFileBytes(dir + "/elsewhere/library.bi$"), linkedBefore);
    EXPECT_EQ(ReadFileBytes(dir + "/plant.bi$"), expected["plant.bi$"]);
    EXPECT_EQ(ReadFileBytes(dir + "/plant.ls$"), expected["plant.ls$"]);

    const std::string keep = dir + "/keep.mvl";
    ASSERT_EQ(::link((dir + "/plant.mv$").c_str(), keep.c_str()), 0);
    const std::string kept = ReadFileBytes(keep);
    gCmdLine = dir + "/plant.mvl";
    gPage->Name("Changed again");
    EXPECT_TRUE(SaveTempProject());
    gCmdLine.clear();
    EXPECT_EQ(ReadFileBytes(keep), kept);
    EXPECT_NE(ReadFileBytes(dir + "/plant.mv$"), kept);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("tmp~"), std::string::npos) << e.path();
}

// A batch copy that cannot be written whole, at its start or part way: one message
// naming the copy and the cause, the old copy whole, no scratch file left, the
// project's own files as they were.
TEST(SafeSave, ABatchCopyThatFailsKeepsTheOldCopyWhole) {
    const std::string dir = SavedProject();
    ASSERT_TRUE(SaveTempProject());   // old copies, to be written over
    const size_t projectCopy = fs::file_size(dir + "/plant.mv$");
    ASSERT_LT(projectCopy + 256, fs::file_size(dir + "/plant.ls$"));
    struct Case {
        const char* what;
        rlim_t limit;       // a file-size limit, or 0 for none
        const char* file;   // the copy that fails
        int error;          // an injected failure of the write, or 0
        const char* cause;
    };
    const Case cases[] = {
        {"refused", 0, "plant.ls$", ENOSPC, "No space left on device"},
        {"the project copy part way", projectCopy / 2, "plant.mv$", 0, "File too large"},
        {"the list copy part way", projectCopy + 256, "plant.ls$", 0, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveTempProject());
        const Snapshot before = Take(dir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            if (c.limit != 0) {
                const rlimit r{c.limit, c.limit};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            SetSaveFault([&](SaveStep step, const std::string& path) {
                return step == SaveStep::Write && fs::path(path).filename() == c.file ? c.error : 0;
            });
            gCmdLine = dir + "/plant.mvl";
            TestUi().messages.clear();
            const bool saved = SaveTempProject();
            const bool told = TestUi().messages.size() == 1 &&
                              TestUi().messages[0].text.find(dir + "/" + c.file + ": " + c.cause) != std::string::npos;
            _exit(saved ? 1 : told ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Changed(before, Take(dir)), std::vector<std::string>{});
    }
}

}  // namespace

TEST(SafeSave, TheFilesKeepTheirModeAndSymbolicLinksStayLinks) {
    // Permission bits.
    const std::string dir = SavedProject();
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib"})
        fs::permissions(dir + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir + "/plant.lst", fs::perms::group_read, fs::perm_options::add);
    // Owner and group, where this run may set them.
    const bool mayChown = ::geteuid() == 0 && ::chown((dir + "/plant.bib").c_str(), 4321, 4322) == 0;
    ASSERT_TRUE(ProjectSave());
    if (mayChown) {
        struct stat st {};
        ASSERT_EQ(::stat((dir + "/plant.bib").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(fs::status(dir + "/plant.mvl").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir + "/plant.lst").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(ReadFileBytes(dir + "/plant.mvl").find("Changed twice"), std::string::npos);

    // A project whose three names are links into another folder (one of them a
    // relative link, one a link to a link).
    const std::string store = TempDir();
    const std::string linked = TempDir();
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib"})
        fs::copy_file(dir + "/" + name, store + "/" + name);
    fs::create_symlink(store + "/plant.mvl", linked + "/plant.mvl");
    fs::create_symlink(fs::relative(store + "/plant.lst", linked), linked + "/plant.lst");
    fs::create_symlink(store + "/plant.bib", linked + "/hop.bib");
    fs::create_symlink(linked + "/hop.bib", linked + "/plant.bib");
    gProjectFile = linked + "/plant.mvl";
    gPage->Name("Changed through the links");
    gVar[301].Name = "AlsoAdded";
    ASSERT_TRUE(ProjectSave());
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_symlink(linked + "/" + name));
        EXPECT_EQ(ReadFileBytes(linked + "/" + name), ReadFileBytes(store + "/" + name));
        EXPECT_TRUE(fs::exists(store + "/" + std::string(name) + ".Bak"));
    }
    EXPECT_NE(ReadFileBytes(store + "/plant.mvl").find("Changed through the links"), std::string::npos);
    EXPECT_NE(ReadFileBytes(store + "/plant.lst").find("AlsoAdded"), std::string::npos);
    EXPECT_NE(ReadFileBytes(store + "/plant.mvl.Bak").find("Changed twice"), std::string::npos);
    // Nothing but the links (and the one they pass through) beside them.
    EXPECT_EQ(Take(linked).size(), 4u);
}

// Save as onto names the save cannot take: refused with one message naming the file
// and the true cause; every name in the folder as it was, no backup and no scratch
// file made.
TEST(SafeSave, SaveAsRefusesANameItCannotTakeNamingTheTrueCause) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> make;
        const char* file;    // the file the message names
        const char* cause;
    };
    const Case cases[] = {
        {"list a folder", [](const std::string& dir) { fs::create_directory(dir + "/other.lst"); }, "other.lst",
         "Is a directory"},
        {"project file a folder", [](const std::string& dir) { fs::create_directory(dir + "/other.mvl"); }, "other.mvl",
         "Is a directory"},
        {"project file a link loop", [](const std::string& dir) {
             fs::create_symlink("other.loop", dir + "/other.mvl");
             fs::create_symlink("other.mvl", dir + "/other.loop");
         }, "other.mvl", "Too many levels of symbolic links"},
        {"library a link loop", [](const std::string& dir) { fs::create_symlink("other.bib", dir + "/other.bib"); },
         "other.bib", "Too many levels of symbolic links"},
        {"project file read-only", [](const std::string& dir) {
             WriteFileBytes(dir + "/other.mvl", "kept\r\n");
             fs::permissions(dir + "/other.mvl", fs::perms::owner_read | fs::perms::group_read);
         }, "other.mvl", "the file is read-only"},
        {"list read-only, the others there", [](const std::string& dir) {
             for (const char* name : {"other.mvl", "other.lst", "other.bib", "other.mvl.Bak"})
                 WriteFileBytes(dir + "/" + name, std::string("old ") + name);
             fs::permissions(dir + "/other.lst", fs::perms::owner_read);
         }, "other.lst", "the file is read-only"},
        {"backup name a folder", [](const std::string& dir) {
             WriteFileBytes(dir + "/other.bib", "old library");
             fs::create_directory(dir + "/other.bib.Bak");
         }, "other.bib.Bak", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedProject();
        const std::string dir = TempDir();
        c.make(dir);
        std::map<std::string, std::string> before;
        const auto list = [&] {
            std::map<std::string, std::string> names;
            for (const auto& e : fs::directory_iterator(dir)) {
                const std::string name = e.path().filename().string();
                names[name] = fs::is_symlink(e.symlink_status()) ? "link " + fs::read_symlink(e.path()).string()
                              : fs::is_directory(e.symlink_status()) ? "folder"
                                                                     : ReadFileBytes(e.path().string());
            }
            return names;
        };
        before = list();
        const std::string projectBefore = gProjectFile;
        TestUi().messages.clear();
        TestUi().files.push_back(dir + "/other.mvl");
        EXPECT_FALSE(ProjectSaveAs());
        // The project keeps its name; the refused name is no recent file.
        EXPECT_EQ(gProjectFile, projectBefore);
        EXPECT_EQ(std::count(gRecentFiles.begin(), gRecentFiles.end(), dir + "/other.mvl"), 0);
        ASSERT_EQ(TestUi().messages.size(), 1u);
        const std::string text = TestUi().messages[0].text;
        EXPECT_NE(text.find(dir + "/" + c.file + ": " + c.cause), std::string::npos) << text;
        EXPECT_EQ(list(), before);
        EXPECT_FALSE(gSaved);
        gSaved = true;   // the next case starts a new project without a question
    }
    TestUi().messages.clear();
}
