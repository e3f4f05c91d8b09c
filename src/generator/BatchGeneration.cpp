#include "generator/BatchGeneration.h"

#include <filesystem>
#include <memory>

#include "editor/EditorState.h"
#include "generator/GeneratedFile.h"
#include "generator/InternalVarHeader.h"
#include "generator/NeuronCExport.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/ErrorLog.h"
#include "store/ProjectCommands.h"
#include "store/ProjectFile.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "store/SNVTList.h"

namespace fs = std::filesystem;

namespace {

// Passes everything on to the Ui in place and counts what would need a person:
// in an unattended build every message and every dialog means a step went wrong.
class CountingUi : public Ui {
public:
    explicit CountingUi(std::shared_ptr<Ui> inner) : inner_(std::move(inner)) {}
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override {
        ++count_;
        return inner_->MsgBox(text, buttons, icon, title);
    }
    std::optional<std::string> FileOpen(const FileDialogSpec& spec) override {
        ++count_;
        return inner_->FileOpen(spec);
    }
    std::optional<std::string> FileSave(const FileDialogSpec& spec) override {
        ++count_;
        return inner_->FileSave(spec);
    }
    std::optional<int32_t> ChooseColor(int32_t initial) override {
        ++count_;
        return inner_->ChooseColor(initial);
    }
    void SetWaitCursor(bool wait) override { inner_->SetWaitCursor(wait); }
    int RunModal(const std::string& window) override {
        ++count_;
        return inner_->RunModal(window);
    }
    void DoEvents() override { inner_->DoEvents(); }
    int Count() const { return count_; }

private:
    std::shared_ptr<Ui> inner_;
    int count_ = 0;
};

// Puts the counting Ui in place for the lifetime of the object.
class CountingScope {
public:
    CountingScope() : previous_(ThePlatform().ui), counting_(std::make_shared<CountingUi>(previous_)) {
        ThePlatform().ui = counting_;
    }
    ~CountingScope() { ThePlatform().ui = previous_; }
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;
    int Count() const { return counting_->Count(); }

private:
    std::shared_ptr<Ui> previous_;
    std::shared_ptr<CountingUi> counting_;
};

std::string Description(const std::exception& e) {
    if (const auto* p = dynamic_cast<const ProgramError*>(&e)) return p->Description();
    return e.what();
}

// The folder's own SNVT list replaces the one read at start-up when it has content.
void ReadFolderSNVTList(const std::string& folder) {
    const std::string list = FindFileInFolder(folder.empty() ? "." : folder, "SNVT.lst");
    std::error_code ec;
    if (!fs::is_regular_file(list, ec) || fs::file_size(list, ec) == 0 || ec) return;
    gSNVTFile = list;
    ReadSNVTList();
}

// Shows what the readers and exports held back.
void ReportHeldMessages() {
    for (const HeldMessage& m : TakeHeldBatchMessages()) MsgBox(m.text, MsgButtons::OK, MsgIcon::None, m.title);
}

}  // namespace

int GenerateBatchFiles(const std::string& projectFile) {
    if (gCmdLine.empty()) gCmdLine = projectFile;
    CountingScope counting;
    bool ok = true;
    try {
        const std::string folder = FolderOf(projectFile);
        gProjectDir = folder;
        ReadFolderSNVTList(folder);

        // A project that cannot be taken in would give the files of an empty one.
        const std::string problem = ProjectFileProblem(projectFile, false);
        if (!problem.empty()) {
            MsgBox(problem + "\nNothing was generated.");
            ReportHeldMessages();
            return 1;
        }
        ok = OpenProjectFile(projectFile);
        ok = ExportDefine(folder + "iVars.h") && ok;
        ok = ExportNeuronC(NeuronCFileName(projectFile)) && ok;
    } catch (const std::exception& e) {
        MsgBox(Description(e));
        ok = false;
    }
    ReportHeldMessages();
    if (gErrorsLogged) MsgBox("Errors occured. Please see File ERROR.TXT for details.\n" + ErrorLogPath());
    return ok && counting.Count() == 0 && !gErrorsLogged ? 0 : 1;
}
