#pragma once
class QWidget;

// Moves a top-level window so that its frame is centred over the frame of
// `owner` (a window of the program) and lies fully on the owner's screen;
// the window shrinks to that screen where its minimum size allows, and one
// larger than the screen keeps its title bar on it. A window the window
// manager has not framed yet is given its owner's frame, or room for a title
// bar.
void CentreOver(QWidget* window, const QWidget* owner);

// The window a new dialog or message belongs to: the modal window on top, else
// the active window, else the program's visible main window (nullptr when none).
QWidget* DialogOwner();

// From now on every dialog and message box, as it is shown, opens centred over
// its parent window or, without one, over the window DialogOwner names, and
// stays on that window's screen. Installed once.
void InstallDialogPlacement();

// Whether a dialog shown is still being placed: until the window manager has
// framed it and left it in peace for a while (at once where none frames it).
bool DialogBeingPlaced(const QWidget* dialog);
