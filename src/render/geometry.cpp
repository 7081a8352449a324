/*
 * Supplies the arithmetic behind sketch drawing: arcs, circles, arrow heads and bars on a Canvas,
 * spline points, line crossings, colour conversion, and the halving and turning of images. The
 * functions are free-standing and keep no state between calls; those that draw use the canvas's
 * current pen and put back whatever pen setting they change. Coordinates are computed in doubles
 * and pass through roundHalfEven when they become pixels. For curves, buildControlList comes first
 * and its list is then sampled with curvePoint. Image work is done on RGB32 copies so that rows
 * can be read as QRgb.
 */
#include "render/geometry.h"

#include "render/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pitchlore {

namespace {

constexpr double Pi = std::numbers::pi;

double degToRad(double deg)
{
    return deg * Pi / 180.0;
}

int clampChannel(double v)
{
    const int c = roundHalfEven(v);
    return std::clamp(c, 0, 255);
}

// Uniform cubic B-spline kernel, support (-2, 2).
double splineKernel(double u)
{
    // The pieces meet at whole numbers: the weight is 4/6 at 0, 1/6 at -1 and 1, and 0 from 2
    // outwards. At a whole t the three neighbouring weights 1/6, 4/6 and 1/6 therefore add up to
    // 1.
    if (u <= -2.0 || u >= 2.0)
        return 0.0;
    if (u <= -1.0)
        return (u + 2.0) * (u + 2.0) * (u + 2.0) / 6.0;
    if (u <= 0.0)
        return (4.0 - 6.0 * u * u - 3.0 * u * u * u) / 6.0;
    if (u <= 1.0)
        return (4.0 - 6.0 * u * u + 3.0 * u * u * u) / 6.0;
    return (2.0 - u) * (2.0 - u) * (2.0 - u) / 6.0;
}

QImage asRgb32(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Round(sum / 4) with halves to the even neighbour, in integers: this runs
// for every pixel of every smoothed symbol and image.
inline int quarterRounded(int sum)
{
    // The quotient and remainder decide the rounding: 10 gives q 2 and r 2 and stays 2, while 14
    // gives q 3 and r 2 and becomes 4.
    const int q = sum >> 2;
    const int r = sum & 3;
    return (r > 2 || (r == 2 && (q & 1))) ? q + 1 : q;
}

// One 2x2 box-averaging pass; the result is Trunc(w/2) x Trunc(h/2).
QImage halveOnce(const QImage &src)
{
    // An odd last column or row is dropped, so 5x5 becomes 2x2 and the reads at 2 * x + 1 and 2 *
    // y + 1 stay inside the source.
    const int w = src.width() / 2;
    const int h = src.height() / 2;
    QImage out(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *r0 = reinterpret_cast<const QRgb *>(src.constScanLine(2 * y));
        const QRgb *r1 = reinterpret_cast<const QRgb *>(src.constScanLine(2 * y + 1));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb a = r0[2 * x], b = r0[2 * x + 1], c = r1[2 * x], d = r1[2 * x + 1];
            // Most blocks are one colour (background, inside of shapes): their
            // average is that colour, so the arithmetic can be skipped.
            if (a == b && a == c && a == d) {
                dst[x] = a;
                continue;
            }
            dst[x] = qRgb(quarterRounded(qRed(a) + qRed(b) + qRed(c) + qRed(d)),
                          quarterRounded(qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)),
                          quarterRounded(qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)));
        }
    }
    return out;
}

} // namespace

// The angle counts with y up although pixel y grows downwards. Endpoints whose x agree to a
// hundredth are handled apart, which also keeps the division from meeting zero. For slanted lines
// atan loses the sense of travel: (0,0) to (10,10) and the way back both give -pi/4, so callers
// that care must compare the x values themselves.
double directionAngle(double ax, double ay, double bx, double by)
{
    if (roundHalfEven(100 * ax) == roundHalfEven(100 * bx)) {
        if (roundHalfEven(100 * ay) == roundHalfEven(100 * by))
            return 0.0;
        return ay <= by ? 3 * Pi / 2 : Pi / 2;
    }
    return std::atan((by - ay) / (ax - bx));
}

// With y growing downwards a positive angle turns clockwise on screen: at 90 degrees a point just
// right of the centre lands just below it.
QPoint rotateAbout(double cx, double cy, double px, double py, double angleDegrees)
{
    const double c = std::cos(degToRad(angleDegrees));
    const double n = std::sin(degToRad(angleDegrees));
    return QPoint(roundHalfEven(cx + (px - cx) * c - (py - cy) * n),
                  roundHalfEven(cy + (py - cy) * c + (px - cx) * n));
}

