#pragma once
class QtUi;

// Makes the editor's modal windows known to the Ui seam by their names, so the
// commands open them with TheUi().RunModal("frmAbout").
void RegisterEditorWindows(QtUi& ui);
