#pragma once
// The program's failure type: an error number, the source that raised it and a
// description, as the message boxes show them.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace err {
constexpr int32_t Overflow = 6;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t FileNotFound = 53;
constexpr int32_t InputPastEndOfFile = 62;
constexpr int32_t PathFileAccess = 75;
constexpr int32_t PathNotFound = 76;
constexpr int32_t InvalidProcedureCall = 5;
// Base of the object errors; the page objects fail with ObjectErrorBase + 9999.
constexpr int32_t ObjectErrorBase = static_cast<int32_t>(0x80040000u);
constexpr int32_t PageObjectFailure = static_cast<int32_t>(0x8004270Fu);
}  // namespace err

class ProgramError : public std::runtime_error {
public:
    ProgramError(int32_t number, std::string source, std::string description)
        : std::runtime_error(description), number_(number), source_(std::move(source)),
          description_(std::move(description)) {}

    int32_t Number() const { return number_; }
    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

// The standard description of an error number ("Overflow", "File not found", ...).
std::string ErrorDescription(int32_t number);

// What a failure shows: a program error's description, else the exception's text.
std::string FailureDescription(const std::exception& e);

// Throws the error with its standard description.
[[noreturn]] void RaiseError(int32_t number, const std::string& source = "Morvelan");
