/*
 * Draws single elements onto small in-memory images through drawElement and checks the result
 * pixel by pixel. A test builds a row with element, sets further fields on it, passes it through
 * draw and then probes the sheet for colours, counts or bounding boxes. The settings come from
 * plainState, which switches smoothing off so that exact colours can be compared. Each sheet is
 * filled with a known background, so a probe can also show that a place was left alone. Row
 * coordinates are unscaled, while probes are in image pixels after scaling.
 */
#include "render/symbols.h"

#include "render/geometry.h"
#include "render/rounding.h"
#include "surface.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Only the middle byte is set, so the value means the same whether red or blue comes first. It
// also differs from the black, white, red and silver that the probes look for.
constexpr Colour Green = 0x00A000;
constexpr Colour Red = colours::Red;

using Sheet = test::Surface;

// Fields not passed here keep PartRow's defaults, and several tests rely on that for colours and
// rotation. Coordinates are narrowed to 16 bits, so they must fit that range.
PartRow element(const QString &type, int x1, int y1, int number = 0, const QString &tekst = QString())
{
    PartRow e;
    e.Type = type;
    e.x1 = std::int16_t(x1);
    e.y1 = std::int16_t(y1);
    e.Graphicnr = number;
    e.tekst = tekst;
    return e;
}

// Without smoothing an edge pixel has one of the pure colours, which the exact comparisons need.
// The two teams get different colours, so a probe shows which team's default was used.
RenderState plainState()
{
    RenderState st;
    st.smoothing = false;
    st.offense = {0, true, 0x00FFFF};
    st.defense = {1, true, 0xFFFF00};
    return st;
}

// The canvas lives only inside this call, so it is gone before the caller reads the sheet. The
// check on the pen width runs for each element drawn through here: a symbol that widens the pen
// has to set it back to 1, also when it is scaled or faded.
void draw(Sheet &sheet, const PartRow &e, double s = 1.0, const RenderState &st = plainState(), bool faded = false)
{
    Canvas c(sheet.image);
    drawElement(c, st, e, faded, s);
    EXPECT_EQ(c.penWidth(), 1) << "pen width 1 afterwards";
}

} // namespace

// A colour of 0 falls back to the team's default fill, and the type name is matched without regard
// to case. Unfilled and faded circles let the green sheet show through, while monochrome fills
// with white. The label "##" keeps the number away from the centre, where the fill is probed.
TEST(Symbols, CircleFillFollowsColourFamilyFadedAndMonochrome)
{
    struct Case
    {
        const char *type;
        Colour colour;
        bool filled;
        bool faded;
        bool monochrome;
        Colour centre;
        Colour rim;
    };
    const Case cases[] = {
        {"Circle", 0x0000C0, true, false, false, 0x0000C0, colours::Black},
        {"circle", 0, true, false, false, 0x00FFFF, colours::Black},  // offence default
        {"DCIRCLE", 0, true, false, false, 0xFFFF00, colours::Black}, // defence default
        {"circle", 0x0000C0, false, false, false, Green, colours::Black},
        {"circle", 0x0000C0, true, true, false, Green, colours::Silver},
        {"circle", 0x0000C0, true, false, true, colours::White, colours::Black},
    };
    for (const Case &c : cases) {
        Sheet sheet(60, 60, Green);
        RenderState st = plainState();
        // Both teams get the flag, so the same loop serves the offence and the defence rows.
        st.offense.filled = st.defense.filled = c.filled;
        st.monochrome = c.monochrome;
        PartRow e = element(c.type, 10, 10, 5, "##");
        e.color = c.colour;
        draw(sheet, e, 1.0, st, c.faded);
        EXPECT_EQ(sheet.at(20, 20), c.centre) << c.type << " colour " << c.colour << " faded " << c.faded;
        // Row 20 is the middle of the box, where the circle reaches furthest to the sides. The box
        // starts at 10 and is 21 wide, so its last column is 10 + 21 - 1 = 30, and columns 9 and
        // 31 must keep the background.
        EXPECT_EQ(sheet.at(10, 20), c.rim) << c.type;
        EXPECT_EQ(sheet.at(9, 20), Green) << c.type;
        EXPECT_EQ(sheet.at(30, 20), c.rim) << "the box is x1 .. x1 + 21 exclusive";
        EXPECT_EQ(sheet.at(31, 20), Green);
    }
}

