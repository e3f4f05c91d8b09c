#include "model/KeyedList.h"

#include <cstdio>

#include "platform/ProgramError.h"

void RaiseMissingItem() { RaiseError(err::InvalidProcedureCall); }

void RaiseDuplicateKey() {
    throw ProgramError(457, "Morvelan", "This key is already associated with an element of this collection");
}

std::string FiveDigits(int value) {
    if (value >= 0 && value <= 99999) {
        std::string text(5, '0');
        for (int i = 4; value > 0; --i, value /= 10) text[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
        return text;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", value);
    return buf;
}
