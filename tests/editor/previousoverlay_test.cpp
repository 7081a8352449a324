// The faded overlays of earlier sequences and the field choice of the editor.
#include "editor/previousoverlay.h"

#include "editor/sketcheditor.h"
#include "editorfixture.h"
#include "render/sketch.h"
#include "render/symbols.h"

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

// Sets up four sequences, each with the drawing of the same number, by adding 3 and 4 to the two
// of the base fixture. A test places elements by setting the drawing first and then looks for ink
// in the rendered overlay.
class Overlays : public EditorFixture
{
protected:
    RenderState state;

    Overlays()
    {
        AddSequence(t.SequenceDataSet, 3, 3, false);
        AddSequence(t.SequenceDataSet, 4, 4, false);
    }

    QImage overlay(bool players, bool lines, int current)
    {
        // At scale 1.0 a pixel matches a sketch unit, so the tests can use element coordinates as
        // image areas.
        QImage image = newSketchImage(1.0);
        Canvas canvas(image);
        if (players)
            draw_prev_players(canvas, state, t.SequenceDataSet, t.PartsDataSet, current);
        if (lines)
            draw_prev_lines(canvas, state, t.SequenceDataSet, t.PartsDataSet, current);
        return canvas.image();
    }

    // Counts the pixels that are not pure white, which a new sketch image consists of. The bounds
    // are inclusive because QRect's right and bottom are the last pixels inside: QRect(20, 15, 41,
    // 11) covers x 20 to 60 and y 15 to 25.
    static int inked(const QImage &image, const QRect &area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    }
};

