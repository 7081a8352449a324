/*
 * Compares the canvas's wide lines with what QPainter draws for the same end points and width. The
 * painted function makes the reference image, and the tests draw the same line through a Canvas on
 * an image of equal size and background. Each Canvas sits in its own block, so it is destroyed
 * before the pixels are read.
 */
#include "render/canvas.h"

#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// What QPainter itself draws for a wide round-capped line (or, for a
// zero-length one, the round dot the canvas draws).
QImage painted(QPoint from, QPoint to, int width)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (from == to) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        // The half pixel moves the centre from the pixel's corner to its middle, and a width of 3
        // gives a radius of 1.5.
        p.drawEllipse(QPointF(from.x() + 0.5, from.y() + 0.5), width / 2.0, width / 2.0);
    } else {
        QPen pen(QColor(255, 0, 0));
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawLine(from, to);
    }
    return image;
}

} // namespace

// Short wide lines are stamped from a record of QPainter's pixels: the result
// must not differ by a pixel from stroking them, wherever they lie.
TEST(CanvasWideLines, StampedLinesMatchStrokedLines)
{
    for (int width = 2; width <= 6; ++width) {
        for (int dx = -6; dx <= 6; ++dx) {
            for (int dy = -6; dy <= 6; ++dy) {
                // The same offset and width are drawn at two places, so a recorded shape that fits
                // only where it was first used would show up at the second.
                for (QPoint from : {QPoint(30, 30), QPoint(17, 41)}) {
                    const QPoint to = from + QPoint(dx, dy);
                    QImage image(64, 64, QImage::Format_RGB32);
                    image.fill(Qt::white);
                    {
                        Canvas c(image);
                        c.setPenColour(colours::Red);
                        c.setPenWidth(width);
                        c.line(from.x(), from.y(), to.x(), to.y());
                    }
                    const QImage expected = painted(from, to, width);
                    // Collects the differing pixels of one line. "missing" means the canvas left a
                    // pixel white, and "extra" that it painted one it shouldn't have.
                    QString diff;
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x)
                            if ((image.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF))
                                diff += QStringLiteral(" %1,%2:%3").arg(x).arg(y).arg((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? "missing" : "extra");
                    ASSERT_TRUE(diff.isEmpty()) << "width " << width << " d " << dx << "," << dy << " at " << from.x() << "," << from.y() << diff.toStdString();
                }
            }
        }
    }
}

TEST(CanvasWideLines, StampsKeepToTheClip)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Canvas c(image);
        // The clip allows columns 0 to 19. The first line runs from 18 to 22 and so crosses its
        // edge: column 19 must be painted and nothing from column 20 on.
        c.setClipRect(0, 0, 20, 40);
        c.setPenWidth(4);
        c.line(18, 10, 22, 10);
        c.line(-1, 30, 1, 30); // partly outside the image
    }
    EXPECT_EQ(image.pixel(19, 10) & 0xFFFFFF, 0u);
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(image.pixel(0, 30) & 0xFFFFFF, 0u);
}
