/*
 * Builds small drawings record by record, renders them through drawDrawing and compares the result
 * with pictures made by direct calls of drawChain and drawSegment, or with single pixels. This
 * shows how stored records are grouped into chains, in what order they are painted and which
 * settings carry over from one to the next. Later tests use the same drawings for the image
 * services, which find a drawing by its sequence and can smooth it, and for the list of colours a
 * drawing needs. The caption is tested on an empty sketch.
 */
#include "render/sketch.h"

#include "render/field.h"
#include "render/geometry.h"
#include "render/lines.h"
#include "render/symbols.h"
#include "store/partchains.h"

#include "partrow.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace pitchlore;

namespace {

Colour at(const QImage &image, int x, int y)
{
    return fromQRgb(image.pixel(x, y)) & 0xFFFFFF;
}

// Counts over the whole image; mostly used to make sure that a picture is blank, or that two equal
// pictures are not both blank.
int ink(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += at(image, x, y) != colours::White;
    return n;
}

// Drawing 1 with one sequence row, filled through add() and painted by render(). The state is kept
// between renders, so a mode set by a field in one picture is still set when the next one starts.
struct Play
{
    PartsDataSet parts;
    SequenceDataSet sequences;
    RenderState state;
    // Part numbers count up from 1, so the stored order is the order in which a test adds its
    // records.
    int next = 1;

    Play() { sequences.insert({1, false, 1, {}, {}, {}}); }

    // Returns the stored row itself so that a test can set further fields in place. The tests do
    // so before adding the next record, so the reference need not outlast another insert.
    PartRow &add(const QString &type, int x1, int y1, int x2 = 0, int y2 = 0)
    {
        const qsizetype i = parts.insert(test::partRow(next++, type, x1, y1, x2, y2));
        return const_cast<PartRow &>(parts.at(i));
    }

    QImage render(double s = 1, DrawOrder order = DrawOrder::Stored)
    {
        QImage image = newSketchImage(s);
        Canvas canvas(image);
        drawDrawing(canvas, state, parts, 1, s, order);
        return image;
    }
};

// Paints the expected picture of a chain without any grouping: the caller supplies the complete
// list of segments and the type of the final record.
QImage chainImage(const RenderState &state, const QString &endType, const SegmentList &segments, int rotation,
                  int arrow = 0, double s = 1)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    canvas.setPenWidth(1);
    drawChain(canvas, state, endType, buildControlList(segments), false, s, 0, 0, arrow, rotation, 1);
    return image;
}

QImage segmentImage(const RenderState &state, const QString &type, const TLine &l, double s = 1)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    canvas.setPenWidth(1);
    drawSegment(canvas, state, type, l.x1, l.y1, l.x2, l.y2, false, s, 0, 0, 1);
    return image;
}

} // namespace

TEST(SketchComposition, CurvedRecordsAreGroupedIntoOneChain)
{
    Play play;
    play.add("pass", 20, 200, 100, 120).rotation = 1;
    play.add("pass", 100, 120, 180, 220).rotation = 1;
    play.add("ppass", 180, 220, 300, 100).rotation = 1;
    const QImage drawn = play.render();
    // The three records touch end to end, and the type of the last one, "ppass", decides how the
    // whole chain is drawn. Drawn separately, each would be a straight curve of its own and the
    // pictures would differ.
    const QImage expected =
        chainImage(play.state, "ppass", {{20, 200, 100, 120}, {100, 120, 180, 220}, {180, 220, 300, 100}}, 1);
    EXPECT_EQ(drawn, expected);
}

TEST(SketchComposition, StraightRecordsAreDrawnOneByOne)
{
    Play play;
    play.add("pass", 20, 200, 100, 120);
    play.add("ppass", 100, 120, 180, 220);
    const QImage drawn = play.render();
    QImage expected = newSketchImage(1);
    {
        Canvas canvas(expected);
        drawSegment(canvas, play.state, "pass", 20, 200, 100, 120, false, 1, 0, 0, 1);
        drawSegment(canvas, play.state, "ppass", 100, 120, 180, 220, false, 1, 0, 0, 1);
    }
    EXPECT_EQ(drawn, expected);

    // The same "pass" with rotation 1 is a chain of one record (a straight curve).
    Play curved;
    curved.add("ppass", 20, 200, 100, 120).rotation = 1;
    EXPECT_EQ(curved.render(), chainImage(curved.state, "ppass", {{20, 200, 100, 120}}, 1));
    // The two ways of drawing must give different pictures here, otherwise the comparison above
    // could not show which one was taken.
    EXPECT_NE(curved.render(), segmentImage(curved.state, "ppass", {20, 200, 100, 120}));
}

