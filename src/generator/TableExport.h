#pragma once
// The run-time table export: appends the scaling constants, table_nv, logTab,
// cmpTab, VarType_Tabelle and CONFIG_TABLE to the "init.bin" that the initial-data
// image has just written, and lists them in "init.txt" beside it.
#include <string>

// file: the initial-data file name (work directory + "init.exp"); the tables go to
// that name with the extensions "bin" and "txt". Returns false when the tables
// could not be written (a table limit, a failing writer or file): the reason has
// been shown and "init.bin" has received no table.
bool ExportTabs(const std::string& file);
