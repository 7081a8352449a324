/*
 * Draws the lines of a sketch on a Canvas, either one straight record at a time or a whole chain
 * at once as a curve or a double line. Both ways set the pen through one shared helper, choose a
 * body by the lower-cased type name and add a head at the end point when arrow is 0. Input comes
 * in logical units, while the bodies work in pixels after multiplying by s. Pen width carries over
 * between calls: drawSegment puts back the width it found, but drawChain leaves 1, so a caller
 * that wants another width must set it again after a chain.
 */
#include "render/lines.h"

#include "render/rounding.h"

#include <QPointF>

#include <cmath>
#include <numbers>
#include <vector>

namespace pitchlore {

namespace {

QPoint rounded(QPointF p)
{
    return QPoint(roundHalfEven(p.x()), roundHalfEven(p.y()));
}

QPointF scaledPoint(const TPunt &p, double s)
{
    return QPointF(s * p.x, s * p.y);
}

// Draws on from the canvas's current position, so a moveTo or another stroke has to come first.
void strokeTo(Canvas &canvas, QPointF to)
{
    const QPoint p = rounded(to);
    canvas.lineTo(p.x(), p.y());
}

void moveTo(Canvas &canvas, QPointF to)
{
    const QPoint p = rounded(to);
    canvas.moveTo(p.x(), p.y());
}

void stroke(Canvas &canvas, QPointF from, QPointF to)
{
    moveTo(canvas, from);
    strokeTo(canvas, to);
}

// The line pen: the element's colour (gray in monochrome mode, silver when
// faded), `thickness` times the base width. Returns the width it found.
int setLinePen(Canvas &canvas, const RenderState &state, bool faded, double s, Colour color, int thickness)
{
    // Read before the pen changes, because the value serves twice: as the base width at scales up
    // to 1.9 and as the result a caller needs for restoring.
    const int found = canvas.penWidth();
    const int base = s > 1.9 ? roundHalfEven(s) : found;
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenMode(Canvas::PenMode::Copy);
    canvas.setPenColour(faded ? colours::Silver : state.monochrome ? toGray(color) : color);
    // A thickness of 0 or less counts as 1. At s = 2.5 the base is 2, so thickness 3 gives a pen
    // of 6 pixels.
    canvas.setPenWidth(std::max(1, thickness) * base);
    return found;
}

// Unit step along A->B in pixels, from the folded direction angle.
QPointF unitStep(double theta, bool forward)
{
    // The folded angle cannot tell A->B from B->A, so the flag supplies the missing half turn. The
    // sine is negated because y grows downwards in pixels: a line straight down has the angle
    // 3pi/2 and gives the step (0, 1).
    return forward ? QPointF(std::cos(theta), -std::sin(theta)) : QPointF(-std::cos(theta), std::sin(theta));
}

void drawPassBody(Canvas &canvas, QPointF a, QPointF b, QPointF u, double length, double s)
{
    // Below scale 1/6 the dash would round to nothing and the walk along the
    // line would never advance: a dash is at least one pixel.
    const int w = std::max(1, roundHalfEven(3 * s));
    if (2 * w >= length) {
        stroke(canvas, a, b);
        return;
    }
    // Dashes and gaps are both 1.5 * w long, so a round advances by 3 * w. At s = 1 and length 40,
    // w is 3: dashes start at 0, 9, 18 and 27, and the last one is extended from 31.5 to 40.
    // Stopping the rounds 6 * w early leaves that solid piece for the head to sit on.
    const double dash = 1.5 * w;
    stroke(canvas, a, a + dash * u);
    double pos = dash;
    for (double travelled = 0; travelled < length - 6 * w; travelled += 3 * w) {
        pos += dash; // the gap
        stroke(canvas, a + pos * u, a + (pos + dash) * u);
        pos += dash;
    }
    stroke(canvas, a + pos * u, b);
}

void drawDribbleBody(Canvas &canvas, QPointF a, QPointF b, QPointF u, double length, double theta, double s)
{
    const double r = 2 * s;
    // Without room for more than the straight lead of 4 * s, the line stays plain.
    if (4 * s >= length) {
        stroke(canvas, a, b);
        return;
    }
    const int k = roundHalfEven(theta * 180 / std::numbers::pi);
    stroke(canvas, a, a + 4 * s * u);
    double travelled = 0;
    // Stays negative while no half wave has been drawn, which is the case for lengths up to 8 * s;
    // the end piece then starts at a.
    double lastCentre = -1;
    bool firstHalf = true;
    // At least a pixel per half wave, so tiny scales end in a few steps.
    const double halfWave = std::max(1.0, 4 * s);
    // Each round draws a whole wave, its halves only while there is room for
    // them before the straight end piece.
    do {
        for (int half = 0; half < 2; ++half) {
            if (travelled >= length - 8 * s)
                break;
            // A half wave spans 4 * s, so the first centre lies at 6 * s, just past the lead. At s
            // = 1 and length 30 the centres fall at 6, 10, 14 and 18, and the end piece runs from
            // 20 to 30.
            const double along = 6 * s + travelled;
            const QPoint centre = rounded(a + along * u);
            drawWaveArc(canvas, centre.x(), centre.y(), r, firstHalf ? k : k + 180, firstHalf ? k + 180 : k + 360);
            firstHalf = !firstHalf;
            lastCentre = along;
            travelled += halfWave;
        }
    } while (travelled < length - 16 * s);
    stroke(canvas, lastCentre < 0 ? a : a + (lastCentre + 2 * s) * u, b);
}

// Samples of the curve through a control list that lie strictly between its
// start and its end, in logical units.
std::vector<QPointF> curveSamples(const PointList &list, double s, int perPoint)
{
    const int n = int(list.size());
    const int e = curveSampleCount(n, s, perPoint);
    const double perStep = double(e) / n;
    std::vector<QPointF> out;
    // The parameter i * n / e stays strictly between 1 and n - 2, the indexes of the end points,
    // which callers add themselves. With n = 5 and e = 125, i runs from 26 to 74 and the parameter
    // from 1.04 to 2.96.
    for (int i = 1; i <= e; ++i) {
        if (i > perStep && i < e - 2 * perStep)
            out.push_back(curvePoint(list, double(i) * n / e));
    }
    return out;
}

// Left squared to stay in integers; callers compare it with squared limits, so 9 stands for a
// distance of 3.
int squaredDistance(QPoint a, QPoint b)
{
    const int dx = a.x() - b.x();
    const int dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

QPoint toPoint(const TPunt &p)
{
    return QPoint(p.x, p.y);
}

void drawSampledPath(Canvas &canvas, const PointList &list, double s, const std::vector<QPointF> &samples)
{
    const std::size_t n = list.size();
    // The path begins at list[1] and ends at list[n - 2]; the outermost entries are not drawn to.
    // The minimum of four entries checked in drawChain keeps these indexes in range.
    moveTo(canvas, scaledPoint(list[1], s));
    for (const QPointF &q : samples)
        strokeTo(canvas, s * q);
    strokeTo(canvas, scaledPoint(list[n - 2], s));
}

void drawPassCurve(Canvas &canvas, const PointList &list, double s)
{
    const std::size_t n = list.size();
    const QPoint end = toPoint(list[n - 2]);
    QPoint reference = toPoint(list[1]);
    bool drawing = true;
    moveTo(canvas, scaledPoint(list[1], s));
    for (const QPointF &q : curveSamples(list, s, 25)) {
        // The pen follows the samples during a gap too, so the next dash starts at the latest
        // sample and not where the previous dash ended.
        if (drawing)
            strokeTo(canvas, s * q);
        else
            moveTo(canvas, s * q);
        const QPoint qr = rounded(q);
        // Distances are in logical units, so the dashes grow with s. The state flips once a sample
        // lies more than 3 units from the previous flip, and takes effect with the next sample.
        if (squaredDistance(reference, qr) > 9) {
            reference = qr;
            drawing = !drawing;
        }
        // Placed after the flip so that it wins when both apply to the same sample.
        if (squaredDistance(qr, end) < 9)
            drawing = true; // the last units run solid into the head
    }
    strokeTo(canvas, scaledPoint(list[n - 2], s));
}

// Draws solid while lead is set and half waves otherwise, with wave holding the point where the
// current half wave begins. It asks for 200 samples per point instead of 25, because a half wave
// can only end on a sample and should overshoot its span of 4 * s pixels as little as possible.
void drawDribbleCurve(Canvas &canvas, const PointList &list, double s)
{
    const std::size_t n = list.size();
    const QPoint start = toPoint(list[1]);
    const QPoint end = toPoint(list[n - 2]);
    bool lead = true;
    bool firstHalf = true;
    QPointF wave(start);
    moveTo(canvas, scaledPoint(list[1], s));
    for (const QPointF &q : curveSamples(list, s, 200)) {
        if (lead) {
            strokeTo(canvas, s * q);
        } else {
            const QPointF d = s * q - s * wave;
            if (std::hypot(d.x(), d.y()) >= 4 * s) {
                const double c = directionAngle(s * wave.x(), s * wave.y(), s * q.x(), s * q.y()) * 180 / std::numbers::pi;
                // The chord from wave to q sets the direction of the arc, and the alternating half
                // turn makes successive arcs bulge to opposite sides.
                const int f = roundHalfEven(c) + (firstHalf ? 360 : 180);
                firstHalf = !firstHalf;
                const QPoint centre = rounded(s * (wave + q) / 2);
                drawWaveArc(canvas, centre.x(), centre.y(), 2 * s, f - 180, f);
                // Puts the pen at the end of the half wave, where a solid stroke would have to
                // continue.
                moveTo(canvas, s * q);
                wave = q;
            }
        }
        const QPoint qr = rounded(q);
        // The limits are squared logical distances. At s = 1 the lead ends about 3.2 units from
        // the start (square root of 10) and the solid approach begins 10 units before the end. The
        // end test must come second: close to the end this first test clears lead after each solid
        // stroke, and the second sets it again.
        if (lead && squaredDistance(start, qr) > 10 * s) {
            lead = false;
            wave = q;
        }
        if (squaredDistance(qr, end) <= 10 * s * (12 - 2 * s)) {
            lead = true; // a solid approach to the end
            wave = q;
        }
    }
    strokeTo(canvas, scaledPoint(list[n - 2], s));
}

// Offset of the first line of a shot for the step U->V (pixels); the second
// line takes the opposite offset.
QPoint shotOffset(QPointF u, QPointF v, double s)
{
    // A quarter turn from the step gives the normal. The sign choice undoes the folding of the
    // angle, so the first line keeps to the right-hand side of the direction of travel: at s = 1 a
    // step to the right gives (0, 1), one to the left (0, -1).
    const double phi = directionAngle(u.x(), u.y(), v.x(), v.y()) + std::numbers::pi / 2;
    const int dx = roundHalfEven(1.49 * s * std::cos(phi));
    const int dy = roundHalfEven(1.49 * s * std::sin(phi));
    return v.x() >= u.x() ? QPoint(-dx, dy) : QPoint(dx, -dy);
}

QPoint offsetPoint(QPointF p, QPoint offset)
{
    return rounded(p + QPointF(offset));
}

void drawStraightShot(Canvas &canvas, const PointList &list, double s)
{
    const std::size_t n = list.size();
    struct Offsets
    {
        QPoint a1, a2, b1, b2; // first line a, second line b
    };
    std::vector<Offsets> segs;
    // Covers the steps from list[1] to list[n - 2], so five entries give two segments.
    for (std::size_t i = 1; i + 2 < n; ++i) {
        const QPointF u = scaledPoint(list[i], s);
        const QPointF v = scaledPoint(list[i + 1], s);
        const QPoint o = shotOffset(u, v, s);
        segs.push_back({offsetPoint(u, o), offsetPoint(v, o), offsetPoint(u, -o), offsetPoint(v, -o)});
    }
    if (segs.empty())
        return;
    QList<QPoint> first{segs.front().a1};
    // Shifted neighbours no longer share an end point at a bend, so each inner joint is the
    // intersection of the two shifted lines.
    for (std::size_t j = 0; j + 1 < segs.size(); ++j)
        first.append(lineIntersection(segs[j].a1, segs[j].a2, segs[j + 1].a1, segs[j + 1].a2));
    first.append(segs.back().a2);

    QList<QPoint> second{segs.front().b1};
    for (std::size_t j = 0; j + 1 < segs.size(); ++j) {
        const QPoint p = lineIntersection(segs[j].b1, segs[j].b2, segs[j + 1].b1, segs[j + 1].b2);
        const qsizetype k = second.size();
        // Rounding can tilt the two lines against each other. Joint k of the second line is
        // therefore fitted to the segment of the first line that ends in its joint k, which is why
        // the first line is built completely beforehand.
        second.append(alignShotJoint(second.last(), p, first[k - 1], first[k]));
    }
    second.append(segs.back().b2);
    canvas.polyline(first);
    canvas.polyline(second);
}

void drawCurvedShot(Canvas &canvas, const PointList &list, double s)
{
    const std::size_t n = list.size();
    const QPointF start = scaledPoint(list[1], s);
    const QPointF end = scaledPoint(list[n - 2], s);
    QList<QPoint> first, second;
    // The neighbour outside the drawn range gives the direction at each end: list[0] here and
    // list[n - 1] after the loop. Samples in between take theirs from the point before them.
    QPoint o = shotOffset(scaledPoint(list[0], s), start, s);
    first.append(offsetPoint(start, o));
    second.append(offsetPoint(start, -o));
    QPointF previous = start;
    for (const QPointF &q : curveSamples(list, s, 25)) {
        const QPointF p = s * q;
        o = shotOffset(previous, p, s);
        first.append(offsetPoint(p, o));
        second.append(offsetPoint(p, -o));
        previous = p;
    }
    o = shotOffset(end, scaledPoint(list[n - 1], s), s);
    first.append(offsetPoint(end, o));
    second.append(offsetPoint(end, -o));
    canvas.polyline(first);
    canvas.polyline(second);
}

void drawShotHead(Canvas &canvas, const PointList &list, double s)
{
    const std::size_t n = list.size();
    const TPunt &from = list[n - 3];
    const TPunt &end = list[n - 2];
    const double psi = directionAngle(from.x, from.y, end.x, end.y);
    // Pushes the tip about 3 logical units past the end of the double line. For a horizontal shot
    // to the right the shift is (3, 0); the folded angle gives the same for one to the left, so
    // the signs are flipped there.
    int dx = roundHalfEven(2.98 * std::cos(psi));
    int dy = -roundHalfEven(2.98 * std::sin(psi));
    if (end.x < from.x) {
        dx = -dx;
        dy = -dy;
    }
    drawArrowHead(canvas, from.x, from.y, end.x + dx, end.y + dy, s);
}

} // namespace

QPoint alignShotJoint(QPoint previous, QPoint point, QPoint firstFrom, QPoint firstTo)
{
    const int l = previous.x(), m = previous.y();
    int q = point.x(), r = point.y();
    const int e = firstFrom.x(), f = firstFrom.y(), g = firstTo.x(), h = firstTo.y();
    // Improves `v` in steps of -1 and then +1 while |ratio(v) - target| shrinks.
    auto improve = [](int &v, double target, auto ratio) {
        double best;
        if (!ratio(v, best))
            return;
        best = std::abs(best - target);
        for (int dir : {-1, 1}) {
            // Steps on only while the error strictly shrinks, so a tie keeps the current value and
            // the search ends.
            for (;;) {
                double cand;
                if (!ratio(v + dir, cand))
                    return;
                cand = std::abs(cand - target);
                if (!(cand < best))
                    break;
                best = cand;
                v += dir;
            }
        }
    };
    const bool slopeKnown = g != e;
    const double t = slopeKnown ? double(h - f) / (g - e) : 0;
    // Flat segments are fitted by moving y, steep ones by moving x against the inverse slope,
    // which keeps the target between -1 and 1. With previous (0, 0), point (10, 4) and a first
    // line from (0, 0) to (10, 3), y drops to 3, where the slope is exactly 0.3.
    if (slopeKnown && std::abs(t) <= 1) {
        improve(r, t, [&](int rr, double &out) {
            if (q == l)
                return false;
            out = double(rr - m) / (q - l);
            return true;
        });
    } else {
        // Reached only when both ends of the first line's segment coincide; there is no direction
        // to match, so the point stays.
        if (h == f)
            return QPoint(q, r);
        const double target = double(g - e) / (h - f);
        improve(q, target, [&](int qq, double &out) {
            if (r == m)
                return false;
            out = double(qq - l) / (r - m);
            return true;
        });
    }
    return QPoint(q, r);
}

void drawSegment(Canvas &canvas, const RenderState &state, const QString &type, int x1, int y1, int x2, int y2,
                 bool faded, double s, Colour color, int arrow, int thickness)
{
    const QString t = type.toLower();
    enum { Run, Pass, Dribble, Screen } kind;
    if (t == QLatin1String("loop") || t == QLatin1String("ploop"))
        kind = Run;
    else if (t == QLatin1String("pass") || t == QLatin1String("ppass"))
        kind = Pass;
    else if (t == QLatin1String("dribbel") || t == QLatin1String("pdribbel"))
        kind = Dribble;
    else if (t == QLatin1String("screen") || t == QLatin1String("pscreen"))
        kind = Screen;
    else
        return;
    // The plain type "pass" also begins with a p and has to be excluded, or inner segments of a
    // pass would get heads.
    const bool withHead = t.startsWith('p') && t != QLatin1String("pass") && arrow == 0;
    // A pass or dribble without length is dropped before the pen is touched, so there is nothing
    // to restore.
    if ((kind == Pass || kind == Dribble) && x1 == x2 && y1 == y2)
        return;

    const int found = setLinePen(canvas, state, faded, s, color, thickness);
    const QPointF a(s * x1, s * y1);
    const QPointF b(s * x2, s * y2);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const double theta = directionAngle(a.x(), a.y(), b.x(), b.y());
    const QPointF u = unitStep(theta, x2 >= x1);
    switch (kind) {
    case Run:
    case Screen:
        stroke(canvas, a, b);
        break;
    case Pass:
        drawPassBody(canvas, a, b, u, length, s);
        break;
    case Dribble:
        drawDribbleBody(canvas, a, b, u, length, theta, s);
        break;
    }
    if (withHead) {
        if (kind == Screen)
            drawTBar(canvas, x1, y1, x2, y2, s);
        else
            drawArrowHead(canvas, x1, y1, x2, y2, s);
    }
    canvas.setPenWidth(found);
}

void drawChain(Canvas &canvas, const RenderState &state, const QString &endType, const PointList &controlList,
               bool faded, double s, Colour color, int graphicnr, int arrow, int rotation, int thickness)
{
    const QString t = endType.toLower();
    const std::size_t n = controlList.size();
    // The code below reads list[n - 3] as the origin of the head's direction and list[1] to list[n
    // - 2] as the path, so shorter lists are turned away here.
    if (n < 4) {
        canvas.setPenWidth(1);
        return;
    }
    if (s > 1.9)
        canvas.setPenWidth(roundHalfEven(s));
    setLinePen(canvas, state, faded, s, color, thickness);
    const TPunt &from = controlList[n - 3];
    const TPunt &end = controlList[n - 2];
    if (t == QLatin1String("ploop") || t == QLatin1String("pscreen")) {
        drawSampledPath(canvas, controlList, s, curveSamples(controlList, s, 25));
        if (arrow == 0 && t == QLatin1String("ploop"))
            drawArrowHead(canvas, from.x, from.y, end.x, end.y, s);
        else if (arrow == 0)
            drawTBar(canvas, from.x, from.y, end.x, end.y, s);
    } else if (t == QLatin1String("ppass")) {
        drawPassCurve(canvas, controlList, s);
        if (arrow == 0)
            drawArrowHead(canvas, from.x, from.y, end.x, end.y, s);
    } else if (t == QLatin1String("pdribbel")) {
        drawDribbleCurve(canvas, controlList, s);
        if (arrow == 0)
            drawArrowHead(canvas, from.x, from.y, end.x, end.y, s);
    } else if (t == QLatin1String("pshot") && (rotation == 0 || rotation == 1)) {
        // For shots, rotation selects the shape: 0 gives straight double lines with joints, 1 the
        // curved pair. Other values draw neither body nor head.
        if (rotation == 0)
            drawStraightShot(canvas, controlList, s);
        else
            drawCurvedShot(canvas, controlList, s);
        if (arrow == 0)
            drawShotHead(canvas, controlList, s);
    }
    canvas.setPenWidth(1);
}

} // namespace pitchlore
