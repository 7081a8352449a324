#pragma once

#include "render/colour.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>
#include <QList>
#include <QPoint>

#include <optional>

namespace pitchlore {

// The colour palette of the property dialogs (and of the colour options): a
// 160 by 160 picture of 6 by 6 cells on a pitch of 27 pixels, each cell a 21
// by 21 swatch two pixels inside its square, framed grey at top and left and
// cream at bottom and right. Cells past the colour list are black.
class ColourPalette
{
public:
    static constexpr int kSize = 160;
    static constexpr int kCells = 6;
    static constexpr int kPitch = 27;
    static constexpr int kSwatch = 21;

    explicit ColourPalette(QList<Colour> colours = {}) : mColours(std::move(colours)) {}

    const QList<Colour> &colours() const { return mColours; }
    // The colour of the cell under p; nothing on a frame line or outside.
    std::optional<Colour> colourAt(QPoint p) const;
    QImage image() const;

    // The list of the dialogs, without duplicates or negative values: four
    // fixed colours, the default field colours, the default player colours,
    // pure red, the colours of the play's records (not of shapes), then the
    // edited element's colours.
    static QList<Colour> paletteList(const RenderState &defaults, const PartsDataSet &parts, const PartRow &edited);

    // The first 16 colours as the custom colours of the system colour dialog.
    QList<Colour> customColours() const { return mColours.mid(0, 16); }

private:
    QList<Colour> mColours;
};

} // namespace pitchlore
