#include "generator/BatchGeneration.h"

#include "data/RunState.h"
#include "generator/InternalVarHeader.h"
#include "generator/NeuronCExport.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"

int GenerateBatchFiles(const std::string& projectFile) {
    if (gCmdLine.empty()) gCmdLine = projectFile;
    bool ok = false;
    try {
        // Nothing is written for a project whose schedulers or element aliases cannot be built, not
        // even iVars.h, which comes before the Neuron C export's own look.
        if (!RefuseUnfitProject("Error in ExportNeuronC")) {
            ok = ExportDefine(FolderOf(projectFile) + "iVars.h");
            ok = ExportNeuronC(NeuronCFileName(projectFile)) && ok;
        }
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
    // What the readers and the exports did not show on the way.
    const std::vector<HeldMessage> held = TakeHeldBatchMessages();
    for (const HeldMessage& m : held) MsgBox(m.text, MsgButtons::OK, MsgIcon::None, m.title);
    if (gErrorsLogged) {
        // The log's lines go with the notice, so standard error tells the whole story.
        MsgBox(ErrorLogNotice(true));
    }
    return ok && held.empty() && !gErrorsLogged ? 0 : 1;
}
