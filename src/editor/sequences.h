#pragma once

#include "store/tables.h"

#include <QPoint>
#include <QString>

namespace pitchlore {

// Sequence-level operations of a play: adding a sequence after the current
// one, deleting one, and the automatic advance of the players into an
// appended sequence. No dialogs here: the delete question is returned.

inline constexpr char kDeleteSequenceQuestion[] = "Delete Sequence\r\rNo restore possible, continue ?";

// Adds a sequence after `current` and fills its drawing: with the setting
// `Automove` on and the new sequence the last one the players are advanced
// (MovePlayers), otherwise the field, players and balls are copied. Returns
// the new sequence's number.
int addSequence(Tables &t, const PlayKey &play, int current);

// What the delete button must do before anything is deleted.
struct DeleteSequencePlan
{
    // The play has a single sequence: the whole play is deleted instead
    // (with the play's own confirmation).
    bool deleteWholePlay = false;
    // The warning to confirm otherwise (OK / Cancel).
    QString question;
};
DeleteSequencePlan planDeleteSequence(const Tables &t);

// Deletes sequence `current` once confirmed: its drawing, its row and its
// journal, closing the gap in the numbers. Returns the sequence to show.
// Must not be called for the only sequence (see planDeleteSequence).
int deleteSequence(Tables &t, const PlayKey &play, int current);

// Carries the field, players and balls of drawing `source` into the new,
// empty drawing `target`, moving them along the lines of the source drawing.
// `play` and `sequence` identify the source's journal, which is cleared when
// the drawing holds a ball.
void MovePlayers(Tables &t, const PlayKey &play, int sequence, int source, int target);

// Where a shot sends the ball on field `f`: a is the ball centre's y before
// the shot, (b, d) the shot's end, c its direction in tenths of a degree.
QPoint ShotTarget(int f, int a, int b, int c, int d);

} // namespace pitchlore
