#pragma once
// The one repaint of the editor: paints the current page into picTemp, rebuilds
// the link tree (gLinkTree), recounts the clocks and the next text-field index,
// and copies picTemp enlarged into picEdit.
void Update_picTemp();
