/*
 * Adds, reads, changes and deletes the part records of a drawing, keeps their selection marks and
 * moves the selection. A row is found by drawing and part number; when it is missing, changes do
 * nothing and reads come back empty. Lines and polygons are chains of consecutive records, so
 * counting, bounds and moving treat the end record as the one that stands for the whole.
 * MoveSelection brings these together: it finds the drawing of the sequence, checks the bounds,
 * journals, and then writes each moved row back through UpdatePart.
 */
#include "editor/elementops.h"

#include "editor/journal.h"
#include "render/rounding.h"
#include "store/elementtypes.h"

#include <algorithm>

namespace pitchlore {

int AddPart(PartsDataSet &parts, int drawing, PartRow fields)
{
    fields.Drawingnr = drawing;
    // Must run before the insert, since it reads the highest number in use: after part 7 comes 8,
    // and an empty drawing starts at 1.
    fields.Partnr = LastPartnr(parts, drawing) + 1;
    fields.Selected = 0;
    // Read out here because `fields` is moved from on the next line.
    const int partnr = fields.Partnr;
    parts.insert(std::move(fields));
    return partnr;
}

void UpdatePart(PartsDataSet &parts, int drawing, int partnr, const PartRow &fields)
{
    const qsizetype i = parts.find(drawing, partnr);
    if (i < 0)
        return;
    parts.modify(i, [&](PartRow &r) {
        // The whole-row assignment below also overwrites the keys and the mark, so the mark is
        // saved first and all three are put back. A caller can therefore pass a row whose key
        // fields or Selected are out of date.
        const int selected = r.Selected;
        r = fields;
        r.Drawingnr = drawing;
        r.Partnr = partnr;
        r.Selected = selected;
    });
}

std::optional<PartRow> ReadPart(const PartsDataSet &parts, int drawing, int partnr)
{
    const qsizetype i = parts.find(drawing, partnr);
    if (i < 0)
        return std::nullopt;
    return parts.at(i);
}

void DeletePart(PartsDataSet &parts, int drawing, int partnr)
{
    const qsizetype i = parts.find(drawing, partnr);
    if (i >= 0)
        parts.removeAt(i);
}

void DeleteSelectedParts(PartsDataSet &parts, int drawing)
{
    // Only mark 1 is deleted; rows marked 2 or 3 stay, although CountSelected also counts 2.
    parts.removeIf([drawing](const PartRow &r) { return r.Drawingnr == drawing && r.Selected == 1; });
}

void DeleteDrawingParts(PartsDataSet &parts, int drawing)
{
    parts.removeDrawing(drawing);
}

void SetSelected(PartsDataSet &parts, int drawing, int partnr, int value)
{
    const qsizetype i = parts.find(drawing, partnr);
    if (i >= 0)
        parts.modify(i, [value](PartRow &r) { r.Selected = value; });
}

bool IsSelected(const PartsDataSet &parts, int drawing, int partnr)
{
    const qsizetype i = parts.find(drawing, partnr);
    return i >= 0 && parts.at(i).Selected == 1;
}

void ReleaseSelection(PartsDataSet &parts, int drawing)
{
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        if (parts.at(i).Selected == 1)
            parts.modify(i, [](PartRow &r) { r.Selected = 3; });
    }
}

int CountSelected(const PartsDataSet &parts, int drawing, SelectionKind kind)
{
    const auto [first, last] = parts.drawingRange(drawing);
    int n = 0;
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = parts.at(i);
        if (r.Selected != 1 && r.Selected != 2)
            continue;
        if (kind == SelectionKind::Players) {
            if (isPlayerSymbol(r.Type) || isBall(r.Type))
                ++n;
        } else if (isLineType(r.Type)) {
            // Inner segments are passed over, so a selected line of three records adds 1, not 3.
            // Polygons work the same way: "poly" is skipped below and the closing record is
            // counted.
            if (isLineEnd(r.Type))
                ++n;
        } else if (r.Type != QLatin1String("poly")) {
            ++n;
        }
    }
    return n;
}

SelectedElement SingleSelected(const PartsDataSet &parts, int drawing)
{
    if (CountSelected(parts, drawing) != 1)
        return {};
    const auto [first, last] = parts.drawingRange(drawing);
    // CountSelected accepts mark 2 as well, so the one counted element may have no row with mark
    // 1. The scan then reaches `last` and the result is empty.
    qsizetype i = first;
    while (i < last && parts.at(i).Selected != 1)
        ++i;
    if (i == last)
        return {};
    if (isLineType(parts.at(i).Type) || parts.at(i).Type == QLatin1String("poly")) {
        // Walks from the first selected record to the end record, relying on the records of a
        // chain following each other in the drawing.
        while (i < last && !isChainEnd(parts.at(i).Type))
            ++i;
        if (i == last)
            return {};
    }
    return {parts.at(i).Type, parts.at(i).Partnr};
}

void Bounds::add(int x, int y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

Bounds SelectionBounds(const PartsDataSet &parts, int drawing)
{
    Bounds b;
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = parts.at(i);
        if (r.Selected != 1 && r.Selected != 2)
            continue;
        // The start point is enough for inner segments, because each ends where the next one
        // starts; only the chain end and the ellipse add their second point. With nothing selected
        // the bounds keep their inverted start values.
        b.add(r.x1, r.y1);
        if (isChainEnd(r.Type) || r.Type == QLatin1String("ellipse"))
            b.add(r.x2, r.y2);
    }
    return b;
}