TEST(SketchComposition, StraightShotsAreAlwaysChains)
{
    Play play;
    play.add("shot", 20, 200, 100, 120);
    play.add("pshot", 100, 120, 180, 220);
    // The records have rotation 0 and are still grouped, because drawSegment draws nothing for a
    // shot.
    EXPECT_EQ(play.render(), chainImage(play.state, "pshot", {{20, 200, 100, 120}, {100, 120, 180, 220}}, 0));
    // Guards the comparison above, which two blank pictures would pass as well.
    EXPECT_GT(ink(play.render()), 100);
}

TEST(SketchComposition, ChainCutShortDrawsNothingAndElementsAfterAChainAreDrawn)
{
    Play cut;
    cut.add("loop", 20, 200, 100, 120).rotation = 1;
    cut.add("loop", 100, 120, 180, 220).rotation = 1;
    // Neither record has an end type, so the chain is never closed and nothing of it may be
    // painted.
    EXPECT_EQ(ink(cut.render()), 0);

    Play after;
    after.add("loop", 20, 200, 100, 120).rotation = 1;
    after.add("ploop", 100, 120, 180, 220).rotation = 1;
    PartRow &ball = after.add("ballf", 250, 300);
    ball.color = colours::Red;
    const QImage img = after.render();
    // The ball is stored by its corner (250,300), and its middle lies about 11 pixels further on
    // each axis. Finding it red shows that the walk resumes at the record after the chain.
    EXPECT_EQ(at(img, 261, 311), colours::Red) << "the ball after the chain";
    EXPECT_EQ(at(img, 20, 200), colours::Black) << "the chain";
}

TEST(SketchComposition, LevelOrderAndStoredOrder)
{
    Play play;
    // Red is added first but has the higher level, so the two orders give opposite results at the
    // shared middle.
    PartRow &red = play.add("ballf", 100, 100);
    red.color = colours::Red;
    red.level = 5000;
    PartRow &blue = play.add("ballf", 100, 100);
    blue.color = colours::Blue;
    blue.level = 4000;
    EXPECT_EQ(at(play.render(1, DrawOrder::Stored), 111, 111), colours::Blue) << "stored: the later one on top";
    EXPECT_EQ(at(play.render(1, DrawOrder::Level), 111, 111), colours::Red) << "by level: the higher level on top";
}

// Image production gives every element a pen of at least s pixels; the
// editor's view keeps 1.
TEST(SketchComposition, PenWidthBetweenElements)
{
    Play play;
    play.add("loop", 20, 100, 200, 100);
    const double s = 1.5;
    // The line at y = 100 lands on row 150 at scale 1.5; the lambda counts the inked rows around
    // it in column 150, well away from both ends.
    auto thickness = [&](const QImage &img) {
        int n = 0;
        for (int y = 140; y < 160; ++y)
            n += at(img, 150, y) != colours::White;
        return n;
    };
    // A pen of 1.5 covers two rows, while the level order leaves it at 1.
    EXPECT_EQ(thickness(play.render(s, DrawOrder::Stored)), 2);
    EXPECT_EQ(thickness(play.render(s, DrawOrder::Level)), 1);
}

TEST(SketchComposition, FieldFirstSetsTheModeForWhatFollows)
{
    Play play;
    PartRow &court = play.add("Court", 0, 0);
    // Template 2 switches the state to monochrome while it is drawn, so the red line stored after
    // it comes out gray.
    court.Graphicnr = 2;
    PartRow &line = play.add("loop", 60, 100, 200, 100);
    line.color = colours::Red;
    const QImage img = play.render();
    EXPECT_EQ(at(img, 100, 100), toGray(colours::Red));
    EXPECT_TRUE(play.state.monochrome);
}

TEST(SketchComposition, DroppingBrokenPolygonsLeavesThePictureAsItWas)
{
    for (const int field : {2, 5}) {
        Play play;
        play.add("Court", 0, 0).Graphicnr = field;
        // The first "ppoly" closes a polygon of two vertices, which is broken; the second closes a
        // triangle, which is good.
        for (auto [type, x, y] : {std::tuple{"poly", 40, 40}, {"ppoly", 200, 220}, // two vertices
                                  {"poly", 60, 300}, {"poly", 160, 300}, {"ppoly", 110, 400}}) {
            PartRow &r = play.add(type, x, y);
            r.extra4 = QString::number(colours::Red);
            r.color2 = colours::Blue;
        }
        play.add("ppoly", 300, 100).extra4 = QString::number(colours::Red); // one vertex
        play.add("Circle", 250, 250).Graphicnr = 4;
        for (const DrawOrder order : {DrawOrder::Stored, DrawOrder::Level}) {
            const QImage before = play.render(1, order);
            PartsDataSet cleaned = play.parts;
            // The result counts polygons, not records: the pair and the single vertex make 2,
            // although three records go.
            ASSERT_EQ(DeleteBrokenPolygons(cleaned, 1), 2);
            // Swapping puts the cleaned records into the play for one render; the second swap
            // brings the broken ones back for the next draw order.
            std::swap(cleaned, play.parts);
            EXPECT_EQ(play.render(1, order), before) << field;
            std::swap(cleaned, play.parts);
        }
        // The point (110,350) lies inside the triangle (60,300), (160,300), (110,400) and (30,30)
        // outside it. Without this check, a renderer that drew no polygons would pass.
        EXPECT_NE(at(play.render(), 110, 350), at(play.render(), 30, 30)) << "the good polygon is drawn";
    }
}

