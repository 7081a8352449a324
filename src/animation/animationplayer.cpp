/*
 * Drives playback with two repeating timers: a tick that steps through the frames of a transition,
 * and a pause that rests between stretches of ticking. The position is the pair mP and mK, which
 * the commands and the tick both move, and pictures go out through the display. Opening, closing,
 * pausing and stopping go through halt(), which silences both timers. At a sketch the tick stops
 * itself, and with looping on pauseElapsed() starts it again.
 */
#include "animation/animationplayer.h"

#include <QTimer>

#include <algorithm>

namespace pitchlore {

namespace {

class QtPlayerTimer final : public PlayerTimer
{
public:
    explicit QtPlayerTimer(std::function<void()> fired)
    {
        // Frames a few milliseconds apart must come evenly to look smooth.
        mTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mTimer, &QTimer::timeout, std::move(fired));
    }
    void start(int ms) override { mTimer.start(ms); }
    void stop() override { mTimer.stop(); }
    bool isActive() const override { return mTimer.isActive(); }

private:
    QTimer mTimer;
};

} // namespace

PlayerTimerFactory qtPlayerTimers()
{
    return [](std::function<void()> fired) -> std::unique_ptr<PlayerTimer> {
        return std::make_unique<QtPlayerTimer>(std::move(fired));
    };
}

// The timer callbacks capture this, so the player must stay at the address it was built at. The
// animation and the display are held by reference and must outlive it.
AnimationPlayer::AnimationPlayer(const Animation &animation, PlayerDisplay &display, const PlayerTimerFactory &timers)
    : mAnimation(animation)
    , mDisplay(display)
    , mTick(timers([this] { tick(); }))
    , mPause(timers([this] { pauseElapsed(); }))
{
}

int AnimationPlayer::speedStep(int speed)
{
    // Integer division drops to whole hundreds first: 250 gives 2 * 10 = 20, while 25 gives 0,
    // which max raises to 1.
    return std::max(1, speed / 100 * 10);
}

void AnimationPlayer::setSpeed(int ms)
{
    mSpeed = std::clamp(ms, MinSpeed, MaxSpeed);
    if (mTick->isActive())
        mTick->start(mSpeed);
}

void AnimationPlayer::halt()
{
    mPlaying = false;
    mTick->stop();
    mPause->stop();
}

void AnimationPlayer::open()
{
    halt();
    mP = 1;
    mK = 1;
    showStill();
}

void AnimationPlayer::close()
{
    halt();
}

void AnimationPlayer::showStill()
{
    if (sequenceCount() == 0)
        return;
    mDisplay.showStill(mP, mSketch);
    mDisplay.showPosition(mP);
}

void AnimationPlayer::setStopsAtSketches(bool on)
{
    mSketch = on;
    if (!mPlaying)
        showStill();
}

void AnimationPlayer::play()
{
    if (mP >= sequenceCount()) {
        // At the end Play rewinds; the next Play starts.
        mPlaying = false;
        mTick->stop();
        mP = 1;
        mK = 1;
        showStill();
        return;
    }
    mPlaying = true;
    if (!mTick->isActive())
        mTick->start(mSpeed);
}

void AnimationPlayer::pause()
{
    halt();
}

void AnimationPlayer::stop()
{
    halt();
    mP = 1;
    mK = 1;
    showStill();
}

void AnimationPlayer::previous()
{
    if (mSketch)
        pause();
    // Inside a transition Previous goes back to the still it started from;
    // at a still, to the sequence before.
    if (mK == 1 || mK == mAnimation.frameCount(mP))
        mP = std::max(1, mP - 1);
    mK = 1;
    showStill();
}

void AnimationPlayer::next()
{
    if (mSketch)
        pause();
    mP = std::min(std::max(1, sequenceCount()), mP + 1);
    mK = 1;
    showStill();
}

void AnimationPlayer::tick()
{
    if (!mPlaying)
        return;
    const int n = sequenceCount();
    if (n == 0) {
        halt();
        return;
    }
    mDisplay.showPosition(mP);
    if (mP >= n) {
        if (mLoop && !mSketch) {
            // Straight on into the first transition, without a still.
            mP = 1;
            mK = 1;
            return;
        }
        mPlaying = false;
        mTick->stop();
        if (mLoop && mSketch) {
            mP = 1;
            mK = 1;
            mPause->start(SketchPause);
        }
        return;
    }
    // Frames 2 to F are drawn one per tick and one more tick moves on: F = 10 takes nine drawing
    // ticks and a tenth that draws only when it stops at a sketch.
    if (mK == mAnimation.frameCount(mP)) {
        mK = 1;
        mP = std::min(mP + 1, n);
        if (mSketch && mAnimation.isSketch(mP)) {
            mPlaying = false;
            mTick->stop();
            showStill();
            if (mLoop) {
                mPause->start(SketchPause);
                mPlaying = true;
            }
        }
        return;
    }
    ++mK;
    mDisplay.showFrame(mP, mK);
}

void AnimationPlayer::pauseElapsed()
{
    // tick() leaves this state when a loop wraps with sketch stops on. The pause timer keeps
    // running here and mPlaying becomes true below, so its next firing takes the other branch: the
    // first still appears after 2500 ms and playback moves on after 5000.
    if (mP == 1 && mK == 1 && !mPlaying) {
        // Starting over: the first still rests for one more pause.
        showStill();
    } else {
        mTick->start(mSpeed);
        mPause->stop();
    }
    mPlaying = true;
}

} // namespace pitchlore
