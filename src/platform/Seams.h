#pragma once
// The accessors of the installed seams, declared on their own. The seams' own
// files use them (the clock's wait wakes on the port, the port's device choice
// reads the settings) without including the whole set in Platform.h, which
// holds the seams and defines these accessors in Platform.cpp.
class Clipboard;
class Clock;
class SerialPort;
class SettingsStore;
class Ui;
struct ProgramInfo;

Ui& TheUi();
Clock& TheClock();
SerialPort& ThePort();
SettingsStore& TheSettings();
Clipboard& TheClipboard();
const ProgramInfo& TheProgram();
