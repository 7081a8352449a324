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

// Shrinks the canvas font until `label` fits a player symbol of zoom z at
// scale s (a circle or square, or a triangle); returns the final size. Ends at
// every scale, also where a step of Round(s) would be 0.
int fitSymbolLabel(Canvas &canvas, const QString &label, bool triangle, double s, double z);

} // namespace pitchlore
