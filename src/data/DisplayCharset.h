#pragma once
// The display font's own codes for accented letters and a few signs.
#include <string>

// The text with every character of the display's special set replaced by its
// display code; all other characters are copied. Same length as the input.
std::string ToDisplayCharset(const std::string& text);

// The display code of one Windows-1252 character.
unsigned char ToDisplayCode(unsigned char code);
