#pragma once

#include "store/table.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace pitchlore {

// ---------------------------------------------------------------------------
// The play key: (type, category, name). Rows that name a play (the catalogue,
// the journal) carry the same three fields, so the key compares with and
// writes into any of them.
struct PlayKey
{
    QString Playtype;
    QString Category;
    QString Drillname;

    // The rule of every play lookup: the three fields without regard to case.
    // `row` is another key or any row with the three key fields.
    template <typename Row = PlayKey>
    bool matches(const Row &row) const
    {
        return sameText(Drillname, row.Drillname) && sameText(Category, row.Category)
               && sameText(Playtype, row.Playtype);
    }
    // Exact equality, case included (a rename that only changes the case is a change).
    bool operator==(const PlayKey &) const = default;

    // Writes the key into the three key fields of a row.
    template <typename Row>
    void writeTo(Row &row) const
    {
        row.Playtype = Playtype;
        row.Category = Category;
        row.Drillname = Drillname;
    }
};

// ---------------------------------------------------------------------------
// PlayDataSet: the catalogue, one row per play on disk.
struct PlayRow
{
    QString Playtype;  // 25
    QString Category;  // 25, required
    QString Drillname; // 50, required
    int Playnr = 0;
    QString Intro; // memo
    int Quality = 0;
    int Nrplayers = 0;
    int Nrballs = 0;
    int Agegroup = 0;
    int Hide = 0;
    QString Subcat1, Subcat2, Subcat3; // 25 each
    QString Createdby;                 // 20
    QString Credate;                   // 20
    QString Moddate;                   // 20
    QString Drilltime;                 // 20
    QString Extra1;                    // 50

    PlayKey key() const { return {Playtype, Category, Drillname}; }
    // A catalogue row for a play known only by its key.
    static PlayRow withKey(const PlayKey &key)
    {
        PlayRow row;
        key.writeTo(row);
        return row;
    }
};
void cutToWidths(PlayRow &row);

// The catalogue's index: an open-addressed table from the hash of a key,
// folded with the case rule of sameText, to a row. The rows themselves judge
// whether a stored row has the key looked for, so the index keeps no copy of
// any key.
class PlayKeyIndex
{
public:
    // The hash of one key part, folded; the hash of a key from its parts.
    static std::uint64_t partHash(QStringView text);
    static std::uint32_t keyHash(std::uint64_t type, std::uint64_t category, std::uint64_t name);
    // `key` is a key or any row with the three key fields.
    template<class Key>
    static std::uint32_t keyHash(const Key &key)
    {
        return keyHash(partHash(key.Playtype), partHash(key.Category), partHash(key.Drillname));
    }

    void clear();
    // Room for n rows without growing.
    void reserve(std::size_t n);
    // The row stored under `hash` that `has(row)` accepts, or -1.
    template<class Has>
    qsizetype find(std::uint32_t hash, Has &&has) const
    {
        if (mSlots.empty())
            return -1;
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = mSlots[i];
            if (slot == 0)
                return -1;
            if (std::uint32_t(slot >> 32) == hash && has(qsizetype(std::uint32_t(slot)) - 1))
                return qsizetype(std::uint32_t(slot)) - 1;
        }
    }
    // Stores `row` under `hash` unless a row that `has` accepts is stored
    // there already; returns whether it stored it.
    template<class Has>
    bool insert(std::uint32_t hash, qsizetype row, Has &&has)
    {
        if ((mCount + 1) * 2 > mSlots.size())
            grow();
        const std::size_t mask = mSlots.size() - 1;
        std::size_t i = hash & mask;
        for (; mSlots[i] != 0; i = (i + 1) & mask) {
            if (std::uint32_t(mSlots[i] >> 32) == hash && has(qsizetype(std::uint32_t(mSlots[i])) - 1))
                return false;
        }
        mSlots[i] = std::uint64_t(hash) << 32 | std::uint64_t(row + 1);
        ++mCount;
        return true;
    }
    // Points every stored row r at newRow(r).
    template<class F>
    void renumber(F &&newRow)
    {
        for (std::uint64_t &slot : mSlots) {
            if (slot != 0)
                slot = (slot & ~std::uint64_t(0xffffffff)) | std::uint64_t(newRow(qsizetype(std::uint32_t(slot)) - 1) + 1);
        }
    }

private:
    void grow();
    void rehash(std::size_t room);

    // The key's hash in the high half, the row + 1 in the low half; 0 is free.
    std::vector<std::uint64_t> mSlots;
    std::size_t mCount = 0;
};

// The catalogue keeps an index from folded key to row, so every lookup by
// key costs the same whatever the number of plays. Every change of rows goes
// through the operations below, which keep the index in step.
class PlayDataSet : private Table<PlayRow>
{
public:
    using Table<PlayRow>::value_type;
    using Table<PlayRow>::const_iterator;
    using Table<PlayRow>::size;
    using Table<PlayRow>::isEmpty;
    using Table<PlayRow>::at;
    using Table<PlayRow>::operator[];
    using Table<PlayRow>::begin;
    using Table<PlayRow>::end;
    using Table<PlayRow>::rows;
    using Table<PlayRow>::indexOf;
    using Table<PlayRow>::indexesWhere;

