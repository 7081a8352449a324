#pragma once

#include "animation/animation.h"
#include "export/exportformat.h"
#include "store/tables.h"

#include <memory>

namespace pitchlore {

// Reads play `name` of the source's type and category from its play folder
// into the play tables of t.
Status loadSourcePlay(const ExportSource &source, const QString &name, Tables &t);
// The same for a play given by its key.
Status loadSourcePlay(const ExportSource &source, const PlayKey &key, Tables &t);

// Loads the one play of the source into t and prepares its animation (the
// source being a category, or more than one play: `what` + " takes one play,
// not a category"). Too many sequences: the first ones are animated, and the
// message goes to options.warnings.
Status loadAnimation(const ExportSource &source, const QString &what, ExportOptions &options, Tables &t,
                     std::unique_ptr<Animation> &animation);

// The sequences a published play shows: those not marked animation-only, in order.
QList<const SequenceRow *> publishedSequences(const SequenceDataSet &sequences);

} // namespace pitchlore
