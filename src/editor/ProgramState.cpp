#include "editor/ProgramState.h"

#include "platform/Clock.h"

void ResetProgramState() {
    gTimeout = 0;
}
