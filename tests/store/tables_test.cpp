/*
 * Exercises the in-memory tables for plays, sequences, parts and settings, and the sorting of part
 * types into classes and levels. Rows enter through calls such as insert, set, appendBuilt and
 * modify, and the tests read them back to see what the table made of them: text cut to its width,
 * keys compared without regard to case, duplicates refused or replaced, and order kept. Each test
 * builds its own tables, so the row indexes it expects follow from its own insertions.
 */
#include "store/elementtypes.h"
#include "store/tables.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Leaves level at the default of PartRow, so tests that depend on the drawing order set it
// themselves.
PartRow part(int drawing, int partnr, const QString &type, int graphicnr = 0, int tag = 0)
{
    PartRow r;
    r.Drawingnr = drawing;
    r.Partnr = partnr;
    r.Type = type;
    r.Graphicnr = graphicnr;
    r.tagnr = tag;
    return r;
}

} // namespace

TEST(Tables, TextIsCutToItsWidthWhenStored)
{
    PlayDataSet plays;
    PlayRow row;
    row.Playtype = "Drill";
    row.Category = QString(30, 'c');
    row.Drillname = QString(60, 'n');
    row.Createdby = QString(21, 'a');
    ASSERT_GE(plays.insert(row), 0);
    EXPECT_EQ(plays.at(0).Category.size(), 25);
    EXPECT_EQ(plays.at(0).Drillname.size(), 50);
    EXPECT_EQ(plays.at(0).Createdby.size(), 20);

    PartsDataSet parts;
    // The type has 9 characters and the column holds 8, so the last "o" is lost.
    PartRow p = part(1, 1, "Circlefoo", 1);
    p.tekst = QString(300, 'x');
    parts.insert(p);
    EXPECT_EQ(parts.at(0).Type, "Circlefo");
    EXPECT_EQ(parts.at(0).tekst.size(), 255);

    // Changes made in place are cut too.
    parts.modify(0, [](PartRow &r) { r.extra4 = QString(40, '9'); });
    EXPECT_EQ(parts.at(0).extra4.size(), 25);
}

TEST(Tables, PlayKeysIgnoreCaseAndStayUnique)
{
    PlayDataSet plays;
    PlayRow a;
    a.Playtype = "Drill";
    a.Category = "Passing";
    a.Drillname = "Triangle";
    // insert returns the index of the new row, or -1 when it refuses the row.
    ASSERT_EQ(plays.insert(a), 0);
    PlayRow b = a;
    b.Category = "PASSING";
    EXPECT_EQ(plays.insert(b), -1) << "a second row with the same key";
    EXPECT_TRUE(PlayExists(plays, {"drill", "passing", "TRIANGLE"}));
    EXPECT_FALSE(PlayExists(plays, {"drill", "passing", "Square"}));

    PlayRow missing = a;
    missing.Drillname.clear();
    EXPECT_EQ(plays.insert(missing), -1) << "Drillname is required";
}

TEST(Tables, PlayKeyComparesAndWritesEveryKindOfRow)
{
    const PlayKey key{"Drill", "Passing", "Triangle"};
    struct Case
    {
        PlayKey other;
        bool matches;
        bool equal;
    };
    // The second case separates the two comparisons: matches() ignores case, while == wants the
    // same letters. The same expectations must hold whether the key is compared directly, through
    // a PlayRow or through an UndoRow.
    const Case cases[] = {
        {{"Drill", "Passing", "Triangle"}, true, true},
        {{"DRILL", "passing", "triangle"}, true, false},
        {{"Game", "Passing", "Triangle"}, false, false},
        {{"Drill", "Shooting", "Triangle"}, false, false},
        {{"Drill", "Passing", "Square"}, false, false},
    };
    for (const Case &c : cases) {
        const std::string name = c.other.Playtype.toStdString() + "/" + c.other.Category.toStdString() + "/"
                                 + c.other.Drillname.toStdString();
        EXPECT_EQ(key.matches(c.other), c.matches) << name;
        EXPECT_EQ(key == c.other, c.equal) << name;
        const PlayRow row = PlayRow::withKey(c.other);
        EXPECT_EQ(row.key(), c.other) << name;
        EXPECT_EQ(key.matches(row), c.matches) << name;
        UndoRow journalRow;
        c.other.writeTo(journalRow);
        EXPECT_EQ(key.matches(journalRow), c.matches) << name;
    }
}