TEST(Symbols, OutlineTakesTheSecondColourAndWidensWithTheScale)
{
    Sheet sheet(120, 120);
    PartRow e = element("circle", 10, 10, 0, "##");
    e.color = 0x00C000;
    e.color2 = Red;
    draw(sheet, e, 4.0);
    // Box (40, 40) .. (124, 124) would leave the sheet; the left rim is 4 wide.
    EXPECT_EQ(sheet.at(41, 82), Red);
    // Row 82 is the middle of the box, 40 + 84 / 2, so the probes cross the rim at its leftmost
    // point: 36 lies outside, 41 on the rim and 46 in the fill.
    EXPECT_EQ(sheet.at(46, 82), 0x00C000);
    EXPECT_EQ(sheet.at(36, 82), colours::White);
}

TEST(Symbols, TransparentSymbolsShowOnlyTheirNumber)
{
    for (const char *type : {"triangle", "circle", "osquare"}) {
        Sheet sheet(60, 60, Green);
        PartRow e = element(type, 10, 10, 5);
        e.transparent = 1;
        draw(sheet, e);
        // The middle of the box's left edge, where an opaque circle has its rim. The next probe is
        // the middle of the bottom edge, at 10 + 20 = 30.
        EXPECT_EQ(sheet.at(10, 20), Green) << type;
        EXPECT_EQ(sheet.at(20, 30), Green) << type;
        EXPECT_GT(sheet.count([](Colour c) { return c != Green; }), 10) << type << ": the number is written";
    }
}

TEST(Symbols, NumberLabelAndHashRules)
{
    // Returns the whole image, so that two renderings can be compared pixel for pixel with no need
    // to know where the glyphs lie.
    auto render = [](const QString &type, int number, const QString &tekst) {
        Sheet sheet(60, 60);
        draw(sheet, element(type, 10, 10, number, tekst));
        return sheet.image;
    };
    for (const QString type : {"circle", "dsquare", "otriangl"}) {
        // The symbol with its number hidden is the reference: a number that must not be written
        // has to give exactly this image.
        const QImage blank = render(type, 5, "##");
        // The number's own text as label is the number at its table place.
        EXPECT_EQ(render(type, 7, ""), render(type, 7, "7")) << type.toStdString();
        EXPECT_EQ(render(type, 22, ""), render(type, 22, "22")) << type.toStdString();
        EXPECT_NE(render(type, 7, ""), blank) << type.toStdString();
        // Outside 1 ... 31 nothing is written; 13 and 31 do show.
        EXPECT_EQ(render(type, 0, ""), blank) << type.toStdString();
        EXPECT_EQ(render(type, 32, ""), blank) << type.toStdString();
        EXPECT_NE(render(type, 13, ""), blank) << type.toStdString();
        EXPECT_NE(render(type, 31, ""), blank) << type.toStdString();
        // A label replaces the number; only its first three characters count.
        EXPECT_NE(render(type, 7, "A"), render(type, 7, ""));
        EXPECT_EQ(render(type, 7, "ABCD"), render(type, 7, "ABC")) << type.toStdString();
    }
}

TEST(Symbols, LabelIsCentredAndFitted)
{
    for (double s : {1.0, 2.0}) {
        for (const QString label : {"A", "WWW"}) {
            Sheet sheet(120, 120);
            PartRow e = element("circle", 10, 10, 5, label);
            e.color = Green;
            draw(sheet, e, s);
            // The centre is taken as x1 + 11, scaled: 21 at scale 1 and 42 at scale 2.
            const int centre = roundHalfEven(21 * s);
            const QRect glyphs = sheet.box(colours::Black, QRect(roundHalfEven(12 * s), roundHalfEven(12 * s),
                                                                 roundHalfEven(17 * s), roundHalfEven(17 * s)));
            ASSERT_FALSE(glyphs.isEmpty()) << s << label.toStdString();
            EXPECT_NEAR(glyphs.center().x(), centre, 2 * s) << s << label.toStdString();
            EXPECT_NEAR(glyphs.center().y(), centre, 3 * s) << s << label.toStdString();
            EXPECT_LE(glyphs.width(), roundHalfEven(18 * s)) << s << label.toStdString();
        }
    }
}