// Draws a chain of chords one degree apart. Swapping the limits makes their order irrelevant, and
// since the sine is added to y, the angles run clockwise on screen, opposite to drawWaveArc.
void drawArc(Canvas &canvas, double cx, double cy, double r, int fromDeg, int toDeg)
{
    if (fromDeg > toDeg)
        std::swap(fromDeg, toDeg);
    auto at = [&](int k) {
        const double a = degToRad(k);
        return QPoint(roundHalfEven(cx + r * std::cos(a)), roundHalfEven(cy + r * std::sin(a)));
    };
    const QPoint start = at(fromDeg);
    canvas.moveTo(start.x(), start.y());
    for (int k = fromDeg; k <= toDeg; ++k) {
        const QPoint p = at(k);
        canvas.lineTo(p.x(), p.y());
    }
}

void drawWaveArc(Canvas &canvas, int cx, int cy, double r, int fromDeg, int toDeg)
{
    // Angles count counter-clockwise with y up, hence the minus on y.
    auto at = [&](int k) {
        const double a = degToRad(k);
        return QPoint(roundHalfEven(cx + r * std::cos(a)), roundHalfEven(cy - r * std::sin(a)));
    };
    // The arc is extended by one degree at both ends, so 0 to 180 is drawn from -1 to 181. The
    // limits are not swapped here and must come in ascending order.
    const QPoint start = at(fromDeg - 1);
    canvas.moveTo(start.x(), start.y());
    for (int k = fromDeg; k <= toDeg + 1; ++k) {
        const QPoint p = at(k);
        canvas.lineTo(p.x(), p.y());
    }
}

namespace {

// Walks one octant of the midpoint circle and hands every (x, y) pair to
// `visit`, including the closing diagonal point.
template<class Visit>
void midpointCircle(int r, Visit visit)
{
    int x = 0;
    int y = r;
    // The sign of d chooses between keeping y and stepping it inwards, and d is updated from x and
    // y before they move. For r = 3 the visited points are (0,3), (1,3) and finally (2,2) from the
    // check after the loop.
    int d = 3 - 2 * r;
    do {
        visit(x, y);
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
    } while (x < y);
    if (x == y)
        visit(x, y);
}

} // namespace

void drawSmallCircle(Canvas &canvas, int cx, int cy, int r)
{
    if (r <= 0)
        return;
    const int width = canvas.penWidth();
    const Colour colour = canvas.penColour();
    const bool dots = width >= 2;
    // Thick circles are made of zero-length lines, each leaving a dot of the pen's size, with the
    // pen one wider while they are plotted. Thin ones set single pixels. The old width is restored
    // at the end, which fillSmallCircle relies on because its loop rereads the pen width.
    if (dots)
        canvas.setPenWidth(width + 1);
    auto plot = [&](int px, int py) {
        if (dots) {
            canvas.moveTo(px, py);
            canvas.lineTo(px, py);
        } else {
            canvas.setPixel(px, py, colour);
        }
    };
    midpointCircle(r, [&](int x, int y) {
        plot(cx + x, cy + y);
        plot(cx - x, cy + y);
        plot(cx + x, cy - y);
        plot(cx - x, cy - y);
        plot(cx + y, cy + x);
        plot(cx - y, cy + x);
        plot(cx + y, cy - x);
        plot(cx - y, cy - x);
    });
    if (dots)
        canvas.setPenWidth(width);
}

void fillSmallCircle(Canvas &canvas, int cx, int cy, int r)
{
    if (r <= 0)
        return;
    const Colour pen = canvas.penColour();
    // The vertical spans are drawn with the pen, so it borrows the brush colour. It must get its
    // own colour back before the rim, since drawSmallCircle reads the pen colour.
    canvas.setPenColour(canvas.brushColour());
    midpointCircle(r, [&](int x, int y) {
        canvas.line(cx + x, cy + y, cx + x, cy - y);
        canvas.line(cx - x, cy + y, cx - x, cy - y);
        canvas.line(cx + y, cy + x, cx + y, cy - x);
        canvas.line(cx - y, cy + x, cx - y, cy - x);
    });
    canvas.setPenColour(pen);
    // The rim is as thick as the pen.
    for (int i = 0; i < canvas.penWidth(); ++i)
        drawSmallCircle(canvas, cx, cy, r + i);
}

