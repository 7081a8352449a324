/*
 * Lays a list of colours out as a square grid, draws it and finds the colour under a point.
 * Drawing and lookup share the same cell arithmetic and the same frame test, so a change to one
 * must be made in the other or clicks will miss the picture. paletteList builds such a list
 * without duplicates.
 */
#include "editor/colourpalette.h"

namespace pitchlore {

namespace {

constexpr QRgb kFrameGrey = qRgb(128, 128, 128);
constexpr QRgb kFrameCream = qRgb(255, 251, 240);

// Skips negative values and repeats, so a colour stays at the position where it was first added.
void addOnce(QList<Colour> &list, Colour c)
{
    if (c >= 0 && !list.contains(c))
        list.append(c);
}

// Offsets within a cell's square that belong to its frame.
bool onFrame(int offset)
{
    // Offsets 0 and 1 are the leading frame, 2 to kSwatch + 1 the colour, and the rest up to the
    // pitch is frame again.
    return offset < 2 || offset >= 2 + ColourPalette::kSwatch;
}

} // namespace

std::optional<Colour> ColourPalette::colourAt(QPoint p) const
{
    if (p.x() < 0 || p.y() < 0 || p.x() >= kSize || p.y() >= kSize)
        return std::nullopt;
    if (onFrame(p.x() % kPitch) || onFrame(p.y() % kPitch))
        return std::nullopt;
    const int cell = (p.y() / kPitch) * kCells + p.x() / kPitch;
    // Cells beyond the list are drawn black, so they also answer black, not nullopt.
    return cell < mColours.size() ? mColours.at(cell) : colours::Black;
}

QImage ColourPalette::image() const
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kFrameCream);
    for (int cell = 0; cell < kCells * kCells; ++cell) {
        const int left = (cell % kCells) * kPitch;
        const int top = (cell / kCells) * kPitch;
        const QRgb fill = toQRgb(cell < mColours.size() ? mColours.at(cell) : colours::Black);
        // The limit at kSize keeps setPixel inside the image when the last cell's pitch runs past
        // the edge.
        for (int y = top; y < std::min(top + kPitch, kSize); ++y) {
            for (int x = left; x < std::min(left + kPitch, kSize); ++x) {
                const int ox = x - left, oy = y - top;
                // Left and top edges turn grey; the trailing edges match neither branch and keep
                // the cream of the initial fill.
                if (ox < 2 || oy < 2)
                    image.setPixel(x, y, kFrameGrey);
                else if (!onFrame(ox) && !onFrame(oy))
                    image.setPixel(x, y, fill);
            }
        }
    }
    return image;
}

// The order of the calls decides the order of the cells: fixed colours, defaults, those of the
// parts, then the edited part's.
QList<Colour> ColourPalette::paletteList(const RenderState &defaults, const PartsDataSet &parts, const PartRow &edited)
{
    QList<Colour> list;
    for (Colour c : {makeColour(164, 235, 159), makeColour(44, 101, 19), makeColour(136, 212, 224),
                     makeColour(248, 255, 208)})
        addOnce(list, c);
    for (Colour c : {defaults.border, defaults.court, defaults.third, defaults.fourth})
        addOnce(list, c);
    addOnce(list, defaults.offense.fill);
    addOnce(list, defaults.defense.fill);
    addOnce(list, colours::Red);
    for (const PartRow &row : parts) {
        // A row with colour 0 is left out entirely, its second colour included.
        if (row.color == 0 || row.Type == QLatin1String("ellipse") || row.Type == QLatin1String("poly")
            || row.Type == QLatin1String("ppoly"))
            continue;
        addOnce(list, row.color);
        addOnce(list, row.color2);
    }
    addOnce(list, edited.color);
    // Zero is excluded here because addOnce would accept it as black.
    if (edited.color2 > 0)
        addOnce(list, edited.color2);
    return list;
}

} // namespace pitchlore
