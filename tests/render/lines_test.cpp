/*
 * Draws single line pieces and whole chains on a small white image and judges them by the pixels
 * that are no longer white. Straight pieces go directly to drawSegment; curves and shots pass
 * through buildControlList into drawChain. Ink adds up on an image, so the tests take a new
 * Surface for each picture, except where two lines are kept well apart. The last tests check the
 * joint calculation for shots on bare points, and that drawing comes to an end at very small
 * scales.
 */
#include "render/lines.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// A white picture with the state it is drawn with. Settings such as monochrome have to be made in
// the state before the drawing call, since drawing leaves only pixels behind.
struct Surface
{
    QImage image{140, 100, QImage::Format_RGB32};
    RenderState state;
    Surface() { image.fill(Qt::white); }
    // The mask drops everything above the 24 colour bits, so the result compares directly with the
    // colour constants.
    Colour at(int x, int y) const { return fromQRgb(image.pixel(x, y)) & 0xFFFFFF; }
    int inkIn(int x1, int y1, int x2, int y2) const // inclusive box
    {
        // The box is cut to the image, so a box reaching over the edge counts only what exists,
        // and one with its corners in the wrong order counts 0.
        int n = 0;
        for (int y = std::max(0, y1); y <= std::min(y2, image.height() - 1); ++y)
            for (int x = std::max(0, x1); x <= std::min(x2, image.width() - 1); ++x)
                n += at(x, y) != colours::White;
        return n;
    }
    int ink() const { return inkIn(0, 0, image.width() - 1, image.height() - 1); }
    // The arrow defaults to 0, so end types such as "ploop" get their head unless a test passes
    // another value. In chain() below the default is the opposite.
    void segment(const char *type, int x1, int y1, int x2, int y2, int arrow = 0, double s = 1, Colour colour = 0,
                 int thickness = 1, bool faded = false)
    {
        Canvas c(image);
        drawSegment(c, state, type, x1, y1, x2, y2, faded, s, colour, arrow, thickness);
    }
    // By default a curve (rotation 1) without a head (arrow 1), so that tests of the path itself
    // find no head strokes among the ink.
    void chain(const char *endType, const SegmentList &segments, int arrow = 1, int rotation = 1, double s = 1)
    {
        Canvas c(image);
        drawChain(c, state, endType, buildControlList(segments), false, s, 0, 0, arrow, rotation, 1);
    }
};

} // namespace

// A straight pass of 100 pixels at scale 1: dashes and gaps of 4.5 pixels,
// eleven dashes, then a solid piece into the end.
TEST(StraightLines, PassDashesAndSolidEnd)
{
    Surface s;
    s.segment("pass", 10, 20, 110, 20);
    // Dash k starts at 10 + 9k. For k = 3 that is 37, the dash reaches 41.5 and the gap 46, so the
    // probes at 39 and 44 lie well inside each and tolerate rounding at the borders.
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(s.at(10 + 9 * k + 2, 20), colours::Black) << "dash " << k;
        if (k < 10)
            EXPECT_EQ(s.at(10 + 9 * k + 7, 20), colours::White) << "gap " << k;
    }
    for (int x = 100; x < 110; ++x) // the last dash runs on into the solid end
        EXPECT_EQ(s.at(x, 20), colours::Black) << x;
    EXPECT_EQ(s.at(110, 20), colours::White) << "the end pixel is left out";
    EXPECT_EQ(s.inkIn(0, 0, 139, 18) + s.inkIn(0, 22, 139, 99), 0) << "a plain pass has no head";
}

TEST(StraightLines, ShortPassAndShortDribbleAreSolid)
{
    for (const char *type : {"ppass", "pdribbel"}) {
        Surface s;
        // Arrow 1 keeps the head away, so the ink is the bare shaft: the pixels 10, 11 and 12,
        // without the end pixel 13.
        s.segment(type, 10, 20, 13, 20, 1); // 3 pixels: below 6 s and 4 s
        for (int x = 10; x < 13; ++x)
            EXPECT_EQ(s.at(x, 20), colours::Black) << type << " " << x;
        EXPECT_EQ(s.ink(), 3) << type;
    }
}

TEST(StraightLines, EqualEndsDrawNothingForPassesAndDribbles)
{
    for (const char *type : {"ppass", "pdribbel"}) {
        Surface s;
        // Arrow 0 asks for a head, yet none may appear: two equal ends give no direction to point
        // it in.
        s.segment(type, 30, 30, 30, 30, 0);
        EXPECT_EQ(s.ink(), 0) << type;
    }
}

