#include "editor/ProgramState.h"

#include "device/DeviceInfo.h"
#include "definitions/SNVTOptions.h"
#include "device/LinkState.h"
#include "dialogs/BitmapEditor.h"
#include "dialogs/ObjectProperties.h"
#include "editor/Canvas.h"
#include "editor/EditorHooks.h"
#include "editor/EditorState.h"
#include "editor/ProjectStartup.h"
#include "editor/Pages.h"
#include "editor/UndoRing.h"
#include "generator/GenerationRun.h"
#include "data/DisplaySettings.h"
#include "data/ExportBuffer.h"
#include "data/RunState.h"
#include "generator/InitImage.h"
#include "generator/PageImage.h"
#include "model/Document.h"
#include "model/ObjectSupport.h"
#include "generator/NeuronCExport.h"
#include "platform/Clock.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "data/Tables.h"

void ResetProgramState() {
    gTimeout = 0;
    gWaitStop = WaitStop::None;
    ResetEditorState();
    ResetUndoRing();
    ResetCanvasState();
    ResetPagesState();
    ResetDisplaySettings();
    ResetDocument();
    ResetRunState();
    ResetExportBuffers();
    ResetInitImageState();
    ResetGenerationRun();
    ResetPageImageState();
    ResetGenerationHooks();
    ResetLinkState();
    ResetDeviceWindowsState();
    ResetTables();
    ResetProjectState();
    ResetProjectCommands();
    InstallEditorHooks();
    ResetReaderMessages();
    ResetModelState();
    ResetProjectStartup();
    ResetBitmapDialogsState();
    ResetObjectDialogState();
    ResetSNVTOptionsState();
}
