/*
 * Keeps the one hook set that readers and commands share.
 */
#include "store/ProjectHooks.h"

namespace {
ProjectHooks gHooks;
}  // namespace

ProjectHooks& TheProjectHooks() { return gHooks; }

void ResetProjectHooks() { gHooks = ProjectHooks{}; }
