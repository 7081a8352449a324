/*
 * Paints the backdrop of earlier steps behind the sequence being edited. A sequence number is
 * turned into a drawing number, and that into a half-open range of part rows which the loops walk.
 * Players come strictly from the sequence one before, lines from the nearest earlier one that has
 * some, so the two can stem from different sequences.
 */
#include "editor/previousoverlay.h"

#include "render/geometry.h"
#include "render/lines.h"
#include "render/symbols.h"
#include "store/elementtypes.h"

namespace pitchlore {

namespace {

bool isShot(const QString &type)
{
    return type == QLatin1String("shot") || type == QLatin1String("pshot");
}

bool countsAsLine(const PartRow &row)
{
    // Polygon rows are listed under both codes, so a drawing with nothing but shapes and texts is
    // passed over.
    static const char *const notLines[] = {"Court", "poly", "ppoly", "ellipse", "Text"};
    if (row.Graphicnr != 0)
        return false;
    for (const char *t : notLines)
        if (row.Type == QLatin1String(t))
            return false;
    return true;
}

} // namespace

int PreviousLinesSequence(const SequenceDataSet &sequences, const PartsDataSet &parts, int current)
{
    for (int n = current - 1; n >= 1; --n) {
        const int drawing = DrawingOfSequence(sequences, n);
        // A sequence without a drawing does not end the search; it goes on further back.
        if (drawing == 0)
            continue;
        const auto [first, last] = parts.drawingRange(drawing);
        for (qsizetype i = first; i < last; ++i)
            if (countsAsLine(parts.at(i)))
                return n;
    }
    return 0;
}

void draw_prev_players(Canvas &canvas, const RenderState &state, const SequenceDataSet &sequences,
                       const PartsDataSet &parts, int current)
{
    const int drawing = DrawingOfSequence(sequences, current - 1);
    if (drawing == 0)
        return;
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &row = parts.at(i);
        if (isPlayerSymbol(row.Type) || isBall(row.Type))
            drawElement(canvas, state, row, true, 1.0);
    }
}

void draw_prev_lines(Canvas &canvas, const RenderState &state, const SequenceDataSet &sequences,
                     const PartsDataSet &parts, int current)
{
    const int n = PreviousLinesSequence(sequences, parts, current);
    if (n == 0)
        return;
    const int drawing = DrawingOfSequence(sequences, n);
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &e = parts.at(i);
        if (!isLineType(e.Type))
            continue;
        // A shot takes the chain path below even at rotation 0.
        if (e.rotation == 0 && !isShot(e.Type)) {
            drawSegment(canvas, state, e.Type, e.x1, e.y1, e.x2, e.y2, true, 1.0, e.color, e.arrow, e.thickness);
            continue;
        }
        // An end record is its own end type and makes a chain of one segment.
        const QString endType = isLineEnd(e.Type) ? e.Type : QLatin1Char('p') + e.Type;
        SegmentList segments{{e.x1, e.y1, e.x2, e.y2}};
        qsizetype j = i;
        // The second test stops a chain that has no end record at the drawing's last row.
        while (parts.at(j).Type != endType && j + 1 < last) {
            ++j;
            const PartRow &s = parts.at(j);
            segments.push_back({s.x1, s.y1, s.x2, s.y2});
        }
        drawChain(canvas, state, parts.at(j).Type, buildControlList(segments), true, 1.0, e.color, e.Graphicnr,
                  e.arrow, e.rotation, e.thickness);
        // Resumes behind the chain, so its inner rows are not drawn again.
        i = j;
    }
}

} // namespace pitchlore
