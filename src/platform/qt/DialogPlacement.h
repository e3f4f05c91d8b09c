#pragma once
class QWidget;

// The window a new dialog or message belongs to: the modal window on top, else
// the active window, else the program's visible main window (nullptr when none).
QWidget* DialogOwner();

// From now on every dialog and message box, as it is shown, opens with its
// frame centred over its parent window's frame or, without one, over the window
// DialogOwner names, and fully on that window's screen (shrunk to it where its
// minimum size allows; one larger than the screen keeps its title bar on it).
// Its size and place are settled before its window is mapped, so that it
// appears where it stays: its layout is done with its contents as shown, and
// it is given the frame the window manager gave the last dialog of its kind
// (else its owner's, else room for a title bar) and asked for where the window
// manager, as learnt from the dialogs before, puts it where wanted. Installed
// once.
void InstallDialogPlacement();

// (For the desktop test, which waits for every dialog to rest.)
// Whether a dialog shown is still being placed: until the window manager has
// framed it and left it in peace for a while (at once where none frames it).
bool DialogBeingPlaced(const QWidget* dialog);
