#pragma once
#include "platform/Clock.h"

// Lets Qt's events run (the main window's one-second timer ticks among them),
// then waits up to 2 ms for the port to receive.
class QtClock : public Clock {
public:
    void LetEventsRun() override;
};
