/*
 * Writes an accepted colour change into the Court parts of a play's drawings, for one sequence or
 * for the whole play. The journal entry goes in before the rows are changed, and the result tells
 * the caller whether a change was made. The same row update serves both scopes, so they treat
 * layouts and colours alike.
 */
#include "app/options/fieldcolours.h"

#include "app/options/colourrules.h"
#include "editor/elementops.h"
#include "editor/journal.h"

namespace pitchlore {

namespace {

bool sameColours(const FieldColours &a, const FieldColours &b)
{
    return a.border == b.border && a.court == b.court && a.third == b.third && a.fourth == b.fourth;
}

// The Court element of a drawing, or -1.
int courtPartOf(const PartsDataSet &parts, int drawing)
{
    // The range is half-open, last being one past the end. The first Court part found wins.
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        if (parts.at(i).Type.compare(QLatin1String("Court"), Qt::CaseInsensitive) == 0)
            return parts.at(i).Partnr;
    }
    return -1;
}

void updateCourt(Tables &t, int drawing, const FieldColourChange &change)
{
    const int partnr = courtPartOf(t.PartsDataSet, drawing);
    if (partnr < 0)
        return;
    // The part number was just found in this drawing, so the read has a row to return. The copy is
    // edited and then written back as a whole.
    PartRow court = *ReadPart(t.PartsDataSet, drawing, partnr);
    // Monochrome changes just the layout number, 4 to 1 for example, and leaves the colours in the
    // row. A coloured field keeps its four colours in thickness, rotation, arrow and color.
    if (change.monochrome) {
        court.Graphicnr = monochromeLayout(court.Graphicnr);
    } else {
        court.Graphicnr = colouredLayout(court.Graphicnr);
        court.thickness = change.colours.border;
        court.rotation = change.colours.court;
        court.arrow = change.colours.third;
        court.color = change.colours.fourth;
    }
    UpdatePart(t.PartsDataSet, drawing, partnr, court);
}

} // namespace

bool applyFieldColours(Tables &t, const PlayKey &play, int sequence, const FieldColourChange &change,
                       const FieldColourOpening &opening)
{
    if (!change.wholePlay) {
        // An unchanged choice for one sequence ends here, with no journal entry.
        if (change.monochrome == opening.monochrome && sameColours(change.colours, opening.colours))
            return false;
        const int drawing = DrawingOfSequence(t.SequenceDataSet, sequence);
        const int partnr = courtPartOf(t.PartsDataSet, drawing);
        // Tested before the journal, so a drawing without a Court leaves no entry.
        if (partnr < 0)
            return false;
        JournalChange(t, play, 0, QStringLiteral("colors"), QStringLiteral("Change"), drawing, partnr,
                      QStringLiteral("Court"), sequence);
        updateCourt(t, drawing, change);
        return true;
    }
    // The whole play takes the colours even when nothing changed here, so the
    // current sequence's field spreads to every sequence.
    JournalCourtColors(t, play, sequence);
    const int n = SequenceCount(t.SequenceDataSet);
    // Sequences count from 1 up to and including n. Drawings without a Court are passed over in
    // updateCourt.
    for (int s = 1; s <= n; ++s)
        updateCourt(t, DrawingOfSequence(t.SequenceDataSet, s), change);
    return true;
}

} // namespace pitchlore
