/*
 * Keeps copies of part records so that edits to a drawing can be undone and redone. The journaling
 * functions drop the waiting redo rows of their play and sequence, then a GroupWriter stores the
 * records under the next group number. Undo and redo take a group's rows by state, choose an
 * operation from the words in Command, apply it to PartsDataSet and flip Action, so the same row
 * serves the way back. Rows are renumbered when a record returns under another number. UndoHistory
 * lists the groups and hands a selected range to the same undo and redo functions.
 */
#include "editor/journal.h"

#include "editor/elementops.h"
#include "store/elementtypes.h"

#include <algorithm>
#include <vector>

namespace pitchlore {

namespace {

// The scope test shared by the journal filters: a row counts only when both its sequence and its
// play match, so group numbers may repeat between plays and sequences.
bool belongsTo(const UndoRow &r, const PlayKey &play, int sequence)
{
    return r.Sequence == sequence && play.matches(r);
}

QList<qsizetype> rowsOf(const UndoDataSet &journal, const PlayKey &play, int sequence)
{
    return journal.indexesWhere([&](const UndoRow &r) { return belongsTo(r, play, sequence); });
}

// Counts rows in either state, so the result is above the waiting redo groups too. An empty
// journal gives 1, which leaves 0 free to mean "no group".
int nextGroup(const UndoDataSet &journal, const PlayKey &play, int sequence)
{
    int highest = 0;
    for (const UndoRow &r : journal) {
        if (belongsTo(r, play, sequence))
            highest = std::max(highest, r.Undonr);
    }
    return highest + 1;
}

// Appends journal rows of one group; keeps the sub numbers running.
class GroupWriter
{
public:
    // The group number is fixed here, so ClearRedo has to run before a writer is made. With groups
    // 1 to 3 undoable and 4 waiting for redo, clearing first makes the new group 4; otherwise it
    // would be 5. A writer that is given no records leaves no group behind.
    GroupWriter(Tables &t, const PlayKey &play, int sequence)
        : mT(t), mPlay(play), mSequence(sequence), mGroup(nextGroup(t.UndoDataSet, play, sequence))
    {
    }

