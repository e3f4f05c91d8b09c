#pragma once
// The Edit menu's commands on the selected objects of the current page (also
// the canvas's pop-up menu, the button bar and the Delete key): Cut, Copy,
// Paste, Delete, Copy Image and Properties, and the rebuilding of objects from a
// text of clipboard records.
#include <cstdint>
#include <string>
#include <vector>

#include "model/cPageObject.h"

// The message of a clipboard text that is no text of records.
inline constexpr const char* InvalidClipboardMessage = "Error: Invalid data in clipboard";

// The key code of the Delete key.
constexpr int16_t KeyDelete = 46;

void mnuEditCut_Click();
void mnuEditCopy_Click();
void mnuEditPaste_Click();
void mnuEditDelete_Click();
void mnuEditCopyBM_Click();
void mnuEditProperties_Click();
// The main window's key handler: the Delete key deletes the selection.
void Form_KeyDown(int16_t KeyCode, int16_t Shift);

// Creates an object for each record of the text and adds it to the current page
// (not marked). A record of a kind no class serves shows the message and is
// skipped; any other failure passes to the caller, the objects added before it
// staying on the page. An empty text adds nothing.
void PasteObjects(std::string& text);

// As PasteObjects; added counts the objects added so far, also when it fails.
void PasteRecords(const std::string& text, int& added);

// The objects of a text of records, built but added to no page, in the text's
// order. Any record that cannot be read, one of a kind no class serves included,
// fails the whole text; an empty text gives none.
std::vector<PageObjectPtr> BuildObjects(const std::string& text);
