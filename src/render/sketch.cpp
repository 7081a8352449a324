/*
 * Turns the stored records of a drawing into a picture and lists the colours it uses. Records are
 * gathered in level or stored order and drawn one after another, except that the records of a
 * curved line or a shot are joined into one chain first. A field can change the mode flags in the
 * RenderState, so it affects what is drawn after it. Smooth pictures take the same path at a
 * larger scale and are then halved repeatedly down to the wanted size.
 */
#include "render/sketch.h"

#include "render/field.h"
#include "render/geometry.h"
#include "render/lines.h"
#include "render/rounding.h"
#include "render/symbols.h"
#include "store/elementtypes.h"

#include <algorithm>
#include <vector>

namespace pitchlore {

namespace {

// Compares case-sensitively, so only the lower-case spellings count as shots.
bool isShotType(const QString &type)
{
    return type == QLatin1String("shot") || type == QLatin1String("pshot");
}

// The smallest whole pen width not below s.
int ceilWidth(double s)
{
    // The cut drops the fraction and the comparison restores it as a whole pixel: 1.2 gives 2,
    // while 2.0 stays 2.
    const int w = truncToInt(s);
    return w < s ? w + 1 : w;
}

// The result points into parts, so it is valid only while that table stays unchanged.
std::vector<const PartRow *> elementsOf(const PartsDataSet &parts, int drawing, DrawOrder order)
{
    std::vector<const PartRow *> rows;
    if (order == DrawOrder::Level) {
        for (qsizetype i : parts.levelOrder(drawing))
            rows.push_back(&parts.at(i));
    } else {
        const auto [first, last] = parts.drawingRange(drawing);
        for (qsizetype i = first; i < last; ++i)
            rows.push_back(&parts.at(i));
    }
    return rows;
}

void addColour(QList<Colour> &list, Colour c)
{
    if (c < 0)
        return;
    // Only the first 256 entries are searched, so in a longer list a colour that sits further back
    // can be appended again.
    const qsizetype compared = std::min<qsizetype>(list.size(), 256);
    for (qsizetype i = 0; i < compared; ++i) {
        if (list[i] == c)
            return;
    }
    list.append(c);
}

void addColoursOf(QList<Colour> &list, const RenderState &state, const PartsDataSet &parts, int drawing)
{
    addColour(list, colours::Black);
    addColour(list, colours::White);
    addColour(list, 0xCCCCCC);
    const FieldColours field = fieldColoursOf(state, parts, drawing);
    const Colour fieldColours[4] = {field.border, field.court, field.third, field.fourth};
    for (Colour c : fieldColours)
        addColour(list, c);
    addColour(list, state.offense.fill);
    addColour(list, state.defense.fill);
    addColour(list, 255);
    addColour(list, 0xD0FFF8);

    const auto [first, last] = parts.drawingRange(drawing);
    auto typeOf = [&](qsizetype i) { return parts.at(i).Type.toLower(); };
    // Takes the plain colours of ordinary elements. An element with color 0 is skipped entirely,
    // its color2 included.
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &e = parts.at(i);
        const QString type = typeOf(i);
        if (type == QLatin1String("ellipse") || type == QLatin1String("poly") || type == QLatin1String("ppoly")
            || e.color == 0)
            continue;
        addColour(list, e.color);
        addColour(list, e.color2);
    }
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &e = parts.at(i);
        const QString type = typeOf(i);
        if (type != QLatin1String("ellipse") && type != QLatin1String("ppoly") && type != QLatin1String("text"))
            continue;
        if (e.color > 0)
            addColour(list, e.color);
        if (e.color2 > 0)
            addColour(list, e.color2);
        addColour(list, colourFromText(e.extra4, colours::Gray));
        // A tinted area shows the field through it, so the blend with each of the four field
        // colours is listed as well.
        const Tint tint(e.color, e.thickness != 0, e.rotation != 0, e.arrow != 0, false);
        for (Colour c : fieldColours)
            addColour(list, tint.apply(c));
    }
    // Converts the list after duplicates were removed, so different colours may end up as the same
    // gray.
    if (state.monochrome) {
        for (Colour &c : list)
            c = toGray(c);
    }
    // Added after the gray step, so this colour is present unconverted in monochrome mode too.
    addColour(list, makeColour(255, 127, 0));
}

} // namespace

QSize sketchImageSize(double s)
{
    return QSize(roundHalfEven(kSketchWidth * s), roundHalfEven(kSketchHeight * s));
}

