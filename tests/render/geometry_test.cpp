/*
 * Checks the geometry, colour and bitmap routines on inputs small enough to work out by hand. The
 * drawing tests paint through a Canvas in an inner block and look at the pixels after the block
 * has ended, when the canvas is gone. Several also count pixels or scan whole areas, so that stray
 * ink fails as well as missing ink. Screen y grows downwards, and the routines differ in the
 * direction in which they turn, which the tests fix one by one.
 */
#include "render/geometry.h"

#include "surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace pitchlore;

namespace {

constexpr double Pi = std::numbers::pi;

// Adds a default size of 60 by 60. The wave arc test asks for 80 by 80, because its arc reaches
// column 65.
struct Surface : test::Surface
{
    explicit Surface(int w = 60, int h = 60)
        : test::Surface(w, h)
    {
    }
};

} // namespace

TEST(Geometry, DirectionAngle)
{
    struct Case
    {
        double ax, ay, bx, by, expected;
    };
    // Apart from vertical lines, the result is the slope angle and ignores which end comes first,
    // so opposite directions share a value. Vertical lines keep their direction: up is pi / 2 and
    // down is 3 pi / 2.
    const Case cases[] = {
        {5, 5, 5, 5, 0.0},               // equal points
        {5, 5, 5.004, 5.004, 0.0},       // equal after rounding to hundredths
        {5, 5, 5, 9, 4.71238898038469},  // straight down
        {5, 9, 5, 5, 1.5707963267948966}, // straight up
        {0, 0, 10, 0, 0.0},              // right
        {0, 0, 10, -10, Pi / 4},         // up and right: counter-clockwise with y up
        {0, 0, 10, 10, -Pi / 4},         // down and right
        {10, 0, 0, 10, Pi / 4},          // down and left folds onto up and right
    };
    for (const Case &c : cases)
        EXPECT_NEAR(directionAngle(c.ax, c.ay, c.bx, c.by), c.expected, 1e-12)
            << c.ax << "," << c.ay << " -> " << c.bx << "," << c.by;
}

TEST(Geometry, RotateAboutTurnsClockwiseOnScreenAndRoundsHalfEven)
{
    EXPECT_EQ(rotateAbout(10, 10, 20, 10, 90), QPoint(10, 20)); // right -> down
    EXPECT_EQ(rotateAbout(10, 10, 20, 10, -90), QPoint(10, 0));
    EXPECT_EQ(rotateAbout(10, 10, 10, 0, 180), QPoint(10, 20));
    // At angle 0 only the rounding is left: 2.5 goes to the even 2 and 0.5 to the even 0, where
    // rounding halves up would give (3, 1).
    EXPECT_EQ(rotateAbout(0, 0, 2.5, 0.5, 0), QPoint(2, 0));
}

TEST(Geometry, ArcRunsClockwiseFromItsStartAngle)
{
    Surface s;
    {
        Canvas c(s.image);
        drawArc(c, 20, 20, 10, 90, 0); // swapped into 0 .. 90: the lower right quarter
    }
    EXPECT_EQ(s.at(30, 20), colours::Black);
    // At 85 degrees the point is 20 + 10 cos 85 = 20.9 across and 20 + 10 sin 85 = 29.96 down,
    // rounded to (21, 30).
    EXPECT_EQ(s.at(21, 30), colours::Black); // 85 degrees
    EXPECT_EQ(s.at(20, 10), colours::White);
    EXPECT_EQ(s.at(10, 20), colours::White);
    // Nothing may appear in the rows above the centre, which would be inked if the arc went the
    // long way round from 90 to 0.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(s.at(x, y), colours::White) << x << "," << y;
}