TEST(Tables, CatalogueSortsByTypeCategoryName)
{
    PlayDataSet plays;
    for (auto [t, c, n] : {std::tuple{"b", "x", "1"}, {"a", "y", "2"}, {"a", "X", "3"}, {"a", "x", "0"}}) {
        PlayRow r;
        r.Playtype = t;
        r.Category = c;
        r.Drillname = n;
        plays.insert(r);
    }
    plays.sortByKey();
    QStringList names;
    for (const PlayRow &r : plays)
        names << r.Drillname;
    // Ignoring case, "X" and "x" tie and come before "y". The exact comparison then puts "X"
    // first, so "3" precedes "0" although its name is larger: the category is settled before the
    // name is looked at.
    EXPECT_EQ(names, QStringList({"3", "0", "2", "1"})) << "case-insensitive first, exact as tie-break";
}

TEST(Tables, SequenceHelpers)
{
    SequenceDataSet seqs;
    EXPECT_EQ(NextDrawingnr(seqs), 1);
    // The rows are added out of order, yet index 0 holds sequence 1 afterwards.
    AddSequence(seqs, 2, 2, true);
    AddSequence(seqs, 1, 1, false);
    AddSequence(seqs, 3, 3, false);
    AddSequence(seqs, 3, 9, false); // exists already: ignored
    ASSERT_EQ(SequenceCount(seqs), 3);
    EXPECT_EQ(seqs.at(0).Sequence, 1);
    EXPECT_EQ(DrawingOfSequence(seqs, 3), 3);
    // 0 stands for a sequence that does not exist; drawing numbers start at 1.
    EXPECT_EQ(DrawingOfSequence(seqs, 7), 0);
    EXPECT_EQ(DisplaySequenceCount(seqs), 2);
    EXPECT_EQ(DisplayNumberOf(seqs, 1), 1);
    // An animation-only drawing gets no number of its own. It shares number 1 with the drawing
    // before it, and the third drawing is shown as 2.
    EXPECT_EQ(DisplayNumberOf(seqs, 2), 1);
    EXPECT_EQ(DisplayNumberOf(seqs, 3), 2);
    EXPECT_TRUE(IsAnimationOnly(seqs, 2));
    EXPECT_FALSE(IsAnimationOnly(seqs, 9));
    SetAnimationOnly(seqs, 2, false);
    EXPECT_FALSE(IsAnimationOnly(seqs, 2));
    EXPECT_EQ(SequenceText(seqs, 9), QString());

    DeleteSequenceRow(seqs, 2);
    EXPECT_EQ(SequenceCount(seqs), 2);
    // Drawings 1 and 3 remain, so the row count plus one would give 3, which is in use.
    EXPECT_EQ(NextDrawingnr(seqs), 4) << "the highest drawing number counts, not the row count";
}