// Takes unscaled endpoints and puts the tip at b, with two strokes of length 7 * s at 30 degrees
// to either side of the line. For a = (0,0), b = (10,0) and s = 2 the tip is (20,0) and the
// strokes end at (8,7) and (8,-7).
void drawArrowHead(Canvas &canvas, int ax, int ay, int bx, int by, double s)
{
    const double theta = directionAngle(s * ax, s * ay, s * bx, s * by);
    const double h = theta + Pi / 6;
    const double l = theta - Pi / 6;
    const int len = roundHalfEven(7 * s);
    const int ex = roundHalfEven(s * bx);
    const int ey = roundHalfEven(s * by);
    // The angle is folded into (-pi/2, pi/2]; a line running left points the
    // other way, so the strokes mirror.
    const int sign = bx < ax ? 1 : -1;
    canvas.line(ex, ey, ex + sign * roundHalfEven(len * std::cos(h)), ey - sign * roundHalfEven(len * std::sin(h)));
    canvas.line(ex, ey, ex + sign * roundHalfEven(len * std::cos(l)), ey - sign * roundHalfEven(len * std::sin(l)));
}

void drawTBar(Canvas &canvas, int ax, int ay, int bx, int by, double s)
{
    // A quarter turn from the line's direction gives the bar. It reaches 7 * s to both sides of b,
    // so the lost left or right sense of directionAngle does not matter here.
    const double phi = directionAngle(s * ax, s * ay, s * bx, s * by) + Pi / 2;
    const int len = roundHalfEven(7 * s);
    const int ex = roundHalfEven(s * bx);
    const int ey = roundHalfEven(s * by);
    const int dx = roundHalfEven(len * std::cos(phi));
    const int dy = roundHalfEven(len * std::sin(phi));
    canvas.line(ex - dx, ey + dy, ex + dx, ey - dy);
}

// Segments are expected to be chained, because after the first start point only the end points are
// taken. The extra points mirror the neighbours of both ends, which makes the curve pass through
// the ends instead of stopping short. One segment (0,0)-(10,0) gives x values -10, 0, 10, 20; at t
// = 1 the weights yield (-10 + 4 * 0 + 10) / 6 = 0, the true start.
PointList buildControlList(const SegmentList &segments)
{
    PointList list;
    if (segments.empty())
        return list;
    const TLine &first = segments.front();
    const TLine &last = segments.back();
    list.reserve(segments.size() + 3);
    list.push_back({2 * first.x1 - first.x2, 2 * first.y1 - first.y2});
    list.push_back({first.x1, first.y1});
    for (const TLine &seg : segments)
        list.push_back({seg.x2, seg.y2});
    list.push_back({2 * last.x2 - last.x1, 2 * last.y2 - last.y1});
    return list;
}

// The parameter t is a position in the control list, and the useful range is 1 to n - 2. Outside
// it some weights fall off the list, their sum drops below 1 and the point is drawn towards (0,0).
// An empty list gives (0,0).
QPointF curvePoint(const PointList &list, double t)
{
    const int n = int(list.size());
    const int centre = roundHalfEven(t);
    double x = 0.0;
    double y = 0.0;
    for (int j = std::max(centre - 2, 0); j <= std::min(centre + 3, n - 1); ++j) {
        const double b = splineKernel(j - t);
        x += b * list[std::size_t(j)].x;
        y += b * list[std::size_t(j)].y;
    }
    return QPointF(x, y);
}

int curveSampleCount(int n, double s, int perPoint)
{
    // The rounded scale counts as at least 1, so small sketches keep n * perPoint samples; n = 4,
    // s = 2.6 and perPoint = 10 give 120.
    return n * std::max(1, roundHalfEven(s)) * perPoint;
}

// Both lines are treated as endless, so the crossing may lie beyond the given points. Vertical
// lines get a steep finite slope to keep the formula usable, and equal slopes return a2. For
// (0,0)-(10,10) and (0,10)-(10,0) the slopes are 1 and -1, the offsets 0 and 10, and the result is
// (5,5).
QPoint lineIntersection(QPoint a1, QPoint a2, QPoint b1, QPoint b2)
{
    auto slope = [](QPoint p1, QPoint p2) {
        const double dx = p2.x() - p1.x();
        return std::abs(dx) <= 0.01 ? 100000.0 : (p2.y() - p1.y()) / dx;
    };
    const double ma = slope(a1, a2);
    const double mb = slope(b1, b2);
    if (mb == ma)
        return a2;
    const double ca = a1.y() - ma * a1.x();
    const double cb = b1.y() - mb * b1.x();
    const QPoint p(roundHalfEven((ca - cb) / (mb - ma)), roundHalfEven((mb * ca - ma * cb) / (mb - ma)));
    // (0, 0) doubles as "no crossing found".
    return p.isNull() ? a2 : p;
}

Colour toGray(Colour c)
{
    // This is the plain mean of the channels without weighting, so pure red becomes 85. The
    // multiplication copies that value into all three bytes.
    const int g = roundHalfEven((redOf(c) + greenOf(c) + blueOf(c)) / 3.0);
    return g * 0x010101;
}