// Reaching the end is part of the check, because a fitting loop that waits for a width it can't
// reach at a tiny size would hang here. At scale 0.05 the starting size is 10 * 0.05 = 0.5, which
// rounds half to even to 0.
TEST(Symbols, LabelFittingEndsAtEveryScale)
{
    QImage image(10, 10, QImage::Format_RGB32);
    Canvas c(image);
    for (double s : {0.05, 0.2, 0.49, 0.5, 0.75, 1.0, 3.0}) {
        for (bool triangle : {false, true}) {
            // Set anew for each case, so that none starts from a size left behind by the one
            // before. The fitted size may be smaller than this, but not larger.
            c.setFont(QStringLiteral("Arial"), roundHalfEven(10 * s));
            const int size = fitSymbolLabel(c, QStringLiteral("WWW"), triangle, s, 1.0);
            EXPECT_LE(size, roundHalfEven(10 * s)) << s;
        }
    }
    // Whole symbols with labels at tiny scales finish too.
    for (double s : {0.1, 0.3, 0.45}) {
        // There is no pixel to compare here. The test passes when both calls return and leave the
        // pen width at 1.
        Sheet sheet(40, 40);
        draw(sheet, element("triangle", 10, 10, 5, "WWW"), s);
        draw(sheet, element("osquare", 30, 30, 5, "MMM"), s);
    }
}

TEST(Symbols, NumberedCross)
{
    // Without a number: an X of half-size 8 about (x1 + 10, y1 + 10).
    Sheet plain(60, 60);
    draw(plain, element("ncross", 10, 10, 0, ""));
    EXPECT_EQ(plain.at(12, 12), colours::Black);
    EXPECT_EQ(plain.at(27, 27), colours::Black);
    // The stroke from (12, 12) stops one pixel short of (28, 28), so it covers 12 to 27. The other
    // stroke starts on (28, 12) and does paint it. That makes 16 + 16 pixels less the shared
    // centre, or 31.
    EXPECT_EQ(plain.at(28, 28), colours::White);
    EXPECT_EQ(plain.at(28, 12), colours::Black);
    EXPECT_EQ(plain.at(11, 11), colours::White);
    EXPECT_EQ(plain.count(colours::Black), 31) << "two strokes of 16 crossing at the centre";

    // "##" hides the number the same way.
    Sheet hidden(60, 60);
    draw(hidden, element("ocross", 10, 10, 9, "##"));
    EXPECT_EQ(hidden.image, plain.image);

    // With a number: the shortened X and the number beside it.
    Sheet numbered(60, 60);
    PartRow e = element("ocross", 10, 10, 31, "");
    e.color = Red;
    // A second colour different from the strokes lets the number be counted and boxed on its own.
    e.color2 = 0xC00000;
    draw(numbered, e);
    EXPECT_EQ(numbered.at(10, 10), Red);
    // This stroke runs from 10 to 23, which is 14 pixels instead of the 16 of the cross without a
    // number.
    EXPECT_EQ(numbered.at(23, 23), Red);
    EXPECT_EQ(numbered.at(24, 24), colours::White);
    EXPECT_EQ(numbered.at(26, 10), Red);
    EXPECT_GT(numbered.count(0xC00000), 5) << "number written in the second colour";
    // If no pixel had this colour, the box would be a null rectangle with left 0, and the check
    // would fail too.
    EXPECT_TRUE(numbered.box(0xC00000, numbered.image.rect()).left() >= 14);
}

// The 31 pixels are those of the numberless cross above. Finding the full count in one colour
// shows that both strokes use it.
TEST(Symbols, PlainCrossUsesItsColourAndGrayInMonochrome)
{
    for (bool mono : {false, true}) {
        Sheet sheet(60, 60);
        RenderState st = plainState();
        st.monochrome = mono;
        PartRow e = element("cross", 10, 10);
        e.color = Red;
        draw(sheet, e, 1.0, st);
        const Colour expected = mono ? toGray(Red) : Red;
        EXPECT_EQ(sheet.at(12, 12), expected);
        EXPECT_EQ(sheet.at(28, 12), expected);
        EXPECT_EQ(sheet.count(expected), 31);
    }
}

