#include "store/ProjectSet.h"

#include <exception>

#include "data/InputFile.h"
#include "data/ItemFile.h"
#include "model/BitmapDirectory.h"
#include "model/Document.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/Backup.h"
#include "store/BitmapLibrary.h"
#include "store/ProjectFile.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "store/VariableList.h"

namespace {

size_t TitleStart(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? 0 : sep + 1;
}

// Sets a flag for the lifetime of the object.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// After a reload the editor stays on the page it was on (the reader shows the
// first one): the page of that number is shown again.
void ReturnToPage(int16_t pageNum) {
    if (!gPages || (gPage && gPage->PageNum() == pageNum)) return;
    for (const auto& page : *gPages) {
        if (page->PageNum() != pageNum) continue;
        gPage = page;
        gPageNr = page->PageNum();
        ProjectHooks& hooks = TheProjectHooks();
        CallHook(hooks.showStatus, 1, PageStatusText(gPageNr));
        CallHook(hooks.showPageName, gPage->Name());
        CallHook(hooks.showStatus, 4, "Refreshing time [sec]: " + std::to_string(gPage->AktZeit()));
        CallHook(hooks.repaint);
        return;
    }
}

}  // namespace

// ---------------------------------------------------------------- companions

std::string FolderOf(const std::string& path) {
    const size_t start = TitleStart(path);
    return path.substr(0, start);
}

std::string CompanionName(const std::string& projectFile, const std::string& ext) {
    const size_t title = TitleStart(projectFile);
    const size_t dot = projectFile.find_last_of('.');
    if (dot == std::string::npos || dot < title) return projectFile + "." + ext;
    return projectFile.substr(0, dot + 1) + ext;
}

std::string ExistingCompanionName(const std::string& projectFile, const std::string& ext) {
    const std::string name = CompanionName(projectFile, ext);
    if (!FindFileNoCase(name).empty()) return name;
    const size_t title = TitleStart(projectFile);
    const size_t dot = projectFile.find('.', title);
    const std::string older =
        dot == std::string::npos ? projectFile + ext : projectFile.substr(0, dot + 1) + ext;
    if (!FindFileNoCase(older).empty()) return older;
    return name;
}

// ---------------------------------------------------------------- saving

namespace {
// The SNVT list copied beside the project's files, in the open save.
bool CopySNVTList(const std::string& list) {
    try {
        WriteFileReplacing(FolderOf(gProjectFile) + "SNVT.lst", ReadBinaryFile(list), false);
        return true;
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e) + " (" + list + ")");
        return false;
    }
}
}  // namespace

bool SaveProjectFiles(const std::string& snvtList) {
    bool ok = false;
    {
        ProjectSaveScope scope;
        ok = SaveProjectFile(gProjectFile) && WriteVarList(gVarListFile) && SaveBitmapBibliothek(gBiblioFile) &&
             (snvtList.empty() || CopySNVTList(snvtList));
        if (ok) {
            try {
                scope.Commit();
            } catch (const std::exception& e) {
                MsgBox(FailureDescription(e));
                ok = false;
            }
        }
    }
    if (!ok && !gTempSave) gSaved = false;   // what is in memory is on disk nowhere
    return ok;
}

bool SaveTempProject() {
    if (gProjectFile == "noname" || gProjectFile.empty()) {
        // The name the user gives is one the project is saved under for real, so
        // that the caption and the recent files only ever name files that exist.
        const auto& saveAs = TheProjectHooks().saveAs;
        if (!saveAs || !saveAs()) return false;
    }
    FlagScope temp(gTempSave);
    // The batch build reads its temporary copy back at once and makes it anew on
    // every run: it does not wait for the disk to take the copy (nor does it for
    // the files it generates). The editor's copy is flushed as every save is.
    const bool flush = FlushesToDisk();
    if (IsBatchBuild()) SetFlushToDisk(false);
    struct RestoreFlush {
        bool flush;
        ~RestoreFlush() { SetFlushToDisk(flush); }
    } restore{flush};
    return RunShowingFailure([] {
        gVarListFile = CompanionName(gProjectFile, "lst");
        gBiblioFile = CompanionName(gProjectFile, "bib");
        return SaveProjectFiles();
    });
}

namespace {
// No pages and no current page or object (the reading that follows makes them anew).
void DropPages() {
    CallHook(TheProjectHooks().dropSelection);
    gAktObj.reset();
    gPage.reset();
    gPages.reset();
}
}  // namespace

bool ReloadTempProject() {
    const bool saved = gSaved;
    const bool onPage = gPage != nullptr;
    const int16_t pageNum = onPage ? gPage->PageNum() : int16_t{0};
    bool ok = false;
    // The batch build ends when the copy cannot be read back, so the pages in
    // memory, just saved, need not stay beside the ones being read: the pages are
    // in memory once instead of twice. The editor keeps its pages until the copy
    // has been read.
    if (IsBatchBuild()) DropPages();
    {
        FlagScope reloading(gReloading);
        ok = RunShowingFailure([] { return ReadProjectFile(TemporaryName(gProjectFile), false); });
    }
    if (ok && onPage) ReturnToPage(pageNum);
    gSaved = saved;
    RebuildBitmapDirFromLibrary();
    return ok;
}
