/*
 * Produces the small symbol pictures of the palettes and fills a table with those it lacks. A type
 * name is first mapped to a position, scale and colour depth; a temporary element with these
 * values is then drawn by the ordinary element renderer. Storing reduces the picture to 1 bit
 * unless the type is marked as coloured. The table key is the pair of number and type, which
 * decides whether a picture already exists.
 */
#include "render/palettegraphics.h"

#include "render/canvas.h"
#include "render/symbols.h"

#include <QImage>

#include <utility>
#include <vector>

namespace pitchlore {

namespace {

struct Layout
{
    int x = 0;
    int y = 0;
    double s = 1.0;
    bool colour = false; // 24-bit instead of 1-bit
};

// Where each symbol sits in its 39 x 33 bitmap, so that every palette shows
// its symbols centred.
Layout layoutOf(const QString &type)
{
    const QString t = type.toLower();
    if (t == "opop" || t == "dpop")
        return {6, 4, 1.0, true};
    if (t == "coach")
        return {6, 4, 1.1, true};
    if (t == "ball" || t == "ballf")
        return {7, 5, 1.1, false};
    if (t == "cross")
        return {7, 6, 1.1, false};
    if (t == "crossf")
        return {8, 6, 1.1, false};
    if (t == "triangle" || t == "otriangl")
        return {8, 6, 1.0, false};
    if (t == "rack" || t == "pylon")
        return {8, 7, 1.0, false};
    if (t == "triangf")
        return {9, 6, 1.0, false};
    if (t == "circle" || t == "dcircle" || t == "osquare" || t == "dsquare")
        return {9, 7, 1.0, false};
    if (t == "ncross" || t == "ocross")
        return {5, 8, 1.0, false};
    if (t == "circlef")
        return {10, 7, 1.0, false};
    if (t == "ochair" || t == "dchair")
        return {8, 7, 1.0, false};
    if (t == "goal")
        return {9, 5, 1.0, false};
    // Types without an entry, such as the courts and line types of the symbol list, are drawn from
    // (0, 0) at scale 1 and stored as 1-bit images.
    return {};
}

// The symbol list in its fixed order.
std::vector<std::pair<int, QString>> symbolList()
{
    std::vector<std::pair<int, QString>> list{
        {1, "Ball"},     {1, "Ballf"}, {3, "Rack"},  {32, "Triangf"}, {32, "Circlef"}, {32, "Crossf"},
        {10, "Cross"},   {1, "Coach"}, {1, "Goal"},  {1, "Pylon"},    {2, "Pylon"},    {3, "Pylon"},
    };
    static const char *const players[] = {"Ncross",   "Circle", "Otriangl", "Ocross",  "Dcircle", "Triangle",
                                          "Ochair",   "Dchair", "Osquare",  "Dsquare", "Opop",    "Dpop"};
    // Twelve player types for each number from 1 to 31 give 372 entries. With the 12 before them,
    // 14 courts and 9 line types the list holds 407.
    for (int i = 1; i <= 31; ++i)
        for (const char *type : players)
            list.emplace_back(i, QString::fromLatin1(type));
    for (int i = 0; i <= 13; ++i)
        list.emplace_back(i, QStringLiteral("Court"));
    for (const char *type : {"dribbel", "loop", "pass", "pdribbel", "ploop", "ppass", "pscreen", "screen", "shot"})
        list.emplace_back(0, QString::fromLatin1(type));
    return list;
}

} // namespace

QImage paletteSymbolImage(const RenderState &state, int number, const QString &type, Colour background)
{
    const Layout layout = layoutOf(type);
    QImage image(kPaletteGraphicWidth, kPaletteGraphicHeight, QImage::Format_RGB32);
    image.fill(toQColor(background));
    {
        // The inner block destroys the canvas before the image is returned, so nothing is still
        // painting on it.
        Canvas canvas(image);
        PartRow element;
        element.Type = type;
        element.Graphicnr = number;
        element.x1 = std::int16_t(layout.x);
        element.y1 = std::int16_t(layout.y);
        element.color = 0;
        element.color2 = -1;
        drawElement(canvas, state, element, false, layout.s);
    }
    return image;
}

void make_graphic(GraphDataSet &graphics, const RenderState &state, int number, const QString &type)
{
    const Layout layout = layoutOf(type);
    const QImage image = paletteSymbolImage(state, number, type, colours::White);
    GraphRow row;
    row.Graphicnr = number;
    row.Type = type;
    // Threshold dithering turns each pixel black or white by its brightness; other dither modes
    // would scatter dots over gray areas.
    row.Graphic = layout.colour ? image.convertToFormat(QImage::Format_RGB888)
                                : image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    graphics.set(std::move(row));
}

int checkplayers(GraphDataSet &graphics, const RenderState &state)
{
    int added = 0;
    for (const auto &[number, type] : symbolList()) {
        // A picture already present is kept even if the state would now draw it differently;
        // calling make_graphic directly replaces it.
        if (graphics.find(number, type) >= 0)
            continue;
        make_graphic(graphics, state, number, type);
        ++added;
    }
    return added;
}

} // namespace pitchlore
