/*
 * Turns pen, brush, font and clip state into pixels of a borrowed 32-bit image along two routes: a
 * QPainter opened when first needed and then kept open, and direct writes into the scan lines for
 * thin solid lines, short wide lines, single pixels and flood fills. lineTo picks between the
 * routes, and polylines and polygon outlines go through it, so they share its end-point rules.
 * Both routes must agree on clipping: setClipRect stores the rectangle in mClip for the direct
 * writers and hands it to the painter. mClip stays within the image, so testing it is also their
 * bounds check.
 */
#include "render/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace pitchlore {

namespace {

// Points at 96 dots per inch, rounded half away from zero as the classic
// MulDiv(size, 96, 72) does.
int pixelSizeOf(int points)
{
    // The sign is dropped, then half the divisor is added before the integer division: size 11
    // gives (1056 + 36) / 72 = 15. Size 0 would come out as 0, which QFont::setPixelSize does not
    // accept, hence the minimum of 1.
    const int p = points < 0 ? -points : points;
    const int px = (p * 96 + 36) / 72;
    return px < 1 ? 1 : px;
}

QPainter::CompositionMode compositionFor(Canvas::PenMode mode)
{
    switch (mode) {
    case Canvas::PenMode::Not:
        return QPainter::RasterOp_NotDestination;
    case Canvas::PenMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case Canvas::PenMode::Copy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

// The canvas keeps a reference, so a conversion to RGB32 replaces the caller's own image. The
// direct writers reinterpret scan lines as QRgb and depend on that format.
Canvas::Canvas(QImage &image)
    : mImage(image)
{
    if (mImage.format() != QImage::Format_RGB32)
        mImage = mImage.convertToFormat(QImage::Format_RGB32);
    mClip = mImage.rect();
    rebuildFont();
}

Canvas::~Canvas()
{
    endPainter();
}

QImage &Canvas::image()
{
    return mImage;
}

// Opens the painter on first use and returns the same one afterwards. A clip set earlier is
// applied at that moment; a clip equal to the whole image is left off.
QPainter &Canvas::painter()
{
    if (!mPainter) {
        mPainter = std::make_unique<QPainter>(&mImage);
        mPainter->setRenderHint(QPainter::Antialiasing, false);
        mPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (mClip != mImage.rect())
            mPainter->setClipRect(mClip);
    }
    return *mPainter;
}

void Canvas::endPainter()
{
    if (mPainter) {
        mPainter->end();
        mPainter.reset();
    }
}

void Canvas::applyPenToPainter(QPainter &p, bool outline) const
{
    if (!outline || mPenStyle == PenStyle::Clear) {
        p.setPen(Qt::NoPen);
        return;
    }
    // The Not operation ignores the source colour, so white serves as well as the pen colour.
    QPen pen(toQColor(mPenMode == PenMode::Not ? colours::White : mPenColour));
    pen.setWidth(mPenWidth);
    if (mPenWidth <= 1) {
        pen.setCapStyle(Qt::FlatCap); // leaves out the last pixel of a line
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    // Styled pens only exist for thin lines; wide ones are always solid.
    if (mPenWidth <= 1 && mPenStyle == PenStyle::Dash)
        pen.setStyle(Qt::DashLine);
    else if (mPenWidth <= 1 && mPenStyle == PenStyle::Dot)
        pen.setStyle(Qt::DotLine);
    p.setPen(pen);
}

// ---------------------------------------------------------------------------
// Font

void Canvas::rebuildFont()
{
    // mFont is a cache of the name, size, style and smoothing fields; measuring and drawing text
    // read mFont alone, so a change to one of those fields must end up here. Style bits add up: 5
    // is bold and underlined.
    mFont = QFont(mFontName);
    mFont.setPixelSize(pixelSizeOf(mFontSize));
    mFont.setBold(mFontStyle & Bold);
    mFont.setItalic(mFontStyle & Italic);
    mFont.setUnderline(mFontStyle & Underline);
    mFont.setStrikeOut(mFontStyle & StrikeOut);
    mFont.setStyleStrategy(mFontSmoothing ? QFont::PreferDefault : QFont::NoAntialias);
    mFont.setHintingPreference(QFont::PreferFullHinting);
}

void Canvas::setFont(const QString &name, int sizePoints, int styleBits)
{
    mFontName = name;
    mFontSize = sizePoints;
    mFontStyle = styleBits;
    rebuildFont();
}

void Canvas::setFontName(const QString &name)
{
    if (name != mFontName) {
        mFontName = name;
        rebuildFont();
    }
}

void Canvas::setFontSize(int sizePoints)
{
    if (sizePoints != mFontSize) {
        mFontSize = sizePoints;
        rebuildFont();
    }
}

void Canvas::setFontStyle(int styleBits)
{
    if (styleBits != mFontStyle) {
        mFontStyle = styleBits;
        rebuildFont();
    }
}

void Canvas::setFontSmoothing(bool on)
{
    if (on != mFontSmoothing) {
        mFontSmoothing = on;
        rebuildFont();
    }
}

int Canvas::fontHeight() const
{
    return -pixelSizeOf(mFontSize);
}

int Canvas::textWidth(const QString &text) const
{
    return QFontMetrics(mFont).horizontalAdvance(text);
}

int Canvas::textHeight(const QString &) const
{
    return QFontMetrics(mFont).height();
}

void Canvas::textOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    QPainter &p = painter();
    const QFontMetrics fm(mFont);
    if (mBrushStyle == BrushStyle::Solid)
        p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), toQColor(mBrushColour));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(mFont);
    p.setPen(toQColor(mFontColour));
    // drawText takes a baseline, so the ascent turns the top-left corner into one.
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

// ---------------------------------------------------------------------------
// Lines

void Canvas::lineTo(int x, int y)
{
    const QPoint from = mPos;
    // The position moves before the early returns, so a clear pen still advances along a polyline.
    mPos = QPoint(x, y);
    if (mPenStyle == PenStyle::Clear)
        return;
    // Stamping writes the pen colour outright, so Not and Xor lines go on to the painter, as do
    // pens wider than 128 and steps over 24 pixels in x or y. Wide zero-length lines in Copy mode
    // are stamped too; the dot further down serves the remaining cases.
    if (mPenWidth > 1 && mPenWidth <= kMaxStampWidth && mPenMode == PenMode::Copy
        && std::abs(mPos.x() - from.x()) <= kMaxStampLength
        && std::abs(mPos.y() - from.y()) <= kMaxStampLength) {
        stampWideLine(from, mPos);
        return;
    }
    QPainter &p = painter();
    p.setCompositionMode(compositionFor(mPenMode));
    if (from == mPos) {
        // A zero-length line leaves out its only pixel when thin and is a
        // round dot when wide.
        if (mPenWidth > 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(toQColor(mPenColour));
            const double r = mPenWidth / 2.0;
            // The half-pixel offset centres the dot on the middle of pixel (x, y) instead of its
            // corner.
            p.drawEllipse(QPointF(x + 0.5, y + 0.5), r, r);
        }
        return;
    }
    if (mPenWidth <= 1 && mPenStyle == PenStyle::Solid) {
        thinLine(from, mPos);
        return;
    }
    applyPenToPainter(p, true);
    p.drawLine(from, mPos);
}

// Short wide lines (arcs and waves are made of hundreds of them, most of them
// a pixel long or shorter) are costly to stroke one by one. A wide line from
// integer points rasterises the same wherever it lies, so the pixels QPainter
// sets for each short (dx, dy, width) are recorded once, with the very same
// pen, and stamped in copy mode.
namespace {

// Returns the pixels of a wide line as offsets from its start, recording them on the first
// request. The key packs width, dx and dy side by side: width 3 with step (2, -1) becomes
// 0x30002FFFF. The 16-bit casts lose nothing because lineTo limits steps to 24. Map elements keep
// their address when the table grows, so the returned reference survives later insertions; each
// thread has its own table and needs no lock.
const std::vector<QPoint> &wideLineStamp(int dx, int dy, int width)
{
    thread_local std::unordered_map<quint64, std::vector<QPoint>> stamps;
    const quint64 key = (quint64(quint32(width)) << 32) | (quint64(quint16(qint16(dx))) << 16) | quint16(qint16(dy));
    const auto found = stamps.find(key);
    if (found != stamps.end())
        return found->second;
    const int margin = width + 2;
    // The start shifts by as much as the line runs left or up. With width 3 the margin is 5, and
    // dx = -4 puts the start at column 9 and the end at column 5 of a picture 15 wide, leaving 5
    // columns on both sides.
    const QPoint origin(margin + std::max(0, -dx), margin + std::max(0, -dy));
    QImage scratch(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (dx == 0 && dy == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            const double r = width / 2.0;
            p.drawEllipse(QPointF(origin.x() + 0.5, origin.y() + 0.5), r, r);
        } else {
            QPen pen(Qt::white);
            pen.setWidth(width);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.drawLine(origin, origin + QPoint(dx, dy));
        }
    }
    std::vector<QPoint> pixels;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0)
                pixels.emplace_back(x - origin.x(), y - origin.y());
        }
    }
    return stamps.emplace(key, std::move(pixels)).first->second;
}

} // namespace

