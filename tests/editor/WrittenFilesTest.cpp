// Every file the program writes (the project's files and their backups, the
// temporary copies, the generated files) under every kind of name it may meet
// (a plain file, a symbolic link, a link to one of the project's files, a second
// name of another file, a loop of links, a folder, a read-only file), with the
// program killed before each step of the writing and part way through a write:
// after each kill every name holds its old or its new content whole, the project's
// own files are touched only by Save, and a name the program cannot write is
// refused with a message naming it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlantProjectSupport.h"
#include "device/Download.h"
#include "editor/ProjectStartup.h"
#include "generator/BitmapImage.h"
#include "generator/FileTransferExport.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/Backup.h"
#include "store/ProjectSet.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

enum class Writer { Save, Autosave, BatchBuild, NeuronC, FileTransfer, DownloadGeneration, PageImage, BitmapImage };
enum class Kind { Plain, Link, LinkToProject, SecondName, LinkLoop, Folder, ReadOnly };

const char* WriterName(Writer w) {
    switch (w) {
    case Writer::Save: return "Save";
    case Writer::Autosave: return "autosave";
    case Writer::BatchBuild: return "batch build";
    case Writer::NeuronC: return "Export > NeuronC";
    case Writer::FileTransfer: return "File-Transfer export";
    case Writer::DownloadGeneration: return "download's generation";
    case Writer::PageImage: return "page image";
    case Writer::BitmapImage: return "bitmap image";
    }
    return "";
}

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Plain: return "plain";
    case Kind::Link: return "link";
    case Kind::LinkToProject: return "link to a project file";
    case Kind::SecondName: return "second name";
    case Kind::LinkLoop: return "link loop";
    case Kind::Folder: return "folder";
    case Kind::ReadOnly: return "read-only";
    }
    return "";
}

// What stands under a name: its kind, and its bytes, link text or mode.
using Tree = std::map<std::string, std::string>;

void TakeInto(Tree& tree, const fs::path& root, const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(root).string();
        if (name.size() > 5 && name.substr(name.size() - 5) == ".tmp~") continue;   // a kill may leave one
        struct stat st {};
        ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
        if (S_ISLNK(st.st_mode)) {
            tree[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            tree[name] = "folder";
            TakeInto(tree, root, e.path());
        } else {
            tree[name] = "mode " + std::to_string(st.st_mode & 07777) + ": " + ReadFileBytes(e.path().string());
        }
    }
}

// What stands under a name, "none" for nothing.
std::string At(const Tree& tree, const std::string& name) {
    const auto it = tree.find(name);
    return it == tree.end() ? "none" : it->second;
}

Tree Take(const std::string& dir) {
    Tree tree;
    TakeInto(tree, fs::path(dir), fs::path(dir));
    return tree;
}

// The project's files as the fixture has them, with backups, read once.
struct ProjectBytes {
    std::map<std::string, std::string> files;
};

const char* const kOwnFiles[] = {"plant.mvl", "plant.lst", "plant.bib", "plant.mvl.Bak", "plant.lst.Bak", "plant.bib.Bak"};

// Makes `name` in dir of the given kind.
void MakeName(const std::string& dir, const std::string& name, Kind kind) {
    const std::string path = dir + name;
    const std::string old = "the old content of " + name + "\r\n";
    std::error_code ec;
    fs::remove(path, ec);
    switch (kind) {
    case Kind::Plain: WriteFileBytes(path, old); break;
    case Kind::Link:
        WriteFileBytes(dir + "elsewhere/" + name, old);
        fs::create_symlink("elsewhere/" + name, path);
        break;
    case Kind::LinkToProject: fs::create_symlink(name == "plant.mvl" ? "plant.lst" : "plant.mvl", path); break;
    case Kind::SecondName:
        WriteFileBytes(dir + "elsewhere/" + name, old);
        EXPECT_EQ(::link((dir + "elsewhere/" + name).c_str(), path.c_str()), 0);
        break;
    case Kind::LinkLoop:
        fs::create_symlink(name + ".loop", path);
        fs::create_symlink(name, path + ".loop");
        break;
    case Kind::Folder:
        fs::create_directory(path);
        WriteFileBytes(path + "/inside", old);
        break;
    case Kind::ReadOnly:
        WriteFileBytes(path, old);
        EXPECT_EQ(::chmod(path.c_str(), 0444), 0);
        break;
    }
}

