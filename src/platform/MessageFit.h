#pragma once
// Cutting a long message to what fits on the screen. A message that lists many
// names (the users of a definition, the variables an import would take from the
// pages) shows as many of them as fit and a line saying how many more there are;
// its first line and its last line (the question) always show. The text the
// program composes stays whole; only what a message box shows is cut.
#include <functional>
#include <string>
#include <vector>

// How many rows a line takes where it is shown (a long line wraps); at least one.
using RowsOfLine = std::function<int(const std::string&)>;

// The lines of a message: broken at CR LF, LF CR, LF and CR.
std::vector<std::string> MessageLines(const std::string& text);

// How many rows the message takes.
int MessageRows(const std::string& text, const RowsOfLine& rowsOf);

// The message as shown in at most maxRows rows: the text itself when it fits.
// Else, in this order until it fits: a line listing items ("A, B, C") that takes
// more than a quarter of the rows keeps its first items and ends with
// ", ... and N more"; the blocks of lines (lines between blank lines) leave out
// their last lines, one at a time from the tallest block, for one line
// "... and N more" (N the lines left out), a block that ends the message keeping
// its last line; then every list line down to one row; then the message as a
// whole keeps its first lines, "... and N more" and its last line. A block's
// first line always stays. A message of lines that cannot be cut (one long
// word) may stay taller. The lines of a cut message are joined by LF.
std::string FitMessageText(const std::string& text, int maxRows, const RowsOfLine& rowsOf);