TEST(StraightLines, DribbleWavesAroundItsLine)
{
    Surface s;
    s.segment("dribbel", 10, 50, 110, 50);
    EXPECT_GT(s.inkIn(20, 47, 100, 48), 0) << "waves above";
    EXPECT_GT(s.inkIn(20, 52, 100, 53), 0) << "and below the line";
    // Only rows 46 to 54 may hold ink, four on either side of the line at 50.
    EXPECT_EQ(s.inkIn(0, 0, 139, 45) + s.inkIn(0, 55, 139, 99), 0) << "within the wave radius";
    for (int x = 10; x < 14; ++x)
        EXPECT_EQ(s.at(x, 50), colours::Black) << "straight lead-in " << x;
    EXPECT_EQ(s.at(109, 50), colours::Black) << "straight into the end";
}

// Heads: arrow strokes point back from the tip at +-30 degrees; screens end
// in a bar across the line; arrow values other than 0 suppress the head.
TEST(StraightLines, HeadsOnlyOnEndRecordsWithArrowZero)
{
    struct Case
    {
        const char *type;
        int arrow;
        bool head;
    };
    // The leading p marks the record that ends a line, and only such a record can carry a head.
    // "PPASS" shows that the case of the letters does not matter.
    const Case cases[] = {{"ploop", 0, true}, {"ploop", 1, false}, {"loop", 0, false},
                          {"PPASS", 0, true},  {"pscreen", 0, true}, {"pscreen", 2, false}};
    for (const Case &c : cases) {
        Surface s;
        s.segment(c.type, 10, 30, 50, 30, c.arrow);
        // Rows 29 to 31 are left out because they hold the shaft; ink beyond them can only come
        // from a head.
        const int aside = s.inkIn(0, 0, 139, 28) + s.inkIn(0, 32, 139, 99);
        EXPECT_EQ(aside > 0, c.head) << c.type << " arrow " << c.arrow;
        EXPECT_EQ(s.inkIn(51, 0, 139, 99), 0) << c.type << ": nothing beyond the tip";
    }
    Surface arrow;
    arrow.segment("ploop", 10, 30, 50, 30);
    EXPECT_GT(arrow.inkIn(44, 25, 49, 27), 0) << "upper stroke back to 44,26";
    EXPECT_GT(arrow.inkIn(44, 33, 49, 35), 0) << "lower stroke back to 44,34";
    // Taking row 30 out of the box leaves the ink beside the shaft, which must be 0 up to x = 40.
    EXPECT_EQ(arrow.inkIn(10, 25, 40, 35) - arrow.inkIn(10, 30, 40, 30), 0) << "no strokes at the start";

    Surface bar;
    bar.segment("pscreen", 10, 30, 50, 30);
    EXPECT_EQ(bar.at(50, 24), colours::Black);
    EXPECT_EQ(bar.at(50, 35), colours::Black);
    // Both boxes stop at column 49 and skip row 30, so the bar may use column 50 but nothing
    // before it.
    EXPECT_EQ(bar.inkIn(0, 0, 49, 29) + bar.inkIn(0, 31, 49, 99), 0) << "the bar lies across the end only";

    // A line drawn right to left points left.
    Surface left;
    left.segment("ploop", 100, 30, 60, 30);
    EXPECT_GT(left.inkIn(61, 25, 66, 27), 0);
    EXPECT_EQ(left.inkIn(0, 0, 59, 99), 0);
}

TEST(StraightLines, PenColourWidthAndRestore)
{
    Surface mono;
    mono.state.monochrome = true;
    mono.segment("loop", 10, 30, 50, 30, 0, 1, colours::Red);
    EXPECT_EQ(mono.at(30, 30), toGray(colours::Red));

    Surface faded;
    faded.segment("loop", 10, 30, 50, 30, 0, 1, colours::Red, 1, true);
    EXPECT_EQ(faded.at(30, 30), colours::Silver);

    // Drawn through a Canvas of its own, because segment() makes one internally and the caller's
    // pen width could not be read afterwards.
    Surface thick;
    {
        Canvas c(thick.image);
        c.setPenWidth(1);
        drawSegment(c, thick.state, "loop", 10, 30, 50, 30, false, 1, colours::Blue, 0, 3);
        EXPECT_EQ(c.penWidth(), 1) << "restored";
        // The second round uses width 2, so that a pen simply reset to 1 would not pass as
        // restored.
        c.setPenWidth(2);
        drawSegment(c, thick.state, "loop", 10, 60, 50, 60, false, 1, colours::Blue, 0, 0);
        EXPECT_EQ(c.penWidth(), 2);
    }
    EXPECT_EQ(thick.inkIn(30, 25, 30, 35), 3) << "thickness 3 times the caller's width 1";
    EXPECT_EQ(thick.inkIn(30, 55, 30, 65), 2) << "thickness 0 counts as 1";
}

