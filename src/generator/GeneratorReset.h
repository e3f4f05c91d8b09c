#pragma once
// Puts the program-wide values of this layer back to their start-up values (the
// generation's working tables, image offsets and hooks), after those of every layer
// below. The editor's ResetProgramState resets them all; a test of a lower layer
// starts from the reset of its own.
void ResetGeneratorLayer();