TEST(Tables, PartsKeepStorageAndLevelOrder)
{
    PartsDataSet parts;
    PartRow court = part(1, 1, "Court");
    court.level = 0;
    PartRow ball = part(1, 3, "Ball", 1);
    ball.level = 5000;
    PartRow player = part(1, 2, "Circle", 7);
    player.level = 4000;
    PartRow other = part(2, 1, "Court");
    parts.insert(other);
    parts.insert(ball);
    parts.insert(court);
    parts.insert(player);
    // Storage order goes by drawing and then by part number, whatever the order of insertion:
    // Court, Circle, Ball, then the Court of drawing 2.
    EXPECT_EQ(parts.at(0).Partnr, 1);
    EXPECT_EQ(parts.at(1).Partnr, 2);
    EXPECT_EQ(parts.at(3).Drawingnr, 2);
    // The range is half open: drawing 1 occupies the indexes 0 to 2.
    EXPECT_EQ(parts.drawingRange(1), std::make_pair(qsizetype(0), qsizetype(3)));
    EXPECT_EQ(parts.find(1, 3), 2);
    EXPECT_EQ(parts.find(1, 4), -1);

    // Index 1 is the player, raised from 4000 to above the ball's 5000. Only levelOrder(), which
    // returns storage indexes, changes with it.
    parts.modify(1, [](PartRow &r) { r.level = 6000; });
    const QList<qsizetype> order = parts.levelOrder(1);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(parts.at(order[0]).Type, "Court");
    EXPECT_EQ(parts.at(order[1]).Type, "Ball");
    EXPECT_EQ(parts.at(order[2]).Type, "Circle");
}

// Rows built in place keep the storage order whatever order they come in,
// and a walk's hints (where a drawing starts, how many records it holds) never
// change the range of a drawing, right or wrong.
TEST(Tables, PartsBuiltInPlaceAndDrawingRangesFromAnyHint)
{
    PartsDataSet parts;
    // Some rows arrive in order and some do not: {1, 3} comes after {3, 1}, {5, 1} after {5, 2},
    // and {0, 7} belongs at the very front although it comes last.
    const std::pair<int, int> kArrivals[] = {{1, 1}, {1, 2}, {3, 1}, {1, 3}, {5, 2}, {5, 1}, {5, 3}, {5, 4}, {0, 7}};
    for (const auto &arrival : kArrivals) {
        EXPECT_TRUE(parts.appendBuilt([&](PartRow &r) {
            r.Drawingnr = arrival.first;
            r.Partnr = arrival.second;
            r.Type = QStringLiteral("Circle with a long name");
            return true;
        }));
    }
    // A builder that returns false withdraws its row, so the size checked next still equals the
    // number of arrivals.
    EXPECT_FALSE(parts.appendBuilt([](PartRow &r) {
        r.Drawingnr = 9;
        return false;
    }));
    ASSERT_EQ(parts.size(), std::size(kArrivals));
    for (qsizetype i = 1; i < parts.size(); ++i)
        EXPECT_TRUE(PartsDataSet::storageLess(parts.at(i - 1), parts.at(i))) << i;
    EXPECT_EQ(parts.at(0).Type, QStringLiteral("Circle w")); // cut to its width

    // The loop includes drawings without any rows, such as 2 and 4, whose empty range must not
    // move with the hint either. The hints also run below zero and past the end.
    for (int drawing = -1; drawing <= 9; ++drawing) {
        const auto expected = parts.drawingRange(drawing);
        for (qsizetype hint = -2; hint <= parts.size() + 1; ++hint) {
            for (qsizetype count = -1; count <= parts.size() + 1; ++count)
                EXPECT_EQ(parts.drawingRange(drawing, hint, count), expected)
                    << drawing << " from " << hint << " counting " << count;
        }
    }
    // Drawing 0 has one row, drawing 1 three and drawing 3 one, so the four rows of drawing 5
    // begin at index 5 and end before 9.
    EXPECT_EQ(parts.drawingRange(5), std::make_pair(qsizetype(5), qsizetype(9)));
}