TEST(StraightLines, OtherTypesDrawNothing)
{
    // The arrow is 0 here, so the types with a leading p must not leave a stray head either. A
    // shot appears only when it is drawn as a chain.
    for (const char *type : {"fast", "pfast", "back", "pback", "shot", "circle", ""}) {
        Surface s;
        s.segment(type, 10, 30, 50, 30);
        EXPECT_EQ(s.ink(), 0) << type;
    }
}

TEST(CurvedLines, OneSegmentCurveIsStraight)
{
    for (const char *type : {"ploop", "ppass", "pscreen"}) {
        Surface s;
        s.chain(type, {{10, 40, 90, 40}}, 1);
        EXPECT_EQ(s.at(10, 40), colours::Black) << type;
        EXPECT_EQ(s.at(89, 40), colours::Black) << type;
        EXPECT_EQ(s.inkIn(0, 0, 139, 39) + s.inkIn(0, 41, 139, 99), 0) << type;
    }
}

TEST(CurvedLines, RunCurveStartsAndEndsOnTheChainEnds)
{
    Surface s;
    s.chain("ploop", {{10, 80, 60, 20}, {60, 20, 120, 80}}, 1);
    EXPECT_EQ(s.at(10, 80), colours::Black);
    EXPECT_GT(s.inkIn(118, 77, 120, 80), 0);
    // The curve is only drawn towards the middle point (60,20) and need not touch it, hence the
    // box down to row 40.
    EXPECT_GT(s.inkIn(55, 18, 65, 40), 0) << "passes near the middle point";
}

TEST(CurvedLines, PassCurveIsDashedWithASolidEnd)
{
    Surface s;
    // All control points lie on row 50, so the curve is level and its dashes can be counted along
    // a single row.
    s.chain("ppass", {{10, 50, 60, 50}, {60, 50, 130, 50}}, 1);
    int gaps = 0;
    for (int x = 10; x < 120; ++x)
        gaps += s.at(x, 50) == colours::White;
    EXPECT_GT(gaps, 30);
    for (int x = 128; x < 130; ++x)
        EXPECT_EQ(s.at(x, 50), colours::Black) << "the last three units run solid " << x;
}

TEST(CurvedLines, DribbleCurveWavesAndRunsSolidIntoTheEnd)
{
    Surface s;
    s.chain("pdribbel", {{10, 50, 60, 50}, {60, 50, 130, 50}}, 0);
    EXPECT_GT(s.inkIn(30, 46, 100, 48), 0);
    EXPECT_GT(s.inkIn(30, 52, 100, 54), 0);
    for (int x = 122; x < 130; ++x)
        EXPECT_EQ(s.at(x, 50), colours::Black) << "lead into the end " << x;
    EXPECT_GT(s.inkIn(122, 44, 129, 48), 0) << "the head";
}

TEST(CurvedLines, ChainsWithoutAnEndTypeOrTooShortDrawNothing)
{
    for (const char *type : {"pass", "pfast", "pback", "loop"}) {
        Surface s;
        s.chain(type, {{10, 50, 60, 50}}, 0);
        EXPECT_EQ(s.ink(), 0) << type;
    }
    Surface empty;
    Canvas c(empty.image);
    // Two points are handed over directly, without buildControlList. The check is on the pen width
    // left behind, not on ink.
    drawChain(c, empty.state, "ploop", PointList{{1, 1}, {2, 2}}, false, 1, 0, 0, 0, 1, 1);
    EXPECT_EQ(c.penWidth(), 1);
}

// A shot is a double line 1.49 s either side of its path.
TEST(Shots, StraightShotIsADoubleLine)
{
    // With the path at y = 50 the lines lie at 48.51 and 51.49, which round to rows 49 and 51 and
    // leave row 50 white between them.
    Surface s;
    s.chain("pshot", {{10, 50, 100, 50}}, 1, 0);
    for (int x : {20, 50, 90}) {
        EXPECT_EQ(s.at(x, 49), colours::Black) << x;
        EXPECT_EQ(s.at(x, 51), colours::Black) << x;
        EXPECT_EQ(s.at(x, 50), colours::White) << x;
    }
    Surface vertical;
    vertical.chain("pshot", {{50, 10, 50, 90}}, 1, 0);
    EXPECT_EQ(vertical.at(49, 50), colours::Black);
    EXPECT_EQ(vertical.at(51, 50), colours::Black);
    EXPECT_EQ(vertical.at(50, 50), colours::White);
}

