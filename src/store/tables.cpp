#include "store/tables.h"


#include <QHashFunctions>

#include <algorithm>
#include <tuple>

namespace pitchlore {

// ---------------------------------------------------------------------------
// Widths

void cutToWidths(PlayRow &r)
{
    cutInPlace(r.Playtype, 25);
    cutInPlace(r.Category, 25);
    cutInPlace(r.Drillname, 50);
    cutInPlace(r.Subcat1, 25);
    cutInPlace(r.Subcat2, 25);
    cutInPlace(r.Subcat3, 25);
    cutInPlace(r.Createdby, 20);
    cutInPlace(r.Credate, 20);
    cutInPlace(r.Moddate, 20);
    cutInPlace(r.Drilltime, 20);
    cutInPlace(r.Extra1, 50);
}

void cutToWidths(SequenceRow &r)
{
    cutInPlace(r.Extra2, 50);
}

void cutToWidths(PartRow &r)
{
    cutInPlace(r.Type, 8);
    cutInPlace(r.tekst, 255);
    cutInPlace(r.fontname, 255);
    cutInPlace(r.extra3, 25);
    cutInPlace(r.extra4, 25);
}

void cutToWidths(GraphRow &r)
{
    cutInPlace(r.Type, 8);
}

void cutToWidths(ParamRow &r)
{
    cutInPlace(r.Type, 8);
    cutInPlace(r.Htext, 255);
}

void cutToWidths(ControlRow &r)
{
    cutInPlace(r.Type, 15);
    cutInPlace(r.LoginName, 255);
    cutInPlace(r.ComputerName, 255);
    cutInPlace(r.InfoString, 255);
    cutInPlace(r.InfoValue, 255);
}

void cutToWidths(UndoRow &r)
{
    cutInPlace(r.Playtype, 25);
    cutInPlace(r.Category, 50);
    cutInPlace(r.Drillname, 50);
    cutInPlace(r.Action, 10);
    cutInPlace(r.Command, 100);
    cutToWidths(r.part);
}

// ---------------------------------------------------------------------------
// PlayDataSet

namespace {

// The case rule of sameText, applied once: ASCII directly, anything else
// through Qt's case folding (the same folding the comparison uses).
QString foldedText(const QString &text)
{
    bool upper = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toCaseFolded();
        upper = upper || (c.unicode() >= u'A' && c.unicode() <= u'Z');
    }
    if (!upper)
        return text; // shared, no copy
    QString out(text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *o++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return out;
}

} // namespace

FoldedPlayKey::FoldedPlayKey(const PlayKey &key)
    : Playtype(foldedText(key.Playtype))
    , Category(foldedText(key.Category))
    , Drillname(foldedText(key.Drillname))
{
}

std::size_t FoldedPlayKeyHash::operator()(const FoldedPlayKey &key) const
{
    return qHashMulti(0, key.Playtype, key.Category, key.Drillname);
}

qsizetype PlayDataSet::insert(PlayRow row)
{
    cutToWidths(row);
    if (row.Category.isEmpty() || row.Drillname.isEmpty())
        return -1;
    FoldedPlayKey key(row.key());
    const qsizetype i = size();
    if (!mIndex.try_emplace(key, i).second)
        return -1;
    mFolded.push_back(std::move(key));
    mRows.push_back(std::move(row));
    return i;
}

qsizetype PlayDataSet::find(const PlayKey &key) const
{
    const auto it = mIndex.find(FoldedPlayKey(key));
    return it == mIndex.end() ? -1 : it->second;
}

void PlayDataSet::assign(std::vector<PlayRow> rows, const std::vector<std::size_t> &runStarts)
{
    clear();
    std::vector<FoldedPlayKey> folded(rows.size());
    std::vector<char> kept(rows.size(), 0);
    mIndex.reserve(rows.size());
    // The runs from the last to the first, each from its first row on: the
    // first row met this way of each key is the one kept. Rows before the
    // first start count as a run of their own.
    // Rows of one folder mostly share the very texts of their type and
    // category (the scan reads them so): those are folded once.
    QString lastType, lastCategory;
    FoldedPlayKey lastFolded;
    const auto takeRun = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            PlayRow &row = rows[i];
            cutToWidths(row);
            if (row.Category.isEmpty() || row.Drillname.isEmpty())
                continue;
            FoldedPlayKey &key = folded[i];
            const bool sameType = row.Playtype.isSharedWith(lastType);
            const bool sameCategory = row.Category.isSharedWith(lastCategory);
            key.Playtype = sameType ? lastFolded.Playtype : foldedText(row.Playtype);
            key.Category = sameCategory ? lastFolded.Category : foldedText(row.Category);
            key.Drillname = foldedText(row.Drillname);
            lastType = row.Playtype;
            lastCategory = row.Category;
            lastFolded.Playtype = key.Playtype;
            lastFolded.Category = key.Category;
            kept[i] = mIndex.try_emplace(key, qsizetype(i)).second;
        }
    };
    std::size_t runEnd = rows.size();
    for (auto start = runStarts.crbegin(); start != runStarts.crend(); ++start) {
        const std::size_t begin = std::min(*start, runEnd);
        takeRun(begin, runEnd);
        runEnd = begin;
    }
    takeRun(0, runEnd);
    // Then the rows kept, in the order they came, and the index pointed at
    // where they went.
    std::vector<qsizetype> position(rows.size(), -1);
    mRows.reserve(rows.size());
    mFolded.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!kept[i])
            continue;
        position[i] = qsizetype(mRows.size());
        mRows.push_back(std::move(rows[i]));
        mFolded.push_back(std::move(folded[i]));
    }
    for (auto &entry : mIndex)
        entry.second = position[std::size_t(entry.second)];
}

