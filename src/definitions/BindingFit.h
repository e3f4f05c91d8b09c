#pragma once
// Whether a variable's source or destination text is one a build takes: judged
// by the same rule that fills the Variables page's source and destination lists,
// for the type and element count the variable stores.
#include <cstdint>
#include <string>

// "" when text is a source a variable of varType with elements elements (named
// varName, never its own source) may take, or is empty; else a short reason.
std::string SourceUnfitness(int16_t varType, int32_t elements, const std::string& varName, const std::string& text);
// The same for the destination (a single variable: an output network variable's
// entry) or the backup array (an array: another array of the same type and
// element count).
std::string DestinationUnfitness(int16_t varType, int32_t elements, const std::string& varName,
                                 const std::string& text);

// True when a network variable (slots 0..61) bears name. While a variable of a
// list bears it as well, a source or destination of that name part counts as
// the network variable's.
bool NetworkVariableNamed(const std::string& name);
