#include "store/ReaderMessages.h"

#include "editor/EditorState.h"
#include "platform/Platform.h"

bool IsBatchBuild() { return gCmdLine.find_first_of("/\\") != std::string::npos; }

void ReaderMessage(const std::string& text, MsgIcon icon, const std::string& title) {
    if (IsBatchBuild()) return;
    MsgBox(text, MsgButtons::OK, icon, title);
}

WaitCursor::WaitCursor() { TheUi().SetWaitCursor(true); }
WaitCursor::~WaitCursor() { TheUi().SetWaitCursor(false); }