// The probes follow one leg pixel round the centre (110, 110). At rotation 0 it is at (101, 115),
// an offset of (-9, 5). Half a turn makes that (9, -5), so (119, 105), and a clockwise quarter
// turn makes it (-5, -9), so (105, 101). For the turned chairs the leg's old place must be empty.
TEST(Symbols, ChairTurnsAboutItsCentre)
{
    struct Case
    {
        int rotation;
        QPoint leg;
        QPoint empty;
    };
    const Case cases[] = {
        {0, {101, 115}, {119, 103}},
        {180, {119, 105}, {101, 115}},
        {90, {105, 101}, {101, 115}}, // legs point left
    };
    for (const Case &c : cases) {
        Sheet sheet(200, 200);
        PartRow e = element("ochair", 100, 100);
        e.rotation = c.rotation;
        e.color = Green;
        draw(sheet, e);
        EXPECT_EQ(sheet.at(c.leg.x(), c.leg.y()), colours::Black) << c.rotation;
        EXPECT_EQ(sheet.at(c.empty.x(), c.empty.y()), colours::White) << c.rotation;
        // This place is close enough to the centre to lie on the seat at all three rotations.
        EXPECT_EQ(sheet.at(110, 108), Green) << c.rotation << ": the seat is filled";
    }
}

TEST(Symbols, ChairNumberIsCopiedInTheSecondColourOrSilver)
{
    for (bool faded : {false, true}) {
        Sheet sheet(200, 200);
        PartRow e = element("dchair", 100, 100, 8);
        e.rotation = 90;
        e.color2 = Red;
        draw(sheet, e, 1.0, plainState(), faded);
        if (faded) {
            EXPECT_EQ(sheet.count(Red), 0);
            EXPECT_GT(sheet.count(colours::Silver), 20);
        } else {
            EXPECT_GT(sheet.count(Red), 20) << "legs, seat outline and number";
        }
        // Only pure colours: the number bitmap is drawn without smoothing.
        const Colour fill = faded ? colours::White : 0xFFFF00;
        const Colour ink = faded ? colours::Silver : Red;
        // Smoothed text or blended edges would bring in a colour besides paper, fill and ink, so a
        // single such pixel fails the test.
        EXPECT_EQ(sheet.count([&](Colour c) { return c != colours::White && c != fill && c != ink; }), 0);
    }
}

TEST(Symbols, RotatedChairsArePaintedSmoothedOnlyOffRightAngles)
{
    // Counts pixels that are neither background, outline nor fill. Those can come only from
    // blended edges, so a count above 0 means the chair was smoothed. The row has no number, which
    // keeps text out of the count.
    auto mixedPixels = [](int rotation, bool smoothing, double s) {
        Sheet sheet(200, 200);
        RenderState st = plainState();
        st.smoothing = smoothing;
        PartRow e = element("ochair", 60, 60);
        e.rotation = rotation;
        e.color = Green;
        draw(sheet, e, s, st);
        return sheet.count([](Colour c) { return c != colours::White && c != colours::Black && c != Green; });
    };
    EXPECT_GT(mixedPixels(45, true, 1.0), 0);
    EXPECT_EQ(mixedPixels(90, true, 1.0), 0);
    EXPECT_EQ(mixedPixels(92, true, 1.0), 0) << "within 2 degrees of a right angle";
    EXPECT_GT(mixedPixels(93, true, 1.0), 0);
    EXPECT_EQ(mixedPixels(45, false, 1.0), 0);
    EXPECT_EQ(mixedPixels(45, true, 0.8), 0) << "below 0.88 never smoothed";
    EXPECT_EQ(mixedPixels(45, true, 2.1), 0) << "above 2 never smoothed";
}

// Smoothing must change edge pixels without shifting the cone. A shift by several pixels would
// leave whole strips white in one image and painted in the other.
TEST(Symbols, SmoothedElementStaysInPlace)
{
    // The smoothed cone covers about the same pixels as the plain one.
    RenderState smooth = plainState();
    smooth.smoothing = true;
    PartRow e = element("pylon", 40, 40, 1);
    e.color = Red;
    Sheet plain(120, 120), soft(120, 120);
    draw(plain, e, 1.5);
    draw(soft, e, 1.5, smooth);
    const QRect a = plain.box(Red, plain.image.rect());
    ASSERT_FALSE(a.isEmpty());
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            differing += (plain.at(x, y) == colours::White) != (soft.at(x, y) == colours::White);
    EXPECT_GT(differing, 0);
    // The limit is twice the perimeter of the cone's bounding box, 2 * (2 * width + 2 * height),
    // which allows for a band about two pixels deep along the edges.
    EXPECT_LT(differing, a.width() * 4 + a.height() * 4) << "only the edges differ";
    // The state still asks for smoothing here, so the row's own field has to override it, and the
    // image must equal the plain one exactly.
    PartRow unsmoothed = e;
    unsmoothed.x2 = -1;
    Sheet off(120, 120);
    draw(off, unsmoothed, 1.5, smooth);
    EXPECT_EQ(off.image, plain.image) << "x2 = -1 switches smoothing off";
}

