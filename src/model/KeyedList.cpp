#include "model/KeyedList.h"

#include <cstdio>

#include "platform/ProgramError.h"

void RaiseMissingItem() { RaiseError(err::InvalidProcedureCall); }

void RaiseDuplicateKey() {
    throw ProgramError(457, "Morvelan", "This key is already associated with an element of this collection");
}

std::string FiveDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", value);
    return buf;
}
