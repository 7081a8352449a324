#pragma once

#include "store/tables.h"

#include <QString>
#include <QStringList>

namespace pitchlore {

// What the three play selectors list and which entry they land on, and how
// the sequence counter walks a play. Pure functions over the tables, so the
// main window only shows what they decide.

// Distinct play types of the catalogue, sorted, with "Formation" last when
// it is there.
QStringList browserTypes(const PlayDataSet &catalogue);
// Distinct categories of one type, sorted (the type compared exactly).
QStringList browserCategories(const PlayDataSet &catalogue, const QString &type);
// Play names of one type and category, sorted (compared exactly).
QStringList browserNames(const PlayDataSet &catalogue, const QString &type, const QString &category);

// The entry a selector lands on: the wanted text (exact comparison; -1 when it
// is not listed) when selectWanted is set, else the first entry (-1 when empty).
int browserSelection(const QStringList &entries, const QString &wanted, bool selectWanted);

// The sequence counter. `skipAnimationOnly` is the "Overview" tab without the
// `Showall` setting: animation-only sequences are neither counted nor shown.
struct SequenceCounter
{
    int sequence = 0; // the current sequence after the counter's adjustment
    int shown = 0;    // k of "k of n"
    int total = 0;    // n
    QString text() const;
};

// `seqtext`: on the overview, an animation-only current sequence first moves
// back to the nearest earlier one that is not.
SequenceCounter sequenceCounter(const SequenceDataSet &seqs, int current, bool skipAnimationOnly);

// The up/down control: the sequence after (forward) or before the current
// one, skipping animation-only sequences on the overview; the current one
// when there is nowhere to go.
int steppedSequence(const SequenceDataSet &seqs, int current, bool forward, bool skipAnimationOnly);

// `showplay` step 1: on the overview, the sequence to show instead of an
// animation-only one (the nearest earlier normal one; sequence 1 stays).
int shownSequence(const SequenceDataSet &seqs, int current, bool skipAnimationOnly);

} // namespace pitchlore