QImage newSketchImage(double s)
{
    QImage image(sketchImageSize(s), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it has to be filled before anything is drawn.
    image.fill(Qt::white);
    return image;
}

void drawRecords(Canvas &canvas, RenderState &state, const PartsDataSet &parts, int drawing,
                 const std::vector<const PartRow *> &rows, double s, int penWidth,
                 const std::function<void(Canvas &)> &afterField)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Set anew for each record because drawing a chain leaves the width at 1.
        canvas.setPenWidth(penWidth);
        const PartRow &e = *rows[i];
        if (e.Type.compare(QLatin1String("court"), Qt::CaseInsensitive) == 0) {
            drawField(canvas, state, parts, e.Graphicnr, drawing, s);
            if (afterField)
                afterField(canvas);
            continue;
        }
        if ((isLineType(e.Type) && e.rotation != 0) || isShotType(e.Type)) {
            const QString endType =
                e.Type.startsWith('p') && e.Type != QLatin1String("pass") ? e.Type : QLatin1String("p") + e.Type;
            SegmentList segments{{e.x1, e.y1, e.x2, e.y2}};
            std::size_t j = i;
            // Collects segments up to the record with the "p" type, whatever types lie between, so
            // the records of a chain must be adjacent in rows. For loop, loop, ploop at indexes 3
            // to 5 this gives three segments, and drawing resumes at index 6. Colour, arrow,
            // rotation and thickness come from the first record alone.
            while (rows[j]->Type != endType && j + 1 < rows.size()) {
                ++j;
                segments.push_back({rows[j]->x1, rows[j]->y1, rows[j]->x2, rows[j]->y2});
            }
            // A chain cut short ends in its last record's type; a plain type
            // there draws nothing.
            drawChain(canvas, state, rows[j]->Type, buildControlList(segments), false, s, e.color, e.Graphicnr,
                      e.arrow, e.rotation, e.thickness);
            i = j;
            continue;
        }
        drawElement(canvas, state, e, false, s);
    }
}

void drawDrawing(Canvas &canvas, RenderState &state, const PartsDataSet &parts, int drawing, double s,
                 DrawOrder order, const std::function<void(Canvas &)> &afterField)
{
    const bool production = order == DrawOrder::Stored;
    // The width matters for lines at scales up to 1.9, where it is their base width: at s = 1.5
    // stored order draws with 2 pixels, level order with 1.
    drawRecords(canvas, state, parts, drawing, elementsOf(parts, drawing, order), s, production ? ceilWidth(s) : 1,
                afterField);
}

void getimage(QImage &image, RenderState &state, const SequenceDataSet &sequences, const PartsDataSet &parts, double s,
              int sequenceNumber)
{
    const int drawing = DrawingOfSequence(sequences, sequenceNumber);
    // Without a drawing the image keeps its contents; it is not cleared here in any case, so the
    // caller supplies the background.
    if (drawing == 0)
        return;
    Canvas canvas(image);
    drawDrawing(canvas, state, parts, drawing, s, DrawOrder::Stored);
}

QImage halveInto(const QImage &source, QSize size)
{
    QImage target(size, QImage::Format_RGB32);
    if (target.isNull() || source.isNull())
        return QImage();
    const int sw = source.width();
    const int sh = source.height();
    for (int y = 0; y < size.height(); ++y) {
        // Clamping repeats the last row or column when the source is less than twice the target
        // size: 5 pixels reduced to 3 use the fifth one twice.
        const int y0 = std::min(2 * y, sh - 1);
        const int y1 = std::min(2 * y + 1, sh - 1);
        const QRgb *r0 = reinterpret_cast<const QRgb *>(source.constScanLine(y0));
        const QRgb *r1 = reinterpret_cast<const QRgb *>(source.constScanLine(y1));
        QRgb *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int x0 = std::min(2 * x, sw - 1);
            const int x1 = std::min(2 * x + 1, sw - 1);
            const QRgb a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
            // Round(v / 4) with halves to the even neighbour, in integers.
            auto avg = [](int v) {
                // A sum of 10 (2.5) gives 2 and a sum of 14 (3.5) gives 4.
                const int q = v >> 2;
                const int r = v & 3;
                return q + (r > 2 || (r == 2 && (q & 1)));
            };
            out[x] = qRgb(avg(qRed(a) + qRed(b) + qRed(c) + qRed(d)), avg(qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)),
                          avg(qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)));
        }
    }
    return target;
}

