#include "store/tables.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace pitchlore {

// ---------------------------------------------------------------------------
// Widths

void cutToWidths(PlayRow &r)
{
    r.Playtype = cutToWidth(r.Playtype, 25);
    r.Category = cutToWidth(r.Category, 25);
    r.Drillname = cutToWidth(r.Drillname, 50);
    r.Subcat1 = cutToWidth(r.Subcat1, 25);
    r.Subcat2 = cutToWidth(r.Subcat2, 25);
    r.Subcat3 = cutToWidth(r.Subcat3, 25);
    r.Createdby = cutToWidth(r.Createdby, 20);
    r.Credate = cutToWidth(r.Credate, 20);
    r.Moddate = cutToWidth(r.Moddate, 20);
    r.Drilltime = cutToWidth(r.Drilltime, 20);
    r.Extra1 = cutToWidth(r.Extra1, 50);
}

void cutToWidths(SequenceRow &r)
{
    r.Extra2 = cutToWidth(r.Extra2, 50);
}

void cutToWidths(PartRow &r)
{
    r.Type = cutToWidth(r.Type, 8);
    r.tekst = cutToWidth(r.tekst, 255);
    r.fontname = cutToWidth(r.fontname, 255);
    r.extra3 = cutToWidth(r.extra3, 25);
    r.extra4 = cutToWidth(r.extra4, 25);
}

void cutToWidths(GraphRow &r)
{
    r.Type = cutToWidth(r.Type, 8);
}

void cutToWidths(ParamRow &r)
{
    r.Type = cutToWidth(r.Type, 8);
    r.Htext = cutToWidth(r.Htext, 255);
}

void cutToWidths(ControlRow &r)
{
    r.Type = cutToWidth(r.Type, 15);
    r.LoginName = cutToWidth(r.LoginName, 255);
    r.ComputerName = cutToWidth(r.ComputerName, 255);
    r.InfoString = cutToWidth(r.InfoString, 255);
    r.InfoValue = cutToWidth(r.InfoValue, 255);
}

void cutToWidths(UndoRow &r)
{
    r.Playtype = cutToWidth(r.Playtype, 25);
    r.Category = cutToWidth(r.Category, 50);
    r.Drillname = cutToWidth(r.Drillname, 50);
    r.Action = cutToWidth(r.Action, 10);
    r.Command = cutToWidth(r.Command, 100);
    cutToWidths(r.part);
}

// ---------------------------------------------------------------------------
// PlayDataSet

qsizetype PlayDataSet::insert(PlayRow row)
{
    cutToWidths(row);
    if (row.Category.isEmpty() || row.Drillname.isEmpty() || contains(row.key()))
        return -1;
    return appendRow(std::move(row));
}

qsizetype PlayDataSet::find(const PlayKey &key) const
{
    return indexOf([&](const PlayRow &r) {
        return key.matches(r);
    });
}

void PlayDataSet::assign(std::vector<PlayRow> rows)
{
    mRows.clear();
    mRows.reserve(rows.size());
    QSet<QString> seen;
    seen.reserve(qsizetype(rows.size()));
    for (PlayRow &row : rows) {
        cutToWidths(row);
        if (row.Category.isEmpty() || row.Drillname.isEmpty())
            continue;
        // Case-folded key, the same equality as sameText.
        const QString key = row.Playtype.toCaseFolded() + QChar(0) + row.Category.toCaseFolded() + QChar(0)
                            + row.Drillname.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        mRows.push_back(std::move(row));
    }
}

void PlayDataSet::sortByKey()
{
    std::stable_sort(mRows.begin(), mRows.end(), [](const PlayRow &a, const PlayRow &b) {
        if (int c = compareText(a.Playtype, b.Playtype))
            return c < 0;
        if (int c = compareText(a.Category, b.Category))
            return c < 0;
        return compareText(a.Drillname, b.Drillname) < 0;
    });
}

// ---------------------------------------------------------------------------
// SequenceDataSet

qsizetype SequenceDataSet::insert(SequenceRow row)
{
    if (find(row.Sequence) >= 0)
        return -1;
    return insertSorted(std::move(row),
                        [](const SequenceRow &a, const SequenceRow &b) { return a.Sequence < b.Sequence; });
}

qsizetype SequenceDataSet::find(int sequence) const
{
    const auto it = std::lower_bound(mRows.begin(), mRows.end(), sequence,
                                     [](const SequenceRow &r, int n) { return r.Sequence < n; });
    if (it != mRows.end() && it->Sequence == sequence)
        return qsizetype(it - mRows.begin());
    return -1;
}

void SequenceDataSet::renumber(qsizetype i, int newSequence)
{
    SequenceRow row = at(i);
    removeAt(i);
    row.Sequence = newSequence;
    insertSorted(std::move(row), [](const SequenceRow &a, const SequenceRow &b) { return a.Sequence < b.Sequence; });
}

