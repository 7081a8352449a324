/*
 * Drives an animation player by hand-fired timers and checks which pictures it asks for, in what
 * order, and which of its timers runs. A test fires the frame tick or the pause, the player calls
 * the display, and the display notes one word per picture for the test to take and compare. Taking
 * empties the list, so a comparison covers only what was shown since the last one. The transitions
 * of 3 and 4 frames fix how many ticks each expectation needs.
 */
#include "animation/animationplayer.h"
#include "animation/handtimer.h"
#include "animation/playfixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace pitchlore::test {
namespace {

const QString Circle = QStringLiteral("Circle");

// What the player showed, one word a picture: "S2+" is the still of
// sequence 2 with its lines, "S2" without, "F1.3" frame 3 of transition 1.
class Screen final : public PlayerDisplay
{
public:
    void showStill(int p, bool withLines) override
    {
        shown << QStringLiteral("S%1%2").arg(p).arg(withLines ? QStringLiteral("+") : QString());
    }
    // Playback starts at k = 2, because frame 1 of a transition is the still it sets out from.
    void showFrame(int p, int k) override { shown << QStringLiteral("F%1.%2").arg(p).arg(k); }
    void showPosition(int p) override { position = p; }

    QStringList take() { return std::exchange(shown, {}); }

    QStringList shown;
    // Not cleared by take(); the 0 it starts with is no sequence number, as these count from 1.
    int position = 0;
};

// A play whose transitions take 3 and 4 frames (one player moving 15, then
// 20 units); the middle sequence is animation-only when asked.
struct PlayerRun
{
    // The order matters: members are destroyed from last to first, so the player goes before the
    // timers, the screen and the animation it was given.
    PlayBuilder play;
    std::unique_ptr<Animation> animation;
    Screen screen;
    HandTimers timers;
    std::unique_ptr<AnimationPlayer> player;

    explicit PlayerRun(bool middleAnimationOnly = false)
    {
        play.addSequence();
        play.addSequence(middleAnimationOnly);
        play.addSequence();
        play.add(1, Circle, 1, 100, 100);
        play.add(2, Circle, 1, 115, 100);
        play.add(3, Circle, 1, 115, 120);
        animation = play.prepared();
        player = std::make_unique<AnimationPlayer>(*animation, screen, timers.factory());
        player->open();
        // Drops whatever opening drew, so a test starts with an empty list.
        screen.take();
    }

    HandTimer &tickTimer() { return timers.tick(); }
    HandTimer &pauseTimer() { return timers.pause(); }

    // Fires the frame tick `n` times (it must run each time).
    QStringList ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tickTimer().fire();
        // Empties the list even for n = 0, which also drops pictures drawn before playback began.
        return screen.take();
    }
};

TEST(AnimationPlayer, TransitionsTakeTheFramesOfTheirLongestMove)
{
    // A frame covers about 5 units, so 15 / 5 = 3 and 20 / 5 = 4. The tick counts of the other
    // tests rest on these two numbers.
    PlayerRun run;
    ASSERT_EQ(run.animation->frameCount(1), 3);
    ASSERT_EQ(run.animation->frameCount(2), 4);
}

TEST(AnimationPlayer, LoopWithoutSketchWrapsWithoutAStill)
{
    PlayerRun run;
    run.player->setStopsAtSketches(false);
    run.player->setLoop(true);
    // Switching the sketch stop off while idle redraws the still as "S1", which is not part of
    // playback.
    run.screen.take();
    run.player->play();
    ASSERT_TRUE(run.tickTimer().active);
    // Frames 2 and 3, a tick to enter sequence 2, its frames 2 to 4, a tick
    // to enter sequence 3, a tick that wraps to sequence 1, and on again.
    EXPECT_EQ(run.ticks(10), QStringList({"F1.2", "F1.3", "F2.2", "F2.3", "F2.4", "F1.2", "F1.3"}));
    EXPECT_TRUE(run.player->isPlaying());
    EXPECT_FALSE(run.pauseTimer().active);
}

TEST(AnimationPlayer, WithoutLoopOrSketchPlaybackEndsAtTheLastSequence)
{
    PlayerRun run;
    run.player->setStopsAtSketches(false);
    run.screen.take();
    run.player->play();
    // Five ticks draw frames, two enter sequences 2 and 3 without a picture, and the eighth finds
    // no way on and ends playback.
    EXPECT_EQ(run.ticks(8), QStringList({"F1.2", "F1.3", "F2.2", "F2.3", "F2.4"}));
    EXPECT_FALSE(run.player->isPlaying());
    EXPECT_FALSE(run.tickTimer().active);
    EXPECT_EQ(run.player->sequence(), 3);
    // Play at the end goes back to the first still; the next Play starts.
    run.player->play();
    EXPECT_EQ(run.screen.take(), QStringList{"S1"});
    EXPECT_FALSE(run.player->isPlaying());
    run.player->play();
    EXPECT_TRUE(run.player->isPlaying());
}

