#pragma once

#include "store/tables.h"

#include <QString>

namespace pitchlore::test {

// A parts record of drawing 1 with its corners; no outline colour (color2 -1),
// as shapes and texts are stored without one.
inline PartRow partRow(int partnr, const QString &type, int x1, int y1, int x2 = 0, int y2 = 0)
{
    PartRow r;
    r.Drawingnr = 1;
    r.Partnr = partnr;
    r.Type = type;
    r.x1 = std::int16_t(x1);
    r.y1 = std::int16_t(y1);
    r.x2 = std::int16_t(x2);
    r.y2 = std::int16_t(y2);
    r.color2 = -1;
    return r;
}

} // namespace pitchlore::test
