#pragma once
// The run-time table export: the scaling constants, table_nv, logTab, cmpTab,
// VarType_Tabelle and CONFIG_TABLE made after the initial-data image, written with
// it as "init.bin", and listed in "init.txt" beside it.
#include <string>

// file: the initial-data file name (work directory + "init.exp"); the files are
// that name with the extensions "bin" and "txt". initImage: the initial data the
// tables follow (BuildInitImage), made in memory. Each file is written once,
// whole, when every table is made. Returns false when the tables could not be
// made or written (a table limit, a failing writer or file): the reason has been
// shown, and a file not yet written keeps what it held.
bool ExportTabs(const std::string& file, const std::string& initImage);

// The making of ExportTabs, in memory: bin receives initImage followed by the
// tables, txt the listing. False when they could not be made: limit then holds
// the reason, not shown, when the initial data and the tables need more than the
// device's 61439 bytes; any other failure has been shown.
bool MakeTabs(const std::string& initImage, std::string& bin, std::string& txt, std::string& limit);