void PlayDataSet::sortByKey()
{
    // Each text column: case-insensitive first, exact as tie-break
    // (compareText), with the folded forms made once.
    const auto less = [this](std::size_t a, std::size_t b) {
        const FoldedPlayKey &fa = mFolded[a];
        const FoldedPlayKey &fb = mFolded[b];
        const PlayRow &ra = mRows[a];
        const PlayRow &rb = mRows[b];
        if (int c = fa.Playtype.compare(fb.Playtype))
            return c < 0;
        if (int c = ra.Playtype.compare(rb.Playtype))
            return c < 0;
        if (int c = fa.Category.compare(fb.Category))
            return c < 0;
        if (int c = ra.Category.compare(rb.Category))
            return c < 0;
        if (int c = fa.Drillname.compare(fb.Drillname))
            return c < 0;
        return ra.Drillname.compare(rb.Drillname) < 0;
    };
    std::vector<std::size_t> order(mRows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The scan lists folders and files nearly in this order already; a
    // catalogue that is sorted keeps its rows and its index.
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<PlayRow> rows;
    std::vector<FoldedPlayKey> keys;
    rows.reserve(order.size());
    keys.reserve(order.size());
    for (std::size_t i : order) {
        rows.push_back(std::move(mRows[i]));
        keys.push_back(std::move(mFolded[i]));
    }
    mRows = std::move(rows);
    mFolded = std::move(keys);
    reindex();
}

void PlayDataSet::clear()
{
    mRows.clear();
    mFolded.clear();
    mIndex.clear();
}

void PlayDataSet::removeAt(qsizetype i)
{
    mRows.erase(mRows.begin() + i);
    mFolded.erase(mFolded.begin() + i);
    reindex();
}

void PlayDataSet::rekey(qsizetype i, const PlayKey &before)
{
    const PlayRow &r = mRows[std::size_t(i)];
    if (r.Playtype == before.Playtype && r.Category == before.Category && r.Drillname == before.Drillname)
        return;
    FoldedPlayKey key(r.key());
    if (key == mFolded[std::size_t(i)])
        return;
    mFolded[std::size_t(i)] = std::move(key);
    reindex();
}

void PlayDataSet::reindex()
{
    // Rows changed in place may share a key; the first one is found, as a
    // walk over the rows would find it.
    mIndex.clear();
    mIndex.reserve(mFolded.size());
    for (std::size_t i = 0; i < mFolded.size(); ++i)
        mIndex.try_emplace(mFolded[i], qsizetype(i));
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

std::pair<qsizetype, qsizetype> PartsDataSet::drawingRange(int drawing, qsizetype from, qsizetype count) const
{
    // A walk in storage order names where the drawing should start: its end
    // is then found by steps that double from there and a search between the
    // last two, which looks at a few of its rows instead of all of them. The
    // sequences of a play mostly hold the same elements: the count of the one
    // before, when it is right, takes two looks.
    const auto at = [&](qsizetype i) { return mRows[std::size_t(i)].Drawingnr; };
    if (from >= 0 && from < size() && at(from) == drawing && (from == 0 || at(from - 1) < drawing)) {
        const qsizetype guess = from + count;
        if (count > 0 && guess <= size() && at(guess - 1) == drawing && (guess == size() || at(guess) != drawing))
            return {from, guess};
        qsizetype inside = from; // a row of the drawing
        qsizetype step = 1;
        while (inside + step < size() && at(inside + step) == drawing) {
            inside += step;
            step *= 2;
        }
        const auto end = mRows.begin() + std::min(inside + step, size());
        const auto last = std::upper_bound(mRows.begin() + inside + 1, end, drawing,
                                           [](int d, const PartRow &r) { return d < r.Drawingnr; });
        return {from, qsizetype(last - mRows.begin())};
    }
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