TEST(ImageServices, GetimageOfAMissingSequenceLeavesTheImage)
{
    Play play;
    play.add("Court", 0, 0).Graphicnr = 13;
    QImage image = newSketchImage(1);
    // Magenta serves as a marker: any painting by the call for the missing sequence 2 would
    // disturb it.
    image.fill(Qt::magenta);
    const QImage before = image;
    getimage(image, play.state, play.sequences, play.parts, 1, 2);
    EXPECT_EQ(image, before);
    getimage(image, play.state, play.sequences, play.parts, 1, 1);
    EXPECT_EQ(at(image, 100, 100), play.state.court);
}

TEST(ImageServices, SmoothImageHasTheSketchSizeAndAFrame)
{
    Play play;
    play.add("Court", 0, 0).Graphicnr = 13;
    PartRow &ball = play.add("ballf", 100, 100);
    ball.color = colours::Red;
    for (int factor : {1, 2, 4}) {
        QImage image;
        ASSERT_TRUE(getSmoothImage(image, play.state, play.sequences, play.parts, 0.5, factor, 1)) << factor;
        EXPECT_EQ(image.size(), QSize(184, 232)) << "Round(184.5) is 184, factor " << factor;
        EXPECT_EQ(at(image, 0, 100), colours::Black) << factor;
        EXPECT_EQ(at(image, 183, 231), colours::Black) << factor;
        EXPECT_EQ(at(image, 100, 150), play.state.court) << factor;
        // The ball's middle at 111 in the sketch comes to 55.5 at scale 0.5, hence the probe at
        // 55.
        EXPECT_EQ(at(image, 55, 55), colours::Red) << "middle of the ball, factor " << factor;
        // The ball's rim is blended with the court.
        bool blended = false;
        for (int y = 50; y < 62; ++y)
            for (int x = 50; x < 62; ++x) {
                const Colour c = at(image, x, y);
                blended |= c != colours::Red && c != colours::Black && c != play.state.court;
            }
        EXPECT_TRUE(blended) << factor;
    }
    QImage untouched;
    // A factor of 3 is refused, and the image passed in must stay null.
    EXPECT_FALSE(getSmoothImage(untouched, play.state, play.sequences, play.parts, 1, 3, 1));
    EXPECT_TRUE(untouched.isNull());
    int factor = 2;
    // The factor is read back afterwards: success at the requested value leaves it at 2.
    EXPECT_TRUE(getSmoothImageWithFallback(untouched, play.state, play.sequences, play.parts, 0.5, factor, 1));
    EXPECT_EQ(factor, 2);
}

TEST(ImageServices, HalvingAveragesBlocksWithHalvesToEven)
{
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(qRgb(0, 0, 0));
    source.setPixel(1, 1, qRgb(255, 2, 6));  // 63.75 -> 64, 0.5 -> 0, 1.5 -> 2
    source.setPixel(2, 0, qRgb(10, 10, 10)); // 2.5 -> 2
    const QImage half = halveInto(source, QSize(2, 1));
    EXPECT_EQ(fromQRgb(half.pixel(0, 0)), makeColour(64, 0, 2));
    EXPECT_EQ(fromQRgb(half.pixel(1, 0)), makeColour(2, 2, 2));
    // A target wider than half the source repeats the last column.
    const QImage wide = halveInto(source, QSize(3, 1));
    // The third target column has no source columns of its own. Column 3 alone is black and gives
    // 0; averaging columns 2 and 3 again would have given 2.
    EXPECT_EQ(fromQRgb(wide.pixel(2, 0)), makeColour(0, 0, 0));
}

