#pragma once
// Resets every program-wide value (tables, editor state, generator and link state)
// to its start-up value. Every test starts from it.
void ResetProgramState();