// A white body would vanish on a white sheet, so black is expected there, while on green the row's
// white stays. With the centre at (30, 30) and radius 6, row 35 is inside the body and row 37 is
// below it.
TEST(Symbols, WhitePopOnWhiteTurnsBlack)
{
    for (Colour background : {colours::White, Green}) {
        Sheet sheet(80, 80, background);
        PartRow e = element("opop", 20, 20);
        e.color = colours::White;
        draw(sheet, e);
        const Colour expected = background == colours::White ? colours::Black : colours::White;
        EXPECT_EQ(sheet.at(30, 30), expected);
        EXPECT_EQ(sheet.at(30, 35), expected) << "body of radius 6";
        EXPECT_EQ(sheet.at(30, 37), background);
    }
}

TEST(Symbols, ZoomOutsideFiftyToHundredFiftyIsHundred)
{
    auto render = [](int zoom) {
        Sheet sheet(80, 80);
        PartRow e = element("circle", 20, 20, 4);
        // For a circle y2 carries the zoom in percent, where the line elements use it as an end
        // coordinate. Both limits count as valid: 50 and 150 change the size, while 49 and 200
        // fall back to 100.
        e.y2 = std::int16_t(zoom);
        draw(sheet, e);
        return sheet.image;
    };
    const QImage normal = render(100);
    EXPECT_EQ(render(200), normal);
    EXPECT_EQ(render(0), normal);
    EXPECT_EQ(render(49), normal);
    EXPECT_NE(render(150), normal);
    EXPECT_NE(render(50), normal);
    // The larger circle reaches further left: F = 11 - 11 * 1.5, so x1 + F = 14.5 -> 14.
    Sheet big(80, 80);
    PartRow e = element("circle", 20, 20, 0, "##");
    e.y2 = 150;
    draw(big, e);
    EXPECT_EQ(big.at(14, 30), colours::Black);
    EXPECT_EQ(big.at(13, 30), colours::White);
}

// The open ball has a white body with a rim in the row's colour, and the filled one has a body in
// that colour with a black rim. Faded, the open ball loses its body and shows the sheet, while the
// filled one turns silver throughout.
TEST(Symbols, BallsAreMidpointCirclesBelowScaleFour)
{
    struct Case
    {
        const char *type;
        bool faded;
        Colour centre;
        Colour rim;
    };
    const Case cases[] = {
        {"ball", false, colours::White, Red},
        {"ballf", false, Red, colours::Black},
        {"ball", true, Green, colours::Silver},
        {"ballf", true, colours::Silver, colours::Silver},
    };
    for (const Case &c : cases) {
        Sheet sheet(60, 60, Green);
        PartRow e = element(c.type, 20, 20);
        e.color = Red;
        draw(sheet, e, 1.0, plainState(), c.faded);
        // Centre Round(30.5) = 30, radius 3.
        EXPECT_EQ(sheet.at(30, 30), c.centre) << c.type << c.faded;
        // With centre 30 and radius 3 the rim lies at column 33 and at row 27, and column 34 is
        // already background.
        EXPECT_EQ(sheet.at(33, 30), c.rim) << c.type << c.faded;
        EXPECT_EQ(sheet.at(30, 27), c.rim) << c.type << c.faded;
        EXPECT_EQ(sheet.at(34, 30), Green) << c.type << c.faded;
    }
    // From 3s >= 12 on a ball is an ellipse over its box.
    Sheet big(120, 120, Green);
    PartRow e = element("ballf", 10, 10);
    e.color = Red;
    draw(big, e, 4.0);
    // The radius is about 3 * 4 = 12 at this scale, so 84 lies well inside the ball, and 64 and
    // 104, each 20 pixels away, lie outside.
    EXPECT_EQ(big.at(84, 84), Red);
    EXPECT_EQ(big.at(104, 84), Green);
    EXPECT_EQ(big.at(64, 84), Green);
}