qsizetype previousChainSegment(const PartsDataSet &parts, const PartRow &current)
{
    const qsizetype i = parts.find(current.Drawingnr, current.Partnr - 1);
    if (i < 0)
        return -1;
    const PartRow &p = parts.at(i);
    // The neighbouring number alone is not enough, since two separate lines can have consecutive
    // numbers. The types must belong together and the points must meet: a segment starting at (40,
    // 50) needs a predecessor ending at (40, 50).
    if (p.Type != chainBaseCode(current.Type) || p.x2 != current.x1 || p.y2 != current.y1)
        return -1;
    return i;
}

Bounds ChainBounds(const PartsDataSet &parts, int drawing, int partnr, const QString &type)
{
    Bounds b;
    qsizetype i = parts.find(drawing, partnr);
    // On a missing record or another type the bounds stay inverted (minimum 10000, maximum
    // -10000), so the hit test in InsideElement fails for them.
    if (i < 0 || parts.at(i).Type != type)
        return b;
    b.add(parts.at(i).x1, parts.at(i).y1);
    b.add(parts.at(i).x2, parts.at(i).y2);
    // Walks back to the start of the chain. Each earlier segment adds only its start, as its end
    // is already in the bounds; the part number drops by one per step, so the loop ends.
    while ((i = previousChainSegment(parts, parts.at(i))) >= 0)
        b.add(parts.at(i).x1, parts.at(i).y1);
    return b;
}

int LastPartnr(const PartsDataSet &parts, int drawing)
{
    const auto [first, last] = parts.drawingRange(drawing);
    // Relies on the range being in ascending order of Partnr, which makes the last row the
    // highest.
    return first == last ? 0 : parts.at(last - 1).Partnr;
}

QPoint SnapToGrid(int x, int y, int grid)
{
    // The lower limit also keeps a grid of 0 out of the division below. With grid 5, 13 gives 2.6,
    // rounds to 3 and becomes 15.
    if (grid < 5)
        grid = 5;
    return {roundHalfEven(double(x) / grid) * grid, roundHalfEven(double(y) / grid) * grid};
}

std::optional<EditorMessage> MoveSelection(Tables &t, const PlayKey &play, int newX, int newY, int oldX, int oldY,
                                           int sequence, int grid, bool snap)
{
    PartsDataSet &parts = t.PartsDataSet;
    const int drawing = DrawingOfSequence(t.SequenceDataSet, sequence);
    const int n = CountSelected(parts, drawing);
    const int dx = newX - oldX;
    const int dy = newY - oldY;

    const Bounds b = SelectionBounds(parts, drawing);
    // Tested before journaling, so a refused move leaves no journal entry. With minX 10, a dx of
    // -10 passes and -12 is refused. An empty selection passes because of its inverted bounds, and
    // then nothing is journaled or moved.
    if (b.minX + dx < 0 || b.minY + dy < 0 || b.maxX + dx > kSketchWidth || b.maxY + dy > kSketchHeight)
        return EditorMessage{QString::fromLatin1(kMoveOutsideMessage)};

    if (n > 1) {
        JournalSelection(t, play, QStringLiteral("Move selection"), drawing, sequence);
    } else if (n == 1) {
        const SelectedElement one = SingleSelected(parts, drawing);
        if (one.partnr != -1)
            JournalChange(t, play, 0, QString(), QStringLiteral("Move"), drawing, one.partnr, one.type, sequence);
    }

    // Only a single element snaps; a group moves by the plain offset, so its members keep their
    // distances. Lines and polygons snap the offset itself, the other elements snap their new
    // position: with grid 5 and dx 13, a line moves by 15, while a player at x 8 goes to 21 and
    // snaps to 20.
    const bool snapping = n == 1 && snap;
    const QPoint vector = snapping ? SnapToGrid(dx, dy, grid) : QPoint(dx, dy);
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        if (parts.at(i).Selected != 1)
            continue;
        PartRow r = parts.at(i);
        if (isPlayerSymbol(r.Type) || isBall(r.Type) || r.Type == QLatin1String("Text")) {
            QPoint p(r.x1 + dx, r.y1 + dy);
            if (snapping)
                p = SnapToGrid(p.x(), p.y(), grid);
            r.x1 = std::int16_t(p.x());
            r.y1 = std::int16_t(p.y());
        } else if (r.Type == QLatin1String("ellipse")) {
            QPoint p(r.x1 + dx, r.y1 + dy);
            if (snapping)
                p = SnapToGrid(p.x(), p.y(), grid);
            // The real shift after snapping, taken before x1 and y1 are overwritten, so that the
            // second corner follows and the size is kept. With x1 8, x2 30, dx 13 and grid 5, x1
            // becomes 20, the shift is 12 and x2 becomes 42.
            const int mx = p.x() - r.x1;
            const int my = p.y() - r.y1;
            r.x1 = std::int16_t(p.x());
            r.y1 = std::int16_t(p.y());
            r.x2 = std::int16_t(r.x2 + mx);
            r.y2 = std::int16_t(r.y2 + my);
        } else if (isLineType(r.Type) || r.Type == QLatin1String("poly") || r.Type == QLatin1String("ppoly")) {
            // All records of a chain get the same vector, so their points still meet exactly, as
            // previousChainSegment requires.
            r.x1 = std::int16_t(r.x1 + vector.x());
            r.y1 = std::int16_t(r.y1 + vector.y());
            r.x2 = std::int16_t(r.x2 + vector.x());
            r.y2 = std::int16_t(r.y2 + vector.y());
        } else {
            continue;
        }
        UpdatePart(parts, drawing, r.Partnr, r);
    }
    return std::nullopt;
}

} // namespace pitchlore
