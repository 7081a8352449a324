/*
 * Checks which pixels a thin canvas line touches, by drawing on a small image and reading it back.
 * One test runs lines in many directions and counts their pixels; the other draws the same line
 * twice in Xor mode and expects the image back unchanged.
 */
#include "render/canvas.h"

#include <gtest/gtest.h>

using namespace pitchlore;

// Thin lines start at their first point and leave out their last, whichever
// way they run: arrow strokes and joints of polylines depend on it.
TEST(CanvasLines, EveryDirectionDrawsItsStartAndLeavesOutItsEnd)
{
    const QPoint centre(10, 10);
    // Horizontal, vertical, shallow, steep and diagonal ends, 6 pixels from the centre along the
    // longer axis.
    const QPoint ends[] = {{16, 10}, {4, 10}, {10, 4}, {10, 16}, {16, 13}, {4, 7}, {7, 16}, {13, 4}, {4, 16}, {16, 4}};
    for (QPoint end : ends) {
        for (bool reversed : {false, true}) {
            const QPoint a = reversed ? end : centre;
            const QPoint b = reversed ? centre : end;
            QImage img(21, 21, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                Canvas c(img);
                c.line(a.x(), a.y(), b.x(), b.y());
            }
            EXPECT_EQ(img.pixel(a) & 0xFFFFFF, 0u) << a.x() << "," << a.y() << " -> " << b.x() << "," << b.y();
            EXPECT_EQ(img.pixel(b) & 0xFFFFFF, 0xFFFFFFu) << a.x() << "," << a.y() << " -> " << b.x() << "," << b.y();
            int black = 0;
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 21; ++x)
                    black += (img.pixel(x, y) & 0xFFFFFF) == 0;
            // One pixel per step along the longer axis, less the end: (10,10) to (16,13) spans 7
            // columns and paints 6.
            EXPECT_EQ(black, std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
        }
    }
}

TEST(CanvasLines, XorModeDrawnTwiceVanishes)
{
    QImage img(21, 21, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    const QImage before = img.copy();
    {
        Canvas c(img);
        c.setPenMode(Canvas::PenMode::Xor);
        c.setPenColour(0x123456);
        c.line(18, 2, 3, 15);
        // Proves that the first pass changed something; otherwise a line that draws nothing would
        // pass too.
        EXPECT_NE(c.pixel(18, 2), fromQRgb(before.pixel(18, 2)) & 0xFFFFFF);
        c.line(18, 2, 3, 15);
    }
    EXPECT_EQ(img, before);
}