TEST(Geometry, WaveArcRunsCounterClockwiseAndOneDegreePastBothEnds)
{
    Surface s(80, 80);
    {
        Canvas c(s.image);
        // One degree at radius 40 is about 0.7 pixels, enough to show. At -1 degree the row is
        // 45.7, rounded to 46, and at 91 degrees the column is 24.3, rounded to 24.
        drawWaveArc(c, 25, 45, 40, 0, 90); // the upper right quarter, -1 .. 91 degrees
    }
    EXPECT_EQ(s.at(65, 46), colours::Black) << "-1 degree, below the centre row";
    EXPECT_EQ(s.at(65, 45), colours::Black);
    EXPECT_EQ(s.at(25, 5), colours::Black) << "90 degrees is drawn because 91 follows";
    EXPECT_EQ(s.at(24, 5), colours::White) << "91 degrees is the end point";
    // The two scans close off the rows below -1 degree and the columns left of 91 degrees, so the
    // arc cannot run further at either end.
    for (int y = 47; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(s.at(x, y), colours::White) << x << "," << y;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(s.at(x, y), colours::White) << x << "," << y;
}

TEST(Geometry, SmallCircleIsTheMidpointCircle)
{
    Surface s;
    {
        Canvas c(s.image);
        c.setPenColour(colours::Red);
        drawSmallCircle(c, 10, 10, 3);
        drawSmallCircle(c, 30, 30, 0); // nothing
    }
    // r = 3: (0, 3), (1, 3) and the closing diagonal (2, 2), mirrored eight ways.
    const QPoint octant[] = {{0, 3}, {1, 3}, {2, 2}};
    // Both signs and the swap of x and y give eight mirror images of each point, some of which
    // coincide.
    for (QPoint p : octant) {
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                EXPECT_EQ(s.at(10 + sx * p.x(), 10 + sy * p.y()), colours::Red) << p.x() << "," << p.y();
                EXPECT_EQ(s.at(10 + sy * p.y(), 10 + sx * p.x()), colours::Red) << p.y() << "," << p.x();
            }
    }
    // The point (0, 3) has 4 different images, (1, 3) has 8 and (2, 2) has 4, together 16. A mark
    // left by the circle of radius 0 would raise the count.
    EXPECT_EQ(s.count(colours::Red), 16);
    EXPECT_EQ(s.at(10, 10), colours::White);
}

TEST(Geometry, FilledSmallCircleHasARimAsThickAsThePen)
{
    // The rim grows outwards: width 1 gives the ring of radius 6, and width 2 adds one of radius 7
    // without moving the first.
    for (int width : {1, 2}) {
        Surface s;
        {
            Canvas c(s.image);
            c.setPenColour(colours::Black);
            c.setBrushColour(colours::Red);
            c.setPenWidth(width);
            fillSmallCircle(c, 30, 30, 6);
            // The pen is checked inside the block because the canvas must still exist.
            EXPECT_EQ(c.penColour(), colours::Black) << "pen colour restored";
            EXPECT_EQ(c.penWidth(), width) << "pen width restored";
        }
        EXPECT_EQ(s.at(30, 30), colours::Red);
        EXPECT_EQ(s.at(30, 26), colours::Red);
        EXPECT_EQ(s.at(36, 30), colours::Black) << "ring of radius r";
        EXPECT_EQ(s.at(30, 24), colours::Black);
        if (width == 1) {
            EXPECT_EQ(s.at(37, 30), colours::White);
        } else {
            EXPECT_EQ(s.at(37, 30), colours::Black) << "second ring of radius r + 1";
            EXPECT_EQ(s.at(30, 23), colours::Black);
            EXPECT_EQ(s.at(40, 30), colours::White);
        }
    }
}

