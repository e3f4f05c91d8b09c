#pragma once
// Puts the program-wide values of this layer back to their start-up values (the
// project's files and flags, the project hooks and the readers' held messages), after
// those of every layer below. The editor's ResetProgramState resets them all; a test
// of a lower layer starts from the reset of its own.
void ResetStoreLayer();
