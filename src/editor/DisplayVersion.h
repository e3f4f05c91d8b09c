#pragma once
// The two display versions (0 large 240 x 128, 1 small 128 x 64) and the small
// geometry routines the drawing tools use on the rubber band.
#include <cstdint>

// Applies gVersion: the geometry values, the sizes of picTemp and picEdit, the
// window's controls (through the editor view) and a repaint of the current page.
void SetDisplayVersion();

// With restore true: the rubber band (rbX1..rbY2) in display pixels, each corner
// divided by gZoom; with normalize the corners are ordered per axis. With restore
// false the values times gZoom are stored into the rubber band.
void ScaleCoordinates(bool restore, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, bool normalize);

// Clamps the second corner to the display; for the box-shaped kinds 4 to 9 the
// corners are ordered per axis as well.
void ClampToDisplay(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, int16_t kind);

void SwapInt(int16_t& a, int16_t& b);
