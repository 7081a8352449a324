/*
 * Draws the editor's temporary shapes and selection marks onto an image of the sketch. A Scaler
 * turns editor coordinates into image pixels, and a Canvas draws the growing line, rubber shapes,
 * grey outlines and dragged marks in that order. The selection marks come last and are inverted
 * directly in the pixels, so they show on top of everything drawn before.
 */
#include "editor/feedbackpainter.h"

#include "render/canvas.h"
#include "render/lines.h"

#include <algorithm>
#include <cmath>

namespace pitchlore {

namespace {

void invertSquare(QImage &image, const QRect &square)
{
    // The loops write straight into the scan lines, so a mark reaching over the edge must be
    // clipped first. A mark wholly outside gives an empty rectangle and no pass.
    const QRect r = square.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Flips red, green and blue and leaves the top byte alone. Pixels must be 32 bits wide for
        // this cast.
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] ^= 0x00FFFFFF;
    }
}

// Editor coordinates (scale 1) on a sketch rendered at scale s.
struct Scaler
{
    double s = 1.0;
    int operator()(int v) const { return int(std::lround(v * s)); }
    QPoint operator()(QPoint p) const { return {(*this)(p.x()), (*this)(p.y())}; }
    QRect operator()(const QRect &r) const
    {
        // Scales the edge just past the last pixel and steps back one, so the size scales too: at
        // scale 2, pixels 10 to 15 become 20 to 31, which is 12 wide instead of 6.
        return QRect((*this)(r.topLeft()), (*this)(QPoint(r.right() + 1, r.bottom() + 1)) - QPoint(1, 1));
    }
    // A scale such as 0.4 would round to 0, so the width is held at 1 or more.
    int penWidth() const { return std::max(1, int(std::lround(s))); }
};

void outline(Canvas &c, Colour colour, Canvas::PenMode mode, int width,
             Canvas::PenStyle style = Canvas::PenStyle::Solid)
{
    // Sets every pen property and clears the brush each time, so no mode or dash carries over from
    // the shape before.
    c.setPenWidth(width);
    c.setPenColour(colour);
    c.setPenMode(mode);
    c.setPenStyle(style);
    c.setBrushStyle(Canvas::BrushStyle::Clear);
}

} // namespace

void paintFeedback(QImage &surface, const RenderState &state, const EditorFeedback &f, double s)
{
    const Scaler sc{s};
    const int width = sc.penWidth();
    {
        // The enclosing block ends the canvas before invertSquare writes to the same image.
        Canvas c(surface);
        for (const PendingSegment &seg : f.pendingSegments) {
            if (seg.styled) {
                drawSegment(c, state, seg.type, sc(seg.line.x1()), sc(seg.line.y1()), sc(seg.line.x2()),
                            sc(seg.line.y2()), false, s, colours::Black, 1, 1);
            } else {
                outline(c, colours::Black, Canvas::PenMode::Copy, width);
                c.line(sc(seg.line.x1()), sc(seg.line.y1()), sc(seg.line.x2()), sc(seg.line.y2()));
            }
        }
        if (f.rubberLine) {
            outline(c, colours::Black, Canvas::PenMode::Not, width);
            c.line(sc(f.rubberLine->x1()), sc(f.rubberLine->y1()), sc(f.rubberLine->x2()), sc(f.rubberLine->y2()));
        }
        if (f.rubberEllipse) {
            outline(c, colours::Black, Canvas::PenMode::Not, width);
            c.ellipse(sc(f.rubberEllipse->a.x()), sc(f.rubberEllipse->a.y()), sc(f.rubberEllipse->b.x()),
                      sc(f.rubberEllipse->b.y()));
        }
        if (f.band) {
            outline(c, colours::Black, Canvas::PenMode::Not, width, Canvas::PenStyle::Dash);
            // The drag can go in any direction, so the corners are sorted; x from 40 to 10 becomes
            // 10 to 41 before scaling.
            const QPoint a = f.band->a, b = f.band->b;
            c.rectangle(sc(std::min(a.x(), b.x())), sc(std::min(a.y(), b.y())), sc(std::max(a.x(), b.x()) + 1),
                        sc(std::max(a.y(), b.y()) + 1));
        }
        if (f.greyPolyline.size() > 1) {
            outline(c, colours::Gray, Canvas::PenMode::Copy, width);
            QList<QPoint> points;
            for (const QPoint &p : f.greyPolyline)
                points.append(sc(p));
            if (f.greyPolylineClosed)
                points.append(points.first());
            c.polyline(points);
        }
        if (f.greyEllipse) {
            outline(c, colours::Gray, Canvas::PenMode::Copy, width);
            c.ellipse(sc(f.greyEllipse->a.x()), sc(f.greyEllipse->a.y()), sc(f.greyEllipse->b.x()),
                      sc(f.greyEllipse->b.y()));
        }
        if (f.dragOffset) {
            outline(c, colours::Gray, Canvas::PenMode::Copy, width);
            for (const QRect &m : f.marks) {
                // The offset is in editor coordinates, so it is added before scaling.
                const QRect r = sc(m.translated(*f.dragOffset));
                c.rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
            }
        }
    }
    // Where two marks overlap, the shared pixels are inverted twice and look unchanged.
    for (const QRect &m : f.marks)
        invertSquare(surface, sc(m));
}

} // namespace pitchlore
