/*
 * Fills palettes from one small set of graphics built in code, moves through them and checks which
 * type and number is current. Expected counts and orders can be read off graphics(), which the
 * tests share. The drawing palettes also take their types from parameters, and one test rewrites a
 * parameter between two setups to see what survives.
 */
#include "editor/symbolpalette.h"

#include "store/settings.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// The four families get numbers 1 to 31. The loose entries after them are out of number order, so
// a sorted palette cannot owe its order to the insertion.
GraphDataSet graphics()
{
    GraphDataSet g;
    for (int n = 1; n <= 31; ++n)
        for (const char *type : {"Circle", "Triangle", "Otriangl", "Dcircle"})
            g.set({n, QString::fromLatin1(type), {}});
    for (const auto &[n, type] : std::initializer_list<std::pair<int, const char *>>{
             {1, "Ball"}, {1, "Ballf"}, {3, "Rack"}, {32, "Circlef"}, {10, "Cross"}, {1, "Coach"}, {2, "Pylon"},
             {0, "Court"}, {4, "Court"}, {0, "pass"}})
        g.set({n, QString::fromLatin1(type), {}});
    return g;
}

TEST(SymbolPaletteTest, FamilyPalettesShowTheirTypeInNumberOrder)
{
    const GraphDataSet g = graphics();
    SymbolPalette offense(SymbolPalette::Kind::Offense, QStringLiteral("Circle"));
    offense.refill(g);
    EXPECT_EQ(offense.count(), 31);
    EXPECT_EQ(offense.graphicnr(), 1);
    EXPECT_EQ(offense.type(), QStringLiteral("Circle"));
    offense.next();
    offense.next();
    EXPECT_EQ(offense.graphicnr(), 3);
    offense.last();
    offense.next(); // the navigator stops at the end
    EXPECT_EQ(offense.graphicnr(), 31);

    // A new appearance code keeps the shirt number.
    offense.setPosition(6);
    // Positions count from 0, so position 6 is number 7, and that number has to be found again
    // under the new type.
    offense.setFamilyType(g, QStringLiteral("Otriangl"));
    EXPECT_EQ(offense.type(), QStringLiteral("Otriangl"));
    EXPECT_EQ(offense.graphicnr(), 7);
}

TEST(SymbolPaletteTest, OtherPaletteLeavesFamiliesFieldsAndLines)
{
    SymbolPalette other(SymbolPalette::Kind::Other);
    other.refill(graphics());
    QStringList seen;
    for (other.first();; other.next()) {
        seen << QStringLiteral("%1 %2").arg(other.type()).arg(other.graphicnr());
        if (other.position() == other.count() - 1)
            break;
    }
    // The number decides first, then the type name: Ball, Ballf and Coach share number 1 and stand
    // in alphabetical order. The four families, Court and pass are absent.
    EXPECT_EQ(seen, (QStringList{"Ball 1", "Ballf 1", "Coach 1", "Pylon 2", "Rack 3", "Cross 10", "Circlef 32"}));
}

TEST(SymbolPaletteTest, DrawingPalettesFollowTheSymbolCodes)
{
    const GraphDataSet g = graphics();
    ParamDataSet params;
    WriteParam(params, keys::Offense, QStringLiteral("1"), true, 0);
    WriteParam(params, keys::Defense, QStringLiteral("3"), true, 0); // not a code: "Triangle"
    DrawingPalettes palettes;
    palettes.setup(g, params);
    EXPECT_EQ(palettes.offense.type(), QStringLiteral("Otriangl"));
    EXPECT_EQ(palettes.defense.type(), QStringLiteral("Triangle"));
    EXPECT_EQ(palettes.other.type(), QStringLiteral("Ball"));

    // Two Otriangl drops take offense from 1 to 3. The drop of Triangle 31, the highest number,
    // must leave defense at 1 and not move it to 2.
    palettes.advance(paletteAdvanceAfterDrop(QStringLiteral("Otriangl"), 1));
    palettes.advance(paletteAdvanceAfterDrop(QStringLiteral("Otriangl"), 2));
    palettes.advance(paletteAdvanceAfterDrop(QStringLiteral("Triangle"), 31));
    EXPECT_EQ(palettes.offense.graphicnr(), 3);
    EXPECT_EQ(palettes.defense.graphicnr(), 1);

    // Code 0 switches offense to Circle, while the number 3 reached by the drops outlives the
    // second setup.
    WriteParam(params, keys::Offense, QStringLiteral("0"), true, 0);
    palettes.setup(g, params);
    EXPECT_EQ(palettes.offense.type(), QStringLiteral("Circle"));
    EXPECT_EQ(palettes.offense.graphicnr(), 3);
}

TEST(SymbolPaletteTest, EmptyPalette)
{
    // graphics() holds no Dpop, so the refill finds nothing, and next() has to cope with position
    // -1.
    SymbolPalette p(SymbolPalette::Kind::Defense, QStringLiteral("Dpop"));
    p.refill(graphics());
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(p.position(), -1);
    p.next();
    EXPECT_EQ(p.graphicnr(), 0);
    EXPECT_TRUE(p.type().isEmpty());
}

} // namespace
