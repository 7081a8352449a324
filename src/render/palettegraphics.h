#pragma once

#include "render/renderstate.h"
#include "store/tables.h"

#include <QString>

namespace pitchlore {

// Size of a palette symbol bitmap.
inline constexpr int kPaletteGraphicWidth = 39;
inline constexpr int kPaletteGraphicHeight = 33;

// The palette picture of element `type` with shirt number (or cone size)
// `number` in full colour on `background`, as the palettes place it.
QImage paletteSymbolImage(const RenderState &state, int number, const QString &type, Colour background);

// Draws the palette bitmap of element `type` with shirt number (or cone size)
// `number` and stores it in the table under (number, type), replacing an
// existing one. Pops and the coach are kept in colour, all others as 1-bit
// images.
void make_graphic(GraphDataSet &graphics, const RenderState &state, int number, const QString &type);

// Adds every palette bitmap of the program's symbol list that the table does
// not hold yet; returns how many were added.
int checkplayers(GraphDataSet &graphics, const RenderState &state);

} // namespace pitchlore
