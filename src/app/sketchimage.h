#pragma once

#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>

namespace pitchlore {

// Width and height of the sketch in logical units.
inline constexpr int kSketchWidth = 369;
inline constexpr int kSketchHeight = 465;

// Size of a sketch image at scale s.
QSize sketchSize(double s);

// The drawing of one sequence of the current play at scale s, in level order
// (the editor's view). The renderer may drop broken polygons from the parts.
QImage sketchImage(Tables &tables, RenderState &state, int drawingnr, double s);

// A field alone (field number f) at scale s, as the field choosers show it.
QImage fieldPreview(RenderState &state, int fieldNumber, double s);

} // namespace pitchlore
