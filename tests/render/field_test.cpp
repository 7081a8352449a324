/*
 * Paints playing fields and the shapes on them into small images and compares single pixels with
 * the expected colours. Most tests fill a parts table, let the Field fixture paint it through
 * drawField, and read pixels back with at, in the stored colour order. The render state works both
 * ways: it supplies the default border and court colours and receives the monochrome flag. A test
 * therefore sets the state and inserts its own rows before it calls draw, and checks the flag
 * afterwards.
 */
#include "render/field.h"
#include "render/geometry.h"

#include "partrow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// The field measures 369 by 465 pixels at scale 1; a scale of 0.75 gives 276.75 by 348.75, rounded
// to 277 by 349. The tests expect magenta nowhere, so a checked pixel that the drawing never
// reached fails.
QImage sketch(double s)
{
    QImage image(qRound(369 * s), qRound(465 * s), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return image;
}

// Returns the stored order with red in the low byte, so that results compare directly with the
// colours constants: a pure red pixel reads as 0x0000FF.
Colour at(const QImage &image, int x, int y)
{
    return fromQRgb(image.pixel(x, y)) & 0xFFFFFF;
}

// The court row carries its values in general-purpose fields: Graphicnr holds the field number,
// thickness the border colour and rotation the court colour. A colour of 0 means none is given,
// and the one in the render state is used.
PartRow court(int drawing, int field, Colour border = 0, Colour courtColour = 0)
{
    PartRow r;
    r.Drawingnr = drawing;
    r.Partnr = 1;
    r.Type = "Court";
    r.Graphicnr = field;
    r.thickness = border;
    r.rotation = courtColour;
    return r;
}

// Callers number their shapes from 2 upwards, because part 1 of the drawing is the court row that
// draw looks for.
PartRow shape(int partnr, const char *type, int x1, int y1, int x2 = 0, int y2 = 0)
{
    return test::partRow(partnr, type, x1, y1, x2, y2);
}

struct Field
{
    RenderState state;
    PartsDataSet parts;
    QImage image;

    // Returns a reference to the member image, so the next draw on the same fixture changes what
    // an earlier reference shows. The canvas is gone by then, so a test that needs to inspect the
    // pen must make its own.
    QImage &draw(int field, double s, Colour border = 0, Colour courtColour = 0)
    {
        // A court row is added only if the drawing has none yet. With a row already there, the two
        // colour arguments have no effect, and field goes to drawField alone.
        if (parts.find(1, 1) < 0)
            parts.insert(court(1, field, border, courtColour));
        image = sketch(s);
        Canvas canvas(image);
        drawField(canvas, state, parts, field, 1, s);
        return image;
    }
};

} // namespace

// Box edges grow away from the inside of their box above a scale of 0.9, so
// the left edge of the whole field (x = 40) covers 39..40 at scale 1 and the
// right edge (x = 328) 327..328; at 0.75 every line is one pixel at Round(s v).
TEST(FieldTemplates, LineWidthsAndGrowthFollowTheScale)
{
    struct Case
    {
        double s;
        std::vector<int> blackColumns; // on the row through the middle of the upper half
        std::vector<int> whiteColumns;
    };
    // At scale 2 an edge is four pixels wide: the left one ends at 80 = 40 * 2 and reaches out to
    // 77, the right one runs from 654 to 657 around 656 = 328 * 2. The white columns are the
    // direct neighbours of each edge, so a line one pixel too wide or shifted by one fails.
    const Case cases[] = {
        {0.75, {30, 246}, {29, 31, 245, 247}},
        {1.0, {39, 40, 327, 328}, {38, 41, 326, 329}},
        {2.0, {77, 78, 79, 80, 654, 655, 656, 657}, {76, 81, 653, 658}},
    };
    for (const Case &c : cases) {
        Field f;
        const QImage &img = f.draw(2, c.s);
        // Row 120 lies between the top edge at 22 and the half-way line at 233; scaling it to 90,
        // 120 and 240 keeps the same place in the picture.
        const int row = qRound(120 * c.s);
        for (int x : c.blackColumns)
            EXPECT_EQ(at(img, x, row), colours::Black) << "s " << c.s << " x " << x;
        for (int x : c.whiteColumns)
            EXPECT_EQ(at(img, x, row), colours::White) << "s " << c.s << " x " << x;
        EXPECT_TRUE(f.state.monochrome);
    }
}