TEST(AnimationPlayer, SketchStopsAtEverySketchAndPlayGoesOn)
{
    PlayerRun run;
    run.player->play();
    // The third tick enters sequence 2, draws its still with lines and turns the tick off in the
    // same step.
    EXPECT_EQ(run.ticks(3), QStringList({"F1.2", "F1.3", "S2+"}));
    EXPECT_FALSE(run.player->isPlaying());
    EXPECT_FALSE(run.tickTimer().active);
    EXPECT_FALSE(run.pauseTimer().active);
    EXPECT_EQ(run.screen.position, 2);

    run.player->play();
    EXPECT_EQ(run.ticks(4), QStringList({"F2.2", "F2.3", "F2.4", "S3+"}));
    EXPECT_FALSE(run.player->isPlaying());
}

TEST(AnimationPlayer, SketchPassesAnimationOnlySequences)
{
    PlayerRun run(true);
    run.player->play();
    // Tick 3 enters the animation-only sequence without a picture or a stop, so the seventh tick
    // is the one that reaches the still of sequence 3.
    EXPECT_EQ(run.ticks(7), QStringList({"F1.2", "F1.3", "F2.2", "F2.3", "F2.4", "S3+"}));
    EXPECT_FALSE(run.player->isPlaying());
}

TEST(AnimationPlayer, SketchAndLoopRestAtSketchesAndStartOver)
{
    PlayerRun run;
    run.player->setLoop(true);
    run.player->play();
    EXPECT_EQ(run.ticks(3), QStringList({"F1.2", "F1.3", "S2+"}));
    // Resting at the sketch: the tick is off, the pause runs, and playback
    // counts as going on.
    EXPECT_TRUE(run.player->isPlaying());
    EXPECT_FALSE(run.tickTimer().active);
    ASSERT_TRUE(run.pauseTimer().active);
    EXPECT_EQ(run.pauseTimer().interval, AnimationPlayer::SketchPause);

    run.pauseTimer().fire();
    EXPECT_TRUE(run.tickTimer().active);
    EXPECT_FALSE(run.pauseTimer().active);
    EXPECT_EQ(run.ticks(4), QStringList({"F2.2", "F2.3", "F2.4", "S3+"}));

    // At the end: rest, show the first still, rest again, then play.
    run.pauseTimer().fire();
    // This tick goes from sequence 3 back to 1 without drawing; the still comes when the pause
    // fires. In between isPlaying() is false although the pause runs, so it alone does not tell
    // whether more is to come.
    EXPECT_EQ(run.ticks(1), QStringList());
    EXPECT_FALSE(run.player->isPlaying());
    EXPECT_EQ(run.player->sequence(), 1);
    ASSERT_TRUE(run.pauseTimer().active);
    run.pauseTimer().fire();
    EXPECT_EQ(run.screen.take(), QStringList{"S1+"});
    EXPECT_TRUE(run.pauseTimer().active);
    EXPECT_FALSE(run.tickTimer().active);
    run.pauseTimer().fire();
    EXPECT_TRUE(run.tickTimer().active);
    EXPECT_EQ(run.ticks(1), QStringList{"F1.2"});
}