// ---------------------------------------------------------------------------
// PartsDataSet

namespace {
bool storageLess(const PartRow &a, const PartRow &b)
{
    return std::tie(a.Drawingnr, a.Partnr) < std::tie(b.Drawingnr, b.Partnr);
}
} // namespace

qsizetype PartsDataSet::insert(PartRow row)
{
    return insertSorted(std::move(row), storageLess);
}

qsizetype PartsDataSet::find(int drawing, int partnr) const
{
    PartRow probe;
    probe.Drawingnr = drawing;
    probe.Partnr = partnr;
    const auto it = std::lower_bound(mRows.begin(), mRows.end(), probe, storageLess);
    if (it != mRows.end() && it->Drawingnr == drawing && it->Partnr == partnr)
        return qsizetype(it - mRows.begin());
    return -1;
}

std::pair<qsizetype, qsizetype> PartsDataSet::drawingRange(int drawing) const
{
    const auto lo = std::lower_bound(mRows.begin(), mRows.end(), drawing,
                                     [](const PartRow &r, int d) { return r.Drawingnr < d; });
    const auto hi = std::upper_bound(lo, mRows.end(), drawing,
                                     [](int d, const PartRow &r) { return d < r.Drawingnr; });
    return {qsizetype(lo - mRows.begin()), qsizetype(hi - mRows.begin())};
}

QList<qsizetype> PartsDataSet::levelOrder(int drawing) const
{
    const auto [first, last] = drawingRange(drawing);
    QList<qsizetype> out;
    out.reserve(last - first);
    for (qsizetype i = first; i < last; ++i)
        out.append(i);
    std::stable_sort(out.begin(), out.end(), [this](qsizetype a, qsizetype b) {
        const PartRow &ra = at(a);
        const PartRow &rb = at(b);
        return std::tie(ra.level, ra.Partnr) < std::tie(rb.level, rb.Partnr);
    });
    return out;
}

void PartsDataSet::renumberDrawing(int from, int to)
{
    if (from == to)
        return;
    for (PartRow &r : mRows) {
        if (r.Drawingnr == from)
            r.Drawingnr = to;
    }
    std::stable_sort(mRows.begin(), mRows.end(), storageLess);
}

void PartsDataSet::setPartnr(qsizetype i, int partnr)
{
    PartRow row = at(i);
    removeAt(i);
    row.Partnr = partnr;
    insert(std::move(row));
}

qsizetype PartsDataSet::removeDrawing(int drawing)
{
    const auto [first, last] = drawingRange(drawing);
    mRows.erase(mRows.begin() + first, mRows.begin() + last);
    return last - first;
}

// ---------------------------------------------------------------------------
// GraphDataSet

qsizetype GraphDataSet::find(int graphicnr, const QString &type) const
{
    return indexOf([&](const GraphRow &r) { return r.Graphicnr == graphicnr && sameText(r.Type, type); });
}

qsizetype GraphDataSet::set(GraphRow row)
{
    cutToWidths(row);
    const qsizetype i = find(row.Graphicnr, row.Type);
    if (i >= 0) {
        mutableAt(i).Graphic = std::move(row.Graphic);
        return i;
    }
    return insertSorted(std::move(row), [](const GraphRow &a, const GraphRow &b) {
        if (a.Graphicnr != b.Graphicnr)
            return a.Graphicnr < b.Graphicnr;
        return compareText(a.Type, b.Type) < 0;
    });
}

// ---------------------------------------------------------------------------
// ParamDataSet

qsizetype ParamDataSet::find(const QString &key) const
{
    const QString k = cutToWidth(key, 8);
    return indexOf([&](const ParamRow &r) { return sameText(r.Type, k); });
}

qsizetype ParamDataSet::set(ParamRow row)
{
    cutToWidths(row);
    if (row.Type.isEmpty())
        return -1;
    const qsizetype i = find(row.Type);
    if (i >= 0) {
        ParamRow &r = mutableAt(i);
        r.Htext = row.Htext;
        r.Filled = row.Filled;
        r.Color = row.Color;
        return i;
    }
    return insertSorted(std::move(row), [](const ParamRow &a, const ParamRow &b) {
        if (int c = compareText(a.Type, b.Type))
            return c < 0;
        return compareText(a.Htext, b.Htext) < 0;
    });
}