    // Appends a row unless its key is already catalogued or a required field
    // is empty; returns the row's index or -1.
    qsizetype insert(PlayRow row);
    qsizetype find(const PlayKey &key) const;
    bool contains(const PlayKey &key) const { return find(key) >= 0; }
    // Replaces every row at once (the catalogue scan), with the rules of
    // insert: a row with an empty required field or a key met before is left
    // out.
    void assign(std::vector<PlayRow> rows) { assign(std::move(rows), {0}); }
    // The same for rows that come in runs (one per folder, in listing order,
    // each run starting at its index in runStarts): a key met in several
    // runs keeps its row of the last run, and within a run its first row.
    // The rows kept stay in the order they came.
    void assign(std::vector<PlayRow> rows, const std::vector<std::size_t> &runStarts);
    // Empties the catalogue and hands its rows over, to be read over by the
    // scan that assigns the catalogue anew.
    std::vector<PlayRow> takeRows();
    // Sort order "Playtype;Category;Drillname".
    void sortByKey();

    void clear();
    void removeAt(qsizetype i);
    // Changes row i in place (widths enforced afterwards); a change of the
    // key is taken into the index.
    template<class F>
    void modify(qsizetype i, F &&change)
    {
        PlayRow &r = mutableAt(i);
        const PlayKey before = r.key();
        change(r);
        cutToWidths(r);
        rekey(i, before);
    }

private:
    void rekey(qsizetype i, const PlayKey &before);
    void reindex();

    PlayKeyIndex mIndex;
};

// ---------------------------------------------------------------------------
// SequenceDataSet: the sequences of the current play, sorted by Sequence.
struct SequenceRow
{
    int Sequence = 0;
    bool Animationonly = false;
    int Drawingnr = 0;
    QString Text;   // memo, RTF source
    QString Focus;  // memo
    QString Extra2; // 50
};
void cutToWidths(SequenceRow &row);

class SequenceDataSet : public Table<SequenceRow>
{
public:
    // Inserts in sequence order; -1 when sequence Sequence already exists.
    qsizetype insert(SequenceRow row);
    qsizetype find(int sequence) const;
    // Changes the number of the row at index i and keeps the order.
    void renumber(qsizetype i, int newSequence);
};

// ---------------------------------------------------------------------------
// PartsDataSet: the elements of every drawing of the current play, in the
// storage order "Drawingnr;Partnr".
struct PartRow
{
    int Drawingnr = 0;
    int Partnr = 0;
    int Graphicnr = 0;
    QString Type; // 8
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int thickness = 0;
    int rotation = 0;
    int arrow = 0;
    int color = 0;
    int color2 = 0;
    QString tekst;    // 255
    QString fontname; // 255
    int tagnr = 0;
    int level = 0;
    int transparent = 0;
    QString extra3; // 25
    QString extra4; // 25
    int Selected = 0; // 0 no, 1 yes, 2 about to be selected, 3 about to be released

    bool operator==(const PartRow &) const = default;
};
// The widths of an element row's texts: the type, the text and font name,
// the extras.
inline constexpr qsizetype kPartTypeWidth = 8;
inline constexpr qsizetype kPartTextWidth = 255;
inline constexpr qsizetype kPartExtraWidth = 25;
void cutToWidths(PartRow &row);

class PartsDataSet : public Table<PartRow>
{
public:
    // Inserts in storage order (after any row with the same key).
    qsizetype insert(PartRow row);
    // A row built in place at the end, for readers, whose rows come in
    // storage order: `fill(row)` sets it and returns false to drop it again.
    // A row that does not belong at the end is moved to where it does.
    template<class Fill>
    bool appendBuilt(Fill &&fill)
    {
        PartRow &row = mRows.emplace_back();
        if (!fill(row)) {
            mRows.pop_back();
            return false;
        }
        cutToWidths(row);
        if (mRows.size() > 1 && storageLess(row, mRows[mRows.size() - 2])) {
            PartRow moved = std::move(row);
            mRows.pop_back();
            insert(std::move(moved));
        }
        return true;
    }
    static bool storageLess(const PartRow &a, const PartRow &b)
    {
        return a.Drawingnr != b.Drawingnr ? a.Drawingnr < b.Drawingnr : a.Partnr < b.Partnr;
    }
    qsizetype find(int drawing, int partnr) const;
    // Index range [first, last) of one drawing's records in storage order;
    // `from` may name where the range is expected to start, and `count` how
    // many records it is expected to hold.
    std::pair<qsizetype, qsizetype> drawingRange(int drawing, qsizetype from = -1, qsizetype count = -1) const;
    // Indexes of one drawing in drawing order "Drawingnr;Level;Partnr".
    QList<qsizetype> levelOrder(int drawing) const;
    // Moves every record of one drawing to another drawing number.
    void renumberDrawing(int from, int to);
    // Changes the Partnr of row i and keeps the storage order.
    void setPartnr(qsizetype i, int partnr);
    qsizetype removeDrawing(int drawing);
};

