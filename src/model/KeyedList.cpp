/*
 * Raises the errors of the keyed collections and converts between numbers and their five-digit
 * text.
 */
#include "model/KeyedList.h"

#include "platform/ProgramError.h"

void RaiseMissingItem() { RaiseError(err::InvalidProcedureCall); }

void RaiseDuplicateKey() {
    throw ProgramError(457, "Morvelan", "This key is already associated with an element of this collection");
}

std::string FiveDigits(int value) {
    // At least five characters, the sign counted, zeros between the sign and
    // the digits.
    char digits[10];
    int count = 0;
    // Unsigned subtraction also gives the right magnitude for the smallest int, whose plain
    // negation would overflow.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    char text[16];
    int length = 0;
    if (value < 0) text[length++] = '-';
    // For -42 the sign and two digits leave room for two zeros: "-0042"; 123456 gets none and
    // keeps six characters.
    for (int zeros = 5 - length - count; zeros > 0; --zeros) text[length++] = '0';
    while (count > 0) text[length++] = digits[--count];
    return std::string(text, static_cast<size_t>(length));
}

int32_t FiveDigitNumber(const std::string& text) {
    // Five digits give at most 99999, so n can't overflow.
    if (text.size() != 5) return -1;
    int32_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}
