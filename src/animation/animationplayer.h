#pragma once

#include "animation/animation.h"

#include <functional>
#include <memory>

namespace pitchlore {

// A timer as the player sees it. The window runs QTimers; tests fire their
// own by hand, so playback is driven without waiting.
class PlayerTimer
{
public:
    virtual ~PlayerTimer() = default;
    // Starts, or restarts when running, firing every `ms` milliseconds.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Makes a timer that calls `fired` each time it fires.
using PlayerTimerFactory = std::function<std::unique_ptr<PlayerTimer>(std::function<void()> fired)>;

// Timers on the Qt event loop.
PlayerTimerFactory qtPlayerTimers();

// Where the player's pictures go: the animation window draws them, tests
// record them.
class PlayerDisplay
{
public:
    virtual ~PlayerDisplay() = default;
    // Sequence p at rest, with its lines and texts when asked.
    virtual void showStill(int p, bool withLines) = 0;
    // Frame k of the transition from sequence p to the next.
    virtual void showFrame(int p, int k) = 0;
    // The position shown beside the picture changed to sequence p.
    virtual void showPosition(int p) = 0;
};

// Plays an animation: the current sequence p and frame k within its
// transition, the frame tick (its interval is the speed), the pause at
// sketches, and the commands of the animation window. It decides what is
// shown; the display draws it.
class AnimationPlayer
{
public:
    static constexpr int MinSpeed = 1;
    static constexpr int MaxSpeed = 10000;
    // How long playback rests at a sketch, and before it starts over.
    static constexpr int SketchPause = 2500;

    AnimationPlayer(const Animation &animation, PlayerDisplay &display,
                    const PlayerTimerFactory &timers = qtPlayerTimers());

    // Back to the still of sequence 1, nothing playing.
    void open();
    // Stops everything (the window closes).
    void close();

    void play();
    void pause();
    void stop();
    void previous();
    void next();
    // Shows the still of the current sequence again, as it is now drawn.
    void showStill();

    // "Sketch ": stop at every sequence that is a sketch, and draw the lines
    // and texts on stills. A change while nothing plays redraws the still.
    bool stopsAtSketches() const { return mSketch; }
    void setStopsAtSketches(bool on);
    // "Loop": start over after the last sequence.
    bool loops() const { return mLoop; }
    void setLoop(bool on) { mLoop = on; }

    // Milliseconds per frame, MinSpeed ... MaxSpeed.
    int speed() const { return mSpeed; }
    void setSpeed(int ms);
    // The step of the speed control at the current speed.
    int speedStep() const { return speedStep(mSpeed); }
    static int speedStep(int speed);

    int sequence() const { return mP; }
    int frame() const { return mK; }
    int sequenceCount() const { return mAnimation.sequenceCount(); }
    bool isPlaying() const { return mPlaying; }
    bool tickRunning() const { return mTick->isActive(); }
    bool pauseRunning() const { return mPause->isActive(); }
    // Nothing plays and nothing is about to: the picture may be drawn on.
    bool isIdle() const { return !mPlaying && !tickRunning() && !pauseRunning(); }

    // What the timers call.
    void tick();
    void pauseElapsed();

private:
    void halt();

    const Animation &mAnimation;
    PlayerDisplay &mDisplay;
    std::unique_ptr<PlayerTimer> mTick;
    std::unique_ptr<PlayerTimer> mPause;
    int mP = 1;
    int mK = 1;
    bool mPlaying = false;
    bool mSketch = true;
    bool mLoop = false;
    int mSpeed = 25;
};

} // namespace pitchlore
