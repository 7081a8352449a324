#include "editor/feedbackpainter.h"

#include "render/canvas.h"
#include "render/lines.h"

#include <algorithm>

namespace pitchlore {

namespace {

void invertSquare(QImage &image, const QRect &square)
{
    const QRect r = square.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] ^= 0x00FFFFFF;
    }
}

void outline(Canvas &c, Colour colour, Canvas::PenMode mode, Canvas::PenStyle style = Canvas::PenStyle::Solid)
{
    c.setPenWidth(1);
    c.setPenColour(colour);
    c.setPenMode(mode);
    c.setPenStyle(style);
    c.setBrushStyle(Canvas::BrushStyle::Clear);
}

} // namespace

void paintFeedback(QImage &surface, const RenderState &state, const EditorFeedback &f)
{
    {
        Canvas c(surface);
        for (const PendingSegment &s : f.pendingSegments) {
            if (s.styled) {
                drawSegment(c, state, s.type, s.line.x1(), s.line.y1(), s.line.x2(), s.line.y2(), false, 1,
                            colours::Black, 1, 1);
            } else {
                outline(c, colours::Black, Canvas::PenMode::Copy);
                c.line(s.line.x1(), s.line.y1(), s.line.x2(), s.line.y2());
            }
        }
        if (f.rubberLine) {
            outline(c, colours::Black, Canvas::PenMode::Not);
            c.line(f.rubberLine->x1(), f.rubberLine->y1(), f.rubberLine->x2(), f.rubberLine->y2());
        }
        if (f.rubberEllipse) {
            outline(c, colours::Black, Canvas::PenMode::Not);
            c.ellipse(f.rubberEllipse->a.x(), f.rubberEllipse->a.y(), f.rubberEllipse->b.x(), f.rubberEllipse->b.y());
        }
        if (f.band) {
            outline(c, colours::Black, Canvas::PenMode::Not, Canvas::PenStyle::Dash);
            const QPoint a = f.band->a, b = f.band->b;
            c.rectangle(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
                        std::max(a.y(), b.y()) + 1);
        }
        if (f.greyPolyline.size() > 1) {
            outline(c, colours::Gray, Canvas::PenMode::Copy);
            QList<QPoint> points = f.greyPolyline;
            if (f.greyPolylineClosed)
                points.append(points.first());
            c.polyline(points);
        }
        if (f.greyEllipse) {
            outline(c, colours::Gray, Canvas::PenMode::Copy);
            c.ellipse(f.greyEllipse->a.x(), f.greyEllipse->a.y(), f.greyEllipse->b.x(), f.greyEllipse->b.y());
        }
        if (f.dragOffset) {
            outline(c, colours::Gray, Canvas::PenMode::Copy);
            for (const QRect &m : f.marks) {
                const QRect r = m.translated(*f.dragOffset);
                c.rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
            }
        }
    }
    for (const QRect &m : f.marks)
        invertSquare(surface, m);
}

} // namespace pitchlore
