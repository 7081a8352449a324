/*
 * Keeps the working tables in memory and holds the rules by which their rows are found again. Text
 * keys are cut to their field widths before a row is stored, so rows are compared by what fits.
 * Sequences and parts stay sorted and are searched by halving, which makes their order a
 * precondition of every lookup. Plays stand in any order and are found through a hash index of row
 * positions, which must be renewed whenever rows move. The functions at the end join sequences to
 * parts through the drawing number, where 0 means that there is no drawing.
 */
#include "store/tables.h"



#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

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
    // The part widths are named constants, unlike the plain numbers of the other rows.
    cutInPlace(r.Type, kPartTypeWidth);
    cutInPlace(r.tekst, kPartTextWidth);
    cutInPlace(r.fontname, kPartTextWidth);
    cutInPlace(r.extra3, kPartExtraWidth);
    cutInPlace(r.extra4, kPartExtraWidth);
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
    // The journal row carries a whole part, whose texts are cut by the part's own rule.
    cutToWidths(r.part);
}

// ---------------------------------------------------------------------------
// PlayDataSet

namespace {

// An odd factor: multiplying by it modulo 2^64 sends different values to different values, so this
// step loses nothing.
constexpr std::uint64_t kHashFactor = 0x9e3779b97f4a7c15ULL;

// Four UTF-16 units of plain ASCII with their capitals made small, at once:
// a unit from 'A' to 'Z' gets its 0x20 bit. No unit is above 0x7f, so no sum
// carries into the next unit.
std::uint64_t smallAscii4(std::uint64_t units)
{
    constexpr std::uint64_t kOnes = 0x0001000100010001ULL;
    // For 'A' (0x41) the sum is 0x41 + 0x3f = 0x80, so the bit is set; for '@' (0x40) it is 0x7f
    // and the bit stays clear.
    const std::uint64_t fromA = units + (0x80 - 'A') * kOnes;     // 0x80 set from 'A' on
    // 'Z' (0x5a) gives 0x5a + 0x25 = 0x7f, still clear, while '[' (0x5b) gives 0x80.
    const std::uint64_t pastZ = units + (0x80 - 'Z' - 1) * kOnes; // 0x80 set past 'Z'
    // What remains is 0x80 in each capital's unit; shifted right by two it is 0x20, which turns
    // 0x41 into 0x61.
    return units | ((fromA & ~pastZ & 0x80 * kOnes) >> 2);
}

// Covers the bits from 0x80 up in each of the four units, so one test finds out whether any of
// them is outside ASCII.
constexpr std::uint64_t kNotAscii4 = 0xff80ff80ff80ff80ULL;

// The hash of UTF-16 units four at a time; with `fold`, plain ASCII units
// are made small first, and any other unit gives up (returns false).
template<bool Fold>
bool hashUnits(QStringView text, std::uint64_t &hash)
{
    const char16_t *p = text.utf16();
    qsizetype n = text.size();
    // The length goes in first because the last block is padded with zeros: "ab" and "ab" followed
    // by a null character would otherwise hash alike.
    std::uint64_t h = std::uint64_t(n) * kHashFactor;
    const auto take = [&h](std::uint64_t units) {
        if constexpr (Fold) {
            if (units & kNotAscii4)
                return false;
            units = smallAscii4(units);
        }
        h = (h ^ units) * kHashFactor;
        // Multiplying carries differences only towards the high bits; this brings them back down
        // for the next block.
        h ^= h >> 31;
        return true;
    };
    for (; n >= 4; n -= 4, p += 4) {
        std::uint64_t units;
        // Copied rather than read through a cast pointer, since the text need not be aligned for a
        // 64-bit read.
        std::memcpy(&units, p, 8);
        if (!take(units))
            return false;
    }
    if (n > 0) {
        // One to three units are left. Six units, for example, make one full block and then a copy
        // of 4 bytes, with the upper half of the block zero.
        std::uint64_t units = 0;
        std::memcpy(&units, p, std::size_t(n) * 2);
        if (!take(units))
            return false;
    }
    // Written only on success, so a text given up halfway leaves the caller's value alone.
    hash = h;
    return true;
}

// Whether two rows (or a row and a key) have the same key: the rule of
// PlayKey::matches.
template<class A, class B>
bool sameKey(const A &a, const B &b)
{
    // The name comes first because rows of one folder mostly share type and category, so it is the
    // likeliest to differ.
    return sameText(a.Drillname, b.Drillname) && sameText(a.Category, b.Category) && sameText(a.Playtype, b.Playtype);
}

} // namespace