// Half a turn mirrors the net about the goal line in row 110, so its back moves from row 116 to 2
// * 110 - 116 = 104. The two rows therefore swap their expected colours.
TEST(Symbols, GoalNetLiesBelowTheLineAtRotationZero)
{
    Sheet sheet(200, 200);
    PartRow e = element("goal", 100, 100);
    e.color = Red;
    draw(sheet, e);
    EXPECT_EQ(sheet.at(110, 110), Red) << "goal line";
    EXPECT_EQ(sheet.at(110, 116), Red) << "back of the net";
    EXPECT_EQ(sheet.at(110, 104), colours::White) << "nothing above the line";

    Sheet turned(200, 200);
    e.rotation = 180;
    draw(turned, e);
    EXPECT_EQ(turned.at(110, 104), Red) << "turned round, the net is above";
    EXPECT_EQ(turned.at(110, 116), colours::White);
}

// The number field selects the cone size from 1 to 3. The first two rows show that the cone widens
// downwards: column 104 is outside in row 110 but inside in row 120.
TEST(Symbols, ConeSizes)
{
    struct Case
    {
        int size;
        double s;
        QPoint inside;
        QPoint outside;
    };
    const Case cases[] = {
        {1, 1.0, {111, 112}, {104, 110}},
        {1, 1.0, {104, 120}, {102, 117}},
        {2, 1.0, {111, 115}, {106, 115}},
        {3, 1.0, {111, 115}, {108, 112}},
        {2, 2.0, {221, 228}, {213, 222}},
    };
    for (const Case &c : cases) {
        Sheet sheet(300, 300);
        PartRow e = element("pylon", 100, 100, c.size);
        e.color = Red;
        draw(sheet, e, c.s);
        EXPECT_EQ(sheet.at(c.inside.x(), c.inside.y()), Red) << c.size << " at " << c.s;
        EXPECT_EQ(sheet.at(c.outside.x(), c.outside.y()), colours::White) << c.size << " at " << c.s;
    }
    Sheet none(300, 300);
    draw(none, element("pylon", 100, 100, 4));
    // A number beyond the known sizes leaves the sheet untouched, with all 90000 pixels white.
    EXPECT_EQ(none.count(colours::White), 300 * 300);
}

// The pixel probes look at the rack only. The coach is covered by the counts: faded leaves no red
// anywhere, and monochrome leaves no red but still some ink.
TEST(Symbols, RackAndCoachFollowFadedAndMonochrome)
{
    for (bool faded : {false, true}) {
        Sheet sheet(80, 80);
        PartRow rack = element("rack", 30, 30);
        rack.color = Red;
        PartRow coach = element("coach", 10, 50);
        coach.color = Red;
        draw(sheet, rack, 1.0, plainState(), faded);
        draw(sheet, coach, 1.0, plainState(), faded);
        const Colour ink = faded ? colours::Silver : Red;
        EXPECT_EQ(sheet.at(31, 40), ink) << "left side of the rack";
        EXPECT_EQ(sheet.at(40, 49), ink) << "bottom of the rack";
        if (faded)
            EXPECT_EQ(sheet.count(Red), 0);
    }
    Sheet mono(80, 80);
    RenderState st = plainState();
    st.monochrome = true;
    PartRow coach = element("coach", 10, 10);
    coach.color = Red;
    draw(mono, coach, 1.0, st);
    EXPECT_EQ(mono.count(Red), 0);
    EXPECT_GT(mono.count([](Colour c) { return c != colours::White; }), 10);
}

TEST(Symbols, TextFrameHeightFollowsTheLineCount)
{
    QImage probe(10, 10, QImage::Format_RGB32);
    Canvas measure(probe);
    measure.setFont(QStringLiteral("Arial"), 10);
    // The line step is measured, not written down, because the font height depends on the fonts
    // installed where the test runs.
    const int step = std::abs(roundHalfEven(1.1 * measure.fontHeight()));

    struct Case
    {
        int transparent;
        int color2;
        Colour frame;
        Colour inside;
    };
    const Case cases[] = {
        {0, colours::Black, colours::Black, colours::White},
        {1, colours::Black, colours::Black, Green},
        {0, -1, colours::White, colours::White}, // no frame line, only the background
    };
    for (const Case &c : cases) {
        Sheet sheet(200, 200, Green);
        PartRow e = element("text", 50, 50, 0, "Two\r\nlines");
        e.fontname = "Arial";
        // For a text the thickness is the font size, so it must equal the 10 used for measuring
        // above.
        e.thickness = 10;
        e.color = Red;
        e.color2 = c.color2;
        e.transparent = c.transparent;
        draw(sheet, e);
        // The frame starts 3 pixels above the text's y and ends 3 below its last line. With a step
        // of 15, for example, it runs from row 47 to 50 + 30 + 3 = 83, which is 37 rows or 2 * 15
        // + 7. The "\r\n" counts as one break, so there are two lines.
        const int bottom = 50 + 2 * step + 3;
        EXPECT_EQ(sheet.at(47, 47), c.frame);
        EXPECT_EQ(sheet.at(47, bottom), c.frame) << "frame of 2 x line height + 7 rows";
        EXPECT_EQ(sheet.at(47, bottom + 1), Green);
        EXPECT_EQ(sheet.at(47, 46), Green);
        EXPECT_EQ(sheet.at(48, 48), c.inside);
        EXPECT_GT(sheet.count(Red), 10) << "the text itself";
    }
}