// Horizontal lines are two pixels thick at scale 1. The white row tested beside each one is on the
// side that must not grow.
TEST(FieldTemplates, TopEdgesAndTheHalfWayLineGrowUpwards)
{
    Field f;
    const QImage &img = f.draw(2, 1);
    // Top edge y = 22 and half-way line y = 233 at x = 100.
    EXPECT_EQ(at(img, 100, 21), colours::Black);
    EXPECT_EQ(at(img, 100, 22), colours::Black);
    EXPECT_EQ(at(img, 100, 23), colours::White);
    EXPECT_EQ(at(img, 100, 232), colours::Black);
    EXPECT_EQ(at(img, 100, 233), colours::Black);
    EXPECT_EQ(at(img, 100, 234), colours::White);
    // Bottom edge y = 444 grows downwards from 443.
    EXPECT_EQ(at(img, 100, 442), colours::White);
    EXPECT_EQ(at(img, 100, 443), colours::Black);
    EXPECT_EQ(at(img, 100, 444), colours::Black);
    // The corner of the thick box is closed.
    EXPECT_EQ(at(img, 39, 21), colours::Black);
    EXPECT_EQ(at(img, 328, 444), colours::Black);
    // Image frame.
    EXPECT_EQ(at(img, 0, 0), colours::Black);
    // Column 368 and row 464 are the last ones of the 369 by 465 picture.
    EXPECT_EQ(at(img, 368, 464), colours::Black);
    EXPECT_EQ(at(img, 5, 5), colours::White);
}

TEST(FieldTemplates, ColouredFieldsPaintBorderCourtAndWhiteLines)
{
    // The court row made by draw has 0 for both colours, so the two values set in the state must
    // appear in the picture.
    Field f;
    f.state.border = 0x112233;
    f.state.court = 0x00AA00;
    const QImage &img = f.draw(5, 1);
    EXPECT_FALSE(f.state.monochrome);
    EXPECT_EQ(at(img, 20, 100), 0x112233) << "around the playing area";
    EXPECT_EQ(at(img, 100, 100), 0x00AA00) << "playing area";
    EXPECT_EQ(at(img, 40, 100), colours::White) << "side line";
    // The spots lie in the middle column, equally far from the half-way line at 233: 233 - 167 =
    // 66 and 233 + 167 = 400.
    EXPECT_EQ(at(img, 184, 66), colours::White) << "penalty spot";
    EXPECT_EQ(at(img, 184, 400), colours::White) << "penalty spot";
    EXPECT_EQ(at(img, 184, 70), 0x00AA00) << "beside the spot";
}

TEST(FieldTemplates, CourtColoursOfTheElementWinOverTheDefaults)
{
    Field f;
    // In stored order these are a red border and a green court. Being non-zero, they replace the
    // colours of the state.
    const QImage &img = f.draw(5, 1, 0x0000FF, 0x00FF00);
    EXPECT_EQ(at(img, 20, 100), 0x0000FF);
    EXPECT_EQ(at(img, 100, 100), 0x00FF00);
}

TEST(FieldTemplates, WhiteCourtGetsBlackLinesAndSpots)
{
    Field f;
    // White lines could not be seen on a white court, so the side line and the penalty spot that
    // are white on a green court must turn black here.
    const QImage &img = f.draw(5, 1, 0, colours::White);
    EXPECT_EQ(at(img, 40, 100), colours::Black);
    EXPECT_EQ(at(img, 184, 66), colours::Black);
    EXPECT_EQ(at(img, 100, 100), colours::White);
}

TEST(FieldTemplates, EmptyColouredFieldFallsBackToLightGreen)
{
    Field f;
    // With 0 in the court row as well as in the state there is no colour left to use, which brings
    // in the fallback.
    f.state.court = 0;
    const QImage &img = f.draw(13, 1);
    // The number is 0x9FEBA4 in stored order: red 164, green 235 and blue 159.
    EXPECT_EQ(at(img, 184, 232), 10480548);
    EXPECT_EQ(at(img, 0, 100), colours::Black);
    EXPECT_FALSE(f.state.monochrome);
}