TEST(Shots, CornersJoinAndHeadSitsAheadOfTheEnd)
{
    Surface s;
    s.chain("pshot", {{10, 80, 60, 30}, {60, 30, 110, 80}}, 0, 0);
    // The inner and outer lines meet at the corner without a gap along the middle.
    EXPECT_EQ(s.at(60, 30), colours::White);
    EXPECT_GT(s.inkIn(58, 26, 62, 29), 0) << "outer line over the corner";
    EXPECT_GT(s.inkIn(58, 31, 62, 34), 0) << "inner line under the corner";
    // Head from the last segment's start towards the end moved 2.98 units
    // forward: tip at (112, 82).
    EXPECT_GT(s.inkIn(104, 76, 111, 82), 0);
    // On this diagonal 2.98 units are 2.98 * 0.707 = 2.1 along each axis, which puts the tip at x
    // = 112.1; from column 114 on nothing may be drawn.
    EXPECT_EQ(s.inkIn(114, 0, 139, 99), 0);
}

TEST(Shots, CurvedShotFollowsTheCurveAndOtherRotationsDrawNothing)
{
    Surface curved;
    curved.chain("pshot", {{10, 80, 60, 30}, {60, 30, 110, 80}}, 1, 1);
    EXPECT_GT(curved.ink(), 100);
    // Rows grow downwards, so "below" means a larger y: the middle control point is at y = 30, and
    // the curve may not come higher than row 36 there.
    EXPECT_EQ(curved.inkIn(55, 0, 65, 35), 0) << "the curve stays below the middle control point";

    Surface other;
    other.chain("pshot", {{10, 80, 60, 30}}, 0, 2);
    EXPECT_EQ(other.ink(), 0);
}

// The arguments are the second line's previous and new point, then the same two of the first line.
// In the first case the first line steps by (10,3) and the second by (10,4), so y goes from 6 to
// 5. In the steep case the steps are (2,10) and (4,10), so x goes from 4 to 2.
TEST(Shots, SecondLineJoinsRunParallelToTheFirst)
{
    // Gentle slope: the y of the new point moves until the step matches.
    EXPECT_EQ(alignShotJoint({0, 2}, {10, 6}, {0, 0}, {10, 3}), QPoint(10, 5));
    // Steep slope: the x moves instead.
    EXPECT_EQ(alignShotJoint({0, 2}, {4, 12}, {0, 0}, {2, 10}), QPoint(2, 12));
    // A vertical step of the second line cannot be compared: left alone.
    EXPECT_EQ(alignShotJoint({5, 0}, {5, 8}, {0, 0}, {10, 1}), QPoint(5, 8));
    // Already parallel.
    EXPECT_EQ(alignShotJoint({0, 3}, {10, 6}, {0, 0}, {10, 3}), QPoint(10, 6));
}

// Every line type at scales down to 0.01 finishes: each walk along a line
// advances by at least a pixel however small the scale (at 1/6 the dash of a
// pass used to round to nothing and the walk never ended).
TEST(LineScales, EveryLineTypeFinishesAtTinyScales)
{
    const char *segments[] = {"loop", "ploop", "pass", "ppass", "dribbel", "pdribbel", "screen", "pscreen"};
    const char *chains[] = {"ploop", "ppass", "pdribbel", "pscreen", "pshot"};
    // A walk that fails to advance shows up as a test that never returns, not as a failed
    // expectation; the traces name the scale and type for the ink checks.
    for (double scale : {0.01, 0.05, 0.1, 0.15, 0.166, 0.2, 0.3}) {
        SCOPED_TRACE(scale);
        for (const char *type : segments) {
            SCOPED_TRACE(type);
            Surface s;
            s.segment(type, 20, 20, 360, 460, 0, scale);
            // At 0.1 the line still spans 34 by 44 pixels. At 0.01 it shrinks to about 3 by 4, so
            // below 0.1 only the return of the call is tested.
            if (scale >= 0.1)
                EXPECT_GT(s.ink(), 0) << "something is drawn";
        }
        for (const char *type : chains) {
            // Rotation 0 walks the chain as straight pieces and 1 as a curve, so both ways of
            // drawing are covered.
            for (int rotation : {0, 1}) {
                SCOPED_TRACE(type);
                Surface s;
                s.chain(type, {{20, 20, 200, 300}, {200, 300, 360, 460}}, 0, rotation, scale);
                if (scale >= 0.1)
                    EXPECT_GT(s.ink(), 0) << "something is drawn";
            }
        }
    }
}
