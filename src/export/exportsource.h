#pragma once

#include "export/exportformat.h"
#include "store/tables.h"

namespace pitchlore {

// Reads play `name` of the source's type and category from its play folder
// into the play tables of t.
Status loadSourcePlay(const ExportSource &source, const QString &name, Tables &t);
// The same for a play given by its key.
Status loadSourcePlay(const ExportSource &source, const PlayKey &key, Tables &t);

// The sequences a published play shows: those not marked animation-only, in order.
QList<const SequenceRow *> publishedSequences(const SequenceDataSet &sequences);

} // namespace pitchlore
