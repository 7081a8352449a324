/*
 * Checks the rounding helpers and the drawing rules of the canvas: which edges are left out, how
 * fills and clipping are bounded, and how fonts are measured. Most tests draw inside a block, so
 * the canvas is gone before the surface is read, and then probe single pixels or count a colour.
 * The counts catch stray pixels that single probes would miss.
 */
#include "render/canvas.h"
#include "render/rounding.h"
#include "surface.h"

#include <gtest/gtest.h>

using namespace pitchlore;

using pitchlore::test::Surface;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // 1.5 and 2.5 both give 2, where rounding halves upwards would give 2 and 3.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.6, 3}};
    for (auto [v, expected] : cases)
        EXPECT_EQ(roundHalfEven(v), expected) << v;
    // Truncation goes towards zero, so -2.7 gives -2 and not the floor, -3.
    EXPECT_EQ(truncToInt(-2.7), -2);
    EXPECT_EQ(truncToInt(2.7), 2);
}

TEST(Canvas, ThinLinesLeaveOutTheirLastPixel)
{
    Surface s;
    {
        Canvas c(s.image);
        c.moveTo(2, 3);
        c.lineTo(8, 3);
        c.lineTo(8, 9);
    }
    for (int x = 2; x <= 8; ++x)
        EXPECT_EQ(s.at(x, 3), colours::Black) << x;
    EXPECT_EQ(s.at(8, 8), colours::Black);
    EXPECT_EQ(s.at(8, 9), colours::White) << "the end point itself is not drawn";
    // The first segment paints x 2 to 7 and the second y 3 to 8, so the joint at (8,3) belongs to
    // the second alone. In an inverting pen mode, painting it twice would erase it.
    EXPECT_EQ(s.count(colours::Black), 6 + 6) << "the joint is painted once";
}

TEST(Canvas, InvertingTwiceRestoresTheImage)
{
    Surface s;
    const QImage before = s.image.copy();
    {
        Canvas c(s.image);
        c.setPenMode(Canvas::PenMode::Not);
        // Inversion undoes itself, so the second pass restores even pixels that several sides
        // share, as long as both passes touch the same ones.
        for (int pass = 0; pass < 2; ++pass) {
            c.moveTo(1, 1);
            c.lineTo(15, 4);
            c.lineTo(3, 17);
            c.lineTo(1, 1);
        }
    }
    EXPECT_EQ(s.image, before);
}

TEST(Canvas, RectanglesAndEllipsesExcludeRightAndBottom)
{
    Surface s;
    {
        Canvas c(s.image);
        c.setBrushColour(colours::Red);
        // Right and bottom are exclusive: the frame's last column is 6 and its last row 5.
        c.rectangle(2, 2, 7, 6);
        c.setBrushStyle(Canvas::BrushStyle::Clear);
        c.setPenColour(colours::Blue);
        c.ellipse(10, 10, 19, 19);
    }
    EXPECT_EQ(s.at(2, 2), colours::Black);
    EXPECT_EQ(s.at(6, 5), colours::Black);
    EXPECT_EQ(s.at(7, 5), colours::White);
    EXPECT_EQ(s.at(6, 6), colours::White);
    EXPECT_EQ(s.at(4, 4), colours::Red);
    // The ellipse stays inside x 10..18, y 10..18 and touches both ends.
    int minX = 99, maxX = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (s.at(x, y) == colours::Blue) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // Had nothing been drawn in blue, the start values 99 and -1 would remain and both checks
    // would fail.
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 18);
    EXPECT_EQ(s.at(14, 14), colours::White) << "a clear brush leaves the inside alone";
}

TEST(Canvas, FloodFillStopsAtTheBorderColour)
{
    Surface s;
    {
        Canvas c(s.image);
        c.setBrushStyle(Canvas::BrushStyle::Clear);
        c.rectangle(3, 3, 10, 10);
        c.setPixel(6, 6, colours::Red); // other colours inside are filled over
        c.setBrushColour(colours::Yellow);
        // Filling spreads until it meets black, whatever it passes over, so the red pixel does not
        // stop it.
        c.floodFill(5, 5, colours::Black);
    }
    EXPECT_EQ(s.at(4, 4), colours::Yellow);
    EXPECT_EQ(s.at(6, 6), colours::Yellow);
    EXPECT_EQ(s.at(8, 8), colours::Yellow);
    EXPECT_EQ(s.at(3, 3), colours::Black);
    EXPECT_EQ(s.at(11, 11), colours::White);
    EXPECT_EQ(s.count(colours::Yellow), 5 * 5) << "the frame covers 3..9, the inside 4..8";
}

TEST(Canvas, ClipLimitsDrawingAndPixelWrites)
{
    Surface s;
    {
        Canvas c(s.image);
        c.setClipRect(5, 5, 10, 10);
        c.setBrushColour(colours::Red);
        c.fillRect(0, 0, 20, 20);
        c.setPixel(2, 2, colours::Blue);
        c.setPixel(6, 6, colours::Blue);
    }
    // The clip covers 5 to 9 in both directions, 25 pixels: 24 stay red and one is blue.
    EXPECT_EQ(s.count(colours::Red) + s.count(colours::Blue), 25);
    EXPECT_EQ(s.at(2, 2), colours::White);
    EXPECT_EQ(s.at(6, 6), colours::Blue);
}

TEST(Canvas, FontsUsePointsAtNinetySixDpi)
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas c(image);
    c.setFont("Arial", 10);
    // 10 points are 10 * 96 / 72 = 13.3 pixels, rounded to 13; 9 points give exactly 12. The sign
    // is negative, as in Windows font heights that mean character height.
    EXPECT_EQ(c.fontHeight(), -13);
    c.setFontSize(9);
    EXPECT_EQ(c.fontHeight(), -12);
    EXPECT_GT(c.textWidth("WWWW"), c.textWidth("iiii"));
    // Reading outside the image gives -1, which no real colour uses.
    EXPECT_EQ(c.pixel(-1, 0), -1);

    c.setFontSize(20);
    c.setBrushStyle(Canvas::BrushStyle::Clear);
    c.textOut(10, 10, "H");
    // Ink lies below and right of the given top-left corner, within the line height.
    int top = 999, left = 999;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    // If no ink was found, top is still 999 and the upper bound below fails.
    EXPECT_GE(top, 10);
    EXPECT_LT(top, 10 + c.textHeight("H"));
    EXPECT_GE(left, 10);
}