bool getSmoothImage(QImage &image, const RenderState &appearance, const SequenceDataSet &sequences,
                    const PartsDataSet &parts, double s, int factor, int sequenceNumber)
{
    if (factor != 1 && factor != 2 && factor != 4 && factor != 8)
        return false;
    // Works on a copy, since drawing a field may change the mode flags and the caller's appearance
    // must stay as it is.
    RenderState state = appearance;
    state.smoothing = false;
    const QSize big = sketchImageSize(s * factor);
    // At large scales a high factor would need gigabytes for little gain;
    // beyond the bound the caller lowers the factor.
    if (factor > 1 && qint64(big.width()) * big.height() * 4 > kMaxSmoothWorkPixels)
        return false;
    QImage work(big * 2, QImage::Format_RGB32);
    if (work.isNull())
        return false;
    work.fill(Qt::white);
    getimage(work, state, sequences, parts, 2 * s * factor, sequenceNumber);

    QImage current = halveInto(work, big);
    work = QImage();
    // With s = 1 and factor 4 the drawing is made at scale 8, halved to 4 above and then to 2 and
    // 1 here. Each size is computed from s, so rounding does not accumulate and the last one
    // equals sketchImageSize(s).
    for (int f = factor; f > 1 && !current.isNull(); f /= 2)
        current = halveInto(current, sketchImageSize(s * f / 2));
    if (current.isNull())
        return false;
    {
        Canvas canvas(current);
        // The frame is drawn after the reduction so that it stays one crisp black pixel wide.
        canvas.setPenColour(colours::Black);
        canvas.setPenWidth(1);
        canvas.setBrushStyle(Canvas::BrushStyle::Clear);
        canvas.rectangle(0, 0, current.width(), current.height());
    }
    image = current;
    return true;
}

bool getSmoothImageWithFallback(QImage &image, const RenderState &state, const SequenceDataSet &sequences,
                                const PartsDataSet &parts, double s, int &factor, int sequenceNumber)
{
    // Starting from 8 this tries 8, 4, 2 and 1. The caller's factor changes only on success, to
    // the value that worked.
    for (int f = factor; f >= 1; f /= 2) {
        if (getSmoothImage(image, state, sequences, parts, s, f, sequenceNumber)) {
            factor = f;
            return true;
        }
    }
    return false;
}

QList<Colour> colourList(const RenderState &state, const PartsDataSet &parts, int drawing)
{
    QList<Colour> list;
    if (drawing != AllDrawings) {
        addColoursOf(list, state, parts, drawing);
        return list;
    }
    // Takes the last row's number as the highest, which relies on the rows being sorted by drawing
    // number.
    const int highest = parts.isEmpty() ? 0 : parts.rows().back().Drawingnr;
    for (int d = 1; d <= highest; ++d)
        addColoursOf(list, state, parts, d);
    return list;
}

int colourCount(const RenderState &state, const PartsDataSet &parts, int drawing)
{
    return int(colourList(state, parts, drawing).size());
}

int appendLineChain(PartsDataSet &parts, const PartRow &style, const QString &baseType, const QList<QPoint> &points)
{
    int partnr = style.Partnr;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        PartRow e = style;
        e.Partnr = partnr++;
        // The last segment gets the "p" type that drawRecords looks for as the end of a chain.
        // Three points with base type loop and Partnr 7 give loop 7 and ploop 8, and 9 is returned
        // as the next free number. Fewer than two points insert nothing.
        e.Type = i + 2 == points.size() ? QLatin1String("p") + baseType : baseType;
        e.x1 = std::int16_t(points[i].x());
        e.y1 = std::int16_t(points[i].y());
        e.x2 = std::int16_t(points[i + 1].x());
        e.y2 = std::int16_t(points[i + 1].y());
        parts.insert(e);
    }
    return partnr;
}

void drawCaption(Canvas &canvas, const QString &text, double s)
{
    if (text.isEmpty())
        return;
    canvas.setFontStyle(Canvas::Bold);
    canvas.setFontSize(roundHalfEven(18 * s));
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    // Measured after the font is set, because the centring depends on the text width in that font.
    const int x = roundHalfEven(kSketchWidth * s / 2) - roundHalfEven(canvas.textWidth(text) / 2.0);
    // The silver copy goes first, slightly to the right and lower, so the black text covers it and
    // leaves a shadow.
    canvas.setFontColour(colours::Silver);
    canvas.textOut(x + 1, roundHalfEven(171 * s), text);
    canvas.setFontColour(colours::Black);
    canvas.textOut(x, roundHalfEven(170 * s), text);
    canvas.setFontSize(roundHalfEven(10 * s));
    canvas.setFontStyle(0);
}

void drawCaption(QImage &image, const QString &text, double s)
{
    Canvas canvas(image);
    drawCaption(canvas, text, s);
}

} // namespace pitchlore