    void add(const QString &command, PartRow part)
    {
        // The selection is not part of the journaled state, so a restored record comes back
        // unselected.
        part.Selected = 0;
        UndoRow row;
        mPlay.writeTo(row);
        row.Sequence = mSequence;
        row.Undonr = mGroup;
        row.Undosubnr = ++mSub;
        row.Action = QString::fromLatin1(kUndoAction);
        row.Command = command;
        row.part = std::move(part);
        row.TST = QDateTime::currentDateTime();
        mT.UndoDataSet.insert(std::move(row));
    }

private:
    Tables &mT;
    PlayKey mPlay;
    int mSequence;
    int mGroup;
    int mSub = 0;
};

// Gives every row of the play and sequence that names the record (drawing,
// from, graphicnr, type) the number `to`; with `action` set, only rows in
// that state, and never the row `except`.
void rekeyRows(UndoDataSet &journal, const PlayKey &play, int sequence, const PartRow &record, int from, int to,
               const QString &action = QString(), qsizetype except = -1)
{
    // Walks by index because rows are modified on the way; changing Partnr does not move a row.
    for (qsizetype j = 0; j < journal.size(); ++j) {
        const UndoRow &r = journal.at(j);
        if (j == except || !belongsTo(r, play, sequence))
            continue;
        if (!action.isEmpty() && r.Action != action)
            continue;
        if (r.part.Drawingnr != record.Drawingnr || r.part.Partnr != from || r.part.Graphicnr != record.Graphicnr
            || r.part.Type != record.Type)
            continue;
        journal.modify(j, [to](UndoRow &row) { row.part.Partnr = to; });
    }
}

// Part numbers are handed out again once the records at the end of a drawing
// are gone, so rows of an element that is not in the drawing now may name the
// very number a record is about to take. Before rows are renumbered to
// `number`, such rows move to a number of their own that no record can have
// (below zero); their element takes its real number when it comes back, like
// any other. Without this the rows of two elements would merge and later
// undo steps would act on the wrong record.
void parkRows(UndoDataSet &journal, const PlayKey &play, int sequence, const PartRow &record, int number,
              qsizetype except = -1)
{
    // Starts at 0 so that the parking number is at most -1. If the drawing's rows name 4, 7 and
    // -1, a clashing row moves to -2 and stays apart from the one parked before.
    int lowest = 0;
    QList<qsizetype> clashing;
    for (qsizetype j = 0; j < journal.size(); ++j) {
        const UndoRow &r = journal.at(j);
        if (!belongsTo(r, play, sequence) || r.part.Drawingnr != record.Drawingnr)
            continue;
        lowest = std::min(lowest, r.part.Partnr);
        if (j != except && r.part.Partnr == number && r.part.Graphicnr == record.Graphicnr
            && r.part.Type == record.Type)
            clashing.append(j);
    }
    // All clashing rows get the same new number, since they name one and the same element and must
    // stay together.
    for (qsizetype j : clashing)
        journal.modify(j, [lowest](UndoRow &row) { row.part.Partnr = lowest - 1; });
}

// Writes an element and, for a chain end, the records of its chain below it.
void writeElement(Tables &t, const PlayKey &play, int sequence, const QString &verb, int drawing, int partnr)
{
    const auto record = ReadPart(t.PartsDataSet, drawing, partnr);
    if (!record)
        return;
    GroupWriter writer(t, play, sequence);
    writer.add(verb + QLatin1Char(' ') + TypeCaption(record->Type), *record);
    const QString base = chainBaseCode(record->Type);
    if (!isChainCode(base))
        return;
    // Collects the segments downwards from the end record until a number is missing or a record
    // has another type. With the end at 9, segments at 8 and 7 and something else at 6, the rows
    // hold 9, 8, 7 as sub numbers 1, 2, 3. Applying them backwards then adds the lowest segment
    // first and the end record last.
    for (int p = partnr - 1;; --p) {
        const auto segment = ReadPart(t.PartsDataSet, drawing, p);
        if (!segment || segment->Type != base)
            break;
        writer.add(verb + QLatin1Char(' ') + TypeCaption(base), *segment);
    }
}

QString flipped(const QString &action)
{
    return action == QLatin1String(kUndoAction) ? QString::fromLatin1(kRedoAction) : QString::fromLatin1(kUndoAction);
}

// --- applying rows -------------------------------------------------------

void reAdd(Tables &t, const PlayKey &play, int sequence, qsizetype i)
{
    // A copy, because the row is modified below while its old number and old action are still
    // needed.
    const UndoRow row = t.UndoDataSet.at(i);
    const int added = AddPart(t.PartsDataSet, row.part.Drawingnr, row.part);
    t.UndoDataSet.modify(i, [&](UndoRow &r) {
        r.part.Partnr = added;
        r.Action = flipped(row.Action);
    });
    // Rows that still wait in the same direction name the old number; the
    // record lives on under the new one.
    if (added != row.part.Partnr) {
        // Parking comes first: once the element's rows carry the new number, they could no longer
        // be told from another element's rows that already had it. Row i is left out of both steps
        // because it has its new number already. If a deleted record 4 comes back as 9, older undo
        // rows naming 4 now name 9.
        parkRows(t.UndoDataSet, play, sequence, row.part, added, i);
        rekeyRows(t.UndoDataSet, play, sequence, row.part, row.part.Partnr, added, row.Action, i);
    }
}

// The row keeps its copy of the record, from which reAdd can restore it when the direction is
// reversed.
void removeRow(Tables &t, qsizetype i)
{
    const UndoRow &row = t.UndoDataSet.at(i);
    DeletePart(t.PartsDataSet, row.part.Drawingnr, row.part.Partnr);
    t.UndoDataSet.modify(i, [](UndoRow &r) { r.Action = flipped(r.Action); });
}

// Exchanges the values in the drawing with those in the row. If the row holds the old position and
// the drawing the new one, undo writes the old one back and keeps the new one for redo. When the
// record does not exist, only the action flips and the row's values stay.
void swapRow(Tables &t, qsizetype i)
{
    const UndoRow row = t.UndoDataSet.at(i);
    const auto current = ReadPart(t.PartsDataSet, row.part.Drawingnr, row.part.Partnr);
    if (current)
        UpdatePart(t.PartsDataSet, row.part.Drawingnr, row.part.Partnr, row.part);
    t.UndoDataSet.modify(i, [&](UndoRow &r) {
        if (current) {
            r.part = *current;
            r.part.Selected = 0;
        }
        r.Action = flipped(r.Action);
    });
}

// The action is part of the filter, so a group already undone yields no rows for another undo. The
// indexes come in journal order and are collected before any action flips.
QList<qsizetype> groupRows(const UndoDataSet &journal, const PlayKey &play, int sequence, int group,
                           const QString &action)
{
    return journal.indexesWhere([&](const UndoRow &r) {
        return r.Undonr == group && r.Action == action && belongsTo(r, play, sequence);
    });
}

// Works in two passes over the same rows. Single-element commands are applied backwards, which
// re-adds a chain from its lowest segment up to its end record. Selection commands, flips, mirrors
// and "move line" follow in journal order, so a deleted selection returns in the order it was
// written. The exclusions in the first pass keep a row from being applied twice.
void undoGroup(Tables &t, const PlayKey &play, int sequence, int group)
{
    // The rows stay where they are while a group is applied (only their
    // Partnr and Action change), so the indexes hold throughout.
    const QList<qsizetype> rows = groupRows(t.UndoDataSet, play, sequence, group, QString::fromLatin1(kUndoAction));
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QString c = t.UndoDataSet.at(*it).Command.toLower();
        if (c.contains(u"delete") && !c.contains(u"delete selection"))
            reAdd(t, play, sequence, *it);
        else if (c.contains(u"add"))
            removeRow(t, *it);
        else if ((c.contains(u"change") || c.contains(u"move")) && !c.contains(u"move selection")
                 && !c.contains(u"move line"))
            swapRow(t, *it);
    }
    for (qsizetype i : rows) {
        const QString c = t.UndoDataSet.at(i).Command.toLower();
        if (c.contains(u"delete selection"))
            reAdd(t, play, sequence, i);
        else if (c.contains(u"move selection") || c.contains(u"flip") || c.contains(u"mirror")
                 || c.contains(u"move line"))
            swapRow(t, i);
    }
}

// Mirrors undoGroup with adding and deleting exchanged, while swaps work the same in both
// directions. Here "move line" rows are swapped in the first pass, so the second pass does not
// name them.
void redoGroup(Tables &t, const PlayKey &play, int sequence, int group)
{
    const QList<qsizetype> rows = groupRows(t.UndoDataSet, play, sequence, group, QString::fromLatin1(kRedoAction));
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QString c = t.UndoDataSet.at(*it).Command.toLower();
        if (c.contains(u"delete") && !c.contains(u"delete selection"))
            removeRow(t, *it);
        else if (c.contains(u"add"))
            reAdd(t, play, sequence, *it);
        else if ((c.contains(u"change") || c.contains(u"move")) && !c.contains(u"move selection"))
            swapRow(t, *it);
    }
    for (qsizetype i : rows) {
        const QString c = t.UndoDataSet.at(i).Command.toLower();
        if (c.contains(u"delete selection"))
            removeRow(t, i);
        else if (c.contains(u"move selection") || c.contains(u"flip") || c.contains(u"mirror"))
            swapRow(t, i);
    }
}

} // namespace