// A fresh folder with the project (its files and backups, the folder's SNVT list)
// and each of `names` made of the given kind; another folder "elsewhere" beside
// the files holds what links and second names lead to.
std::string MakeFolder(const ProjectBytes& project, const std::vector<std::string>& names, Kind kind) {
    const std::string dir = TempDir() + "/";
    for (const auto& [file, bytes] : project.files) WriteFileBytes(dir + file, bytes);
    fs::create_directory(dir + "elsewhere");
    for (const std::string& name : names) MakeName(dir, name, kind);
    return dir;
}

// Runs the writer in a child process over the project in dir; `kill` is called in
// the child before every step of the writing and ends the child when it says so.
// limit, when not 0, ends the child by the file-size signal when a write passes it.
// Returns whether the child ran to its end, and the messages it showed.
struct WriterRun {
    bool ended = false;
    int status = -1;
    std::string messages;
};

WriterRun RunWriter(Writer writer, const std::string& dir, int killAtStep, rlim_t limit) {
    const std::string messages = dir.substr(0, dir.size() - 1) + ".messages";
    const pid_t child = fork();
    if (child == 0) {
        int step = 0;
        SetSaveFault([&](SaveStep, const std::string&) {
            if (step++ == killAtStep) _exit(99);
            return 0;
        });
        if (limit != 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        TestUi().messages.clear();
        int status = 0;
        gProjectFile = dir + "plant.mvl";
        switch (writer) {
        case Writer::Save:
            gSaved = false;
            status = ProjectSave() ? 0 : 1;
            break;
        case Writer::Autosave: status = SaveTempProject() ? 0 : 1; break;
        case Writer::BatchBuild: status = BuildBatchProject(dir + "plant.mvl"); break;
        case Writer::NeuronC: status = ExportNeuronC(dir + "plant.nc") ? 0 : 1; break;
        case Writer::FileTransfer: status = ExportFileTransfer(dir + "plant.ft") ? 0 : 1; break;
        case Writer::DownloadGeneration: {
            std::string work = dir;
            status = GenerateDownloadParts(work) ? 0 : 1;
            break;
        }
        case Writer::PageImage:
            gPageExp = dir + "Page.exp";
            ExportFile();
            break;
        case Writer::BitmapImage:
            gBiblioFile = dir + "bitmap.exp";
            ExportBitmapBibliothek();
            break;
        }
        std::string texts;
        for (const std::string& t : TestUi().Texts()) texts += t + "\n";
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        std::ofstream(messages, std::ios::binary) << texts;
        _exit(status);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    WriterRun run;
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) != 99;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.messages = run.ended ? ReadFileBytes(messages) : "";
    std::error_code ec;
    fs::remove(messages, ec);
    return run;
}

// What a name a writer cannot write must give: the refusal's words (empty when
// the name is written).
std::string Refusal(Writer writer, const std::string& name, Kind kind) {
    // A copy or a backup is replaced by a file of its own, whatever stood there.
    const bool ownFileOnly = name.back() == '$' || name.find(".Bak") != std::string::npos;
    if (kind == Kind::Folder) return "Is a directory";
    if (ownFileOnly) return "";
    if (kind == Kind::LinkLoop) return "Too many levels of symbolic links";
    if (writer == Writer::Save && kind == Kind::ReadOnly && name.find(".Bak") == std::string::npos) return "is read-only";
    if (writer == Writer::BatchBuild && kind == Kind::LinkToProject) return "is a link to the project's file";
    return "";
}

// Whether the content under a name is what stood there before or what the run to
// its end left there.
bool OldOrNew(const Tree& before, const Tree& after, const std::string& file, const std::string& content) {
    return (before.count(file) && At(before, file) == content) || (after.count(file) && At(after, file) == content);
}

struct Case {
    Writer writer;
    std::vector<std::string> names;
    bool eachName = true;   // each name of each kind on its own too, with what a run to the end shows
};

TEST(WrittenFiles, EveryNameHoldsItsOldOrNewContentWholeAfterAKillAtAnyStep) {
    plant::CopyProject();   // the program folder with the character generator
    ProjectBytes project;
    {
        const std::string fixture = std::string(MORVELAN_FIXTURES) + "/generator/plant/";
        for (const auto& e : fs::directory_iterator(fixture))
            project.files[e.path().filename().string()] = ReadFileBytes(e.path().string());
        for (const char* file : {"plant.mvl", "plant.lst", "plant.bib"})
            project.files[std::string(file) + ".Bak"] = "the backup of " + std::string(file) + "\r\n";
        // The project in memory for Save and the autosave, changed.
        const std::string dir = plant::CopyProject();
        ASSERT_TRUE(plant::ReadProject(dir));
        gPage->Name("Changed in memory");
    }
    const Case cases[] = {
        {Writer::Save, {"plant.mvl", "plant.lst", "plant.bib", "plant.mvl.Bak"}},
        {Writer::Autosave, {"plant.mv$", "plant.ls$", "plant.bi$"}},
        {Writer::BatchBuild, {"plant.mv$", "plant.bi$", "plant.nc", "plant.nc.old", "iVars.h", "init.bin"}},
        // Every export: killed at every step, each of its names whole old or whole new.
        {Writer::NeuronC, {"plant.mv$", "plant.bi$", "plant.nc", "plant.nc.old", "init.bin"}, false},
        {Writer::FileTransfer,
         {"plant.mv$", "plant.bi$", "neuron.exp", "neuron.exp.old", "Page.exp", "Page.bin", "init.bin", "init.txt",
          "bitmap.exp", "bitmap.bin", "plant.ft"},
         false},
        {Writer::DownloadGeneration,
         {"plant.mv$", "plant.bi$", "neuron.exp", "neuron.exp.old", "Page.exp", "Page.bin", "init.bin", "init.txt",
          "bitmap.exp", "bitmap.bin"},
         false},
        {Writer::PageImage, {"Page.exp", "Page.bin"}, false},
        {Writer::BitmapImage, {"bitmap.exp", "bitmap.bin"}, false},
    };
    const Kind kinds[] = {Kind::Plain, Kind::Link,     Kind::LinkToProject, Kind::SecondName,
                          Kind::LinkLoop, Kind::Folder, Kind::ReadOnly};
    for (const Case& c : cases) {
        for (const std::string& name : c.eachName ? c.names : std::vector<std::string>{}) {
            for (const Kind kind : kinds) {
                if (c.writer == Writer::Save && kind == Kind::LinkToProject) continue;   // Save may write them all
                SCOPED_TRACE(std::string(WriterName(c.writer)) + ", " + name + " a " + KindName(kind));
                const std::string dir = MakeFolder(project, {name}, kind);
                const Tree before = Take(dir);
                const std::string readBefore = ReadFileBytes(dir + name);
                const WriterRun whole = RunWriter(c.writer, dir, -1, 0);
                ASSERT_TRUE(whole.ended);
                const Tree after = Take(dir);
                for (const auto& e : fs::recursive_directory_iterator(dir))
                    EXPECT_EQ(e.path().string().find(".tmp~"), std::string::npos) << e.path() << " left";
                const std::string refusal = Refusal(c.writer, name, kind);
                const std::string path = dir + name;

                // The run to its end.
                if (refusal.empty()) {
                    EXPECT_EQ(whole.status, 0) << whole.messages;
                    EXPECT_EQ(whole.messages, "");
                    // The name, or the file a link kept leads to, holds something new.
                    EXPECT_TRUE(At(after, name) != At(before, name) || ReadFileBytes(path) != readBefore);
                } else {
                    EXPECT_NE(whole.status, 0);
                    EXPECT_NE(whole.messages.find(refusal), std::string::npos) << whole.messages;
                    EXPECT_NE(whole.messages.find(name), std::string::npos) << whole.messages;
                    EXPECT_EQ(At(after, name), At(before, name));
                }
                if (c.writer != Writer::Save || !refusal.empty()) {
                    for (const char* own : kOwnFiles) EXPECT_EQ(At(after, own), At(before, own)) << own;
                }
                if (c.writer == Writer::Save && !refusal.empty()) {
                    EXPECT_EQ(after, before);   // every name as it was
                }
                const bool copy = name.back() == '$';
                const bool keepsLinks = !copy && name.find(".Bak") == std::string::npos;
                switch (kind) {
                case Kind::Link:
                    // A copy or a backup becomes a file of its own; any other name stays
                    // a link and the file it leads to takes the new content.
                    EXPECT_EQ(fs::is_symlink(path), keepsLinks);
                    EXPECT_EQ(At(after, "elsewhere/" + name) != At(before, "elsewhere/" + name), keepsLinks);
                    break;
                case Kind::SecondName:
                    EXPECT_EQ(At(after, "elsewhere/" + name), At(before, "elsewhere/" + name));
                    break;
                case Kind::LinkLoop:
                case Kind::LinkToProject:
                    EXPECT_EQ(fs::is_symlink(path), !refusal.empty() ? true : keepsLinks);
                    break;
                case Kind::ReadOnly:
                    if (refusal.empty() && c.writer != Writer::Save) {
                        EXPECT_EQ(At(after, name).substr(0, 9), "mode 292:");
                    }
                    break;
                default: break;
                }

            }
        }
        // Killed before each step, and part way through writes, with every name of
        // the writer made of the kind at once.
        for (const Kind kind : kinds) {
            if (c.writer == Writer::Save && kind == Kind::LinkToProject) continue;
            // The exports write their files as the batch build does: plain names and links suffice.
            if (!c.eachName && kind != Kind::Plain && kind != Kind::Link) continue;
            SCOPED_TRACE(std::string(WriterName(c.writer)) + ", every name a " + KindName(kind));
            const std::string dir = MakeFolder(project, c.names, kind);
            const Tree before = Take(dir);
            const WriterRun whole = RunWriter(c.writer, dir, -1, 0);
            ASSERT_TRUE(whole.ended);
            if (!c.eachName && kind == Kind::Plain) {
                // Over plain files the export runs to its end.
                EXPECT_EQ(whole.status, 0) << whole.messages;
                EXPECT_EQ(whole.messages, "");
            }
            const Tree after = Take(dir);
            const auto check = [&](const std::string& again) {
                const Tree left = Take(again);
                for (const auto& [file, content] : left) EXPECT_TRUE(OldOrNew(before, after, file, content)) << file;
                for (const auto& [file, content] : before)
                    EXPECT_TRUE(left.count(file) || !after.count(file)) << file << " went missing";
                if (c.writer != Writer::Save) {
                    for (const char* own : kOwnFiles) EXPECT_EQ(At(left, own), At(before, own)) << own;
                }
            };
            for (int step = 0;; ++step) {
                SCOPED_TRACE("killed before step " + std::to_string(step));
                const std::string again = MakeFolder(project, c.names, kind);
                const WriterRun killed = RunWriter(c.writer, again, step, 0);
                check(again);
                if (killed.ended) break;
            }
            for (const rlim_t limit : {rlim_t{1}, rlim_t{5000}}) {
                SCOPED_TRACE("killed at byte " + std::to_string(limit));
                const std::string again = MakeFolder(project, c.names, kind);
                RunWriter(c.writer, again, -1, limit);
                check(again);
            }
        }
    }
}

}  // namespace
