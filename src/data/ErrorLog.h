#pragma once
// The generation error log "error.txt" and the work directory.
#include <string>

// Appends one quoted line to the error log and sets gErrorsLogged. A line already
// logged since the log was last cleared is not written again. A log that cannot
// be written is reported once (path and cause) until it is cleared; its lines then
// go to standard error.
void WriteErrorLog(const std::string& text);
// Empties the error log and clears gErrorsLogged; a log that cannot be removed is
// reported with its path and cause.
void ClearErrorLog();
// The notice that errors were logged, naming the log's full path; when the log
// could not be written, it says so and gives the logged lines instead. withLines
// adds the lines to the notice of a log that was written as well.
std::string ErrorLogNotice(bool withLines = false);
// The path of the error log.
std::string ErrorLogPath();
// The work directory (the folder of the project read last), with a trailing separator.
std::string GetProjectPath();
// The folder part of a path, with a trailing separator.
std::string GetPath(const std::string& path);
