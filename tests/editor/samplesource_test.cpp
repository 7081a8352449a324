/*
 * Compiles small plays from text and checks the records that come out: positions, line ends, tags
 * and the message for each mistake. compileSamplePlay takes the text and a file name, which it
 * combines with the line number to say where a mistake is. Its result holds either a play or a
 * failed status, so tests check isOk() before they read the play. findPart and centre then pick a
 * record from a drawing and turn its corner into the kind of point the text uses. The folder test
 * adds what matters between plays: their order and their unique keys.
 */
#include "editor/samplesource.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QPoint>
#include <QTemporaryDir>

#include <cmath>

using namespace pitchlore;

namespace {

// The records of one drawing of a compiled play, by type (and number).
const PartRow *findPart(const SamplePlay &play, int drawing, const QString &type, int graphicnr = -1)
{
    // Gives the first match in stored order, so a type that occurs more than once needs its
    // graphicnr; a negative one accepts any number. The pointer leads into play.parts and is valid
    // only while the play exists.
    for (const PartRow &r : play.parts) {
        if (r.Drawingnr == drawing && r.Type == type && (graphicnr < 0 || r.Graphicnr == graphicnr))
            return &r;
    }
    return nullptr;
}

QPoint centre(const PartRow &symbol)
{
    // x1, y1 is the symbol's corner and its centre lies 11 further each way: a player who ran to
    // 250,250 is stored at (239, 239).
    return {symbol.x1 + 11, symbol.y1 + 11};
}

} // namespace

TEST(SampleSource, LinesEndWhereTheNextSequenceStands)
{
    // The second sequence gives only a text. Where everyone stands in it follows from the lines of
    // the first: o1 at (180, 200), o2 at (250, 250) and the ball at the end of the pass.
    const Result<SamplePlay> r = compileSamplePlay("type Drill\ncategory Test\nname Give and go\nfield 13\n"
                                             "sequence\ntext\nOne\nend\n"
                                             "o1 100 300\no2 250 300\nb1 o1 e\n"
                                             "pass o1 o2\nrun o1 180,200\nrun o2 250,250\n"
                                             "sequence\ntext\nTwo\nend\n",
                                             "a.txt");
    ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
    const SamplePlay &play = *r;
    ASSERT_EQ(play.sequences.size(), 2);
    // Both players appear in two drawings but count once each.
    EXPECT_EQ(play.info.Nrplayers, 2);
    EXPECT_EQ(play.info.Nrballs, 1);

    const PartRow *pass = findPart(play, 1, "ppass");
    const PartRow *ball2 = findPart(play, 2, "Ball");
    const PartRow *o1next = findPart(play, 2, "Circle", 1);
    const PartRow *o2next = findPart(play, 2, "Circle", 2);
    ASSERT_TRUE(pass && ball2 && o1next && o2next);
    // The pass goes to where the receiver will be and ends at the ball's next
    // centre, which lies on the side it came from, just off the receiver.
    EXPECT_EQ(QPoint(pass->x2, pass->y2), centre(*ball2));
    // o2 leaves (250, 300) during this sequence. A pass aimed at his old place would end about 50
    // units lower.
    EXPECT_EQ(centre(*o2next), QPoint(250, 250));
    // Coordinates are whole numbers, so rounding may shift the distance of 13 a little; the
    // tolerance of 1 allows for it.
    EXPECT_NEAR(std::hypot(pass->x2 - 250, pass->y2 - 250), 13, 1);
    EXPECT_LT(pass->x2, 250); // the ball came from the left
    // The run ends at the runner's next centre and starts at his edge.
    const PartRow *run = findPart(play, 1, "ploop");
    ASSERT_TRUE(run);
    EXPECT_EQ(QPoint(run->x2, run->y2), centre(*o1next));
    EXPECT_NEAR(std::hypot(run->x1 - 100, run->y1 - 300), 11, 1);
    // Identity across the sequences, for the animation and the editor.
    EXPECT_EQ(findPart(play, 1, "Circle", 2)->tagnr, o2next->tagnr);
    EXPECT_EQ(findPart(play, 1, "Ball")->tagnr, ball2->tagnr);
    // Every drawing starts with its field.
    for (int drawing : {1, 2}) {
        // The text names field 13 once, before the first sequence, and both drawings must get it
        // as record 1.
        const PartRow *court = findPart(play, drawing, "Court");
        ASSERT_TRUE(court);
        EXPECT_EQ(court->Graphicnr, 13);
        EXPECT_EQ(court->Partnr, 1);
    }
}