TEST(Symbols, TextIsFittedToTheScaledWidth)
{
    const QString text = QStringLiteral("Overlap the defender");
    QImage probe(10, 10, QImage::Format_RGB32);
    Canvas measure(probe);
    measure.setFont(QStringLiteral("Arial"), 12);
    // Width of the unscaled text. Font widths don't grow exactly with the scale, so the drawn text
    // has to be fitted to s times this width.
    const int w = measure.textWidth(text);
    for (double s : {0.5, 0.75, 2.0, 2.3}) {
        Sheet sheet(600, 200, colours::White);
        PartRow e = element("text", 10, 10, 0, text);
        e.fontname = "Arial";
        e.thickness = 12;
        e.color = Red;
        e.color2 = colours::Black;
        draw(sheet, e, s);
        const QRect glyphs = sheet.box(Red, sheet.image.rect());
        ASSERT_FALSE(glyphs.isEmpty()) << s;
        EXPECT_LE(glyphs.right(), roundHalfEven(s * (10 + w))) << s << ": inside the frame";
        EXPECT_GE(glyphs.width(), w * s * 0.6) << s << ": not much smaller either";
        // The frame goes 4 units past the text before scaling, and its last column is one less.
        // With w = 100 and s = 2 the text must end by 220, and the frame's edge is at 2 * 114 - 1
        // = 227.
        EXPECT_EQ(sheet.at(roundHalfEven(s * (10 + w + 4)) - 1, roundHalfEven(20 * s)), colours::Black)
            << s << ": right edge of the frame";
    }
}

TEST(Symbols, DirectionMarkIsDrawnUnderThePlayer)
{
    for (int arrow : {0, 2, 3}) {
        Sheet sheet(120, 120);
        PartRow e = element("circle", 40, 40, 0, "##");
        e.rotation = 90; // pointing right
        e.arrow = arrow;
        e.color = Green;
        draw(sheet, e);
        const Colour expected = arrow == 0 ? colours::White : colours::Black;
        // The circle ends at column 60, so this probe 6 pixels further right meets only the
        // direction mark. The mark is drawn first, which is why the centre still shows the
        // circle's fill.
        EXPECT_EQ(sheet.at(66, 51), expected) << arrow;
        EXPECT_EQ(sheet.at(51, 51), Green) << arrow << ": the symbol covers the inner part";
    }
}

TEST(Symbols, LineTypesAreRoutedAndOthersDrawNothing)
{
    Sheet line(60, 60);
    PartRow e = element("Loop", 5, 30);
    e.x2 = 50;
    e.y2 = 30;
    draw(line, e);
    EXPECT_EQ(line.at(20, 30), colours::Black);
    // The row keeps its end points and only the type changes. The mixed spellings of the names
    // also show that case doesn't matter here.
    for (const char *type : {"PASS", "pdribbel", "screen"}) {
        Sheet sheet(60, 60);
        e.Type = type;
        draw(sheet, e);
        EXPECT_GT(sheet.count(colours::Black), 10) << type;
    }

    // With the same end points as the lines above, these types must leave the sheet white, and so
    // must a name that isn't known at all.
    for (const char *type : {"shot", "pshot", "back", "pfast", "court", "ellipse", "poly", "whatever"}) {
        Sheet sheet(60, 60);
        PartRow other = element(type, 5, 30);
        other.x2 = 50;
        other.y2 = 30;
        draw(sheet, other);
        EXPECT_EQ(sheet.count(colours::White), 60 * 60) << type;
    }
}
