#pragma once

#include "editor/sketcheditor.h"
#include "render/renderstate.h"

#include <QImage>

namespace pitchlore {

// Paints the editor's feedback over a copy of the rendered sketch (the
// editor's coordinates are those of scale 1; s enlarges them for a sketch
// rendered at scale s):
// the line growing (its stored segments in their own style), the rubber
// line, ellipse and band in an inverting black, the grey outline of a shape
// whose point is dragged, the marks of a selection being dragged at their
// new place, and the selection marks as inverted 6 by 6 squares. Because the
// surface is always the clean sketch plus this overlay, nothing is left
// behind when the feedback changes.
void paintFeedback(QImage &surface, const RenderState &state, const EditorFeedback &feedback, double s = 1.0);

} // namespace pitchlore
