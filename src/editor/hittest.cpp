/*
 * Answers what lies under the mouse: the nearest element, whether a point is inside it, which
 * handle it touches and whether an element fits a selection rectangle. NearestElement returns the
 * end record for a chain, which is the record InsideElement, ElementHandles and InRectangle
 * expect, since they walk the chain back from there. Type classes, text sizes and the measuring
 * canvas are kept for the whole run without a lock, so calls belong on one thread.
 */
#include "editor/hittest.h"

#include "render/canvas.h"
#include "render/rounding.h"
#include "store/elementtypes.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <cstdlib>
#include <unordered_map>

namespace pitchlore {

namespace {

enum class Kind { Other, Symbol, Ball, Text, Ellipse, Line, Poly, PolyEnd, Court };

// The class of a type code. Hit tests walk every record of a drawing, and the
// class tests compare against long lists of codes, so the answer per code is
// remembered (the codes of a play are few).
Kind kindOf(const QString &type)
{
    static auto *known = new QHash<QString, Kind>;
    if (const auto it = known->constFind(type); it != known->cend())
        return *it;
    Kind k = Kind::Other;
    if (isPlayerSymbol(type))
        k = Kind::Symbol;
    else if (isBall(type))
        k = Kind::Ball;
    else if (type == QLatin1String("Text"))
        k = Kind::Text;
    else if (type == QLatin1String("ellipse"))
        k = Kind::Ellipse;
    else if (isLineType(type))
        k = Kind::Line;
    else if (type == QLatin1String("poly"))
        k = Kind::Poly;
    else if (type == QLatin1String("ppoly"))
        k = Kind::PolyEnd;
    else if (type == QLatin1String("Court"))
        k = Kind::Court;
    // Past 1024 codes the class is still worked out, just no longer remembered, which bounds the
    // memory.
    if (known->size() < 1024)
        known->insert(type, k);
    return k;
}

bool isSymbol(const QString &type)
{
    return kindOf(type) == Kind::Symbol;
}

bool isBallType(const QString &type)
{
    return kindOf(type) == Kind::Ball;
}

bool isText(const QString &type)
{
    return kindOf(type) == Kind::Text;
}

bool isEllipse(const QString &type)
{
    return kindOf(type) == Kind::Ellipse;
}

int half(int a, int b)
{
    // Dividing by 2.0 keeps the half for the rounding; 3 and 4 give 3.5, where whole-number
    // division would cut to 3.
    return roundHalfEven((a + b) / 2.0);
}

// One canvas for measuring, so every measure uses the renderer's font setup.
Canvas &measuringCanvas()
{
    struct Measure
    {
        // Must stay declared before the canvas, which is built on it; members are initialised in
        // order of declaration.
        QImage image{1, 1, QImage::Format_RGB32};
        Canvas canvas{image};
    };
    // Never destroyed: fonts must not outlive the application object.
    static Measure *m = new Measure;
    return m->canvas;
}

} // namespace

QSize TextExtent(const PartRow &text)
{
    // Measuring builds a font and its metrics, which costs far more than the
    // rest of a hit test; the measure of a given text and font never changes
    // within a run, so it is remembered.
    struct Key
    {
        // Holds every input of the measurement. Anything new that affects the font or the width
        // must be added here and to the hash, or a stale size is returned. In a text record,
        // thickness carries the font size and arrow the style.
        QString font;
        int size;
        int style;
        QString text;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const
        {
            return qHashMulti(0, k.font, k.size, k.style, k.text);
        }
    };
    static auto *cache = new std::unordered_map<Key, QSize, KeyHash>;
    Key key{text.fontname, text.thickness, text.arrow, text.tekst};
    if (const auto it = cache->find(key); it != cache->end())
        return it->second;

    Canvas &c = measuringCanvas();
    c.setFont(text.fontname, text.thickness, text.arrow);
    // An empty text still yields one empty line, so its height is one line step and not 0.
    const QStringList lines = text.tekst.split(QStringLiteral("\r\n"));
    int w = 0;
    for (const QString &l : lines)
        w = std::max(w, c.textWidth(l));
    // Lines are spaced at 1.1 times the font height: a height of 20 gives a step of 22, and three
    // lines are 66 high. The absolute value keeps the step positive for a negative font height.
    const int step = std::abs(roundHalfEven(1.1 * c.fontHeight()));
    const QSize extent(w, int(lines.size()) * step);
    // The whole cache is dropped when full, which costs only new measurements; `extent` is a local
    // copy and survives.
    if (cache->size() >= 4096)
        cache->clear();
    cache->emplace(std::move(key), extent);
    return extent;
}

QPoint referencePoint(const PartRow &e)
{
    // The middle of the symbol's square, whose edges lie at x1 and x1 + 21; x1 100 gives 111.
    if (isSymbol(e.Type) || isBallType(e.Type))
        return {e.x1 + 11, e.y1 + 11};
    if (isText(e.Type)) {
        const QSize ext = TextExtent(e);
        return {e.x1 + roundHalfEven(ext.width() / 2.0), e.y1 + roundHalfEven(ext.height() / 2.0)};
    }
    return {half(e.x1, e.x2), half(e.y1, e.y2)};
}

std::optional<PartRow> NearestElement(const PartsDataSet &parts, int drawing, int x, int y)
{
    const auto [first, last] = parts.drawingRange(drawing);
    // Distances are compared squared, so elements about 316 pixels away or further are not found.
    // The strict comparison in `consider` lets the earlier record win a tie.
    qint64 best = 100000;
    qsizetype result = -1;
    auto consider = [&](qsizetype i, QPoint c) {
        const qint64 dx = c.x() - x;
        const qint64 dy = c.y() - y;
        const qint64 d = dx * dx + dy * dy;
        if (d < best && parts.at(i).Type != QLatin1String("Court")) {
            best = d;
            result = i;
        }
    };
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = parts.at(i);
        const Kind kind = kindOf(r.Type);
        if (kind == Kind::Poly || kind == Kind::PolyEnd) {
            // A polygon is one candidate at the mean of its points, carried
            // by its closing record.
            qint64 sx = 0, sy = 0;
            int count = 0;
            qsizetype j = i;
            for (; j < last; ++j) {
                const QString &type = parts.at(j).Type;
                if (type != QLatin1String("poly") && type != QLatin1String("ppoly"))
                    break;
                sx += parts.at(j).x1;
                sy += parts.at(j).y1;
                ++count;
                if (type == QLatin1String("ppoly")) {
                    // Steps past the closing record so that the decrement after the loop lands on
                    // it, just as it lands on the last "poly" when the loop stops at another type.
                    ++j;
                    break;
                }
            }
            --j; // the closing record, or the last "poly" of a broken chain
            // `count` is at least 1, because the record at i is itself part of the polygon. Start
            // points at x 10, 20 and 40 give 70 / 3, rounded to 23.
            consider(j, {roundHalfEven(double(sx) / count), roundHalfEven(double(sy) / count)});
            // Continues after the polygon, so its records are not considered again one by one.
            i = j;
            continue;
        }
        if (kind == Kind::Symbol || kind == Kind::Ball || kind == Kind::Text || kind == Kind::Ellipse
            || kind == Kind::Line)
            consider(i, referencePoint(r));
    }
    if (result < 0)
        return std::nullopt;
    // Each line segment competes with its own midpoint, so an inner one can win. The result then
    // moves forward to the end record, or to the last record of the drawing if there is none.
    if (isChainInner(parts.at(result).Type)) {
        while (result + 1 < last && !isChainEnd(parts.at(result).Type))
            ++result;
    }
    return parts.at(result);
}