TEST(FieldTemplates, FieldNumbersOutsideTheTemplatesPaintOnlyTheBackground)
{
    for (int field : {-1, 14, 99}) {
        Field f;
        // Starting from true shows that drawField clears the flag for an unknown field number
        // instead of leaving it as it was.
        f.state.monochrome = true;
        const QImage &img = f.draw(field, 1);
        int black = 0;
        // The loops leave out the outermost pixels, because the black image frame is painted even
        // without a template. Inside it, a pixel of whatever colour other than white counts.
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 1; x < img.width() - 1; ++x)
                black += at(img, x, y) != colours::White;
        EXPECT_EQ(black, 0) << field;
        EXPECT_EQ(at(img, 0, 0), colours::Black);
        EXPECT_FALSE(f.state.monochrome) << field;
    }
}

TEST(FieldTemplates, MonochromeModeFollowsTheTemplate)
{
    for (int field = 0; field <= 13; ++field) {
        Field f;
        f.draw(field, 1);
        // Seven of the fourteen templates are monochrome. The flag left by drawField and the
        // answer of isMonochromeField must agree on each of them.
        const bool expected = field == 0 || field == 1 || field == 2 || field == 6 || field == 7 || field == 8
                              || field == 12;
        EXPECT_EQ(f.state.monochrome, expected) << field;
        EXPECT_EQ(isMonochromeField(field), expected) << field;
    }
}

// Spots and arcs: the penalty arc of the half field (centre 184,122, radius
// 44) ends at 142 degrees up to a scale of 0.8 and at 140 above.
TEST(FieldTemplates, PenaltyArcRangeDependsOnTheScale)
{
    for (double s : {0.75, 1.0}) {
        Field f;
        const QImage &img = f.draw(0, s);
        const int to = s <= 0.8 ? 142 : 140;
        // Counts black pixels in the 3 by 3 block around a point of the arc, so a rounding
        // difference of one pixel does no harm. As y grows downwards, 90 degrees is the lowest
        // point: (184, 166) at scale 1.
        auto ink = [&](int deg) {
            const double a = deg * 3.141592653589793 / 180;
            const int x = qRound(s * (184 + 44 * std::cos(a)));
            const int y = qRound(s * (122 + 44 * std::sin(a)));
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    n += at(img, x + dx, y + dy) == colours::Black;
            return n;
        };
        EXPECT_GT(ink(90), 0) << s;
        // One degree before the end, at 141 or 139, the arc must still be there, while 150 lies
        // beyond the end at both scales.
        EXPECT_GT(ink(to - 1), 0) << s;
        EXPECT_EQ(ink(150), 0) << s;
        EXPECT_EQ(at(img, qRound(184 * s), qRound(123 * s)), colours::Black) << "spot at " << s;
    }
}

// Thick lines for the pen left behind: about s pixels.
TEST(FieldTemplates, LeavesAPenOfAboutTheScale)
{
    // The width is not plain rounding of the scale: 1.2 leaves 2 and 2.3 leaves 3, while 1.05
    // still leaves 1.
    const std::pair<double, int> cases[] = {{0.75, 1}, {1.0, 1}, {1.05, 1}, {1.2, 2}, {2.0, 2}, {2.3, 3}};
    for (auto [s, width] : cases) {
        Field f;
        f.parts.insert(court(1, 3));
        QImage img = sketch(s);
        Canvas canvas(img);
        // No case expects a width of 7, so a pen that drawField did not set would fail.
        canvas.setPenWidth(7);
        drawField(canvas, f.state, f.parts, 3, 1, s);
        EXPECT_EQ(canvas.penWidth(), width) << s;
        EXPECT_EQ(canvas.penColour(), colours::Black);
    }
}

