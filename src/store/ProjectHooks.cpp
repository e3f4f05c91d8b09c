#include "store/ProjectHooks.h"

namespace {
ProjectHooks gHooks;
}

ProjectHooks& TheProjectHooks() { return gHooks; }

void ResetProjectHooks() { gHooks = ProjectHooks{}; }