bool InsideElement(const PartsDataSet &parts, const PartRow &e, int x, int y)
{
    // Both edges count: with x1 100, x from 100 to 121 is inside.
    if (isSymbol(e.Type))
        return e.x1 <= x && x <= e.x1 + 21 && e.y1 <= y && y <= e.y1 + 21;
    // Only the middle of the ball's square reacts: with x1 100, x from 107 to 114.
    if (isBallType(e.Type))
        return e.x1 + 7 <= x && x <= e.x1 + 14 && e.y1 + 7 <= y && y <= e.y1 + 14;
    if (isText(e.Type)) {
        const QSize ext = TextExtent(e);
        return e.x1 < x && x < e.x1 + ext.width() && e.y1 < y && y < e.y1 + ext.height();
    }
    if (isEllipse(e.Type)) {
        return std::min(e.x1, e.x2) < x && x < std::max(e.x1, e.x2) && std::min(e.y1, e.y2) < y
               && y < std::max(e.y1, e.y2);
    }
    // Tests the box around the whole chain, not the distance to the line. Without the margin a
    // horizontal line would have no height to hit; at y 50 it accepts 48 to 52.
    if (isChainEnd(e.Type)) {
        const Bounds b = ChainBounds(parts, e.Drawingnr, e.Partnr, e.Type);
        return b.minX - 3 < x && x < b.maxX + 3 && b.minY - 3 < y && y < b.maxY + 3;
    }
    return false;
}

