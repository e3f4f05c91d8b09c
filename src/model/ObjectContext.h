#pragma once
// The program-wide values that the page objects read while they work: the zoom
// and size of the canvas (drag outlines and the character grid) and the flag
// that the clipboard records come from a page copy (no paste offset). They are
// part of the document state (Document.h), kept here so that the object classes
// need nothing of the document above them.
#include <cstdint>

// The zoom of the canvas and its size (the display geometry is in DisplaySettings.h).
extern int16_t gZoom, gEditW, gEditH;
extern bool gPageCopy;   // the clipboard records come from a page copy

// Start-up values of the above.
void ResetObjectContext();
