#pragma once
// What every fuzz target shares: a quiet Ui, a program folder of its own and the
// input written to a file, since the readers take paths.
#include <cstddef>
#include <cstdint>
#include <string>

// Installs the quiet doubles and resets the whole program state on the first call
// only: the whole reset costs milliseconds, too much to pay for every input. The
// readers replace what they read, so the state between inputs needs no reset.
// Call first in every run.
void FuzzReset();
// A fresh page list with one current page, for the targets that add objects.
void FuzzFreshPage();
// Lets go of what a reading built (pages, objects, undo snapshots, the texts in the
// definition tables), so that every input frees what it allocated: libFuzzer runs a
// full leak check after any input whose allocations and frees do not match.
void FuzzRelease(bool tables = false);
// The whole reset.
void FuzzFullReset();
// Writes the input to a file named `name` in the target's scratch folder; returns its path.
std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size);
// The scratch folder, with a trailing separator.
std::string FuzzDir();
