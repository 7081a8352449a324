#pragma once

#include "animation/animation.h"

#include <QImage>

#include <functional>

namespace pitchlore {

// One picture of an exported animation: the still of a sequence (frame 0) or
// frame 2 ... F of the transition from it to the next.
struct FrameInfo
{
    int sequence = 0;
    int frame = 0;
    // The still of a sequence that is a sketch (not only an animation step);
    // it is shown for the sketch delay.
    bool sketchStill = false;

    bool operator==(const FrameInfo &) const = default;
};

// Frame delays in 1/100 s.
struct FrameDelays
{
    int first = 500;
    int normal = 10;
    int sketch = 300;
    int last = 500;
};

// The delay of frame r of `count` frames: normal, the sketch delay for a
// sketch still, the first delay for the first and the last delay for the last
// frame (the later rule wins).
int frameDelay(const FrameDelays &delays, const FrameInfo &frame, int r, int count);

// Writes the sketch number at the top right of a picture at scale s: bold
// Arial, its right edge at 364 s, white on a dark pixel and black elsewhere.
void drawSketchCounter(Canvas &canvas, int counter, double s);

// Runs the animation as an export does, without pauses: the still of sequence
// 1, then the moving frames of each transition followed by the still of the
// next sequence when it is a sketch. Every still (with lines and texts) and
// every moving frame carries the sketch number. Each picture of scale s goes
// to `sink` in order; production stops, returning false, when the sink
// returns false.
bool produceFrames(const Animation &animation, double s,
                   const std::function<bool(const FrameInfo &, const QImage &)> &sink);

// The still of sequence i as it appears in the export, with its sketch number.
QImage exportStill(const Animation &animation, int i, int counter, double s);

} // namespace pitchlore