TEST(Geometry, ArrowHeadPointsBackFromTheTipWhicheverWayTheLineRuns)
{
    struct Case
    {
        int ax, ay, bx, by;
        QPoint onStroke1, onStroke2, empty;
    };
    // Each stroke runs 6 back along the line and 4 to the side, so 3 back and 2 aside is its
    // halfway point: (27, 32) for the tip (30, 30). The empty point lies 3 beyond the tip, where a
    // head pointing the wrong way would leave ink.
    const Case cases[] = {
        // Right: strokes to (24, 14) and (24, 6).
        {10, 30, 30, 30, {27, 32}, {27, 28}, {33, 32}},
        // Left: strokes to (16, 34) and (16, 26).
        {30, 30, 10, 30, {13, 32}, {13, 28}, {7, 32}},
        // Down: strokes to (16, 24) and (24, 24).
        {20, 0, 20, 30, {18, 27}, {22, 27}, {18, 33}},
    };
    for (const Case &c : cases) {
        Surface s;
        {
            Canvas canvas(s.image);
            drawArrowHead(canvas, c.ax, c.ay, c.bx, c.by, 1.0);
        }
        EXPECT_EQ(s.at(c.bx, c.by), colours::Black) << "tip of " << c.ax << "," << c.ay;
        EXPECT_EQ(s.at(c.onStroke1.x(), c.onStroke1.y()), colours::Black) << c.ax << "," << c.ay;
        EXPECT_EQ(s.at(c.onStroke2.x(), c.onStroke2.y()), colours::Black) << c.ax << "," << c.ay;
        EXPECT_EQ(s.at(c.empty.x(), c.empty.y()), colours::White) << c.ax << "," << c.ay;
        EXPECT_EQ(s.count(colours::Black), 11) << "two strokes of 6 pixels sharing the tip";
    }
}

TEST(Geometry, TBarCrossesTheLineEnd)
{
    Surface s;
    {
        Canvas c(s.image);
        // The bar reaches 7 to each side of the end (30, 20), from row 27 to row 13. The last row
        // is left out, which leaves 14 pixels.
        drawTBar(c, 10, 20, 30, 20, 1.0);
    }
    EXPECT_EQ(s.at(30, 27), colours::Black);
    EXPECT_EQ(s.at(30, 14), colours::Black);
    EXPECT_EQ(s.at(30, 13), colours::White) << "last pixel left out";
    EXPECT_EQ(s.count(colours::Black), 14);

    Surface scaled;
    {
        Canvas c(scaled.image);
        // The scale applies to the coordinates too: the end (10, 20) lands on (20, 40). The bar
        // then runs from 20 - 14 = 6 to 34 without its last pixel, so 33 is the last black column.
        drawTBar(c, 10, 10, 10, 20, 2.0); // downwards at scale 2: bar of 28 across x
    }
    EXPECT_EQ(scaled.at(6, 40), colours::Black);
    EXPECT_EQ(scaled.at(33, 40), colours::Black);
    EXPECT_EQ(scaled.count(colours::Black), 28);
}

TEST(Geometry, ControlListMirrorsTheEndsAndTheCurvePassesThroughThem)
{
    const SegmentList twoSegments{{0, 0, 10, 0}, {10, 0, 10, 10}};
    const PointList list = buildControlList(twoSegments);
    // The added points mirror the neighbour across each end: 2 * (0, 0) - (10, 0) = (-10, 0) in
    // front and 2 * (10, 10) - (10, 0) = (10, 20) behind. Two segments therefore give five points.
    const PointList expected{{-10, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 20}};
    EXPECT_EQ(list, expected);
    const int n = int(list.size());
    // The parameter counts control points from 0. The real ends sit at 1 and n - 2, here 3,
    // because the mirrored points take the places 0 and n - 1.
    const QPointF start = curvePoint(list, 1);
    const QPointF end = curvePoint(list, n - 2);
    EXPECT_NEAR(start.x(), 0, 1e-9);
    EXPECT_NEAR(start.y(), 0, 1e-9);
    EXPECT_NEAR(end.x(), 10, 1e-9);
    EXPECT_NEAR(end.y(), 10, 1e-9);
    // Inner control points are approximated, not met.
    const QPointF corner = curvePoint(list, 2);
    EXPECT_LT(corner.x(), 10 - 0.5);
    EXPECT_GT(corner.y(), 0.5);

    EXPECT_TRUE(buildControlList({}).empty());
}

