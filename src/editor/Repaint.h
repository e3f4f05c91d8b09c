#pragma once
// The one repaint of the editor: paints the current page into picTemp, rebuilds
// the link tree (gLinkTree), recounts the clocks and the next text-field index,
// and copies picTemp enlarged into picEdit. It stands at the bottom of the
// canvas's units: the canvas, the select tool, the clipboard commands, the pages,
// the simulation and the display version repaint through it, and it reads only
// the units below them (the pointer state, the simulation's highlight, the start
// mode).
void Update_picTemp();

#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditorState.h"

// The link-tree entries of one text field, appended to tree; n is the running key
// number (it grows by 2 for a field that gets an entry). A field with a page link
// gets "#n" with "Index-Text" (and "(Variable)" when it has one) and below it
// "+#n+1" with the target page's name; a field with only a variable gets "#n"
// with "Index-Text(Variable)"; any other field gets nothing.
void AddLinkTreeEntries(std::vector<LinkTreeEntry>& tree, int& n, int16_t index, const std::string& text,
                        const std::string& variable, const std::string& adresse);