TEST(FieldSets, BitmapOfTheBestLevelReplacesTheTemplate)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath("Green"));
    // Writes field 4 of the set in one plain colour at the given level. A bitmap of 37 by 47 is
    // far smaller than the picture, so it must be stretched to reach the tested pixels.
    // ASSERT_TRUE leaves only this lambda when it fails, not the test around it.
    auto writeLevel = [&](int level, QColor colour) {
        QImage bmp(37, 47, QImage::Format_RGB32);
        bmp.fill(colour);
        ASSERT_TRUE(bmp.save(program.filePath(QStringLiteral("Green/Green-04-%1.bmp").arg(level)), "BMP"));
    };

    Field f;
    f.state.programFolder = program.path();
    // The row is inserted by hand because its tekst must name the field set before draw runs; draw
    // then finds it and adds no other.
    PartRow c = court(1, 4);
    c.tekst = "Green";
    f.parts.insert(c);

    // No file yet: the built-in template.
    f.draw(4, 2);
    EXPECT_EQ(at(f.image, 200, 400), f.state.court);

    // Only level 1 exists at this point, so a drawing at scale 2 has to make do with the lower
    // level.
    writeLevel(1, QColor(10, 20, 30));
    f.state.monochrome = true;
    f.draw(4, 2);
    EXPECT_EQ(at(f.image, 200, 400), makeColour(10, 20, 30));
    EXPECT_EQ(at(f.image, 0, 0), makeColour(10, 20, 30)) << "stretched over the whole image";
    EXPECT_FALSE(f.state.monochrome);

    // Once level 2 is there, scale 2 prefers it. Scale 3 further down also ends at level 2, the
    // highest one on disk.
    writeLevel(2, QColor(40, 50, 60));
    f.draw(4, 2);
    EXPECT_EQ(at(f.image, 200, 400), makeColour(40, 50, 60));
    f.draw(4, 1);
    EXPECT_EQ(at(f.image, 100, 200), makeColour(10, 20, 30)) << "scale 1 looks for level 1 only";

    // The file name carries the field number with two digits.
    EXPECT_TRUE(fieldSetBitmap(program.path(), "Green", 4, 3).endsWith("Green/Green-04-2.bmp"));
    // Only field 4 has files, so field 5 gives an empty path, as does an empty set name.
    EXPECT_TRUE(fieldSetBitmap(program.path(), "Green", 5, 1).isEmpty());
    EXPECT_TRUE(fieldSetBitmap(program.path(), "", 4, 1).isEmpty());

    // A name from a play file cannot lead out of the program folder.
    ASSERT_TRUE(QDir(program.path()).mkpath("inner/Green"));
    // The copies put files where names could lead. By the pattern name/name-04-1.bmp, "../Green"
    // would get from inner to the Green-04-1.bmp placed in the program folder, so an empty result
    // means that the name was refused, not that nothing was found.
    ASSERT_TRUE(QFile::copy(program.filePath("Green/Green-04-1.bmp"), program.filePath("inner/Green/Green-04-1.bmp")));
    ASSERT_TRUE(QFile::copy(program.filePath("Green/Green-04-1.bmp"), program.filePath("Green-04-1.bmp")));
    const QString inner = program.filePath("inner");
    for (const QString &name : {QStringLiteral("../Green"), QStringLiteral("Green/../Green"), QStringLiteral(".."),
                                QStringLiteral("..\\Green"), program.filePath("Green")})
        EXPECT_TRUE(fieldSetBitmap(inner, name, 4, 1).isEmpty()) << name.toStdString();
    // The plain name still finds its file under inner, which shows that the set-up itself works.
    EXPECT_FALSE(fieldSetBitmap(inner, "Green", 4, 1).isEmpty());
}

TEST(FieldSets, PreviewSetComesFromThePluginSetting)
{
    // A missing entry and one whose third value is false both give an empty name. When it is true,
    // text and number are joined: Grass and 2 make Grass2.
    ParamDataSet params;
    EXPECT_EQ(previewFieldSetName(params), QString());
    params.set({"Plugin", "Grass", false, 2});
    EXPECT_EQ(previewFieldSetName(params), QString());
    params.set({"Plugin", "Grass", true, 2});
    EXPECT_EQ(previewFieldSetName(params), "Grass2");
}

