#pragma once

#include "store/tables.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pitchlore {

// The undo and redo journal. Each user action is one group of rows (Undonr)
// per play and sequence; a row is a full copy of one part record. Groups start
// as "Undo" rows; undoing turns them into "Redo" rows and back.

inline constexpr char kUndoAction[] = "Undo";
inline constexpr char kRedoAction[] = "Redo";

// The word for an element type used in the journal's commands ("line",
// "player", "polygoon", ...); empty for codes without one.
QString TypeCaption(const QString &type);

// Journals the drawing's last record (and its chain when it is a chain end)
// as "Add ..." right after it was added.
void JournalAdd(Tables &t, const PlayKey &play, int drawing, int sequence);
// Journals an element and its chain as "Delete ..." before it is deleted.
void JournalDelete(Tables &t, const PlayKey &play, int drawing, int partnr, const QString &type, int sequence);
// Journals the old values of one element before it changes. `renumber` > 0
// announces that the element is about to be recreated with `renumber`
// segments at the end of the drawing (point editing): its rows and older rows
// of the same records then carry the numbers the new records will get.
void JournalChange(Tables &t, const PlayKey &play, int renumber, const QString &suffix, const QString &verb,
                   int drawing, int partnr, const QString &type, int sequence);
// Journals every selected record (and the field record for "Flip") under
// `command` ("Move selection", "Flip", "Mirror", "Delete selection").
void JournalSelection(Tables &t, const PlayKey &play, const QString &command, int drawing, int sequence);
// Journals the field record of every sequence's drawing before the field
// colours of the whole play change.
void JournalCourtColors(Tables &t, const PlayKey &play, int sequence);

void ClearRedo(Tables &t, const PlayKey &play, int sequence);
void ClearJournal(Tables &t, const PlayKey &play, int sequence);
// Moves the journal rows of the play's sequence `from` to sequence `to`
// (used when sequences are renumbered; `to` must have no rows).
void RenumberJournal(Tables &t, const PlayKey &play, int from, int to);

// Both take the group range as (lo, hi), in either order: groups are always
// undone newest first and redone oldest first.
void UndoGroups(Tables &t, const PlayKey &play, int lo, int hi, int sequence);
void RedoGroups(Tables &t, const PlayKey &play, int lo, int hi, int sequence);

int LastUndoGroup(const Tables &t, const PlayKey &play, int sequence);
int FirstRedoGroup(const Tables &t, const PlayKey &play, int sequence);
bool HasUndo(const Tables &t, const PlayKey &play, int sequence);
bool HasRedo(const Tables &t, const PlayKey &play, int sequence);

// The "&Undo" command of the drawing tab. With the history list on
// (`showHistory`, the "Showhis" preference) it undoes the last group; with it
// off it toggles the last action: a pending redo is redone, else the last
// group is undone. Returns whether anything was applied.
bool UndoCommand(Tables &t, const PlayKey &play, int sequence, bool showHistory);
// The "&Redo" command: redoes the first undone group.
bool RedoCommand(Tables &t, const PlayKey &play, int sequence);

// What the "&Edit" menu of the drawing tab shows and enables.
struct UndoMenuState
{
    bool undoEnabled = false;
    bool redoVisible = false;
    bool redoEnabled = false;
    bool historyVisible = false;
    bool historyEnabled = false;
    bool operator==(const UndoMenuState &) const = default;
};
UndoMenuState undoMenuState(const Tables &t, const PlayKey &play, int sequence, bool showHistory);

// The data behind the "Undo - redo history" dialog: one line per group,
// newest first, and the selection rule that keeps a selection applicable
// (undo from the newest undoable group down, or redo from the oldest undone
// group up).
class UndoHistory
{
public:
    UndoHistory(const Tables &t, const PlayKey &play, int sequence, const QDateTime &now);

    const QStringList &lines() const { return mLines; }
    const QList<bool> &selected() const { return mSelected; }
    // "Undo" or "Redo": what the dialog's button does.
    QString buttonCaption() const { return mCaption; }
    // A click on line k (0-based).
    void clickLine(int k);
    // The group range of the selection, first and last selected line.
    std::pair<int, int> groupRange() const;
    // Runs the button: undoes or redoes the selected range. False when
    // nothing is selected.
    bool apply(Tables &t) const;

    // One history line of a group: a tab, the number, tabs, the age, three
    // tabs, the action, two tabs and the command.
    static QString formatLine(int group, qint64 ageMs, const QString &action, const QString &command);

private:
    PlayKey mPlay;
    int mSequence = 0;
    QStringList mLines;
    QList<int> mGroups;
    QList<bool> mSelected;
    QString mCaption;
};

} // namespace pitchlore