TEST(AnimationPlayer, PreviousAndNext)
{
    struct Case
    {
        const char *name;
        // Ticks 1 and 2 give frames 2 and 3, tick 3 enters sequence 2, ticks 4 to 6 give its
        // frames 2 to 4, and tick 7 enters sequence 3.
        int ticks;     // played from the still of sequence 1, "Sketch " off
        bool next;     // Next rather than Previous
        int sequence;  // then at
        QString shown; // showing
    };
    // Ticks 4 and 6 both lie in transition 2 but differ: from frame 2 Previous returns to S2, from
    // the last frame it goes on to S1.
    const Case cases[] = {
        {"inside the first transition back to its still", 1, false, 1, "S1"},
        {"inside the second transition back to its still", 4, false, 2, "S2"},
        {"at the last frame of a transition one back", 6, false, 1, "S1"},
        {"at a still one back", 3, false, 1, "S1"},
        {"at the last still one back", 7, false, 2, "S2"},
        {"at the first still stays", 0, false, 1, "S1"},
        {"next from inside a transition", 1, true, 2, "S2"},
        {"next at the last sequence stays", 7, true, 3, "S3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        run.player->setStopsAtSketches(false);
        run.player->play();
        run.ticks(c.ticks);
        c.next ? run.player->next() : run.player->previous();
        EXPECT_EQ(run.player->sequence(), c.sequence);
        EXPECT_EQ(run.player->frame(), 1);
        EXPECT_EQ(run.screen.take(), QStringList{c.shown});
        EXPECT_EQ(run.screen.position, c.sequence);
    }
}

TEST(AnimationPlayer, PreviousPausesOnlyWhenStoppingAtSketches)
{
    for (const bool sketch : {false, true}) {
        SCOPED_TRACE(sketch);
        PlayerRun run;
        run.player->setStopsAtSketches(sketch);
        run.player->play();
        run.ticks(1);
        run.player->previous();
        EXPECT_EQ(run.screen.take(), QStringList{sketch ? "S1+" : "S1"});
        EXPECT_EQ(run.player->isPlaying(), !sketch);
        EXPECT_EQ(run.tickTimer().active, !sketch);
        // Playing on starts the transition again from its still.
        if (!sketch)
            EXPECT_EQ(run.ticks(1), QStringList{"F1.2"});
    }
}

TEST(AnimationPlayer, PauseKeepsThePlaceAndStopRewinds)
{
    PlayerRun run;
    run.player->play();
    run.ticks(2);
    run.player->pause();
    EXPECT_FALSE(run.player->isPlaying());
    EXPECT_FALSE(run.tickTimer().active);
    EXPECT_TRUE(run.player->isIdle());
    EXPECT_EQ(run.screen.take(), QStringList());
    run.player->play();
    // Two ticks had reached frame 3, the last of transition 1, so the next one enters sequence 2.
    // Had the place been lost, it would show F1.2.
    EXPECT_EQ(run.ticks(1), QStringList{"S2+"});

    run.player->play();
    run.ticks(1);
    run.player->stop();
    EXPECT_EQ(run.player->sequence(), 1);
    EXPECT_EQ(run.player->frame(), 1);
    EXPECT_EQ(run.screen.take(), QStringList{"S1+"});
    EXPECT_TRUE(run.player->isIdle());
}

TEST(AnimationPlayer, StopCancelsTheRestAtASketch)
{
    PlayerRun run;
    run.player->setLoop(true);
    run.player->play();
    // The third tick starts the rest at sequence 2; if stopping left the pause running, it would
    // set playback going again.
    run.ticks(3);
    ASSERT_TRUE(run.pauseTimer().active);
    run.player->stop();
    EXPECT_FALSE(run.pauseTimer().active);
    EXPECT_TRUE(run.player->isIdle());
}

TEST(AnimationPlayer, SpeedSetsTheTickAndItsStep)
{
    PlayerRun run;
    run.player->setSpeed(40);
    run.player->play();
    EXPECT_EQ(run.tickTimer().interval, 40);
    run.player->setSpeed(250);
    EXPECT_EQ(run.tickTimer().interval, 250) << "a running tick takes the new speed at once";
    run.player->pause();
    const int starts = run.tickTimer().starts;
    run.player->setSpeed(300);
    EXPECT_EQ(run.tickTimer().starts, starts) << "a stopped tick stays stopped";

    struct Case
    {
        int set, speed, step;
    };
    // Speeds are held between 1 and 10000, so -5 becomes 1 and 20000 becomes 10000. Below 100 the
    // step is 1; from there these cases give 10 for each full hundred, so 250 gives 20.
    const Case cases[] = {{20, 20, 1}, {99, 99, 1}, {100, 100, 10}, {250, 250, 20},
                          {0, 1, 1},   {-5, 1, 1},  {20000, 10000, 1000}};
    for (const Case &c : cases) {
        run.player->setSpeed(c.set);
        EXPECT_EQ(run.player->speed(), c.speed) << c.set;
        EXPECT_EQ(run.player->speedStep(), c.step) << c.set;
    }
}

TEST(AnimationPlayer, SketchBoxRedrawsTheStillWhenNothingPlays)
{
    PlayerRun run;
    run.player->setStopsAtSketches(false);
    EXPECT_EQ(run.screen.take(), QStringList{"S1"});
    run.player->play();
    run.player->setStopsAtSketches(true);
    EXPECT_EQ(run.screen.take(), QStringList()) << "not while playing";
}

TEST(AnimationPlayer, TimersDoNothingOnceStopped)
{
    PlayerRun run;
    run.player->play();
    run.tickTimer().fire();
    run.player->pause();
    run.screen.take();
    // A tick already queued when Pause came must not move the picture.
    run.player->tick();
    EXPECT_EQ(run.screen.take(), QStringList());
    // The one tick before the pause led to frame 2; a late tick that got through would make it 3.
    EXPECT_EQ(run.player->frame(), 2);
}

} // namespace
} // namespace pitchlore::test