TEST(FieldShapes, PolygonOfTwoVerticesIsNotDrawn)
{
    Field f;
    f.parts.insert(court(1, 12));
    // The poly rows give the corners in part order, and the ppoly row adds the last corner, closes
    // the polygon and carries the fill colour in extra4. The point (100, 100) lies halfway between
    // these two corners, so even a bare line would show there.
    PartRow p1 = shape(2, "poly", 50, 50);
    PartRow p2 = shape(3, "ppoly", 150, 150);
    p2.extra4 = QString::number(colours::Red);
    f.parts.insert(p1);
    f.parts.insert(p2);
    // A good triangle after it stays.
    f.parts.insert(shape(4, "poly", 200, 200));
    f.parts.insert(shape(5, "poly", 300, 200));
    PartRow p5 = shape(6, "ppoly", 250, 300);
    p5.extra4 = QString::number(colours::Blue);
    f.parts.insert(p5);

    const QImage &img = f.draw(12, 1);
    EXPECT_EQ(at(img, 100, 100), colours::White);
    EXPECT_EQ(at(img, 250, 240), toGray(colours::Blue)) << "monochrome field: the fill turns gray";
}

TEST(FieldShapes, OpaqueEllipseFillAndOutline)
{
    Field f;
    // For an opaque ellipse extra4 is the fill colour as decimal text, color2 the outline colour
    // and extra3 the outline width. The text 255 is 0x0000FF, red in stored order.
    PartRow e = shape(2, "ellipse", 100, 100, 200, 160);
    e.extra4 = "255";
    e.color2 = colours::Blue;
    e.extra3 = "3";
    f.parts.insert(e);
    const QImage &img = f.draw(5, 1);
    EXPECT_EQ(at(img, 150, 130), colours::Red);
    EXPECT_EQ(at(img, 101, 130), colours::Blue) << "outline of width 3 on the left end";
    EXPECT_EQ(at(img, 90, 130), f.state.court);

    // Not a number: gray.
    Field g;
    PartRow e2 = shape(2, "ellipse", 100, 100, 200, 160);
    e2.extra4 = "green";
    g.parts.insert(e2);
    g.draw(5, 1);
    EXPECT_EQ(at(g.image, 150, 130), colours::Gray);
}

TEST(FieldShapes, TintedEllipseWithAllChannelFlagsPaintsBlack)
{
    Field f;
    PartRow e = shape(2, "ellipse", 100, 100, 200, 160);
    // With transparent set, the ellipse tints what lies below it, and thickness, rotation and
    // arrow become flags that set red, green and blue to 0. All three together give black on every
    // background.
    e.transparent = 1;
    e.thickness = e.rotation = e.arrow = 1;
    f.parts.insert(e);
    const QImage &img = f.draw(5, 1);
    EXPECT_EQ(at(img, 150, 130), colours::Black);
    EXPECT_EQ(at(img, 104, 130), colours::Black);
    EXPECT_EQ(at(img, 150, 95), f.state.court) << "outside the ellipse";

    // In monochrome mode the flags count as 0 and a gray tint changes nothing.
    Field g;
    PartRow m = e;
    m.color = colours::Gray;
    g.parts.insert(m);
    g.draw(2, 1);
    EXPECT_EQ(at(g.image, 150, 130), colours::White);
}

TEST(FieldShapes, TintStaysInsideTheField)
{
    // The box from -40 to 60 has its centre at (10, 130), so row 130 crosses the ellipse at its
    // widest and the tested points lie well inside it.
    Field f;
    // An ellipse reaching over the left edge of the image.
    PartRow e = shape(2, "ellipse", -40, 100, 60, 160);
    e.transparent = 1;
    e.thickness = e.rotation = e.arrow = 1;
    f.parts.insert(e);
    const QImage &img = f.draw(5, 1);
    EXPECT_EQ(at(img, 0, 130), colours::Black) << "the image frame";
    EXPECT_EQ(at(img, 1, 130), colours::Black) << "tinted from x = 1 on";
    EXPECT_EQ(at(img, 30, 130), colours::Black);
}

