#pragma once

#include "render/renderstate.h"

#include <QString>

namespace pitchlore::cli {

// The appearance the rendering commands draw with: the settings stored in the
// default data folder when there are any (each missing one from the default
// table), else the default table. Never writes. `warning` tells why a stored
// settings file was passed over.
RenderState renderAppearance(QString *warning = nullptr);

} // namespace pitchlore::cli