void Canvas::stampWideLine(QPoint from, QPoint to)
{
    const QRgb pen = 0xFF000000u | (toQRgb(mPenColour) & 0xFFFFFF);
    uchar *bits = mImage.bits();
    const qsizetype stride = mImage.bytesPerLine();
    for (const QPoint &d : wideLineStamp(to.x() - from.x(), to.y() - from.y(), mPenWidth)) {
        const int x = from.x() + d.x();
        const int y = from.y() + d.y();
        if (mClip.contains(x, y))
            reinterpret_cast<QRgb *>(bits + y * stride)[x] = pen;
    }
}

// QPainter normalises the direction of an aliased line and leaves out the
// pixel at its lower-right end, which is the start point for lines running
// up or left; thin solid lines are therefore walked here from the start,
// leaving out exactly the end point.
void Canvas::thinLine(QPoint from, QPoint to)
{
    const QRgb pen = toQRgb(mPenColour) & 0xFFFFFF;
    uchar *const bits = mImage.bits();
    const qsizetype stride = mImage.bytesPerLine();
    auto plot = [&](int x, int y) {
        if (!mClip.contains(x, y))
            return;
        QRgb &px = reinterpret_cast<QRgb *>(bits + y * stride)[x];
        switch (mPenMode) {
        case PenMode::Copy:
            px = 0xFF000000u | pen;
            break;
        case PenMode::Not:
            // Inverting the whole word would clear the alpha byte, so the result is cut to 24 bits
            // and alpha set to 255 again.
            px = 0xFF000000u | (~px & 0xFFFFFF);
            break;
        case PenMode::Xor:
            px = 0xFF000000u | ((px ^ pen) & 0xFFFFFF);
            break;
        }
    };
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    // err balances the two axes, with dy held negative. From (0, 0) to (3, 1) it starts at 3 - 1 =
    // 2; the loop plots (0, 0), (1, 0) and (2, 1) and stops at (3, 1) unpainted. e2 is taken once
    // per step, so both tests judge the same error and x and y can move together.
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A single point moves the pen and paints nothing. With a thin pen the last point of an open run
// stays unpainted, though the pen position ends there.
void Canvas::polyline(const QList<QPoint> &points)
{
    if (points.isEmpty())
        return;
    moveTo(points.first().x(), points.first().y());
    for (qsizetype i = 1; i < points.size(); ++i)
        lineTo(points[i].x(), points[i].y());
}

// ---------------------------------------------------------------------------
// Shapes

void Canvas::polygon(const QList<QPoint> &points)
{
    if (points.size() < 2)
        return;
    // Fill and outline both use the pen mode, so Not and Xor affect the inside as well.
    QPainter &p = painter();
    p.setCompositionMode(compositionFor(mPenMode));
    if (mBrushStyle == BrushStyle::Solid) {
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(mBrushColour));
        p.drawPolygon(QPolygon(points), Qt::OddEvenFill);
    }
    // The outline as a closed run of lines, each without its last pixel.
    QList<QPoint> closed = points;
    // Repeating the first point closes the outline, and the first line paints the pixel that the
    // closing line leaves out. The pen position ends at the first point.
    closed.append(points.first());
    polyline(closed);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    QPainter &p = painter();
    p.setCompositionMode(compositionFor(mPenMode));
    applyPenToPainter(p, true);
    if (mBrushStyle == BrushStyle::Solid)
        p.setBrush(toQColor(mBrushColour));
    else
        p.setBrush(Qt::NoBrush);
    if (mPenStyle == PenStyle::Clear || mPenWidth > 1)
        p.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
    else
        p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1)); // covers x1 .. x2-1
}

