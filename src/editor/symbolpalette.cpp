/*
 * Builds filtered lists of symbol graphics and moves a current record through them. A refill
 * copies the number and type of each accepted row, while images are looked up in the graphics
 * table on demand. The navigator methods all go through setPosition, which keeps the position
 * inside the list. After a drop, paletteAdvanceAfterDrop yields the value that
 * DrawingPalettes::advance uses to step the matching family palette.
 */
#include "editor/symbolpalette.h"

#include "render/appearance.h"
#include "store/settings.h"

#include <algorithm>
#include <array>

namespace pitchlore {

namespace {

// The family symbols that never appear in the "other" palette.
constexpr std::array<QStringView, 12> kFamilySymbols = {u"Circle",  u"Triangle", u"Ncross",  u"Ocross",
                                                        u"Otriangl", u"Dcircle", u"Ochair",  u"Dchair",
                                                        u"Osquare", u"Dsquare",  u"Opop",    u"Dpop"};
// Together with kDefenseAdvance this splits kFamilySymbols into two lists without overlap; a type
// in neither leaves the palettes where they are after a drop.
constexpr std::array<QStringView, 6> kOffenseAdvance = {u"Otriangl", u"Ocross", u"Ochair",
                                                        u"Circle",   u"Osquare", u"Opop"};
constexpr std::array<QStringView, 6> kDefenseAdvance = {u"Triangle", u"Ncross", u"Dchair",
                                                        u"Dcircle",  u"Dsquare", u"Dpop"};

template<std::size_t N>
bool exactlyOneOf(const QString &type, const std::array<QStringView, N> &list)
{
    for (QStringView s : list) {
        if (type == s)
            return true;
    }
    return false;
}

} // namespace

SymbolPalette::SymbolPalette(Kind kind, const QString &familyType) : mKind(kind), mFamilyType(familyType) {}

bool SymbolPalette::accepts(Kind kind, const QString &familyType, const GraphRow &row)
{
    if (kind != Kind::Other)
        return row.Type == familyType;
    return row.Type != QLatin1String("Court") && !exactlyOneOf(row.Type, kFamilySymbols) && row.Graphicnr > 0;
}

void SymbolPalette::refill(const GraphDataSet &graphics)
{
    mRows.clear();
    for (const GraphRow &r : graphics) {
        if (accepts(mKind, mFamilyType, r))
            mRows.append({r.Graphicnr, r.Type});
    }
    // Clamping sends the -1 of a previously empty view to the first record, and position 7 in a
    // view that shrank to 4 rows to position 3.
    if (mRows.isEmpty())
        mPosition = -1;
    else
        mPosition = std::clamp(mPosition, 0, int(mRows.size()) - 1);
}

void SymbolPalette::setFamilyType(const GraphDataSet &graphics, const QString &type)
{
    // Read before refill replaces the rows it comes from; 0, as for an empty view, leaves refill's
    // choice of position in place.
    const int number = graphicnr();
    mFamilyType = type;
    refill(graphics);
    // Records are numbered from 1, so the record at position n (1-based)
    // carries number n.
    if (number > 0)
        setPosition(number - 1);
}

int SymbolPalette::graphicnr() const
{
    return mPosition < 0 ? 0 : mRows[mPosition].graphicnr;
}

QString SymbolPalette::type() const
{
    return mPosition < 0 ? QString() : mRows[mPosition].type;
}

QImage SymbolPalette::graphic(const GraphDataSet &graphics) const
{
    if (mPosition < 0)
        return {};
    // The table may have changed since the last refill; a row no longer found gives a null image.
    const qsizetype i = graphics.find(graphicnr(), type());
    return i < 0 ? QImage() : graphics.at(i).Graphic;
}

void SymbolPalette::first()
{
    setPosition(0);
}

void SymbolPalette::prior()
{
    setPosition(mPosition - 1);
}

void SymbolPalette::next()
{
    setPosition(mPosition + 1);
}

void SymbolPalette::last()
{
    setPosition(int(mRows.size()) - 1);
}

void SymbolPalette::setPosition(int position)
{
    // std::clamp needs a lower bound no greater than the upper, which an empty list would break
    // with 0 and -1; the position stays -1.
    if (mRows.isEmpty())
        return;
    mPosition = std::clamp(position, 0, int(mRows.size()) - 1);
}

PaletteAdvance paletteAdvanceAfterDrop(const QString &type, int graphicnr)
{
    if (graphicnr < 1 || graphicnr > 30)
        return PaletteAdvance::None;
    if (exactlyOneOf(type, kOffenseAdvance))
        return PaletteAdvance::Offense;
    if (exactlyOneOf(type, kDefenseAdvance))
        return PaletteAdvance::Defense;
    return PaletteAdvance::None;
}

void DrawingPalettes::setup(const GraphDataSet &graphics, const ParamDataSet &params)
{
    const auto familyType = [&](bool offenseFamily) {
        const ParamValue v = ReadParam(params, offenseFamily ? keys::Offense : keys::Defense);
        return playerSymbolType(offenseFamily, symbolCodeOf(v.text));
    };
    // setFamilyType refills its own view, so only the other palette needs a direct refill.
    offense.setFamilyType(graphics, familyType(true));
    defense.setFamilyType(graphics, familyType(false));
    other.refill(graphics);
}

void DrawingPalettes::advance(PaletteAdvance which)
{
    if (which == PaletteAdvance::Offense)
        offense.next();
    else if (which == PaletteAdvance::Defense)
        defense.next();
}

} // namespace pitchlore
