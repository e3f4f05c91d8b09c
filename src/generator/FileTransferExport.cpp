#include "generator/FileTransferExport.h"

#include "generator/BitmapImage.h"
#include "generator/FileTransferImage.h"
#include "generator/GeneratedFile.h"
#include "generator/InitImage.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "generator/TableExport.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"

namespace {

constexpr const char* kTitle = "Error in ExportFileTransfer";

void ShowStop(const std::string& reason) {
    MsgBox(reason + "\r\nThe file-transfer image was not written.", MsgButtons::OK, MsgIcon::None, kTitle);
}

// Writes one generated file of the run; false (after showing why) when it failed.
bool WritePart(const std::string& path, const std::string& bytes) {
    try {
        WriteGeneratedFile(path, bytes);
        return true;
    } catch (const std::exception& e) {
        ShowStop(FailureDescription(e) + " (" + path + ")");
        return false;
    }
}

// The parts, in the order the image needs them: each step runs only when every
// step before it has written its files.
bool GenerateParts() {
    // The Neuron C export saves and reloads the project again, which makes the
    // project's folder the work directory; every part goes there.
    // A project saved but never read back has no work directory yet; its own
    // folder stands in for the Neuron C file.
    const std::string before = GetProjectPath().empty() ? GetPath(gProjectFile) : GetProjectPath();
    // The initial data are written once, with the run-time tables, at the end.
    std::string firstInit;
    if (!ExportNeuronC(before + "neuron.exp", NeuronCRun::ImagePart, &firstInit)) return false;
    const DefinitionIndex index;   // no definition is renamed from here on
    const std::string wd = GetProjectPath();

    gPageExp = wd + "Page.exp";
    const PageImageFiles page = BuildPageImage();
    if (!WritePart(gPageExp, page.exp) || !WritePart(ReplaceExtension(gPageExp, ".bin"), page.bin)) return false;

    const std::string init = BuildInitImage();

    gBiblioFile = wd + "bitmap.exp";
    const BitmapImageFiles bitmap = BuildBitmapImage();
    if (!WritePart(gBiblioFile, bitmap.exp) || !WritePart(ReplaceExtension(gBiblioFile, ".bin"), bitmap.bin))
        return false;

    // The run-time tables go after the initial data in "init.bin".
    return ExportTabs(wd + "init.exp", init);
}

}  // namespace

bool ExportFileTransfer(const std::string& outputFile) {
    // A project whose schedulers cannot be built is refused by the preparation
    // of the Neuron C export, the run's first step, before anything is written.
    WaitCursor wait;
    bool written = false;
    try {
        ClearErrorLog();
        if (GenerateParts()) written = WriteFileTransferImage(GetProjectPath(), outputFile);
    } catch (const std::exception& e) {
        ShowStop(FailureDescription(e));
        written = false;
    }
    ShowErrorLogNotice();
    return written;
}