// ---------------------------------------------------------------------------
// GraphDataSet: the symbol bitmaps of the editor's palettes.
struct GraphRow
{
    int Graphicnr = 0;
    QString Type; // 8
    QImage Graphic;
};
void cutToWidths(GraphRow &row);

class GraphDataSet : public Table<GraphRow>
{
public:
    // Inserts, or replaces the bitmap of the row with the same key.
    qsizetype set(GraphRow row);
    qsizetype find(int graphicnr, const QString &type) const;
};

// ---------------------------------------------------------------------------
// ParamDataSet: one row per setting key (at most 8 characters, any case).
struct ParamRow
{
    QString Type;  // 8
    QString Htext; // 255
    bool Filled = false;
    int Color = 0;

    bool operator==(const ParamRow &) const = default;
};
void cutToWidths(ParamRow &row);

class ParamDataSet : public Table<ParamRow>
{
public:
    // Inserts, or replaces the values of the row with the same key; the key is
    // cut to 8 characters first. Returns -1 for an empty key.
    qsizetype set(ParamRow row);
    qsizetype find(const QString &key) const;
    bool remove(const QString &key);
};

// ---------------------------------------------------------------------------
// ControlDataSet: per-user values, long ones in pieces of 255 characters.
struct ControlRow
{
    QString Type;         // 15, required
    int TypeCount = 0;    // required
    QString LoginName;    // 255, required
    QString ComputerName; // 255, required
    QString InfoString;   // 255
    QString InfoValue;    // 255
};
void cutToWidths(ControlRow &row);

class ControlDataSet : public Table<ControlRow>
{
public:
    // Inserts, or replaces the row with the same key; -1 when a required text
    // is empty.
    qsizetype set(ControlRow row);
    qsizetype find(const QString &type, int typeCount, const QString &login,
                   const QString &computer) const;
};

// ---------------------------------------------------------------------------
// UndoDataSet: the undo and redo journal. The element fields mirror the parts
// table one to one (Selected is not journaled).
struct UndoRow
{
    QString Playtype;  // 25
    QString Category;  // 50
    QString Drillname; // 50
    int Sequence = 0;
    int Undonr = 0;
    int Undosubnr = 0;
    QString Action;  // 10
    QString Command; // 100
    PartRow part;
    QDateTime TST;
};
void cutToWidths(UndoRow &row);

class UndoDataSet : public Table<UndoRow>
{
public:
    // Inserts in the order "Playtype;Category;Drillname;Sequence;Undonr;Undosubnr".
    qsizetype insert(UndoRow row);
};

// ---------------------------------------------------------------------------
// The seven working tables of one run.
struct Tables
{
    pitchlore::PlayDataSet PlayDataSet;
    pitchlore::SequenceDataSet SequenceDataSet;
    pitchlore::PartsDataSet PartsDataSet;
    pitchlore::GraphDataSet GraphDataSet;
    pitchlore::ParamDataSet ParamDataSet;
    pitchlore::ControlDataSet ControlDataSet;
    pitchlore::UndoDataSet UndoDataSet;
};

// ---------------------------------------------------------------------------
// Shared operations on the current play. None of them shows a message; a
// missing row gives the neutral result.
void ClearPlayTables(Tables &t);
void ClearUndoJournal(Tables &t);
int NextDrawingnr(const SequenceDataSet &seqs);
int DrawingOfSequence(const SequenceDataSet &seqs, int n);
QString SequenceText(const SequenceDataSet &seqs, int n);
QString SequenceFocus(const SequenceDataSet &seqs, int n);
QString SequenceExtra2(const SequenceDataSet &seqs, int n);
bool IsAnimationOnly(const SequenceDataSet &seqs, int n);
void SetAnimationOnly(SequenceDataSet &seqs, int n, bool value);
int SequenceCount(const SequenceDataSet &seqs);
int DisplaySequenceCount(const SequenceDataSet &seqs);
int DisplayNumberOf(const SequenceDataSet &seqs, int n);
void AddSequence(SequenceDataSet &seqs, int n, int drawing, bool animationOnly);
void DeleteSequenceRow(SequenceDataSet &seqs, int n);
bool PlayExists(const PlayDataSet &plays, const PlayKey &key);
// Default tag number of a new element of type `code` with `graphicnr` in
// sequence `sequence` (continues the identity of the matching element of the
// previous sequence when it is free in this one).
int NewTagnr(const Tables &t, const QString &code, int graphicnr, int sequence);

} // namespace pitchlore