TEST(Geometry, OneSegmentCurveIsStraight)
{
    const PointList list = buildControlList({{10, 20, 70, 50}});
    ASSERT_EQ(list.size(), 4u);
    const int n = 4;
    const int e = curveSampleCount(n, 1.0, 25);
    for (int i = 1; i <= e; ++i) {
        // Here e is 4 * 25 = 100, so t = i / 25. The samples from 26 to 49 lie strictly between
        // the two ends and are checked; the others are skipped.
        const double t = double(i) * n / e;
        if (t <= 1 || t >= n - 2)
            continue;
        const QPointF p = curvePoint(list, t);
        // On the line y = 20 + (x - 10) / 2 and between the ends.
        EXPECT_NEAR(p.y(), 20 + (p.x() - 10) / 2, 1e-9) << t;
        EXPECT_GT(p.x(), 10);
        EXPECT_LT(p.x(), 70);
    }
}

TEST(Geometry, CurveSampleCount)
{
    // The count is points times rounded scale times density. Halves go to the even number, so 3.5
    // becomes 4 and gives 5 * 4 * 25 = 500. A scale of 0.4 would round to 0 and is raised to 1,
    // which gives 4 * 200 = 800.
    EXPECT_EQ(curveSampleCount(5, 1.0, 25), 125);
    EXPECT_EQ(curveSampleCount(5, 2.5, 25), 250) << "Round(2.5) is 2";
    EXPECT_EQ(curveSampleCount(5, 3.5, 25), 500);
    EXPECT_EQ(curveSampleCount(4, 0.4, 200), 800) << "never fewer than one per unit of scale";
}

TEST(Geometry, LineIntersection)
{
    // Each call takes two lines, given by two points each. The first pair crosses a horizontal
    // with a vertical line, whose slope would need a division by zero.
    EXPECT_EQ(lineIntersection({0, 5}, {10, 5}, {4, 0}, {4, 10}), QPoint(4, 5));
    EXPECT_EQ(lineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), QPoint(5, 5));
    // Parallel offsets of one segment: the end of the first one.
    EXPECT_EQ(lineIntersection({0, 3}, {10, 8}, {0, 6}, {10, 11}), QPoint(10, 8));
    // A crossing at the origin is taken for "none".
    EXPECT_EQ(lineIntersection({-5, -5}, {5, 5}, {-5, 5}, {5, -5}), QPoint(5, 5));
}