// The word becomes part of Command, which undo and redo search for verbs such as "add", "move" or
// "delete". A caption containing one of these would send its rows to the wrong operation.
QString TypeCaption(const QString &type)
{
    if (isLineType(type))
        return QStringLiteral("line");
    if (isBall(type))
        return QStringLiteral("ball");
    // Goals, pylons, racks and coaches are singled out inside this branch; whatever else passes
    // the test is called a player.
    if (isPlayerSymbol(type)) {
        if (type == QLatin1String("Goal"))
            return QStringLiteral("goal");
        if (type == QLatin1String("Pylon"))
            return QStringLiteral("pylon");
        if (type == QLatin1String("Rack"))
            return QStringLiteral("ball rack");
        if (type == QLatin1String("Coach"))
            return QStringLiteral("coach");
        return QStringLiteral("player");
    }
    if (type == QLatin1String("Text"))
        return QStringLiteral("text");
    if (type == QLatin1String("ellipse"))
        return QStringLiteral("ellipse");
    if (type == QLatin1String("poly") || type == QLatin1String("ppoly"))
        return QStringLiteral("polygoon");
    if (type == QLatin1String("Court"))
        return QStringLiteral("court");
    return {};
}

void JournalAdd(Tables &t, const PlayKey &play, int drawing, int sequence)
{
    // Must come before the rows are written: a new action makes the undone ones unreachable, and
    // the writer takes its group number from what is left.
    ClearRedo(t, play, sequence);
    writeElement(t, play, sequence, QStringLiteral("Add"), drawing, LastPartnr(t.PartsDataSet, drawing));
}

