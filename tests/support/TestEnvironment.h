#pragma once
// Every test starts from the start-up state of its test program's layer and the
// layers below it, with the test doubles installed; these give access to them.
#include <functional>
#include <memory>
#include <string>

#include "support/FakeClock.h"
#include "support/ScriptedUi.h"

ScriptedUi& TestUi();
FakeClock& TestClock();

// A fresh empty folder for the running test, removed at the end of the run.
std::string TempDir();
// Reads a whole file as bytes ("" when missing).
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Runs `fn` with files limited to `bytes` (a write past it fails with EFBIG instead
// of ending the program), then lifts the limit again.
void WithFileSizeLimit(unsigned long long bytes, const std::function<void()>& fn);
