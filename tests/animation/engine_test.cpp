/*
 * Checks prepared animations from the matching of elements to the finished pixels, on plays built
 * element by element. Preparing pairs the players and balls of a sequence with those of the next;
 * the pairs carry the targets and move lengths that give frame counts and positions, and the
 * drawing calls paint stills and moving frames from them. The tests follow these stages in order,
 * so when several groups fail, start with the earliest. Sequences and frames count from 1, entries
 * from 0.
 */
#include "animation/playfixture.h"

#include "render/canvas.h"
#include "render/sketch.h"

#include <gtest/gtest.h>

namespace pitchlore::test {
namespace {

using Match = Animation::Match;

const QString Circle = QStringLiteral("Circle");
const QString Triangle = QStringLiteral("Triangle");
const QString Ball = QStringLiteral("Ball");

TEST(AnimationMatching, PassesFindTheirPartners)
{
    PlayBuilder p(2);
    // Numbers 5 and 6 swap their places in the level order: pass 2.
    p.add(1, Circle, 5, 100, 100);
    p.add(1, Circle, 6, 200, 100);
    p.add(2, Circle, 6, 210, 100);
    p.add(2, Circle, 5, 110, 100);
    // Number 7 changes side: pass 3, drawn as its new shape while moving.
    p.add(1, Circle, 7, 50, 300);
    p.add(2, Triangle, 7, 80, 300);
    // Number 12 in sequence 2 carries the label "8", the number of sequence
    // 1's player: pass 4.
    p.add(1, QStringLiteral("Osquare"), 8, 300, 300);
    p.add(2, QStringLiteral("Osquare"), 12, 300, 320, -1, QStringLiteral("8"));
    auto a = p.prepared();

    // Entries come in the drawing order of sequence 1, here the order in which its elements were
    // added.
    const auto &from = a->sequence(1).entries;
    ASSERT_EQ(from.size(), 4u);
    struct Expect
    {
        int graphicnr;
        QString type;
        int kind;
        QPoint target;
    };
    const Expect expected[] = {
        {5, Circle, Match::SameNumber, {110, 100}},
        {6, Circle, Match::SameNumber, {210, 100}},
        {7, Triangle, Match::ChangedSide, {80, 300}},
        {8, QStringLiteral("Osquare"), Match::SameLabel, {300, 320}},
    };
    for (std::size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        // The number stays that of sequence 1 (8, not 12), while the type is the partner's (the
        // circle 7 becomes a triangle).
        EXPECT_EQ(from[j].graphicnr, expected[j].graphicnr);
        EXPECT_EQ(from[j].type, expected[j].type);
        EXPECT_EQ(from[j].kind, expected[j].kind);
        EXPECT_EQ(QPoint(from[j].tx, from[j].ty), expected[j].target);
    }
    // The four moves are 10, 10, 30 and 20 units; the longest sets the number of frames.
    EXPECT_DOUBLE_EQ(a->sequence(1).maxMove, 30);
    // The last sequence stays where it is.
    for (const auto &e : a->sequence(2).entries)
        EXPECT_EQ(e.kind, Match::SameLabel);
}

// The place is the rank in the drawing order, not the spot on the field: the circle moves from y
// 100 to 152 and still counts as SamePlace.
TEST(AnimationMatching, SamePlaceBeforeAnythingElse)
{
    PlayBuilder p(2);
    p.add(1, Circle, 3, 100, 100);
    p.add(2, Circle, 3, 100, 152);
    auto a = p.prepared();
    EXPECT_EQ(a->sequence(1).entries.at(0).kind, Match::SamePlace);
    EXPECT_DOUBLE_EQ(a->sequence(1).entries.at(0).move, 52);
}

TEST(AnimationMatching, UnnumberedBallsFollowLevelThenPartOrder)
{
    PlayBuilder p(2);
    p.add(1, Ball, 0, 100, 100);
    p.add(1, Ball, 0, 200, 200);
    // In sequence 2 the ball stored first lies on a higher level, so the
    // ball stored second comes first.
    p.add(2, Ball, 0, 10, 10, 5001);
    p.add(2, Ball, 0, 300, 300, 5000);
    auto a = p.prepared();
    const auto &from = a->sequence(1).entries;
    ASSERT_EQ(from.size(), 2u);
    // Both balls have the same type and number 0, so only their rank pairs them: the first goes to
    // the ball on level 5000, the second to the one on 5001.
    EXPECT_EQ(QPoint(from[0].tx, from[0].ty), QPoint(300, 300));
    EXPECT_EQ(QPoint(from[1].tx, from[1].ty), QPoint(10, 10));
    EXPECT_EQ(from[0].kind, Match::SamePlace);
}

TEST(AnimationMatching, OnlyPlayersAndBallsAtMost49)
{
    PlayBuilder p(1);
    p.add(1, QStringLiteral("pass"), 0, 10, 10);
    p.add(1, QStringLiteral("Text"), 0, 10, 10);
    p.add(1, QStringLiteral("ellipse"), 0, 10, 10);
    for (int i = 0; i < 55; ++i)
        p.add(1, Circle, i + 1, 10 + i, 100);
    // Stored last, but equipment lies below the players.
    p.add(1, QStringLiteral("Pylon"), 99, 10, 10);
    auto a = p.prepared();
    const auto &entries = a->sequence(1).entries;
    ASSERT_EQ(int(entries.size()), Animation::MaxEntries);
    EXPECT_EQ(entries.front().graphicnr, 99);
    // The pylon and 55 circles make 56 candidates. The cut comes after sorting, so the pylon and
    // circles 1 to 48 fill the 49 entries; a cut in stored order would have lost the pylon.
    EXPECT_EQ(entries.back().graphicnr, 48);
}

TEST(AnimationMatching, MoreThan75SequencesAnimatesTheFirst75)
{
    struct Case
    {
        int sequences;
        QString message;
        int animated;
    };
    // With 76 sequences the status reports an error, yet an animation of the first 75 is still
    // returned.
    const Case cases[] = {{75, QString(), 75}, {76, QStringLiteral("Unable to animate more than 75 sequences"), 75}};
    for (const Case &c : cases) {
        PlayBuilder p(c.sequences);
        for (int n = 1; n <= c.sequences; ++n)
            p.add(n, Circle, 1, 100, 100 + n);
        Status status;
        auto a = p.prepared(&status);
        EXPECT_EQ(status.isOk(), c.message.isEmpty());
        EXPECT_EQ(status.message(), c.message);
        EXPECT_EQ(a->sequenceCount(), c.animated);
        // Sequence 75 is treated as the last one, whose entries carry SameLabel. Matched with
        // sequence 76, the circle would have SamePlace.
        EXPECT_EQ(a->sequence(c.animated).entries.at(0).kind, Match::SameLabel);
    }
}

TEST(AnimationFrames, FrameCountFollowsTheLongestMove)
{
    struct Case
    {
        int move;
        int frames;
    };
    // The count is move / 5 rounded to the nearest whole number, but at least 1: 12 / 5 = 2.4
    // gives 2, 13 / 5 = 2.6 gives 3, and 2 / 5 = 0.4 gives 1 instead of 0.
    const Case cases[] = {{52, 10}, {2, 1}, {0, 1}, {12, 2}, {13, 3}, {7, 1}, {8, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move);
        PlayBuilder p(2);
        p.add(1, Circle, 1, 100, 100);
        p.add(1, Circle, 2, 200, 100);
        p.add(2, Circle, 1, 100 + c.move, 100);
        // Moves half as far and must not count: 52 gives 10 frames, while 26 would give 5.
        p.add(2, Circle, 2, 200 + c.move / 2, 100);
        auto a = p.prepared();
        EXPECT_EQ(a->frameCount(1), c.frames);
        EXPECT_EQ(a->frameCount(2), 1);
    }
}

TEST(AnimationFrames, PositionsRoundHalvesToEvenAndEndOnTarget)
{
    PlayBuilder p(2);
    p.add(1, Circle, 1, 0, 0);
    p.add(1, Circle, 2, 100, 200);
    p.add(2, Circle, 1, 20, 0);   // the longest move: 20 units, 4 frames
    p.add(2, Circle, 2, 105, 203); // 5 and 3 units: quarter steps
    auto a = p.prepared();
    ASSERT_EQ(a->frameCount(1), 4);
    struct Case
    {
        int entry;
        int frame;
        QPoint at;
    };
    // Frame k lies k quarters along each entry's own move, measured from its start: entry 1 at
    // frame 2 is at 100 + 5 * 2/4 = 102.5. Rounding halves up would give 103 there.
    const Case cases[] = {
        {0, 2, {10, 0}},
        {0, 3, {15, 0}},
        {1, 2, {102, 202}}, // 102.5 -> 102, 201.5 -> 202
        {1, 3, {104, 202}}, // 103.75 -> 104, 202.25 -> 202
        {1, 4, {105, 203}},
        {0, 4, {20, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("entry %1 frame %2").arg(c.entry).arg(c.frame).toStdString());
        EXPECT_EQ(a->position(1, c.entry, c.frame), c.at);
    }
}

TEST(AnimationFrames, LastFrameIsExactEvenWhenSteppingOvershoots)
{
    PlayBuilder p(2);
    p.add(1, Circle, 1, 0, 0);
    p.add(2, Circle, 1, 0, 13); // 13/5 + 0.5 -> 3 frames of 5/13 each
    auto a = p.prepared();
    ASSERT_EQ(a->frameCount(1), 3);
    // Two steps of 5 give 10; a third would reach 15, past the target, so the last frame takes the
    // target itself.
    EXPECT_EQ(a->position(1, 0, 2), QPoint(0, 10));
    EXPECT_EQ(a->position(1, 0, 3), QPoint(0, 13));
}

TEST(AnimationFields, CustomisedFieldsKeepTheirDrawing)
{
    struct Case
    {
        const char *name;
        std::function<void(PlayBuilder &)> setUp;
        int fieldDrawing; // of sequence 2
    };
    // Held by reference in a case below, so it must outlive the table. That case shows that a
    // value equal to the default does not make a field customised.
    const RenderState defaults;
    // The last two cases leave drawing 2 untouched: a field set named in drawing 1 or in the
    // shared state is enough to change the result for sequence 2.
    const Case cases[] = {
        {"plain", [](PlayBuilder &) {}, 0},
        {"own colour", [](PlayBuilder &p) { p.changeCourt(2, [](PartRow &r) { r.rotation = 255; }); }, 2},
        {"default colour written out",
         [&](PlayBuilder &p) { p.changeCourt(2, [&](PartRow &r) { r.thickness = defaults.border; }); }, 0},
        {"fourth colour", [](PlayBuilder &p) { p.changeCourt(2, [](PartRow &r) { r.color = 1; }); }, 2},
        {"x2", [](PlayBuilder &p) { p.changeCourt(2, [](PartRow &r) { r.x2 = 1; }); }, 2},
        {"ellipse", [](PlayBuilder &p) { p.add(2, QStringLiteral("ellipse"), 0, 10, 10); }, 2},
        {"closing polygon", [](PlayBuilder &p) { p.add(2, QStringLiteral("ppoly"), 0, 10, 10); }, 2},
        {"field set named in another drawing",
         [](PlayBuilder &p) { p.changeCourt(1, [](PartRow &r) { r.tekst = QStringLiteral("Grass"); }); }, 2},
        {"field set chosen globally", [](PlayBuilder &p) { p.state.previewFieldSet = QStringLiteral("Grass1"); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlayBuilder p(2);
        c.setUp(p);
        auto a = p.prepared();
        EXPECT_EQ(a->sequence(2).fieldDrawing, c.fieldDrawing);
        EXPECT_EQ(a->sequence(2).fieldNumber, 13);
    }
}

// Pictures: a red filled circle (number 0, no label) on the green field.
class AnimationPictures : public ::testing::Test
{
protected:
    PlayBuilder p{3};
    std::unique_ptr<Animation> a;

    void SetUp() override
    {
        // Element colours keep red in the lowest byte: 255 is red here, and 0xFF0000 on the pass
        // line below is blue.
        auto red = [](PartRow &r) {
            r.color = 255;
            r.color2 = 0;
        };
        // The -1 fills the level argument, which has to be passed to reach the label and the
        // change after it.
        p.add(1, QStringLiteral("Circlef"), 0, 100, 100, -1, QString(), red);
        p.add(2, QStringLiteral("Circlef"), 0, 100, 200, -1, QString(), red);
        // Only in sequence 2: it has no partner in sequence 3.
        p.add(2, QStringLiteral("Circlef"), 9, 250, 300, -1, QString(), red);
        p.add(3, QStringLiteral("Circlef"), 0, 100, 200, -1, QString(), red);
        // A line in sequence 2, drawn only in stills with lines.
        p.add(2, QStringLiteral("pass"), 0, 200, 100, -1, QString(), [](PartRow &r) {
            r.x2 = 300;
            r.y2 = 100;
            r.color = 0xFF0000;
        });
        a = p.prepared();
    }

    QImage still(int i, bool withLines, double s = 1)
    {
        // The image and the drawing call need the same scale, or a sketch position times s would
        // not find its pixel.
        QImage image = newSketchImage(s);
        Canvas canvas(image);
        a->drawStill(canvas, i, s, withLines);
        return image;
    }
    QImage moving(int i, int k, double s = 1)
    {
        QImage image = newSketchImage(s);
        Canvas canvas(image);
        a->drawMovingFrame(canvas, i, k, s);
        return image;
    }
    static Colour at(const QImage &image, int x, int y) { return fromQRgb(image.pixel(x, y)); }
    // Pixels of the colour on the row y from x1 to x2.
    static int countOnRow(const QImage &image, int y, int x1, int x2, Colour c)
    {
        // Both ends count, so 200 to 300 looks at 101 pixels.
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            n += at(image, x, y) == c;
        return n;
    }
};

TEST_F(AnimationPictures, MovingFrameDrawsPlayersAtTheirFramePosition)
{
    // The circle moves 100 units at 5 a frame, so frame 10 of 20 is half way, at y 150.
    ASSERT_EQ(a->frameCount(1), 20);
    const QPoint mid = a->position(1, 0, 10);
    EXPECT_EQ(mid, QPoint(100, 150));
    const QImage frame = moving(1, 10);
    // A spot away from the symbols gives the colour of the empty field to compare with.
    const Colour field = at(frame, 20, 420);
    EXPECT_NE(field, colours::Red);
    // The symbol is centred 10 units right of and below its position.
    EXPECT_EQ(at(frame, 110, 160), colours::Red) << "the circle at its frame position";
    EXPECT_EQ(at(frame, 110, 110), field) << "nothing left at the start";
    EXPECT_EQ(at(frame, 110, 210), field) << "nothing yet at the target";

    const double s = 2.25;
    const QImage big = moving(1, 10, s);
    EXPECT_EQ(at(big, int(110 * s), int(160 * s)), colours::Red);
    EXPECT_EQ(at(big, int(110 * s), int(110 * s)), at(big, 20, 900));
}

TEST_F(AnimationPictures, StillLeavesOutUnmatchedPlayersAndLinesUnlessAsked)
{
    const QImage plain = still(2, false);
    const QImage withLines = still(2, true);
    const Colour field = at(plain, 20, 420);
    EXPECT_EQ(at(plain, 110, 210), colours::Red);
    EXPECT_EQ(at(plain, 260, 310), field) << "a player without partner is not drawn";
    EXPECT_EQ(countOnRow(plain, 100, 200, 300, colours::Blue), 0);
    EXPECT_GT(countOnRow(withLines, 100, 200, 300, colours::Blue), 30) << "the pass line";
    EXPECT_EQ(at(withLines, 260, 310), field);
}

TEST_F(AnimationPictures, DirectionMarksOnlyInStills)
{
    // Player 4 stands still to be compared; player 5 moves 200 units because without a move the
    // transition would have a single frame.
    PlayBuilder q(2);
    auto marked = [](PartRow &r) {
        r.color = 255;
        r.arrow = 2;
    };
    q.add(1, Circle, 4, 100, 100, -1, QString(), marked);
    q.add(2, Circle, 4, 100, 100, -1, QString(), marked);
    q.add(1, Circle, 5, 200, 100);
    q.add(2, Circle, 5, 200, 300);
    auto b = q.prepared();
    ASSERT_GT(b->frameCount(1), 2);

    QImage stillImage = newSketchImage(1), frameImage = newSketchImage(1), unmarked = newSketchImage(1);
    {
        Canvas c1(stillImage), c2(frameImage);
        b->drawStill(c1, 2, 1, false);
        // The last frame has player 5 at its target, where the still of sequence 2 shows it too.
        b->drawMovingFrame(c2, 1, b->frameCount(1), 1);
    }
    // The player standing still looks the same in both, but for its mark.
    const QRect around(60, 60, 80, 80);
    EXPECT_NE(stillImage.copy(around), frameImage.copy(around));
    // The same standing player without the arrow value. If its still equals the moving frame, the
    // mark is all that the frame left out.
    PlayBuilder r(2);
    r.add(1, Circle, 4, 100, 100, -1, QString(), [](PartRow &e) { e.color = 255; });
    r.add(2, Circle, 4, 100, 100, -1, QString(), [](PartRow &e) { e.color = 255; });
    auto c = r.prepared();
    {
        Canvas c3(unmarked);
        c->drawStill(c3, 2, 1, false);
    }
    EXPECT_EQ(unmarked.copy(around), frameImage.copy(around));
}

} // namespace
} // namespace pitchlore::test
