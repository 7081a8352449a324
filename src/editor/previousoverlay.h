#pragma once

#include "render/canvas.h"
#include "render/renderstate.h"
#include "store/tables.h"

namespace pitchlore {

// While a later sequence is edited the surface shows, faded under the sketch,
// where the players stood one sequence before and the lines of the nearest
// earlier sequence that has any. Only the editing surface draws these:
// exported, printed and animated pictures never do.

// The nearest sequence before `current` whose drawing holds a line (a record
// with Graphicnr 0 that is no field, shape or text); 0 when there is none.
int PreviousLinesSequence(const SequenceDataSet &sequences, const PartsDataSet &parts, int current);

// The players and balls of sequence current - 1, faded, at scale 1.
void draw_prev_players(Canvas &canvas, const RenderState &state, const SequenceDataSet &sequences,
                       const PartsDataSet &parts, int current);

// The lines of PreviousLinesSequence, faded, at scale 1: straight segments
// one by one, curved lines and shots as one curve per chain.
void draw_prev_lines(Canvas &canvas, const RenderState &state, const SequenceDataSet &sequences,
                     const PartsDataSet &parts, int current);

} // namespace pitchlore