QList<QPoint> ElementHandles(const PartsDataSet &parts, const PartRow &e)
{
    QList<QPoint> handles;
    if (isEllipse(e.Type)) {
        const int l = std::min(e.x1, e.x2), r = std::max(e.x1, e.x2);
        const int t = std::min(e.y1, e.y2), b = std::max(e.y1, e.y2);
        handles = {{l, t}, {r, t}, {l, b}, {r, b}};
    } else if (isChainEnd(e.Type)) {
        // The order runs from the end of the chain back to its start: a chain through A, B, C and
        // D gives D, C, B, A. HandleAt returns positions in this list.
        handles = {{e.x2, e.y2}, {e.x1, e.y1}};
        PartRow current = e;
        for (qsizetype i; (i = previousChainSegment(parts, current)) >= 0;) {
            current = parts.at(i);
            handles.append({current.x1, current.y1});
        }
    }
    return handles;
}

int HandleAt(const QList<QPoint> &handles, int x, int y)
{
    // Searches from the back, so of overlapping handles the later one wins. On a closed polygon
    // whose start and end coincide, that is the start point and not index 0.
    for (int i = int(handles.size()) - 1; i >= 0; --i) {
        if (std::abs(x - handles[i].x()) <= 3 && std::abs(y - handles[i].y()) <= 3)
            return i;
    }
    return -1;
}

bool OverHandle(const PartsDataSet &parts, int drawing, int x, int y)
{
    if (CountSelected(parts, drawing) != 1)
        return false;
    auto near = [x, y](int px, int py) { return std::abs(x - px) <= 3 && std::abs(y - py) <= 3; };
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = parts.at(i);
        if (r.Selected != 1)
            continue;
        const bool ellipse = isEllipse(r.Type);
        if (!ellipse && !isLineType(r.Type) && r.Type != QLatin1String("poly") && r.Type != QLatin1String("ppoly"))
            continue;
        // Looks at both ends of each selected segment without building the handle list. An ellipse
        // stores two opposite corners, so the other two are made by swapping coordinates.
        if (near(r.x1, r.y1) || near(r.x2, r.y2) || (ellipse && (near(r.x1, r.y2) || near(r.x2, r.y1))))
            return true;
    }
    return false;
}

bool InRectangle(const PartsDataSet &parts, const PartRow &e, QPoint a, QPoint b)
{
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    auto in = [&](int x, int y) { return left <= x && x <= right && top <= y && y <= bottom; };
    // A symbol must fit with both corners, edges included, whereas a ball needs only its middle
    // inside.
    if (isSymbol(e.Type))
        return in(e.x1, e.y1) && in(e.x1 + 21, e.y1 + 21);
    if (isBallType(e.Type))
        return in(e.x1 + 11, e.y1 + 11);
    if (isEllipse(e.Type))
        return in(e.x1, e.y1) && in(e.x2, e.y2);
    // The whole chain must fit, so one point outside the rectangle keeps it out.
    if (isChainEnd(e.Type)) {
        const Bounds bb = ChainBounds(parts, e.Drawingnr, e.Partnr, e.Type);
        return in(bb.minX, bb.minY) && in(bb.maxX, bb.maxY);
    }
    if (isText(e.Type)) {
        const QSize ext = TextExtent(e);
        return in(e.x1, e.y1) && in(e.x1 + ext.width(), e.y1 + ext.height());
    }
    // Inner chain records and the field end here, so a chain is taken only through its end record.
    return false;
}

} // namespace pitchlore