TEST(SampleSource, DribbleCarriesTheBallAndABendAddsAMiddlePoint)
{
    const Result<SamplePlay> r = compileSamplePlay("type Drill\ncategory Test\nname Dribble\nfield 13\n"
                                             "sequence\ntext\nOne\nend\n"
                                             "o1 100 300\nb1 o1 e\n"
                                             "dribble o1 200,300\npass b1 300,100 bend 30\n"
                                             "sequence\ntext\nTwo\nend\n",
                                             "d.txt");
    // A dribbled ball cannot also be passed in the same sequence.
    ASSERT_FALSE(r.isOk());
    EXPECT_TRUE(r.status().message().startsWith("d.txt:12:") && r.status().message().contains("b1 moves twice")) << r.status().message().toStdString();

    const Result<SamplePlay> ok = compileSamplePlay("type Drill\ncategory Test\nname Dribble\nfield 13\n"
                                              "sequence\ntext\nOne\nend\n"
                                              "o1 100 300\nb1 o1 e\n"
                                              "dribble o1 200,300 bend 30\n"
                                              "sequence\ntext\nTwo\nend\n",
                                              "d.txt");
    ASSERT_TRUE(ok.isOk()) << ok.status().message().toStdString();
    const SamplePlay &play = *ok;
    // Two records: start to middle point, middle point to the end.
    const PartRow *first = findPart(play, 1, "dribbel");
    const PartRow *last = findPart(play, 1, "pdribbel");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(QPoint(first->x2, first->y2), QPoint(last->x1, last->y1));
    // Start and target both have y 300, so any other y at the middle point proves the bend.
    EXPECT_NE(first->y2, 300) << "the middle point lies off the straight way";
    // A dribble ends at the player's own next centre and the ball lies 13 away from it. For a pass
    // the line ends at the ball instead.
    EXPECT_EQ(QPoint(last->x2, last->y2), QPoint(200, 300));
    // The ball ends in front of the dribbler, on the line of his last step.
    const PartRow *ball2 = findPart(play, 2, "Ball");
    ASSERT_TRUE(ball2);
    EXPECT_NEAR(QLineF(centre(*ball2), QPoint(200, 300)).length(), 13, 1);
}

TEST(SampleSource, MistakesNameFileAndLine)
{
    const QString head = "type Drill\ncategory Test\nname Case\nfield 13\nsequence\ntext\nT\nend\n";
    struct Case
    {
        const char *body;
        const char *where;
        const char *what;
    };
    const Case cases[] = {
        {"o1 100 100\nballoon 3 4\n", "a.txt:10:", "unknown statement"},
        {"o1 100 100\npass o1 200,200\n", "a.txt:10:", "needs a ball"},
        {"o1 100 100\nb1 o1\nrun o1 200,200\nsequence\ntext\nU\nend\n", "a.txt:5:", "moves away from ball"},
        {"o1 5 100\n", "a.txt:9:", "outside the sketch (369 by 465)"},
        {"o1 100 100\nrun o1 150,150\nrun o1 200,100\n", "a.txt:11:", "moves twice"},
        {"sequence\n", "a.txt:9:", "needs a text"},
        {"o1 100 100\nrun o1 105,105\n", "a.txt:10:", "too short to draw"},
        {"o1 100 100\ndribble o1 200,200\n", "a.txt:10:", "has no ball to dribble"},
        {"o1 100 100\nb1 o1\npass o1 200,200 300,300 bend 10\n", "a.txt:11:", "bend is for a line with one target"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const Result<SamplePlay> r = compileSamplePlay(head + c.body, "a.txt");
        EXPECT_FALSE(r.isOk());
        EXPECT_TRUE(r.status().message().startsWith(c.where) && r.status().message().contains(c.what)) << r.status().message().toStdString();
    }
}

// Names as the add-play dialog stores them, formations as "Add formation" needs them.
TEST(SampleSource, PlaysFollowTheRulesOfTheirType)
{
    // The first play fails only on the small t of its category, and the message has to show the
    // accepted spelling in quotes.
    const struct
    {
        const char *text;
        const char *what;
    } plays[] = {
        {"type Drill\ncategory test\nname Case\nfield 13\nsequence\ntext\nT\nend\n", "'Test'"},
        {"type Formation\ncategory Test\nname 4-4-2\nfield 5\nsequence\ntext\nT\nend\nsequence\ntext\nU\nend\n",
         "exactly one sequence"},
        {"type Drills\ncategory Test\nname Case\nfield 13\nsequence\ntext\nT\nend\n", "is not one of"},
        {"type Drill\ncategory Test\nname Case\nfield 13\n", "the play has no sequence"},
    };
    for (const auto &p : plays) {
        SCOPED_TRACE(p.text);
        const Result<SamplePlay> r = compileSamplePlay(p.text, "a.txt");
        EXPECT_FALSE(r.isOk());
        EXPECT_TRUE(r.status().message().contains(p.what)) << r.status().message().toStdString();
    }
}

TEST(SampleSource, AFolderCompilesInCatalogueOrderWithUniqueKeys)
{
    // The folder and its files are removed when dir goes out of scope, also when an ASSERT leaves
    // the test early.
    QTemporaryDir dir;
    const QByteArray body = "field 13\nsequence\ntext\nT\nend\n";
    // Attack sorts before Passing and Overlap before Rondo, and a.txt before b.txt. Only the type
    // can therefore put the Drill first.
    pitchlore::test::writeAll(dir.filePath("a.txt"), "type Play\ncategory Attack\nname Overlap\n" + body);
    pitchlore::test::writeAll(dir.filePath("b.txt"), "type Drill\ncategory Passing\nname Rondo\n" + body);
    const Result<QList<SamplePlay>> r = compileSampleFolder(dir.path());
    ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
    ASSERT_EQ(r->size(), 2);
    EXPECT_EQ(r->at(0).info.Drillname, "Rondo");
    EXPECT_EQ(r->at(1).info.Drillname, "Overlap");

    // Type, category and name together form the key. One repeated key fails the whole folder, and
    // the message names the later file first, then the one that already had the key.
    pitchlore::test::writeAll(dir.filePath("c.txt"), "type Drill\ncategory Passing\nname Rondo\n" + body);
    const Result<QList<SamplePlay>> twice = compileSampleFolder(dir.path());
    EXPECT_TRUE(twice.status().is(Status::Code::Conflict));
    EXPECT_EQ(twice.status().message(), "c.txt: the play Drill / Passing / Rondo is also in b.txt");

    // A folder that does not exist is an error, not an empty list.
    EXPECT_TRUE(compileSampleFolder(dir.filePath("none")).status().is(Status::Code::NotFound));
}
