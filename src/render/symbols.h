#pragma once

#include "render/canvas.h"
#include "render/renderstate.h"
#include "store/tables.h"

namespace pitchlore {

// Draws one element that is not a field, ellipse, polygon or chained line:
// players, coach, equipment, balls, texts, and (routed to the line renderer)
// straight line segments. The type is compared lower-cased. The pen width is
// 1 afterwards.
void drawElement(Canvas &canvas, const RenderState &state, const PartRow &element, bool faded, double s);

} // namespace pitchlore
