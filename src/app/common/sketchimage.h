#pragma once

#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>

namespace pitchlore {

// The drawing of one sequence of the current play at scale s, in level order
// (the editor's view).
QImage sketchImage(const Tables &tables, RenderState &state, int drawing, double s);

// A field alone (field number f) at scale s, as the field choosers show it.
QImage fieldPreview(RenderState &state, int fieldNumber, double s);

} // namespace pitchlore
