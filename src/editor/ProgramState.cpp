#include "editor/ProgramState.h"

#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "generator/GenerationRun.h"
#include "generator/GeneratorState.h"
#include "generator/InitImage.h"
#include "generator/NeuronCExport.h"
#include "platform/Clock.h"
#include "store/ProjectState.h"
#include "store/Tables.h"

void ResetProgramState() {
    gTimeout = 0;
    ResetEditorState();
    ResetGeneratorState();
    ResetGenerationRun();
    ResetInitImageState();
    ResetGenerationHooks();
    ResetLinkState();
    ResetTables();
    ResetProjectState();
}
