#include "render/palettegraphics.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

RenderState defaults()
{
    RenderState st;
    st.smoothing = true;
    return st;
}

} // namespace

TEST(PaletteGraphics, CheckplayersAddsTheWholeListOnce)
{
    GraphDataSet graphics;
    // A bitmap already there is kept as it is.
    QImage own(5, 5, QImage::Format_RGB32);
    own.fill(Qt::red);
    graphics.set({7, "Circle", own});

    const int added = checkplayers(graphics, defaults());
    // 12 singles, 12 player types x 31 numbers, 14 fields, 9 line samples, less the one kept.
    EXPECT_EQ(added, 12 + 12 * 31 + 14 + 9 - 1);
    EXPECT_EQ(graphics.size(), 12 + 12 * 31 + 14 + 9);
    EXPECT_EQ(checkplayers(graphics, defaults()), 0);
    EXPECT_EQ(graphics.at(graphics.find(7, "circle")).Graphic, own);

    for (const auto &[number, type] : std::initializer_list<std::pair<int, QString>>{
             {32, "Triangf"}, {3, "Pylon"}, {31, "Dpop"}, {13, "Court"}, {0, "pscreen"}, {1, "Ball"}}) {
        const qsizetype i = graphics.find(number, type);
        ASSERT_GE(i, 0) << number << type.toStdString();
        EXPECT_EQ(graphics.at(i).Graphic.size(), QSize(39, 33));
    }
}

TEST(PaletteGraphics, PlayersAreOneBitAndPopsInColour)
{
    GraphDataSet graphics;
    const RenderState st = defaults();
    make_graphic(graphics, st, 7, "Circle");
    make_graphic(graphics, st, 7, "Opop");
    make_graphic(graphics, st, 1, "Coach");

    const QImage circle = graphics.at(graphics.find(7, "Circle")).Graphic;
    EXPECT_EQ(circle.depth(), 1);
    // Drawn at (9, 7): the outline's left edge on the centre row, the light
    // fill thresholded to white.
    EXPECT_EQ(circle.pixel(9, 17) & 0xFFFFFF, 0u);
    EXPECT_EQ(circle.pixel(12, 17) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(circle.pixel(5, 17) & 0xFFFFFF, 0xFFFFFFu);

    const QImage pop = graphics.at(graphics.find(7, "Opop")).Graphic;
    EXPECT_EQ(pop.depth(), 24);
    // The pop's body in the offence colour about (16, 14).
    EXPECT_EQ(pop.pixel(16, 14) & 0xFFFFFF, toQRgb(st.offense.fill) & 0xFFFFFF);
    EXPECT_EQ(graphics.at(graphics.find(1, "Coach")).Graphic.depth(), 24);

    // Making it again replaces the bitmap rather than adding a row.
    make_graphic(graphics, st, 7, "Circle");
    EXPECT_EQ(graphics.size(), 3);
}
