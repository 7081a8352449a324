#pragma once

#include "render/renderstate.h"

namespace pitchlore::cli {

// The appearance the drawing commands use: the user's stored settings when
// they can be read (a settings file that was passed over is told on standard
// error), the defaults otherwise.
RenderState storedAppearance();

} // namespace pitchlore::cli