// ---------------------------------------------------------------------------
// PlayKeyIndex

std::uint64_t PlayKeyIndex::partHash(QStringView text)
{
    // Texts that sameText holds equal must get one hash, or a lookup would miss them. "Über" stops
    // the first pass at its first letter and is hashed whole as "über"; an empty text gives 0.
    std::uint64_t h = 0;
    // Plain ASCII (nearly every key) is folded as it is hashed; anything
    // else with Qt's case folding (the folding of sameText), whose ASCII
    // is small already.
    if (!hashUnits<true>(text, h))
        hashUnits<false>(text.toString().toCaseFolded(), h);
    return h;
}

std::uint32_t PlayKeyIndex::keyHash(std::uint64_t type, std::uint64_t category, std::uint64_t name)
{
    // The category is rotated by 21 bits so that type and category are not interchangeable.
    // Without it, a type and category with the same text would cancel to 0.
    std::uint64_t h = (type ^ (category << 21 | category >> 43)) * kHashFactor;
    h = (h ^ name) * 0xc2b2ae3d27d4eb4fULL;
    h ^= h >> 29;
    h *= kHashFactor;
    // The high half is taken, since multiplication mixes into it bits from the whole value.
    return std::uint32_t(h >> 32);
}

// Slots and count go together. An index without slots is a valid state, from which grow starts
// again at 16.
void PlayKeyIndex::clear()
{
    mSlots.clear();
    mCount = 0;
}

void PlayKeyIndex::reserve(std::size_t n)
{
    // The room is a power of two, as the mask in rehash requires, and at least twice n, so n
    // entries fill no more than half of it. For n = 100 it doubles from 16 up to 256; it never
    // shrinks.
    std::size_t room = 16;
    while (room < 2 * n)
        room *= 2;
    if (room > mSlots.size())
        rehash(room);
}

void PlayKeyIndex::grow()
{
    // The minimum of 16 matters for an index without slots, where doubling would stay at 0.
    rehash(std::max<std::size_t>(16, mSlots.size() * 2));
}

// Moves the entries to a table of `room` slots without looking at any row, because each slot
// carries its hash in the high half. `room` must be a power of two and larger than the number of
// entries, or the probing below finds no free slot.
void PlayKeyIndex::rehash(std::size_t room)
{
    std::vector<std::uint64_t> old(room, 0);
    old.swap(mSlots);
    const std::size_t mask = room - 1;
    for (const std::uint64_t slot : old) {
        // Zero marks a free slot.
        if (slot == 0)
            continue;
        // The hash names the first slot to try; a taken one passes the entry on to the next,
        // wrapping round at the end.
        std::size_t i = std::uint32_t(slot >> 32) & mask;
        while (mSlots[i] != 0)
            i = (i + 1) & mask;
        mSlots[i] = slot;
    }
}

// ---------------------------------------------------------------------------
// PlayDataSet

qsizetype PlayDataSet::insert(PlayRow row)
{
    // Cutting comes before the key check: two names that differ only from their 51st character on
    // are one key, and the second row is refused with -1.
    cutToWidths(row);
    if (row.Category.isEmpty() || row.Drillname.isEmpty())
        return -1;
    const qsizetype i = size();
    // The new row is not in mRows yet, so the index is given the position it is about to have, and
    // the comparison uses `row` itself. Hence the row may be moved only after this call.
    if (!mIndex.insert(PlayKeyIndex::keyHash(row), i, [&](qsizetype j) { return sameKey(mRows[std::size_t(j)], row); }))
        return -1;
    mRows.push_back(std::move(row));
    return i;
}

qsizetype PlayDataSet::find(const PlayKey &key) const
{
    // The hash narrows the search and sameKey decides, so two keys with the same hash are not
    // confused. The key is compared as given, without cutting.
    return mIndex.find(PlayKeyIndex::keyHash(key), [&](qsizetype i) { return sameKey(mRows[std::size_t(i)], key); });
}

