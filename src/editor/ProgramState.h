#pragma once
// Resets every program-wide value to its start-up value: those of every layer
// below (tables, document, generator and link state, dialogs) and the editor's
// own, and installs the editor's hooks. The tests of the editor and the windows
// start from it; the tests of a lower layer start from the reset of their own.
void ResetProgramState();
