/*
 * Counts the living SecondButtonDefault objects, so nested ones hold until the last is gone.
 */
#include "platform/QuestionDefault.h"

namespace {
int gSecondButtonDefault = 0;
}

SecondButtonDefault::SecondButtonDefault() { ++gSecondButtonDefault; }
SecondButtonDefault::~SecondButtonDefault() { --gSecondButtonDefault; }

bool SecondButtonIsDefault() { return gSecondButtonDefault > 0; }
