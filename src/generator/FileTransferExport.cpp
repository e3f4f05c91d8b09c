#include "generator/FileTransferExport.h"

#include "generator/BitmapImage.h"
#include "generator/FileTransferImage.h"
#include "generator/GeneratedFile.h"
#include "generator/ImageParts.h"
#include "generator/InitImage.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "generator/TableExport.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "store/Backup.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"

namespace {

constexpr const char* kTitle = "Error in ExportFileTransfer";

void ShowStop(const std::string& reason) {
    MsgBox(reason + "\r\nThe file-transfer image was not written.", MsgButtons::OK, MsgIcon::None, kTitle);
}

// The parts made in memory and judged, the image joined from them: each file of
// the run is written only when every check has passed. False (after showing
// why) when the run was refused or stopped.
bool GenerateParts(const std::string& outputFile) {
    // The Neuron C export saves and reloads the project again, which makes the
    // project's folder the work directory; every part goes there.
    // A project saved but never read back has no work directory yet; its own
    // folder stands in for the Neuron C file.
    const std::string before = GetProjectPath().empty() ? GetPath(gProjectFile) : GetProjectPath();
    ImageSet set;
    std::string limit;
    if (!MakeImageSet(before + "neuron.exp", set, limit, true)) {
        if (!limit.empty()) MsgBox(limit, MsgButtons::OK, MsgIcon::Critical, "Error in Export-Tabs");
        return false;
    }
    std::string image;
    try {
        image = JoinFileTransferImage(set.page.bin, set.init, set.bitmap.bin);
    } catch (const ProgramError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::None, kTitle);
        return false;
    }
    try {
        WriteImageSet(set);
    } catch (const std::exception& e) {
        ShowStop(FailureDescription(e));
        return false;
    }
    try {
        // Through a scratch file, so a failed write keeps the previous image.
        WriteGeneratedBytes(outputFile, image);
    } catch (const ProgramError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::None, kTitle);
        return false;
    }
    return true;
}

}  // namespace

bool ExportFileTransfer(const std::string& outputFile) {
    // A project whose schedulers cannot be built is refused by the preparation
    // of the Neuron C export, the run's first step, before anything is written.
    WaitCursor wait;
    bool written = false;
    try {
        ClearErrorLog();
        written = GenerateParts(outputFile);
    } catch (const std::exception& e) {
        ShowStop(FailureDescription(e));
        written = false;
    }
    ShowErrorLogNotice();
    return written;
}