// On a shared key, a later run wins over an earlier one, and within a run the earlier row wins.
// With five rows and starts {0, 3}, rows 3 and 4 are taken first, then 0 to 2; if row 1 has the
// key of row 4, row 1 is dropped. The starts must be ascending.
void PlayDataSet::assign(std::vector<PlayRow> rows, const std::vector<std::size_t> &runStarts)
{
    clear();
    std::vector<char> kept(rows.size(), 0);
    mIndex.reserve(rows.size());
    // The runs from the last to the first, each from its first row on: the
    // first row met this way of each key is the one kept. Rows before the
    // first start count as a run of their own.
    // Rows of one folder mostly share the very texts of their type and
    // category (the scan reads them so): those are hashed once.
    QString lastType, lastCategory;
    // The hash of the empty text, which is what both remembered texts start as, so a first row
    // that shares them gets the right value.
    std::uint64_t typeHash = PlayKeyIndex::partHash(lastType);
    std::uint64_t categoryHash = typeHash;
    const auto takeRun = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            PlayRow &row = rows[i];
            cutToWidths(row);
            if (row.Category.isEmpty() || row.Drillname.isEmpty())
                continue;
            if (!row.Playtype.isSharedWith(lastType)) {
                // Holding a copy keeps the shared characters alive, so an equal address later on
                // really means the same text.
                lastType = row.Playtype;
                typeHash = PlayKeyIndex::partHash(lastType);
            }
            if (!row.Category.isSharedWith(lastCategory)) {
                lastCategory = row.Category;
                categoryHash = PlayKeyIndex::partHash(lastCategory);
            }
            const std::uint32_t hash = PlayKeyIndex::keyHash(typeHash, categoryHash, PlayKeyIndex::partHash(row.Drillname));
            // Until the end the index holds positions in `rows`, not in mRows, and the comparison
            // has to read from there.
            kept[i] = mIndex.insert(hash, qsizetype(i), [&](qsizetype j) { return sameKey(rows[std::size_t(j)], row); });
        }
    };
    std::size_t runEnd = rows.size();
    for (auto start = runStarts.crbegin(); start != runStarts.crend(); ++start) {
        // A start past the end is brought back to the end, which makes its run empty.
        const std::size_t begin = std::min(*start, runEnd);
        takeRun(begin, runEnd);
        runEnd = begin;
    }
    // With no starts at all, this takes every row as one run.
    takeRun(0, runEnd);
    // Then the rows kept, closed up in the order they came (nearly always
    // all of them, which then stay where they are), and the index pointed
    // at where they went.
    std::vector<qsizetype> position(rows.size(), -1);
    // If row 1 of five is dropped, the positions become 0, -1, 1, 2, 3. The -1 is never looked up,
    // since a dropped row did not enter the index.
    std::size_t to = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!kept[i])
            continue;
        if (to != i)
            rows[to] = std::move(rows[i]);
        position[i] = qsizetype(to++);
    }
    if (to != rows.size()) {
        rows.erase(rows.begin() + std::ptrdiff_t(to), rows.end());
        // When nothing was dropped, every position is still right and this step is not needed.
        mIndex.renumber([&](qsizetype i) { return position[std::size_t(i)]; });
    }
    mRows = std::move(rows);
}

std::vector<PlayRow> PlayDataSet::takeRows()
{
    // The index must not outlive the rows it points at; the table is empty and usable afterwards.
    mIndex.clear();
    return std::exchange(mRows, {});
}

void PlayDataSet::sortByKey()
{
    // Each text column: case-insensitive first, exact as tie-break
    // (compareText).
    const auto less = [](const PlayRow &a, const PlayRow &b) {
        if (int c = compareText(a.Playtype, b.Playtype))
            return c < 0;
        if (int c = compareText(a.Category, b.Category))
            return c < 0;
        return compareText(a.Drillname, b.Drillname) < 0;
    };
    // The scan lists folders and files nearly in this order already; a
    // catalogue that is sorted keeps its rows and its index.
    if (std::is_sorted(mRows.begin(), mRows.end(), less))
        return;
    // Moved rows make the stored positions wrong, so the index is rebuilt right after the sort.
    std::stable_sort(mRows.begin(), mRows.end(), less);
    reindex();
}

void PlayDataSet::clear()
{
    mRows.clear();
    mIndex.clear();
}

void PlayDataSet::removeAt(qsizetype i)
{
    mRows.erase(mRows.begin() + i);
    // Every row behind the removed one moves up by one, hence the full rebuild. Each call costs a
    // walk over the whole table.
    reindex();
}

// To be called after row i got its new key, with the key it had before. A change from "Corner" to
// "CORNER" needs no work, as both spellings hash and compare alike.
void PlayDataSet::rekey(qsizetype i, const PlayKey &before)
{
    // A key that folds as before keeps its place in the index.
    if (sameKey(mRows[std::size_t(i)], before))
        return;
    reindex();
}

