#pragma once

#include "render/canvas.h"
#include "render/colour.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <vector>

namespace pitchlore {

// One integer point of a point list, in logical units.
struct TPunt
{
    int x = 0;
    int y = 0;
    bool operator==(const TPunt &) const = default;
};

// One segment of a segment list.
struct TLine
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TLine &) const = default;
};

using PointList = std::vector<TPunt>;
using SegmentList = std::vector<TLine>;

// Angle of A->B in radians, counter-clockwise with y up, folded into
// (-pi/2, pi/2]; equal points give 0, vertical lines 3pi/2 (down) or pi/2 (up).
double directionAngle(double ax, double ay, double bx, double by);

// P turned about C by angleDegrees (positive turns clockwise on screen), rounded.
QPoint rotateAbout(double cx, double cy, double px, double py, double angleDegrees);

// Arcs drawn with the current pen as runs of one-degree lines.
void drawArc(Canvas &canvas, double cx, double cy, double r, int fromDeg, int toDeg);
void drawWaveArc(Canvas &canvas, int cx, int cy, double r, int fromDeg, int toDeg);

// Pixel-exact midpoint circles.
void drawSmallCircle(Canvas &canvas, int cx, int cy, int r);
void fillSmallCircle(Canvas &canvas, int cx, int cy, int r);

// Arrow head and T-bar at B of the line A->B (logical units, scale s).
void drawArrowHead(Canvas &canvas, int ax, int ay, int bx, int by, double s);
void drawTBar(Canvas &canvas, int ax, int ay, int bx, int by, double s);

// Curve model of chained lines: a uniform cubic B-spline through a control list.
PointList buildControlList(const SegmentList &segments);
QPointF curvePoint(const PointList &list, double t);
int curveSampleCount(int n, double s, int perPoint);

// Intersection of the lines through a1-a2 and b1-b2 (a2 when parallel).
QPoint lineIntersection(QPoint a1, QPoint a2, QPoint b1, QPoint b2);

// Colour conversions (hue, luminance and saturation on the scale 0 .. 240).
Colour toGray(Colour c);
struct Hls
{
    int h = 0;
    int l = 0;
    int s = 0;
    bool operator==(const Hls &) const = default;
};
Hls colorToHLS(Colour c);
Colour colorFromHLS(int h, int l, int s);

// Box-averaged reduction by 2, 4 or 8 into the top-left part of target.
void halveImage(const QImage &source, QImage &target, int factor);
// Turns a bitmap about (cx, cy) by angle radians; uncovered pixels become pure blue.
void rotateBitmap(QImage &bitmap, int cx, int cy, double angle);

} // namespace pitchlore
