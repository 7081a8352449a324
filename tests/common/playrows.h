#pragma once

#include "store/tables.h"

namespace pitchlore::test {

// A catalogue row with the key and nothing else.
inline PlayRow rowOf(const PlayKey &key)
{
    PlayRow row;
    row.Playtype = key.Playtype;
    row.Category = key.Category;
    row.Drillname = key.Drillname;
    return row;
}

} // namespace pitchlore::test