// All three results are on a scale of 0 to 240. Pure red gives a lightness of 120.5, rounded to
// 120, a saturation of 240.5, rounded to 240, and hue 0.
Hls colorToHLS(Colour c)
{
    const double r = redOf(c), g = greenOf(c), b = blueOf(c);
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = ((mx + mn) * 240 + 255) / 510;
    // Greys leave here because the spread d would be zero in the divisions below. This also covers
    // black and white, whose saturation divisors would be zero. The hue of 160 has no effect on
    // the way back, as colorFromHLS ignores it at saturation 0.
    if (mx == mn)
        return {160, roundHalfEven(l), 0};
    const double d = mx - mn;
    const double s = l <= 120 ? (d * 240 + (mx + mn) / 2) / (mx + mn)
                              : (d * 240 + (510 - mx - mn) / 2) / (510 - mx - mn);
    const double rd = ((mx - r) * 40 + d / 2) / d;
    const double gd = ((mx - g) * 40 + d / 2) / d;
    const double bd = ((mx - b) * 40 + d / 2) / d;
    double h;
    if (r == mx)
        h = bd - gd;
    else if (g == mx)
        h = 80 + rd - bd;
    else
        h = 160 + gd - rd;
    if (h < 0)
        h += 240;
    if (h > 240)
        h -= 240;
    return {roundHalfEven(h), roundHalfEven(l), roundHalfEven(s)};
}

Colour colorFromHLS(int h, int l, int s)
{
    if (s == 0) {
        const int v = clampChannel(l * 255.0 / 240.0);
        return makeColour(v, v, v);
    }
    const double m2 = l <= 120 ? (l * (240.0 + s) + 120) / 240 : l + s - (double(l) * s + 120) / 240;
    const double m1 = 2.0 * l - m2;
    // Wraps the hue into 0 to 240 and reads one channel off a ramp between m1 and m2. Red, green
    // and blue use the same ramp shifted by 80, a third of the circle.
    auto hue = [&](double x) {
        while (x < 0)
            x += 240;
        while (x > 240)
            x -= 240;
        double v;
        if (x < 40)
            v = m1 + ((m2 - m1) * x + 20) / 40;
        else if (x < 120)
            v = m2;
        else if (x < 160)
            v = m1 + ((m2 - m1) * (160 - x) + 20) / 40;
        else
            v = m1;
        return roundHalfEven(v);
    };
    // The clamp is needed at the top end: a full value of 240 scales to 255.5, which rounds to 256
    // and must come back to 255.
    auto channel = [](int v) { return clampChannel((v * 255.0 + 120) / 240); };
    return makeColour(channel(hue(h + 80)), channel(hue(h)), channel(hue(h - 80)));
}

void halveImage(const QImage &source, QImage &target, int factor)
{
    // Each pass halves once, so a factor of 8 takes three. Any other factor than 2, 4 or 8 leaves
    // zero passes and the source is copied at full size.
    int passes = 0;
    if (factor == 2)
        passes = 1;
    else if (factor == 4)
        passes = 2;
    else if (factor == 8)
        passes = 3;
    QImage work = asRgb32(source);
    for (int i = 0; i < passes; ++i)
        work = halveOnce(work);
    if (target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    // The target keeps its own size: only the shared top left area is overwritten, and pixels
    // beyond it stay as they were.
    const int w = std::min(work.width(), target.width());
    const int h = std::min(work.height(), target.height());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(work.constScanLine(y)), w,
                    reinterpret_cast<QRgb *>(target.scanLine(y)));
}

// The angle is in radians, unlike in rotateAbout, and a positive one turns the picture
// counter-clockwise on screen. The size is kept, so corners turned outside are cut off.
void rotateBitmap(QImage &bitmap, int cx, int cy, double angle)
{
    const QImage src = asRgb32(bitmap);
    QImage out(src.size(), QImage::Format_RGB32);
    const double c = std::cos(angle);
    const double n = std::sin(angle);
    const int w = src.width();
    const int h = src.height();
    const QRgb blue = qRgb(0, 0, 255);
    for (int y = 0; y < h; ++y) {
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Works backwards from each target pixel to its source pixel, which leaves no holes
            // between rounded positions. Targets whose source lies outside the image become blue.
            const int sx = roundHalfEven((x - cx) * c - (y - cy) * n) + cx;
            const int sy = cy + roundHalfEven((x - cx) * n + (y - cy) * c);
            dst[x] = (sx >= 0 && sy >= 0 && sx < w && sy < h)
                         ? reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx]
                         : blue;
        }
    }
    bitmap = out;
}

} // namespace pitchlore
