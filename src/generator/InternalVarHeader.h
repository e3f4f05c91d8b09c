#pragma once
// The C header of the predefined internal variables ("iVars.h").
#include <string>

// The header text: three defines for every named variable whose address lies
// above 0 and below 0x2FFF, in slot order, lines ended by CR LF.
std::string BuildInternalVarHeader();

// Writes the header to fileName (created anew); false when it could not be
// written. The failure is shown with the title "Error in Export-Define"; a batch
// build holds it for its report instead.
bool ExportDefine(const std::string& fileName);

// The menu command Export > "InternalVars-Define-File...": asks for the file
// ("iVars.h" proposed) and writes the header there.
void mnuExportIVars_Click();
