#pragma once
class QWidget;

// Moves a top-level window, and shrinks it where its minimum size allows, so
// that it lies fully on the screen of `reference` (the primary screen without
// one); a window larger than the screen keeps its title bar on it. A window
// whose frame is not known yet is given room for a title bar.
void KeepOnScreen(QWidget* window, const QWidget* reference);

// From now on every dialog, as it is shown, is kept on the screen that holds
// its parent window or, without one, the program's main window. Installed once.
void InstallDialogPlacement();
