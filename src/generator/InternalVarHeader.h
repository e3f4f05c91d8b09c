#pragma once
// The C header of the predefined internal variables ("iVars.h").
#include <string>

// The header text: three defines for every named variable whose address lies
// above 0 and below 0x2FFF, in slot order, lines ended by CR LF.
std::string BuildInternalVarHeader();

// Writes the header to fileName (created anew). A failure is shown with the
// title "Error in Export-Define" unless the command line is set (batch build).
void ExportDefine(const std::string& fileName);