void PlayDataSet::reindex()
{
    // Rows changed in place may share a key; the first one is found, as a
    // walk over the rows would find it.
    mIndex.clear();
    mIndex.reserve(mRows.size());
    // Going from front to back lets the first of several equal keys enter; the index refuses the
    // later ones, which stay in the table.
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        const PlayRow &row = mRows[i];
        mIndex.insert(PlayKeyIndex::keyHash(row), qsizetype(i), [&](qsizetype j) { return sameKey(mRows[std::size_t(j)], row); });
    }
}

// ---------------------------------------------------------------------------
// SequenceDataSet

qsizetype SequenceDataSet::insert(SequenceRow row)
{
    // A sequence number occurs once; a second row with it is refused rather than replacing the
    // first.
    if (find(row.Sequence) >= 0)
        return -1;
    return insertSorted(std::move(row),
                        [](const SequenceRow &a, const SequenceRow &b) { return a.Sequence < b.Sequence; });
}

qsizetype SequenceDataSet::find(int sequence) const
{
    // Halving relies on the rows being sorted by Sequence, so that field may be changed only
    // through renumber.
    const auto it = std::lower_bound(mRows.begin(), mRows.end(), sequence,
                                     [](const SequenceRow &r, int n) { return r.Sequence < n; });
    if (it != mRows.end() && it->Sequence == sequence)
        return qsizetype(it - mRows.begin());
    return -1;
}

void SequenceDataSet::renumber(qsizetype i, int newSequence)
{
    // Works on a copy, since removing the row destroys the original. The caller must make sure
    // that newSequence is free, as it is not checked here; index i may name another row
    // afterwards.
    SequenceRow row = at(i);
    removeAt(i);
    row.Sequence = newSequence;
    insertSorted(std::move(row), [](const SequenceRow &a, const SequenceRow &b) { return a.Sequence < b.Sequence; });
}

// ---------------------------------------------------------------------------
// PartsDataSet

qsizetype PartsDataSet::insert(PartRow row)
{
    // There is no check for duplicates: parts that storageLess ranks equal stay in the order they
    // were inserted.
    return insertSorted(std::move(row), storageLess);
}