TEST_F(Overlays, PreviousLinesComeFromTheNearestEarlierSequenceWithLines)
{
    drawing = 2;
    chain(QStringLiteral("pass"), {{20, 20}, {60, 20}});
    // Sequence 3 gets a player, a text, an ellipse and a polygon but no line. The polygon is built
    // as a chain too, yet it must not count as one.
    drawing = 3;
    add(QStringLiteral("Circle"), 100, 100, 0, 100, 4);
    add(QStringLiteral("Text"), 10, 10);
    add(QStringLiteral("ellipse"), 10, 10, 50, 50);
    chain(QStringLiteral("poly"), {{1, 1}, {40, 1}, {40, 40}, {1, 1}});

    struct Case
    {
        int current;
        int expected;
    };
    // From 4 the search passes over 3 and stops at 2. From 2 only sequence 1 is left, which has no
    // lines, so the answer is 0, as it is for the first sequence with nothing before it.
    for (const Case c : {Case{4, 2}, Case{3, 2}, Case{2, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(PreviousLinesSequence(t.SequenceDataSet, t.PartsDataSet, c.current), c.expected);
    }
    EXPECT_GT(inked(overlay(false, true, 4), QRect(20, 15, 41, 11)), 20);
    EXPECT_EQ(inked(overlay(false, true, 2), QRect(0, 0, 369, 465)), 0);
}

// Unlike the lines, positions are not searched for further back: for sequence 3 only sequence 2
// counts. The three elements and the pass lie far apart, so each area tests one of them.
TEST_F(Overlays, PreviousPositionsAreThePlayersAndBallsOfTheSequenceBefore)
{
    drawing = 1;
    add(QStringLiteral("Circle"), 200, 300, 0, 100, 9); // two sequences back: not shown
    drawing = 2;
    add(QStringLiteral("Circle"), 100, 100, 0, 100, 4);
    add(QStringLiteral("Ball"), 150, 150, 0, 100);
    chain(QStringLiteral("pass"), {{20, 20}, {60, 20}}); // a line is no position
    const QImage image = overlay(true, false, 3);
    EXPECT_GT(inked(image, QRect(100, 100, 21, 21)), 10);
    EXPECT_GT(inked(image, QRect(150, 150, 14, 14)), 5);
    EXPECT_EQ(inked(image, QRect(200, 300, 21, 21)), 0);
    EXPECT_EQ(inked(image, QRect(20, 15, 41, 11)), 0);

    // Faded: the player is not drawn as it would be in its own sequence.
    QImage own = newSketchImage(1.0);
    Canvas canvas(own);
    // Draws the same player at full strength for comparison. The type check after it guards
    // against part 2 being something else, which would make the images differ for the wrong
    // reason.
    drawElement(canvas, state, part(2), false, 1.0);
    ASSERT_EQ(part(2).Type, QStringLiteral("Circle"));
    EXPECT_NE(image.copy(100, 100, 21, 21), canvas.image().copy(100, 100, 21, 21));
}

TEST_F(Overlays, ACurvedLineIsOneCurveAndAStraightOneFollowsItsCorners)
{
    // The corner of a straight pass is on the line; a curve cuts it.
    const QRect corner(147, 47, 7, 7);
    for (int rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        // Clears the drawing so that the straight line of the first round is not drawn beneath the
        // curve of the second.
        DeleteDrawingParts(t.PartsDataSet, 1);
        drawing = 1;
        const int end = chain(QStringLiteral("pass"), {{50, 50}, {150, 50}, {150, 150}});
        // The value is set on both legs, since they form one line. Their numbers are taken from
        // the chain's result, not assumed.
        for (int p : {end - 1, end}) {
            PartRow row = part(p);
            row.rotation = rotation;
            UpdatePart(t.PartsDataSet, 1, p, row);
        }
        const QImage image = overlay(false, true, 2);
        EXPECT_GT(inked(image, QRect(60, 45, 30, 11)), 10); // the first leg is drawn either way
        if (rotation == 0)
            EXPECT_GT(inked(image, corner), 0);
        else
            EXPECT_EQ(inked(image, corner), 0);
    }
}

// Gives the field four colours that differ from each other and from the defaults, so a value kept,
// replaced or put in the wrong column can be told apart. The fields must be set before setPlay
// hands the play to the editor.
class FieldChoice : public EditorFixture
{
protected:
    SketchEditor editor{t};

    FieldChoice()
    {
        WriteParam(t.ParamDataSet, keys::Border, {}, true, 1271084);
        WriteParam(t.ParamDataSet, keys::Court, {}, true, 10480548);
        WriteParam(t.ParamDataSet, keys::Threepoi, {}, true, 13697016);
        WriteParam(t.ParamDataSet, keys::Bucket, {}, true, 14734472);
        PartRow field = part(1);
        field.thickness = 111;
        field.rotation = 222;
        field.arrow = 333;
        field.color = 444;
        UpdatePart(t.PartsDataSet, 1, 1, field);
        editor.setPlay(play, 1);
    }
};

TEST_F(FieldChoice, AColouredPictureTakesTheDefaultColoursAndUndoRestoresTheField)
{
    const EditorResponse r = editor.chooseField(4, false, false);
    EXPECT_TRUE(r.playChanged);
    EXPECT_TRUE(r.sketchChanged);
    const PartRow field = part(1);
    EXPECT_EQ(field.Graphicnr, 4);
    // For a field these columns hold colours: thickness takes the border, rotation the court,
    // arrow the Threepoi value and color the bucket.
    EXPECT_EQ(field.thickness, 1271084);
    EXPECT_EQ(field.rotation, 10480548);
    EXPECT_EQ(field.arrow, 13697016);
    EXPECT_EQ(field.color, 14734472);
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Change court 1"});

    editor.undo();
    // One undo brings back the picture number together with the colours, as the journal row holds
    // the whole field.
    EXPECT_EQ(part(1).Graphicnr, 2);
    EXPECT_EQ(part(1).color, 444);
}

TEST_F(FieldChoice, ABlackAndWhitePictureKeepsTheColoursAndTheSamePictureJournalsNothing)
{
    editor.chooseField(0, true, false);
    EXPECT_EQ(part(1).Graphicnr, 0);
    EXPECT_EQ(part(1).color, 444);
    // The two flags of the call end up in x2 and y2.
    EXPECT_EQ(part(1).x2, 1);
    EXPECT_EQ(part(1).y2, 0);
    ASSERT_EQ(journal().size(), 1);
    // The picture number is 0 again, so no group is added, but the changed flag is still written
    // and x2 goes from 1 to 0.
    editor.chooseField(0, false, false);
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(part(1).x2, 0);

    // The field set in use is written into the field.
    WriteParam(t.ParamDataSet, keys::Plugin, QStringLiteral("Grass"), true, 2);
    editor.chooseField(1, false, false);
    // The name is made of the parameter's text and its number: "Grass" and 2 give "Grass2".
    EXPECT_EQ(part(1).tekst, QStringLiteral("Grass2"));
}

} // namespace