bool ParamDataSet::remove(const QString &key)
{
    const qsizetype i = find(key);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

// ---------------------------------------------------------------------------
// ControlDataSet

qsizetype ControlDataSet::find(const QString &type, int typeCount, const QString &login,
                               const QString &computer) const
{
    return indexOf([&](const ControlRow &r) {
        return r.TypeCount == typeCount && sameText(r.Type, type) && sameText(r.LoginName, login)
               && sameText(r.ComputerName, computer);
    });
}

qsizetype ControlDataSet::set(ControlRow row)
{
    cutToWidths(row);
    if (row.Type.isEmpty() || row.LoginName.isEmpty() || row.ComputerName.isEmpty())
        return -1;
    const qsizetype i = find(row.Type, row.TypeCount, row.LoginName, row.ComputerName);
    if (i >= 0) {
        ControlRow &r = mutableAt(i);
        r.InfoString = row.InfoString;
        r.InfoValue = row.InfoValue;
        return i;
    }
    return appendRow(std::move(row));
}

// ---------------------------------------------------------------------------
// UndoDataSet

qsizetype UndoDataSet::insert(UndoRow row)
{
    return insertSorted(std::move(row), [](const UndoRow &a, const UndoRow &b) {
        if (int c = compareText(a.Playtype, b.Playtype))
            return c < 0;
        if (int c = compareText(a.Category, b.Category))
            return c < 0;
        if (int c = compareText(a.Drillname, b.Drillname))
            return c < 0;
        return std::tie(a.Sequence, a.Undonr, a.Undosubnr) < std::tie(b.Sequence, b.Undonr, b.Undosubnr);
    });
}

// ---------------------------------------------------------------------------
// Shared operations

void ClearPlayTables(Tables &t)
{
    t.SequenceDataSet.clear();
    t.PartsDataSet.clear();
}

void ClearUndoJournal(Tables &t)
{
    t.UndoDataSet.clear();
}

int NextDrawingnr(const SequenceDataSet &seqs)
{
    int highest = 0;
    for (const SequenceRow &r : seqs)
        highest = std::max(highest, r.Drawingnr);
    return highest + 1;
}

int DrawingOfSequence(const SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    return i < 0 ? 0 : seqs.at(i).Drawingnr;
}

QString SequenceText(const SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    return i < 0 ? QString() : seqs.at(i).Text;
}

QString SequenceFocus(const SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    return i < 0 ? QString() : seqs.at(i).Focus;
}

QString SequenceExtra2(const SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    return i < 0 ? QString() : seqs.at(i).Extra2;
}

bool IsAnimationOnly(const SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    return i >= 0 && seqs.at(i).Animationonly;
}

void SetAnimationOnly(SequenceDataSet &seqs, int n, bool value)
{
    const qsizetype i = seqs.find(n);
    if (i >= 0)
        seqs.modify(i, [value](SequenceRow &r) { r.Animationonly = value; });
}

int SequenceCount(const SequenceDataSet &seqs)
{
    return int(seqs.size());
}

int DisplaySequenceCount(const SequenceDataSet &seqs)
{
    return int(std::count_if(seqs.begin(), seqs.end(), [](const SequenceRow &r) { return !r.Animationonly; }));
}

int DisplayNumberOf(const SequenceDataSet &seqs, int n)
{
    int count = 0;
    int seen = 0;
    for (const SequenceRow &r : seqs) {
        if (seen++ >= n)
            break;
        if (!r.Animationonly)
            ++count;
    }
    return count;
}

void AddSequence(SequenceDataSet &seqs, int n, int drawing, bool animationOnly)
{
    SequenceRow row;
    row.Sequence = n;
    row.Drawingnr = drawing;
    row.Animationonly = animationOnly;
    seqs.insert(std::move(row));
}

void DeleteSequenceRow(SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    if (i >= 0)
        seqs.removeAt(i);
}

bool PlayExists(const PlayDataSet &plays, const PlayKey &key)
{
    return plays.contains(key);
}

int NewTagnr(const Tables &t, const QString &code, int graphicnr, int sequence)
{
    const PartsDataSet &parts = t.PartsDataSet;
    if (sequence != 1) {
        const int previous = DrawingOfSequence(t.SequenceDataSet, sequence - 1);
        const int current = DrawingOfSequence(t.SequenceDataSet, sequence);
        if (previous != 0) {
            const auto [pf, pl] = parts.drawingRange(previous);
            const auto [cf, cl] = parts.drawingRange(current);
            for (qsizetype i = pf; i < pl; ++i) {
                const PartRow &cand = parts.at(i);
                if (cand.Type != code || cand.Graphicnr != graphicnr)
                    continue;
                bool used = false;
                for (qsizetype j = cf; j < cl && current != 0; ++j) {
                    if (parts.at(j).tagnr == cand.tagnr) {
                        used = true;
                        break;
                    }
                }
                if (!used)
                    return cand.tagnr;
            }
        }
    }
    int highest = 0;
    for (const PartRow &r : parts)
        highest = std::max(highest, r.tagnr);
    return highest + 1;
}

} // namespace pitchlore