qsizetype PartsDataSet::find(int drawing, int partnr) const
{
    // Only the two numbers are set, so the search depends on storageLess ordering by drawing and
    // then part number.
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
    // The hint is used only if it is the very first row of the drawing. A stale one costs time,
    // not correctness: the full search below takes over.
    if (from >= 0 && from < size() && at(from) == drawing && (from == 0 || at(from - 1) < drawing)) {
        const qsizetype guess = from + count;
        if (count > 0 && guess <= size() && at(guess - 1) == drawing && (guess == size() || at(guess) != drawing))
            return {from, guess};
        // If the drawing holds rows 10 to 15 and `from` is 10, the steps reach 11 and 13, and then
        // 17 is outside. The search looks at rows 14 to 16 and ends at 16, giving {10, 16}.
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
    // For a drawing without parts both ends meet, giving an empty range rather than an error.
    const auto lo = std::lower_bound(mRows.begin(), mRows.end(), drawing,
                                     [](const PartRow &r, int d) { return r.Drawingnr < d; });
    const auto hi = std::upper_bound(lo, mRows.end(), drawing,
                                     [](int d, const PartRow &r) { return d < r.Drawingnr; });
    return {qsizetype(lo - mRows.begin()), qsizetype(hi - mRows.begin())};
}

// The result holds table indexes, which are good only until parts are inserted, removed or
// reordered. Part 1 on level 2 comes after part 2 on level 1.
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

// If `to` already has parts, the two drawings become one, with their parts merged in storage
// order.
void PartsDataSet::renumberDrawing(int from, int to)
{
    if (from == to)
        return;
    for (PartRow &r : mRows) {
        if (r.Drawingnr == from)
            r.Drawingnr = to;
    }
    // The changed rows still stand where their old number put them; without this sort the halving
    // searches would miss them.
    std::stable_sort(mRows.begin(), mRows.end(), storageLess);
}

void PartsDataSet::setPartnr(qsizetype i, int partnr)
{
    // The part number belongs to the sort order, so the row is taken out and inserted anew. Index
    // i may name another row afterwards.
    PartRow row = at(i);
    removeAt(i);
    row.Partnr = partnr;
    insert(std::move(row));
}

qsizetype PartsDataSet::removeDrawing(int drawing)
{
    const auto [first, last] = drawingRange(drawing);
    // The range excludes its last index, so a drawing without parts erases nothing and returns 0.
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
        // Only the bitmap is replaced; number and type order the table and stay as stored.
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
    // Cut like the stored Type, so a longer key still finds its row: "ABCDEFGHIJ" is looked up as
    // "ABCDEFGH". Keys that share their first 8 characters are therefore one setting.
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
        // Htext can change in place although it is part of the sort below: set keeps each Type to
        // one row, so the Htext tie-break does not come into play.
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
    // Rows stand in the order they were added, so this walks them all; one row belongs to one
    // type, count, login and computer together.
    return indexOf([&](const ControlRow &r) {
        return r.TypeCount == typeCount && sameText(r.Type, type) && sameText(r.LoginName, login)
               && sameText(r.ComputerName, computer);
    });
}

qsizetype ControlDataSet::set(ControlRow row)
{
    // Cutting before the lookup lets an overlong name meet its stored, cut form instead of adding
    // a second row.
    cutToWidths(row);
    if (row.Type.isEmpty() || row.LoginName.isEmpty() || row.ComputerName.isEmpty())
        return -1;
    const qsizetype i = find(row.Type, row.TypeCount, row.LoginName, row.ComputerName);
    if (i >= 0) {
        ControlRow &r = mutableAt(i);
        // Only the two values change; the key texts keep the spelling they were first stored with.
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
    // Sorted by play, then sequence, then the two undo numbers, so the steps of one sequence stand
    // together. Duplicates are accepted and keep their insertion order.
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
    // Sequences and parts are cleared together because they refer to each other by drawing number.
    // The undo journal stays and has its own function.
    t.SequenceDataSet.clear();
    t.PartsDataSet.clear();
}

void ClearUndoJournal(Tables &t)
{
    t.UndoDataSet.clear();
}

int NextDrawingnr(const SequenceDataSet &seqs)
{
    // An empty table gives 1, which keeps 0 free as the sign for no drawing. Gaps are not
    // refilled: drawings 1 and 3 give 4.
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
    // A missing sequence and one without text both read as empty, so this cannot be used to test
    // whether a sequence exists.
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
    // The flag is not part of the sort order, which is what allows changing it through modify.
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
    // Counts by row position, not by Sequence, so n means sequence n only while the numbers run 1,
    // 2, 3 without gaps. With sequence 2 animation only, n = 3 gives 2, and n = 2 gives 1, the
    // number of the step before it. An n past the end gives the full count.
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
    // If n is already taken the insert is refused and the old row stays, without notice to the
    // caller.
    seqs.insert(std::move(row));
}

void DeleteSequenceRow(SequenceDataSet &seqs, int n)
{
    const qsizetype i = seqs.find(n);
    // Only the sequence row goes; the parts of its drawing stay in their own table.
    if (i >= 0)
        seqs.removeAt(i);
}

bool PlayExists(const PlayDataSet &plays, const PlayKey &key)
{
    return plays.contains(key);
}

// Picks the tag that ties a new part to the same element one sequence earlier. If the previous
// drawing has matching parts with tags 4 and 7 and the current one already uses 4, the result is
// 7; if both are used and the highest tag is 9, it is 10. Nothing is reserved, so the part must be
// inserted before the next call.
int NewTagnr(const Tables &t, const QString &code, int graphicnr, int sequence)
{
    const PartsDataSet &parts = t.PartsDataSet;
    // The first sequence has no predecessor to carry a tag over from.
    if (sequence != 1) {
        const int previous = DrawingOfSequence(t.SequenceDataSet, sequence - 1);
        const int current = DrawingOfSequence(t.SequenceDataSet, sequence);
        if (previous != 0) {
            const auto [pf, pl] = parts.drawingRange(previous);
            const auto [cf, cl] = parts.drawingRange(current);
            for (qsizetype i = pf; i < pl; ++i) {
                const PartRow &cand = parts.at(i);
                // The type must match exactly here, including case, unlike the lookups through
                // sameText.
                if (cand.Type != code || cand.Graphicnr != graphicnr)
                    continue;
                bool used = false;
                // A current sequence without a drawing uses no tags, so the first matching
                // candidate is taken.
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
    // The highest tag is sought over all drawings, not just these two, so a new tag cannot meet
    // one used elsewhere in the play. With no parts the first tag is 1.
    int highest = 0;
    for (const PartRow &r : parts)
        highest = std::max(highest, r.tagnr);
    return highest + 1;
}

} // namespace pitchlore