// The fill spans the full box, including the pixels the outline then goes over; with a clear pen
// that fill is the final result. For corners 0 and 100 drawRect gets size 99, which puts the thin
// edges on 0 and 99.
void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    QPainter &p = painter();
    p.setCompositionMode(compositionFor(mPenMode));
    if (mBrushStyle == BrushStyle::Solid)
        p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), toQColor(mBrushColour));
    if (mPenStyle == PenStyle::Clear)
        return;
    applyPenToPainter(p, true);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

// Paints whatever the pen mode and brush style, so it fills even with a clear brush. Equal corners
// give an empty rectangle and paint nothing.
void Canvas::fillRect(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    QPainter &p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), toQColor(mBrushColour));
}

// ---------------------------------------------------------------------------
// Pixels

void Canvas::setPixel(int x, int y, Colour c)
{
    if (!mClip.contains(x, y))
        return;
    reinterpret_cast<QRgb *>(mImage.scanLine(y))[x] = toQRgb(c);
}

// Checks the image bounds and not the clip, so pixels outside the clip can still be read. -1
// cannot be mistaken for a colour, as fromQRgb yields 0 to 0xFFFFFF.
Colour Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mImage.width() || y >= mImage.height())
        return -1;
    return fromQRgb(reinterpret_cast<const QRgb *>(mImage.constScanLine(y))[x]);
}

