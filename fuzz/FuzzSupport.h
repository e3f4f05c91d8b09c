#pragma once
// What every fuzz target shares: a quiet Ui, a program folder of its own and the
// input written to a file, since the readers take paths.
#include <cstddef>
#include <cstdint>
#include <string>

// Resets the program state with the quiet doubles installed; call first in every run.
void FuzzReset();
// Writes the input to a file named `name` in the target's scratch folder; returns its path.
std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size);
// The scratch folder, with a trailing separator.
std::string FuzzDir();
