#pragma once
// Whether a variable's source or destination text is one a build takes: judged
// by the same rule that fills the Variables page's source and destination lists,
// for the type and element count the variable stores.
#include <string>

// The judges are the data layer's (SourceUnfitness, DestinationUnfitness), made
// from the rule that fills the lists; an array's destination is a backup array.
#include "data/SourceRule.h"

// True when a network variable (slots 0..61) bears name. While a variable of a
// list bears it as well, a source or destination of that name part counts as
// the network variable's.
bool NetworkVariableNamed(const std::string& name);
