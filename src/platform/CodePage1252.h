#pragma once
// Windows-1252, the code page of the program's texts, as Unicode: byte to
// character and back. The five codes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the C1 code points of the same number.
#include <cstdint>

// The character of one byte.
char16_t CodePage1252Char(unsigned char byte);
// The byte of one character; '?' for a character Windows-1252 has no byte for
// (a character beyond the 16-bit range included).
char CodePage1252Byte(char32_t ch);
