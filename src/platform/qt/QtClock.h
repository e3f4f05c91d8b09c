#pragma once
#include "platform/Clock.h"

// Lets Qt's events run (the main window's one-second timer ticks among them).
class QtClock : public Clock {
public:
    void LetEventsRun() override;
};