void JournalDelete(Tables &t, const PlayKey &play, int drawing, int partnr, const QString &type, int sequence)
{
    Q_UNUSED(type);
    ClearRedo(t, play, sequence);
    // Copies the record and its chain from the drawing, so it has to run while they are still
    // there.
    writeElement(t, play, sequence, QStringLiteral("Delete"), drawing, partnr);
}

void JournalChange(Tables &t, const PlayKey &play, int renumber, const QString &suffix, const QString &verb,
                   int drawing, int partnr, const QString &type, int sequence)
{
    Q_UNUSED(type);
    ClearRedo(t, play, sequence);
    const int last = LastPartnr(t.PartsDataSet, drawing);
    const auto record = ReadPart(t.PartsDataSet, drawing, partnr);
    if (!record)
        return;
    // An element that is already last keeps its numbers, whatever `renumber` says.
    const bool renumbering = renumber > 0 && partnr != last;
    GroupWriter writer(t, play, sequence);

    // Moves the older rows of the record to its coming number before adding the new row, so the
    // element's whole history names one number. Rows of another element already using that number
    // are parked first. Both undo and redo rows would be renumbered, as no action is given.
    auto write = [&](const QString &command, PartRow part, int newNumber) {
        if (renumbering) {
            parkRows(t.UndoDataSet, play, sequence, part, newNumber);
            rekeyRows(t.UndoDataSet, play, sequence, part, part.Partnr, newNumber);
            part.Partnr = newNumber;
        }
        writer.add(command, std::move(part));
    };

    write((verb + QLatin1Char(' ') + TypeCaption(record->Type) + QLatin1Char(' ') + suffix).trimmed(), *record,
          last + renumber);
    const QString base = chainBaseCode(record->Type);
    if (!isChainCode(base))
        return;
    int k = 1;
    // Segments take the numbers just below the end record's. With 10 as the drawing's last number,
    // `renumber` 3 and a chain of 6, 5 and 4, the end becomes 13 and the segments 12 and 11.
    for (int p = partnr - 1;; --p, ++k) {
        const auto segment = ReadPart(t.PartsDataSet, drawing, p);
        if (!segment || segment->Type != base)
            break;
        write((verb + QLatin1Char(' ') + TypeCaption(base) + QLatin1Char(' ') + suffix).trimmed(), *segment,
              last + renumber - k);
    }
}

// The field record is taken for "Flip" whether selected or not, and left out of the other commands
// even when selected. With no matching record no group is created, though the redo rows are gone
// by then.
void JournalSelection(Tables &t, const PlayKey &play, const QString &command, int drawing, int sequence)
{
    ClearRedo(t, play, sequence);
    const bool withField = command == QLatin1String("Flip");
    GroupWriter writer(t, play, sequence);
    const auto [first, last] = t.PartsDataSet.drawingRange(drawing);
    std::vector<PartRow> records;
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = t.PartsDataSet.at(i);
        const bool field = r.Type == QLatin1String("Court");
        if ((field && withField) || (!field && r.Selected == 1))
            records.push_back(r);
    }
    for (PartRow &r : records)
        writer.add(command, std::move(r));
}

// The field records of all sequences go into one group under the given sequence, so a single undo
// there restores every court. Each row carries its own drawing number, and the word "Change" in
// the command makes undo and redo swap the values.
void JournalCourtColors(Tables &t, const PlayKey &play, int sequence)
{
    ClearRedo(t, play, sequence);
    GroupWriter writer(t, play, sequence);
    const int n = SequenceCount(t.SequenceDataSet);
    for (int s = 1; s <= n; ++s) {
        // The field is read as record 1 of the drawing; a drawing without that record is skipped.
        const auto field = ReadPart(t.PartsDataSet, DrawingOfSequence(t.SequenceDataSet, s), 1);
        if (field)
            writer.add(QStringLiteral("Change all courts colors"), *field);
    }
}

