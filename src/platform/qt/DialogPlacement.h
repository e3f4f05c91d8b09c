#pragma once
class QWidget;

// Moves a top-level window, and shrinks it where its minimum size allows, so
// that it lies fully on the screen of `reference` (the primary screen without
// one); a window larger than the screen keeps its title bar on it. A window
// whose frame is not known yet is given room for a title bar.
void KeepOnScreen(QWidget* window, const QWidget* reference);

// Moves a top-level window so that it is centred over `owner` (a window of
// the program), then keeps it on the owner's screen as KeepOnScreen does.
void CentreOver(QWidget* window, const QWidget* owner);

// The window a new dialog or message belongs to: the modal window on top, else
// the active window, else the program's visible main window (nullptr when none).
QWidget* DialogOwner();

// From now on every dialog and message box, as it is shown, opens centred over
// its parent window or, without one, over the window DialogOwner names, and
// stays on that window's screen. Installed once.
void InstallDialogPlacement();