TEST(Geometry, Gray)
{
    // The three channels are averaged: 255 / 3 = 85 = 0x55, (2 + 1) / 3 = 1, and 1 / 3 becomes 0.
    EXPECT_EQ(toGray(0x0000FF), 0x555555);
    EXPECT_EQ(toGray(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(toGray(0x000102), 0x010101);
    EXPECT_EQ(toGray(0x000001), 0x000000);
}

TEST(Geometry, HueLuminanceSaturation)
{
    // All three components run from 0 to 240, so green at 80 and blue at 160 are one and two
    // thirds of the circle. Black and white have no hue of their own and report 160.
    EXPECT_EQ(colorToHLS(0xFFFFFF), (Hls{160, 240, 0}));
    EXPECT_EQ(colorToHLS(0x000000), (Hls{160, 0, 0}));
    EXPECT_EQ(colorToHLS(0x0000FF), (Hls{0, 120, 240}));   // red
    EXPECT_EQ(colorToHLS(0x00FF00), (Hls{80, 120, 240}));  // green
    EXPECT_EQ(colorToHLS(0xFF0000), (Hls{160, 120, 240})); // blue
    EXPECT_EQ(colorFromHLS(0, 120, 240), 0x0000FF);
    EXPECT_EQ(colorFromHLS(80, 120, 240), 0x00FF00);
    EXPECT_EQ(colorFromHLS(160, 120, 240), 0xFF0000);
    // Without saturation the hue does not matter: luminance 120 of 240 is 127.5 of 255, rounded to
    // 128 = 0x80.
    EXPECT_EQ(colorFromHLS(0, 120, 0), 0x808080);
    for (int h = 0; h <= 240; h += 15)
        for (int s = 0; s <= 240; s += 30)
            ASSERT_EQ(colorFromHLS(h, 240, s), 0xFFFFFF) << h << "," << s;
    // Round trips stay within the rounding of the 0 .. 240 scale.
    for (Colour c : {0x3366CC, 0x1271084 & 0xFFFFFF, 0xD0FFF8, 0x204060}) {
        const Hls hls = colorToHLS(c);
        const Colour back = colorFromHLS(hls.h, hls.l, hls.s);
        EXPECT_NEAR(redOf(back), redOf(c), 3) << std::hex << c;
        EXPECT_NEAR(greenOf(back), greenOf(c), 3) << std::hex << c;
        EXPECT_NEAR(blueOf(back), blueOf(c), 3) << std::hex << c;
    }
}

TEST(Geometry, HalveImageAveragesBlocksPerPass)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(0, 10, 0));
    src.setPixel(1, 0, qRgb(0, 10, 0));
    src.setPixel(0, 1, qRgb(0, 10, 2));
    src.setPixel(1, 1, qRgb(255, 11, 0));
    QImage target(1, 1, QImage::Format_RGB32);
    halveImage(src, target, 2);
    EXPECT_EQ(qRed(target.pixel(0, 0)), 64);   // 63.75
    EXPECT_EQ(qGreen(target.pixel(0, 0)), 10); // 10.25
    EXPECT_EQ(qBlue(target.pixel(0, 0)), 0);   // 0.5 goes to the even 0

    // Factor 4 runs two passes whose rounding compounds: (2,2,2,1) -> 2 then
    // blocks of 2 and 1.
    QImage big(4, 4, QImage::Format_RGB32);
    big.fill(qRgb(2, 2, 2));
    big.setPixel(3, 3, qRgb(1, 1, 1));
    QImage small(3, 3, QImage::Format_RGB32);
    small.fill(qRgb(9, 9, 9));
    // The first pass turns the 4 by 4 image into 2 by 2, where the block with the 1 averages 1.75
    // and rounds to 2. The second pass leaves a single pixel of 2, so only (0, 0) of the target is
    // written and the 9s around it stay.
    halveImage(big, small, 4);
    EXPECT_EQ(qRed(small.pixel(0, 0)), 2);
    EXPECT_EQ(qRed(small.pixel(1, 0)), 9) << "outside the result the target keeps its pixels";

    // A target smaller than the result gets its top-left part.
    QImage corner(1, 1, QImage::Format_RGB32);
    // Factor 2 gives a 2 by 2 result, of which only the pixel at (0, 0) fits.
    halveImage(big, corner, 2);
    EXPECT_EQ(qRed(corner.pixel(0, 0)), 2);
}

TEST(Geometry, RotateBitmapMapsInverselyAndFillsTheRestWithBlue)
{
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(3, 2, qRgb(0, 0, 0)); // right of the centre
    // The image is changed in place. The black pixel one step right of the centre (2, 2) moves to
    // one step above it.
    rotateBitmap(img, 2, 2, Pi / 2);
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, 0u) << "a quarter turn counter-clockwise: now above";
    EXPECT_EQ(img.pixel(3, 2) & 0xFFFFFF, 0xFFFFFFu);

    QImage img2(5, 5, QImage::Format_RGB32);
    img2.fill(Qt::white);
    // The corner (0, 0) is 2.83 pixels from the centre. After an eighth of a turn its source lies
    // that far out along an axis, past the 2 pixels the image has there. The centre is its own
    // source and stays white.
    rotateBitmap(img2, 2, 2, Pi / 4);
    EXPECT_EQ(img2.pixel(0, 0) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF) << "source outside: pure blue";
    EXPECT_EQ(img2.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}