// Shapes whose box is far beyond the picture (coordinates from a file): the
// mask is cut to the picture before it is made, so a 64K-wide ellipse costs
// no more than a small one, and the tint inside the field is the same as a
// whole mask gives.
TEST(FieldShapes, ShapesFarLargerThanThePictureTintOnlyThePicture)
{
    for (const char *type : {"ellipse", "polygon"}) {
        SCOPED_TRACE(type);
        Field f;
        // Comparing the char pointers with == would compare addresses, not text, hence the
        // wrapping in QLatin1String.
        if (QLatin1String(type) == QLatin1String("ellipse")) {
            PartRow e = shape(2, "ellipse", -32768, -32768, 32767, 32767);
            e.transparent = 1;
            e.thickness = e.rotation = e.arrow = 1;
            f.parts.insert(e);
        } else {
            // The corners go round the square in order. The fourth, at i == 3, is the ppoly row
            // that closes it, and each row carries the same tint flags.
            const int corners[][2] = {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}};
            for (int i = 0; i < 4; ++i) {
                PartRow v = shape(2 + i, i == 3 ? "ppoly" : "poly", corners[i][0], corners[i][1]);
                v.transparent = 1;
                v.thickness = v.rotation = v.arrow = 1;
                f.parts.insert(v);
            }
        }
        const QImage &img = f.draw(5, 1);
        // Every pixel of the field is inside the shape: all tinted black.
        EXPECT_EQ(at(img, 1, 1), colours::Black);
        EXPECT_EQ(at(img, 150, 130), colours::Black);
        EXPECT_EQ(at(img, 250, 330), colours::Black);
        // This is the last pixel inside the image frame, opposite to (1, 1).
        EXPECT_EQ(at(img, 367, 463), colours::Black);
    }
}

TEST(FieldShapes, NoShapesNoDrawingNumber)
{
    PartsDataSet parts;
    parts.insert(court(1, 5));
    QImage img = sketch(1);
    Canvas canvas(img);
    RenderState state;
    // The court row does not count as a shape, so the result is false until the ellipse is added.
    // Its capital letter shows that the case of the type does not matter.
    EXPECT_FALSE(drawShapes(canvas, state, parts, 1, 1));
    parts.insert(shape(2, "Ellipse", 10, 10, 40, 40));
    EXPECT_TRUE(drawShapes(canvas, state, parts, 1, 1));
    // Drawing numbers of 0 and below give false although drawing 1 now has a shape.
    EXPECT_FALSE(drawShapes(canvas, state, parts, 0, 1));
    EXPECT_FALSE(drawShapes(canvas, state, parts, -1, 1));
}

TEST(Tint, GainsAroundOneHundredTwentyEight)
{
    struct Case
    {
        Colour tint;
        bool r, g, b, mono;
        Colour in, out;
    };
    // Each channel is multiplied by 1 + (tint - 128) / 100 and kept within 0 to 255: 228 doubles,
    // 128 changes nothing and 28 gives 0. The default 108 gives 0.8, so 200 becomes 160; 255 gives
    // 2.27, so 200 would be 454 and stops at 255. A flag sets its channel to 0. In the monochrome
    // case the tint channels average 128, and the gray stays as it is.
    const Case cases[] = {
        {makeColour(228, 128, 28), false, false, false, false, makeColour(100, 100, 100), makeColour(200, 100, 0)},
        {0, false, false, false, false, makeColour(100, 200, 50), makeColour(80, 160, 40)}, // 0 means 108 gray
        {makeColour(255, 128, 128), false, false, false, false, makeColour(200, 0, 0), makeColour(255, 0, 0)},
        {makeColour(228, 128, 28), true, false, true, false, makeColour(100, 100, 100), makeColour(0, 100, 0)},
        {makeColour(228, 128, 28), false, false, false, true, makeColour(100, 100, 100), makeColour(100, 100, 100)},
        {makeColour(1, 0, 0), false, false, false, false, makeColour(20, 20, 20), makeColour(0, 0, 0)}, // never below 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tint(c.tint, c.r, c.g, c.b, c.mono).apply(c.in), c.out) << std::hex << c.tint;
    // The same gray counts as an identity in monochrome mode but not outside it.
    EXPECT_TRUE(Tint(colours::Gray, false, false, false, true).isIdentity());
    EXPECT_FALSE(Tint(colours::Gray, false, false, false, false).isIdentity());
}

TEST(FieldPreview, DrawsTheColouredHalfField)
{
    RenderState state;
    // Set beforehand to show that the preview switches monochrome mode off.
    state.monochrome = true;
    QImage img = sketch(0.75);
    Canvas canvas(img);
    drawFieldPreview(canvas, state, {0x0000FF, 0x00FF00, 0, 0}, 0.75);
    EXPECT_FALSE(state.monochrome);
    EXPECT_EQ(at(img, 5, 5), 0x0000FF);
    EXPECT_EQ(at(img, 100, 150), 0x00FF00);
}
