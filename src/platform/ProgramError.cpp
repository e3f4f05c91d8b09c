/*
 * Turns error numbers into descriptions and thrown ProgramErrors, and caught exceptions back into
 * the text to show.
 */
#include "platform/ProgramError.h"

std::string ErrorDescription(int32_t number) {
    switch (number) {
    case err::InvalidProcedureCall: return "Invalid procedure call or argument";
    case err::Overflow: return "Overflow";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case err::DivisionByZero: return "Division by zero";
    case err::TypeMismatch: return "Type mismatch";
    case err::FileNotFound: return "File not found";
    case err::InputPastEndOfFile: return "Input past end of file";
    case err::PathFileAccess: return "Path/File access error";
    case err::PathNotFound: return "Path not found";
    case err::PageObjectFailure: return "Unknown Error !";
    // Every number not listed above gets this text, so a description is never empty.
    default: return "Application-defined or object-defined error";
    }
}

void RaiseError(int32_t number, const std::string& source) {
    throw ProgramError(number, source, ErrorDescription(number));
}

std::string FailureDescription(const std::exception& e) {
    // The cast works on a pointer, so another kind of exception gives null here and falls through
    // to what().
    if (const auto* p = dynamic_cast<const ProgramError*>(&e)) return p->Description();
    return e.what();
}
