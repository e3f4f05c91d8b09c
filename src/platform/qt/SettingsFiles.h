#pragma once
// The files behind the per-user settings, and the refusal of those that are no
// file to read: a name that is, or leads to, a FIFO, a device, a socket or a
// folder, or a file over the size bound of every file read (InputFile.h). QSettings
// would open such a file and wait on it (a FIFO waits for a writer, a device is
// read without end), and writing would put a regular file in its place; so none of
// them is handed to QSettings.
#include <string>
#include <vector>

// The files QSettings reads for the user's settings of appName (INI format, user
// scope, organisation and application both appName), in its order: the user's own
// (where changes go), the organisation's beside it, then the application's and the
// organisation's in each of the system's configuration folders. Found from the
// environment as QSettings finds them; none of them is touched.
std::vector<std::string> UserSettingsFiles(const std::string& appName);

// The message for the first of the files that is refused, naming it and what it
// is, and saying that the default settings are used and changes are not kept; ""
// when none is (a file that does not exist is none).
std::string SettingsFilesRefusal(const std::vector<std::string>& files);