TEST(ColourList, OrderOfTheEntries)
{
    Play play;
    // Each colour gets a value of its own, because equal ones would be listed once and their
    // position could not be checked.
    play.state.border = 0x646464;
    play.state.court = 0x020202;
    play.state.third = 0x323232;
    play.state.fourth = 0x141414;
    play.state.offense.fill = 0x050505;
    play.state.defense.fill = 0x060606;
    PartRow &court = play.add("Court", 0, 0);
    // This value takes the place of the state's court colour, so 0x020202 must not appear in the
    // list.
    court.rotation = 0xC8C8C8; // the drawing's own court colour
    PartRow &player = play.add("circle", 10, 10);
    player.color = 0x070707;
    player.color2 = 0x080808;
    play.add("circle", 20, 20); // colour 0: not listed
    PartRow &ellipse = play.add("ellipse", 30, 30, 60, 60);
    ellipse.color = 0; // tint 108 gray: gains 0.8
    ellipse.color2 = 0x090909;
    ellipse.extra4 = "not a number";

    const Tint tint(0, false, false, false, false);
    // Fixed colours and those of the state come first, then the colours of the records, then the
    // tinted versions of the border and field colours, and the orange last. The monochrome checks
    // below rely on the positions 9 and 11.
    const QList<Colour> expected{colours::Black, colours::White, 0xCCCCCC, 0x646464, 0xC8C8C8, 0x323232, 0x141414,
                                 0x050505, 0x060606, 255, 0xD0FFF8, 0x070707, 0x080808, 0x090909, colours::Gray,
                                 tint.apply(0x646464), tint.apply(0xC8C8C8), tint.apply(0x323232),
                                 tint.apply(0x141414), makeColour(255, 127, 0)};
    // Each channel is 0x64 = 100, and 100 * 0.8 = 80 = 0x50.
    EXPECT_EQ(tint.apply(0x646464), 0x505050);
    EXPECT_EQ(colourList(play.state, play.parts, 1), expected);
    EXPECT_EQ(colourCount(play.state, play.parts, 1), expected.size());

    // Monochrome mode turns every entry gray before the orange is added.
    play.state.monochrome = true;
    const QList<Colour> mono = colourList(play.state, play.parts, 1);
    EXPECT_EQ(mono.first(), colours::Black);
    EXPECT_EQ(mono[11], toGray(0x070707));
    EXPECT_EQ(mono[9], toGray(255));
    EXPECT_EQ(mono.last(), makeColour(255, 127, 0));
    // The count stays the same because graying replaces the entries one for one and does not merge
    // those that become equal.
    EXPECT_EQ(mono.size(), expected.size());
}

TEST(ColourList, OnlyTheFirst256EntriesAreCompared)
{
    Play play;
    // Colour 290 lies beyond entry 256 even without the fixed colours in front of it, while colour
    // 5 stays close to the start.
    for (int i = 0; i < 300; ++i)
        play.add("circle", 10, 10).color = 0x100000 + i;
    play.add("circle", 10, 10).color = 0x100000 + 290; // after entry 256: listed again
    play.add("circle", 10, 10).color = 0x100000 + 5;   // within the first 256: not again
    const QList<Colour> list = colourList(play.state, play.parts, 1);
    EXPECT_EQ(list.count(0x100000 + 290), 2);
    EXPECT_EQ(list.count(0x100000 + 5), 1);
}

TEST(ColourList, AllDrawingsShareOneList)
{
    Play play;
    play.add("circle", 10, 10).color = 0x123456;
    // Filled by hand, because Play::add() only makes records of drawing 1. Its part number may be
    // 1 again, as it belongs to another drawing.
    PartRow second;
    second.Drawingnr = 2;
    second.Partnr = 1;
    second.Type = "ball";
    second.color = 0x654321;
    play.parts.insert(second);
    const QList<Colour> all = colourList(play.state, play.parts, AllDrawings);
    EXPECT_TRUE(all.contains(0x123456));
    EXPECT_TRUE(all.contains(0x654321));
    // The fixed colours at the head of the list are not repeated for the second drawing.
    EXPECT_EQ(all.count(colours::Black), 1);
    EXPECT_FALSE(colourList(play.state, play.parts, 1).contains(0x654321));
}

TEST(Caption, CentredWithASilverShadow)
{
    QImage image = newSketchImage(1);
    drawCaption(image, "WWW", 1);
    // The limits start outside the image and in the wrong order, so a caption without a single
    // black pixel fails the assertion on minX and maxX.
    int minX = 9999, maxX = -1, minY = 9999;
    bool silver = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = at(image, x, y);
            if (c == colours::Black) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
            }
            silver |= c == colours::Silver;
        }
    ASSERT_LE(minX, maxX);
    EXPECT_NEAR((minX + maxX) / 2.0, 184.5, 3);
    EXPECT_GE(minY, 170);
    EXPECT_LE(minY, 180);
    EXPECT_TRUE(silver);

    QImage blank = newSketchImage(1);
    drawCaption(blank, "", 1);
    EXPECT_EQ(ink(blank), 0);
}
