#pragma once

#include "render/canvas.h"
#include "render/colour.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QString>

#include <array>

namespace pitchlore {

// The four colours of a field: around the playing area, the playing area, and
// two more that are carried for editing but painted by no template.
struct FieldColours
{
    Colour border = 0;
    Colour court = 0;
    Colour third = 0;
    Colour fourth = 0;
};

// True for the black-and-white templates (0, 1, 2, 6, 7, 8, 12).
bool isMonochromeField(int fieldNumber);

// The colours of a drawing's Court element, each 0 replaced by the default of
// the appearance. A drawing without a Court element gets the defaults.
FieldColours fieldColoursOf(const RenderState &state, const PartsDataSet &parts, int drawing);

// Paints the whole background of a sketch image of 369*s by 465*s pixels:
// around the field, the playing area, the drawing's ellipses and polygons and
// the field lines, from a field-set bitmap when one exists. Sets the
// monochrome mode of `state` for everything drawn after it.
void drawField(Canvas &canvas, RenderState &state, const PartsDataSet &parts, int fieldNumber, int drawing,
               double s);

// Draws the ellipses and then the polygons of a drawing (nothing for drawing
// numbers <= 0), opaque or tinting the image under them, clipped to the
// field. A polygon that closes with fewer than three vertices is not drawn
// (DeleteBrokenPolygons removes such polygons where drawings are loaded and
// edited). Returns true when the drawing has at least one ellipse or polygon.
bool drawShapes(Canvas &canvas, const RenderState &state, const PartsDataSet &parts, int drawing, double s);

// The coloured half field (layout 3) in colours under edit, for the colour
// dialogs' previews. Sets the monochrome mode off.
void drawFieldPreview(Canvas &canvas, RenderState &state, const FieldColours &colours, double s);

// The bitmap file of a field set for field f at scale s (levels Round(s)
// down to 1), or an empty string when the set has none. A set name is a
// folder name: one holding a path separator, "." or ".." names no set.
QString fieldSetBitmap(const QString &programFolder, const QString &setName, int fieldNumber, double s);

// The field set chosen for previews: the "Plugin" setting when it is on, its
// text followed by its number.
QString previewFieldSetName(const ParamDataSet &params);

// Tinting: a tint colour brightens or darkens each channel by up to +-50 %
// around 128; a set channel flag clears that channel instead.
class Tint
{
public:
    Tint(Colour tint, bool clearRed, bool clearGreen, bool clearBlue, bool monochrome);
    // True when the tint leaves every pixel as it is.
    bool isIdentity() const { return mIdentity; }
    Colour apply(Colour pixel) const;

private:
    // The result of each channel value, worked out once.
    std::array<std::array<quint8, 256>, 3> mTable{};
    bool mIdentity = false;
};

// The colour of a shape's fill or a text's background held as decimal text
// (extra4); `fallback` when the text is not a number.
Colour colourFromText(const QString &text, Colour fallback);

} // namespace pitchlore