void ClearRedo(Tables &t, const PlayKey &play, int sequence)
{
    t.UndoDataSet.removeIf([&](const UndoRow &r) {
        return r.Action == QLatin1String(kRedoAction) && belongsTo(r, play, sequence);
    });
}

void ClearJournal(Tables &t, const PlayKey &play, int sequence)
{
    t.UndoDataSet.removeIf([&](const UndoRow &r) { return belongsTo(r, play, sequence); });
}

// Only the sequence changes; group and sub numbers stay. Rows already present under `to` would
// therefore mix with moved groups of the same number.
void RenumberJournal(Tables &t, const PlayKey &play, int from, int to)
{
    // The journal is kept sorted by sequence, so the rows are taken out and
    // inserted again under their new number.
    std::vector<UndoRow> moved;
    for (const UndoRow &r : t.UndoDataSet) {
        if (belongsTo(r, play, from))
            moved.push_back(r);
    }
    if (moved.empty())
        return;
    // The old rows go before the copies are inserted, so equal `from` and `to` leave the journal
    // with the same rows.
    ClearJournal(t, play, from);
    for (UndoRow &r : moved) {
        r.Sequence = to;
        t.UndoDataSet.insert(std::move(r));
    }
}

void UndoGroups(Tables &t, const PlayKey &play, int lo, int hi, int sequence)
{
    // The history passes its newest group first, so the bounds usually arrive as (high, low) and
    // are put in order here.
    if (hi < lo)
        std::swap(hi, lo);
    // Newest first, because each row holds the state just before its own action and fits only once
    // the later actions are undone. Numbers without undo rows do nothing.
    for (int g = hi; g >= lo; --g)
        undoGroup(t, play, sequence, g);
}

void RedoGroups(Tables &t, const PlayKey &play, int lo, int hi, int sequence)
{
    if (hi < lo)
        std::swap(hi, lo);
    // Oldest first, so each action meets the state it was originally applied to.
    for (int g = lo; g <= hi; ++g)
        redoGroup(t, play, sequence, g);
}

// Returns 0 when nothing can be undone, which is unambiguous because groups start at 1.
int LastUndoGroup(const Tables &t, const PlayKey &play, int sequence)
{
    int group = 0;
    for (const UndoRow &r : t.UndoDataSet) {
        if (r.Action == QLatin1String(kUndoAction) && belongsTo(r, play, sequence))
            group = std::max(group, r.Undonr);
    }
    return group;
}

int FirstRedoGroup(const Tables &t, const PlayKey &play, int sequence)
{
    int group = 0;
    for (const UndoRow &r : t.UndoDataSet) {
        // Zero stands for "none found yet" and must not take part in the minimum, or the result
        // would stay 0.
        if (r.Action == QLatin1String(kRedoAction) && belongsTo(r, play, sequence))
            group = group == 0 ? r.Undonr : std::min(group, r.Undonr);
    }
    return group;
}

bool HasUndo(const Tables &t, const PlayKey &play, int sequence)
{
    return LastUndoGroup(t, play, sequence) != 0;
}

bool HasRedo(const Tables &t, const PlayKey &play, int sequence)
{
    return FirstRedoGroup(t, play, sequence) != 0;
}

bool UndoCommand(Tables &t, const PlayKey &play, int sequence, bool showHistory)
{
    // Without the history, undoing group 3 turns it into a redo group, so the next call finds it
    // here and redoes it. Repeated calls thus switch one action off and on.
    if (!showHistory) {
        if (const int redo = FirstRedoGroup(t, play, sequence)) {
            RedoGroups(t, play, redo, redo, sequence);
            return true;
        }
    }
    if (const int undo = LastUndoGroup(t, play, sequence)) {
        UndoGroups(t, play, undo, undo, sequence);
        return true;
    }
    return false;
}

bool RedoCommand(Tables &t, const PlayKey &play, int sequence)
{
    const int redo = FirstRedoGroup(t, play, sequence);
    if (redo == 0)
        return false;
    RedoGroups(t, play, redo, redo, sequence);
    return true;
}

