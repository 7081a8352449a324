/*
 * Produces the pictures of an exported animation one at a time and hands each to a sink that can
 * stop the run. produceFrames() walks the sequences in order, drawing moving frames itself and
 * taking stills from exportStill(); both put the sketch number on last. frameDelay() separately
 * turns a picture's place in the run into its display time.
 */
#include "animation/frames.h"

#include "render/geometry.h"
#include "render/rounding.h"
#include "render/sketch.h"

namespace pitchlore {

int frameDelay(const FrameDelays &delays, const FrameInfo &frame, int r, int count)
{
    int delay = frame.sketchStill ? delays.sketch : delays.normal;
    if (r == 0)
        delay = delays.first;
    // With a single frame, r = 0 is also count - 1, so the last delay replaces the first.
    if (r == count - 1)
        delay = delays.last;
    return delay;
}

void drawSketchCounter(Canvas &canvas, int counter, double s)
{
    const QString text = QString::number(counter);
    canvas.setFont(QStringLiteral("Arial"), roundHalfEven(10 * s), Canvas::Bold);
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    const int x = roundHalfEven(364 * s - canvas.textWidth(text));
    const int y = roundHalfEven(3 * s);
    // One pixel, at the text's top left corner, decides the colour, so the picture must be drawn
    // before its number.
    const Colour under = canvas.pixel(x, y);
    const bool dark = under >= 0 && colorToHLS(under).l < 85;
    canvas.setFontColour(dark ? colours::White : colours::Black);
    canvas.textOut(x, y, text);
}

QImage exportStill(const Animation &animation, int i, int counter, double s)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    animation.drawStill(canvas, i, s, true);
    drawSketchCounter(canvas, counter, s);
    return image;
}

bool produceFrames(const Animation &animation, double s,
                   const std::function<bool(const FrameInfo &, const QImage &)> &sink)
{
    const int n = animation.sequenceCount();
    if (n == 0)
        return true;
    // Sequence 1 counts as number 1 whether or not it is a sketch. With three sequences of 10
    // frames where just the third is a sketch, still 1 and 18 moving frames carry 1 and the
    // closing still carries 2.
    int counter = 1;
    if (!sink({1, 0, animation.isSketch(1)}, exportStill(animation, 1, counter, s)))
        return false;
    for (int p = 1; p < n; ++p) {
        const int frames = animation.frameCount(p);
        for (int k = 2; k <= frames; ++k) {
            QImage image = newSketchImage(s);
            {
                Canvas canvas(image);
                animation.drawMovingFrame(canvas, p, k, s);
                drawSketchCounter(canvas, counter, s);
            }
            if (!sink({p, k, false}, image))
                return false;
        }
        if (animation.isSketch(p + 1)) {
            ++counter;
            if (!sink({p + 1, 0, true}, exportStill(animation, p + 1, counter, s)))
                return false;
        }
    }
    return true;
}

} // namespace pitchlore
