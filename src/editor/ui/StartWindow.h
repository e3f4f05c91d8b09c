#pragma once
// The start window's closing, as the main window asks for it at the end of its
// load step. The start window registers how it closes when it opens; the main
// window only calls CloseStartWindow, so neither includes the other.

// Sets how the start window closes (nothing: no start window to close).
void SetStartWindowCloser(void (*close)());
// Closes the start window if one registered; otherwise does nothing.
void CloseStartWindow();