// Works span by span: take a seed, widen it left and right up to the border colour, the clip or a
// finished pixel, paint it, then queue one seed per open run in the rows above and below. For a
// span 2 to 9 with a border pixel at 5 in the row above, the seeds there are 2 and 6. A start
// outside the clip or on the border colour changes nothing.
void Canvas::floodFill(int x, int y, Colour border)
{
    if (!mClip.contains(x, y))
        return;
    const QRgb borderRgb = toQRgb(border) & 0xFFFFFF;
    const QRgb fillRgb = toQRgb(mBrushColour);
    const int left = mClip.left();
    const int right = mClip.right();
    const int top = mClip.top();
    const int bottom = mClip.bottom();
    const int w = mImage.width();
    auto rgbAt = [&](int px, int py) { return reinterpret_cast<const QRgb *>(mImage.constScanLine(py))[px] & 0xFFFFFF; };
    if (rgbAt(x, y) == borderRgb)
        return;

    // Scanline fill with a visited mask, so a fill colour equal to colours
    // already inside the area can never make it loop.
    std::vector<unsigned char> done(std::size_t(w) * std::size_t(mImage.height()), 0);
    std::vector<QPoint> stack;
    stack.emplace_back(x, y);
    while (!stack.empty()) {
        const QPoint seed = stack.back();
        stack.pop_back();
        const int sy = seed.y();
        int lx = seed.x();
        // The same run can be queued from more than one neighbouring span, so a seed painted in
        // the meantime is dropped.
        if (done[std::size_t(sy) * w + lx] || rgbAt(lx, sy) == borderRgb)
            continue;
        while (lx - 1 >= left && !done[std::size_t(sy) * w + lx - 1] && rgbAt(lx - 1, sy) != borderRgb)
            --lx;
        int rx = seed.x();
        while (rx + 1 <= right && !done[std::size_t(sy) * w + rx + 1] && rgbAt(rx + 1, sy) != borderRgb)
            ++rx;
        QRgb *line = reinterpret_cast<QRgb *>(mImage.scanLine(sy));
        for (int i = lx; i <= rx; ++i) {
            line[i] = fillRgb;
            done[std::size_t(sy) * w + i] = 1;
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < top || ny > bottom)
                continue;
            bool inRun = false;
            for (int i = lx; i <= rx; ++i) {
                const bool open = !done[std::size_t(ny) * w + i] && rgbAt(i, ny) != borderRgb;
                if (open && !inRun)
                    stack.emplace_back(i, ny);
                inRun = open;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Images and clipping

void Canvas::draw(int x, int y, const QImage &source)
{
    // Source mode replaces the destination without blending, whatever the pen mode; the clip still
    // applies because the painter does the drawing.
    QPainter &p = painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), source);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::stretchDraw(int x1, int y1, int x2, int y2, const QImage &source)
{
    QPainter &p = painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRect(x1, y1, x2 - x1, y2 - y1), source);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::setClipRect(int x1, int y1, int x2, int y2)
{
    mClip = QRect(x1, y1, x2 - x1, y2 - y1).normalized().intersected(mImage.rect());
    QPainter &p = painter();
    p.setClipRect(mClip);
}

void Canvas::clearClipRect()
{
    // With no painter open there is nothing to undo: painter() sets no clip when mClip is the
    // whole image.
    mClip = mImage.rect();
    if (mPainter)
        mPainter->setClipping(false);
}

} // namespace pitchlore
