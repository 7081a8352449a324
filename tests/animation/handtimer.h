#pragma once

#include "animation/animationplayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace pitchlore::test {

// A timer that fires only when the test says so, so playback is driven
// without waiting.
class HandTimer final : public PlayerTimer
{
public:
    explicit HandTimer(std::function<void()> fired)
        : mFired(std::move(fired))
    {
    }
    void start(int ms) override
    {
        active = true;
        interval = ms;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire()
    {
        ASSERT_TRUE(active) << "a stopped timer fired";
        mFired();
    }

    bool active = false;
    int interval = 0;
    int starts = 0;

private:
    std::function<void()> mFired;
};

// Hands out hand timers and keeps them in the order they were made (the
// player makes its frame tick first, then its sketch pause).
struct HandTimers
{
    std::vector<HandTimer *> made;

    PlayerTimerFactory factory()
    {
        return [this](std::function<void()> fired) -> std::unique_ptr<PlayerTimer> {
            auto timer = std::make_unique<HandTimer>(std::move(fired));
            made.push_back(timer.get());
            return timer;
        };
    }
    HandTimer &tick() { return *made.at(0); }
    HandTimer &pause() { return *made.at(1); }
};

} // namespace pitchlore::test
