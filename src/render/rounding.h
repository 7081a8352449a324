#pragma once

#include <cmath>

namespace pitchlore {

// Every pixel computation rounds to the nearest integer with halves going to
// the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2). std::lrint does exactly
// that in the default floating-point environment. qRound must not be used for
// this: it rounds halves away from zero.
inline int roundHalfEven(double v)
{
    return int(std::lrint(v));
}

// Cuts towards zero.
inline int truncToInt(double v)
{
    return int(v);
}

} // namespace pitchlore
