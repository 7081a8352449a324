#pragma once

#include "animation/animation.h"
#include "animation/frames.h"
#include "render/renderstate.h"

#include <QString>

#include <optional>

namespace pitchlore::cli {

// Reads "--delays FIRST,NORMAL,SKETCH,LAST" (each 1 to 1000, in 1/100 s);
// returns the complaint for bad input.
std::optional<QString> parseDelays(const QString &text, FrameDelays &delays);

// Prepares the animation; the message about too many sequences goes to
// standard error and the first sequences are animated.
void prepareAnimation(Animation &animation);

} // namespace pitchlore::cli