UndoMenuState undoMenuState(const Tables &t, const PlayKey &play, int sequence, bool showHistory)
{
    const bool undo = HasUndo(t, play, sequence);
    const bool redo = HasRedo(t, play, sequence);
    UndoMenuState s;
    if (showHistory) {
        s.undoEnabled = undo;
        s.redoVisible = s.historyVisible = true;
        s.redoEnabled = redo;
        s.historyEnabled = undo || redo;
    } else {
        // The single undo item also redoes in this mode, so a waiting redo is enough to enable it.
        // The redo and history items keep their default of hidden and disabled.
        s.undoEnabled = undo || redo;
    }
    return s;
}

// --- history -----------------------------------------------------------------

QString UndoHistory::formatLine(int group, qint64 ageMs, const QString &action, const QString &command)
{
    const QString number = QString::number(group);
    // Fewer tabs follow a longer number to keep the columns aligned: three for up to 2 digits, two
    // for up to 5, one beyond that.
    const int tabs = number.size() <= 2 ? 3 : number.size() <= 5 ? 2 : 1;
    QString age;
    // An age of 125000 ms is 125 seconds and shows as 02:05. The minutes wrap at 60, and an age of
    // zero or less leaves the column blank.
    if (ageMs > 0) {
        const qint64 seconds = ageMs / 1000;
        age = QStringLiteral("%1:%2")
                  .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                  .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return QLatin1Char('\t') + number + QString(tabs, QLatin1Char('\t')) + age + QStringLiteral("\t\t\t") + action
           + QStringLiteral("\t\t") + command;
}

UndoHistory::UndoHistory(const Tables &t, const PlayKey &play, int sequence, const QDateTime &now)
    : mPlay(play), mSequence(sequence)
{
    const QList<qsizetype> rows = rowsOf(t.UndoDataSet, play, sequence);
    // No group has the number -1, so the first row met always starts a line.
    int previous = -1;
    // Walking backwards, the first row met of a group is its highest sub number.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const UndoRow &r = t.UndoDataSet.at(*it);
        if (r.Undonr == previous)
            continue;
        previous = r.Undonr;
        mGroups.append(r.Undonr);
        mLines.append(formatLine(r.Undonr, r.TST.msecsTo(now), r.Action, r.Command));
    }
    mSelected = QList<bool>(mLines.size(), false);
    if (mLines.isEmpty())
        return;
    qsizetype first = mLines.size() - 1;
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        if (mLines[i].contains(QLatin1String(kUndoAction))) {
            first = i;
            break;
        }
    }
    mSelected[first] = true;
    mCaption = QString::fromLatin1(mLines[first].contains(QLatin1String(kUndoAction)) ? kUndoAction : kRedoAction);
}

// Extends the click to the groups that must be applied with it. With 5 and 4 undone and 3, 2, 1
// undoable, clicking group 2 selects 3 and 2 for undo, and clicking group 5 selects 5 and 4 for
// redo. A line number out of range changes nothing.
void UndoHistory::clickLine(int k)
{
    if (k < 0 || k >= mLines.size())
        return;
    mSelected.fill(false);
    if (mLines[k].contains(QLatin1String(kUndoAction))) {
        for (int i = 0; i <= k; ++i)
            mSelected[i] = mLines[i].contains(QLatin1String(kUndoAction));
        mCaption = QString::fromLatin1(kUndoAction);
    } else {
        for (qsizetype i = k; i < mLines.size(); ++i)
            mSelected[i] = mLines[i].contains(QLatin1String(kRedoAction));
        mCaption = QString::fromLatin1(kRedoAction);
    }
}

// The lines run newest first, so the first number is the higher one. {0, 0} means that nothing is
// selected.
std::pair<int, int> UndoHistory::groupRange() const
{
    const qsizetype a = mSelected.indexOf(true);
    const qsizetype b = mSelected.lastIndexOf(true);
    if (a < 0)
        return {0, 0};
    // Group numbers are gapless from 1, so line i shows group N - i; the
    // numbers are taken from the lines themselves all the same.
    return {mGroups[a], mGroups[b]};
}

// Changes the tables but not this object, whose lines still show the state before; a new
// UndoHistory is needed to list the result.
bool UndoHistory::apply(Tables &t) const
{
    const auto [first, last] = groupRange();
    if (first == 0)
        return false;
    if (mCaption == QLatin1String(kUndoAction))
        UndoGroups(t, mPlay, first, last, mSequence);
    else
        RedoGroups(t, mPlay, first, last, mSequence);
    return true;
}

} // namespace pitchlore