TEST(Tables, NewTagnr)
{
    Tables t;
    AddSequence(t.SequenceDataSet, 1, 1, false);
    AddSequence(t.SequenceDataSet, 2, 2, false);
    EXPECT_EQ(NewTagnr(t, "Circle", 7, 1), 1) << "empty table";

    // Drawing 1 gets two circles with the same number but the tags 4 and 9, which gives the second
    // drawing two tags to take over, one after the other.
    t.PartsDataSet.insert(part(1, 1, "Court", 5, 1));
    t.PartsDataSet.insert(part(1, 2, "Circle", 7, 4));
    t.PartsDataSet.insert(part(1, 3, "Circle", 7, 9));
    t.PartsDataSet.insert(part(2, 1, "Court", 5, 1));

    // First sequence: earlier drawings are ignored, largest tag + 1.
    EXPECT_EQ(NewTagnr(t, "Circle", 7, 1), 10);
    // Second sequence: the first matching free tag of the previous drawing.
    EXPECT_EQ(NewTagnr(t, "Circle", 7, 2), 4);
    t.PartsDataSet.insert(part(2, 2, "Circle", 7, 4));
    EXPECT_EQ(NewTagnr(t, "Circle", 7, 2), 9) << "tag 4 is taken in this drawing";
    t.PartsDataSet.insert(part(2, 3, "Circle", 7, 9));
    EXPECT_EQ(NewTagnr(t, "Circle", 7, 2), 10) << "no free match left: a fresh tag";
    // Type and number must both match exactly.
    EXPECT_EQ(NewTagnr(t, "circle", 7, 2), 10);
    // Neither a type in other case nor another number finds a partner in drawing 1, so both calls
    // get a fresh tag, the largest one plus 1: 9 + 1 = 10.
    EXPECT_EQ(NewTagnr(t, "Circle", 8, 2), 10);
}

TEST(ElementTypes, ClassesAndLevels)
{
    struct Case
    {
        const char *type;
        bool player, equipment, ball, line, end;
        int level;
    };
    // Several rows mark borders between the tests. Pylon is both player and equipment but takes
    // level 3000, not the 4000 of the other players. Letter case matters for "ppass", which is a
    // line and a line end, while "Ppass" is neither yet keeps level 6000. "COURT" still gets level
    // 0.
    const Case cases[] = {
        {"Court", false, false, false, false, false, 0},
        {"COURT", false, false, false, false, false, 0},
        {"Ncross", true, false, false, false, false, 4000},
        {"Circle", true, false, false, false, false, 4000},
        {"Pylon", true, true, false, false, false, 3000},
        {"Ballf", false, false, true, false, false, 5000},
        {"pass", false, false, false, true, false, 6000},
        {"ppass", false, false, false, true, true, 6000},
        {"Ppass", false, false, false, false, false, 6000},
        {"Text", false, false, false, false, false, 2000},
        {"ppoly", false, false, false, false, false, 1000},
        {"ellipse", false, false, false, false, false, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(isPlayerSymbol(QString(c.type)), c.player);
        EXPECT_EQ(isEquipment(QString(c.type)), c.equipment);
        EXPECT_EQ(isBall(QString(c.type)), c.ball);
        EXPECT_EQ(isLineType(QString(c.type)), c.line);
        EXPECT_EQ(isLineEnd(QString(c.type)), c.end);
        EXPECT_EQ(LevelOfType(QString(c.type)), c.level);
    }
}

TEST(Tables, SettingKeysIgnoreCaseAndAreCutToEight)
{
    ParamDataSet params;
    params.set({"HeadText", "a", true, 1});
    // The key differs only in case, so set() replaces the row instead of adding a second one.
    params.set({"Headtext", "b", false, 2});
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params.at(0).Htext, "b");
    // The key is stored as "Abcdefgh", and lookups cut theirs the same way. Keys that differ only
    // after the eighth character therefore share one row.
    params.set({"Abcdefghi", "long", true, 3});
    EXPECT_GE(params.find("abcdefgh"), 0);
    EXPECT_GE(params.find("Abcdefghi"), 0) << "a 9-character key reads the 8-character row";
    EXPECT_TRUE(params.remove("ABCDEFGH"));
    EXPECT_EQ(params.find("abcdefgh"), -1);
}
