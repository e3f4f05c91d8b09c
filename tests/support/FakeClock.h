#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "platform/Clock.h"

// Each LetEventsRun is one one-second tick: gTimeout counts down and the
// registered timer callbacks run. No real time passes. With several passes per
// tick, each pass moves the steady time on by its share of the second.
class FakeClock : public Clock {
public:
    void LetEventsRun() override {
        const auto pass = std::chrono::microseconds(1000000 / passesPerTick);
        if (idle && idle()) {
            // Nothing can change before the next tick: the passes up to it go at once.
            const int left = passesPerTick - passes % passesPerTick;
            steady += pass * left;
            passes += left;
        } else {
            steady += pass;
            ++passes;
        }
        // With several passes per tick, a wait polls more than once a second.
        if (passes % passesPerTick != 0) return;
        ++ticks;
        now += std::chrono::seconds(1);
        TickTimeout();
        for (auto& f : onTick) f();
    }
    std::chrono::system_clock::time_point Now() const override { return now; }
    std::chrono::steady_clock::time_point Steady() const override { return steady; }

    int ticks = 0;
    int passes = 0;
    int passesPerTick = 1;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56);
    std::chrono::steady_clock::time_point steady{};
    std::vector<std::function<void()>> onTick;
    // When set and true, nothing can arrive before the next tick (no byte on
    // its way): a pass goes straight to it.
    std::function<bool()> idle;
};
