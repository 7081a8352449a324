/*
 * Checks what adding or deleting a sequence does to a play's drawings, tags and journal, and where
 * players and balls land when a new last sequence advances them along their lines. A typical test
 * fills the current drawing through the fixture, calls addSequence or deleteSequence and compares
 * the records as text. The helper advance() prepares the advancing case, with drawing 1 last and
 * Automove on. The order in which records are added matters, because it sets their numbers and
 * decides ties. The table at the end tests ShotTarget alone, without the fixture.
 */
#include "editor/sequences.h"

#include "editorfixture.h"

namespace pitchlore::test {
namespace {

class SequencesTest : public EditorFixture
{
protected:
    // A third sequence, drawing 3, with its field.
    void addThirdSequence()
    {
        // The fixture already has sequences 1 and 2. The field is the first record added and so
        // becomes part 1, where setField looks for it.
        AddSequence(t.SequenceDataSet, 3, 3, false);
        PartRow court;
        court.Type = QStringLiteral("Court");
        court.Graphicnr = 2;
        AddPart(t.PartsDataSet, 3, court);
    }
    void setField(int d, int f)
    {
        // Rewrites part 1 of the drawing, which has to be its field.
        const qsizetype i = t.PartsDataSet.find(d, 1);
        t.PartsDataSet.modify(i, [f](PartRow &r) { r.Graphicnr = f; });
    }
    void setField(int f) { setField(drawing, f); }
    void set(int partnr, int PartRow::*field, int value)
    {
        // The field is passed as a pointer to member, so one helper can set tagnr in one test and
        // arrow in another. The part number is one that add() returned.
        const qsizetype i = t.PartsDataSet.find(drawing, partnr);
        t.PartsDataSet.modify(i, [&](PartRow &r) { r.*field = value; });
    }
    // Makes drawing 1 the last sequence's and appends after it with the
    // advance on; returns the new drawing's records.
    QStringList advance()
    {
        // The sequence and its records both have to go: drawing 1 becomes the last one, and number
        // 2 is free for the new drawing. With a later sequence still there, the elements would be
        // copied but not advanced.
        DeleteSequenceRow(t.SequenceDataSet, 2);
        DeleteDrawingParts(t.PartsDataSet, 2);
        WriteParam(t.ParamDataSet, keys::Automove, {}, true, 0);
        const int b = addSequence(t, play, SequenceCount(t.SequenceDataSet));
        return records(DrawingOfSequence(t.SequenceDataSet, b));
    }
    QList<int> journalSequences() const
    {
        // One entry per journal row, so a list shows both how many rows are left and which
        // sequence each now names.
        QList<int> out;
        for (const UndoRow &r : t.UndoDataSet)
            out << r.Sequence;
        return out;
    }
    QList<int> drawings() const
    {
        // The position is the sequence and the value its drawing: {1, 4, 2, 3} means that sequence
        // 2 shows drawing 4.
        QList<int> out;
        for (const SequenceRow &r : t.SequenceDataSet)
            out << r.Drawingnr;
        return out;
    }
};

TEST_F(SequencesTest, AddingAfterTheLastCopiesFieldPlayersAndBallsWithTheirTags)
{
    addThirdSequence();
    // add() writes to the current drawing, so this has to be set before the records are added.
    drawing = 3;
    add(QStringLiteral("pass"), 10, 10, 50, 50);
    const int player = add(QStringLiteral("circle"), 100, 100);
    set(player, &PartRow::tagnr, 7);
    add(QStringLiteral("ppass"), 50, 50, 80, 90);
    add(QStringLiteral("ball"), 120, 100);
    add(QStringLiteral("text"), 20, 20);
    add(QStringLiteral("Pylon"), 30, 30);

    EXPECT_EQ(addSequence(t, play, 3), 4);
    EXPECT_EQ(drawings(), (QList<int>{1, 2, 3, 4}));
    // Lines and text, parts 2, 4 and 6, are left out and the rest is numbered without gaps: the
    // player goes from 3 to 2, the Pylon from 7 to 4.
    EXPECT_EQ(records(4), (QStringList{"1:Court 0,0-0,0", "2:circle 100,100-0,0", "3:ball 120,100-0,0",
                                       "4:Pylon 30,30-0,0"}));
    EXPECT_EQ(ReadPart(t.PartsDataSet, 4, 2)->tagnr, 7);
    // Without the advance the source drawing is left alone.
    EXPECT_EQ(records(3).size(), 7);
}

TEST_F(SequencesTest, AddingAfterTheFirstRenumbersTheLaterSequencesAndTheirJournal)
{
    addThirdSequence();
    WriteParam(t.ParamDataSet, keys::Automove, {}, true, 0);
    // Each later sequence gets one journal row, which makes the renumbering visible: 2 becomes 3
    // and 3 becomes 4.
    for (int s : {2, 3}) {
        drawing = s;
        add(QStringLiteral("circle"), 10 * s, 10);
        JournalAdd(t, play, s, s);
    }
    drawing = 1;
    add(QStringLiteral("circle"), 100, 100);
    add(QStringLiteral("ploop"), 111, 111, 200, 200);

    EXPECT_EQ(addSequence(t, play, 1), 2);
    // The new drawing takes the next number, 4, and the old drawings keep theirs. Only the
    // sequence numbers move up.
    EXPECT_EQ(drawings(), (QList<int>{1, 4, 2, 3}));
    EXPECT_EQ(journalSequences(), (QList<int>{3, 4}));
    // In between the elements are copied, not advanced, even with the setting on.
    EXPECT_EQ(records(4), (QStringList{"1:Court 0,0-0,0", "2:circle 100,100-0,0"}));
}

TEST_F(SequencesTest, DeletingTheOnlySequenceDeletesThePlay)
{
    // With one sequence left, deleting it would leave an empty play, so the plan reports the whole
    // play. A second sequence brings back the ordinary question.
    DeleteSequenceRow(t.SequenceDataSet, 2);
    EXPECT_TRUE(planDeleteSequence(t).deleteWholePlay);
    AddSequence(t.SequenceDataSet, 2, 2, false);
    const DeleteSequencePlan plan = planDeleteSequence(t);
    EXPECT_FALSE(plan.deleteWholePlay);
    EXPECT_EQ(plan.question, QStringLiteral("Delete Sequence\r\rNo restore possible, continue ?"));
}

TEST_F(SequencesTest, DeletingTheFirstMakesTheNewFirstANormalSequence)
{
    addThirdSequence();
    // This sequence is about to become the first, and the flag must be cleared when it does.
    SetAnimationOnly(t.SequenceDataSet, 2, true);
    for (int s : {1, 2, 3}) {
        drawing = s;
        add(QStringLiteral("circle"), 10 * s, 10);
        JournalAdd(t, play, s, s);
    }
    // The result is the sequence to show next. It is 1 again, but that is now drawing 2. The rows
    // of the deleted sequence leave the journal.
    EXPECT_EQ(deleteSequence(t, play, 1), 1);
    EXPECT_EQ(drawings(), (QList<int>{2, 3}));
    EXPECT_FALSE(IsAnimationOnly(t.SequenceDataSet, 1));
    EXPECT_TRUE(records(1).isEmpty());
    EXPECT_EQ(journalSequences(), (QList<int>{1, 2}));
    // Only the sequence of the journal row was lowered, from 2 to 1; its record still belongs to
    // drawing 2.
    EXPECT_EQ(t.UndoDataSet.at(0).part.Drawingnr, 2);
}

TEST_F(SequencesTest, DeletingTheLastShowsTheOneBefore)
{
    addThirdSequence();
    SetAnimationOnly(t.SequenceDataSet, 2, true);
    // Sequence 2 does not become the first here, so it keeps its animation-only flag.
    EXPECT_EQ(deleteSequence(t, play, 3), 2);
    EXPECT_EQ(drawings(), (QList<int>{1, 2}));
    EXPECT_TRUE(IsAnimationOnly(t.SequenceDataSet, 2));
    EXPECT_TRUE(records(3).isEmpty());
    EXPECT_EQ(deleteSequence(t, play, 1), 1);
    EXPECT_EQ(drawings(), (QList<int>{2}));
}

// --- Automatic advance ---------------------------------------------------

TEST_F(SequencesTest, RunLineReachesAPlayerAtThirtyUnitsButNotAtThirtyTwo)
{
    // The first line starts 141 - 111 = 30 away and moves its player, the second 143 - 111 = 32
    // away and does not. A moved player gets his centre on the line's end, so (200, 300) gives the
    // corner (189, 289).
    add(QStringLiteral("circle"), 100, 100); // centre 111,111
    add(QStringLiteral("ploop"), 141, 111, 200, 300);
    add(QStringLiteral("circle"), 100, 200); // centre 111,211
    add(QStringLiteral("pfast"), 143, 211, 300, 300);
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:circle 189,289-0,0", "3:circle 100,200-0,0"}));
}

TEST_F(SequencesTest, OfTwoEquallyNearPlayersTheFirstStoredMoves)
{
    add(QStringLiteral("circle"), 100, 100); // centre 111,111
    add(QStringLiteral("circle"), 100, 120); // centre 111,131
    // The line starts 10 from both centres, and the tie goes to the lower part number.
    add(QStringLiteral("pscreen"), 111, 121, 200, 200);
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:circle 189,189-0,0", "3:circle 100,120-0,0"}));
}

TEST_F(SequencesTest, APlayerTakesTheNearerOfTwoLinesAndTheOtherMovesAnotherInReach)
{
    add(QStringLiteral("ploop"), 131, 111, 300, 100); // 20 from A, 20 from B
    add(QStringLiteral("pback"), 116, 111, 50, 50);   // 5 from A
    add(QStringLiteral("circle"), 100, 100);           // A, centre 111,111
    add(QStringLiteral("circle"), 140, 100);           // B, centre 151,111
    add(QStringLiteral("circle"), 300, 300);           // out of reach of everything
    // A could take the ploop but gets the nearer pback, and 50 - 11 = 39. The ploop is not lost:
    // it moves B, also in reach, to 300 - 11 = 289 and 100 - 11 = 89.
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:circle 39,39-0,0", "3:circle 289,89-0,0",
                                      "4:circle 300,300-0,0"}));
}

TEST_F(SequencesTest, EquipmentAndLinesWithoutArrowheadMoveNobody)
{
    add(QStringLiteral("Pylon"), 100, 100);
    // The line starts exactly at the Pylon's centre and still must not move it.
    add(QStringLiteral("ploop"), 111, 111, 200, 200);
    add(QStringLiteral("Goal"), 100, 300);
    add(QStringLiteral("Rack"), 200, 300);
    add(QStringLiteral("circle"), 300, 100); // centre 311,111
    // This starts at the circle's centre and would move the player, but arrow is set to 1 next,
    // which takes the arrowhead away.
    const int line = add(QStringLiteral("ploop"), 311, 111, 250, 250);
    set(line, &PartRow::arrow, 1);
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:Pylon 100,100-0,0", "3:Goal 100,300-0,0",
                                      "4:Rack 200,300-0,0", "5:circle 300,100-0,0"}));
}

TEST_F(SequencesTest, ADribbledBallKeepsItsOffsetFromThePlayer)
{
    add(QStringLiteral("circle"), 100, 100); // centre 111,111
    const int ball = add(QStringLiteral("ball"), 105, 100); // centre 116,111
    set(ball, &PartRow::tagnr, 3);
    // Only the end of the chain counts. The player's corner goes to (189, 239), and the ball, 5 to
    // the right of him before, lands at (194, 239).
    chain(QStringLiteral("dribbel"), {{111, 111}, {150, 180}, {200, 250}});
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:circle 189,239-0,0", "3:ball 194,239-0,0"}));
    EXPECT_EQ(ReadPart(t.PartsDataSet, 2, 3)->tagnr, 3);
}

TEST_F(SequencesTest, APassOutOfReachLeavesTheBallAndANearOneCarriesIt)
{
    add(QStringLiteral("ball"), 105, 100); // centre 116,111
    // 160 - 116 = 44 is out of reach. The other pass starts 130 - 116 = 14 from its ball, which it
    // moves to 300 - 11 = 289 and 400 - 11 = 389.
    add(QStringLiteral("ppass"), 160, 111, 300, 300);
    add(QStringLiteral("ballf"), 105, 200); // centre 116,211
    add(QStringLiteral("ppass"), 130, 211, 300, 400);
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:ball 105,100-0,0", "3:ballf 289,389-0,0"}));
}

TEST_F(SequencesTest, AShotGoesIntoTheGoalThroughTheAdvance)
{
    setField(1);
    add(QStringLiteral("ball"), 169, 289); // centre 180,300
    // The line stops at (180, 350), but the ball goes on to (180, 401) in the goal, which gives
    // the corner (169, 390). The first row of the shot table has the same target.
    add(QStringLiteral("pshot"), 180, 300, 180, 350);
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:ball 169,390-0,0"}));
}

TEST_F(SequencesTest, ADrawingWithoutFieldCountsAsFieldZeroAndGetsNoField)
{
    // Removes the field, part 1, so the ball becomes part 1 of the new drawing.
    DeletePart(t.PartsDataSet, 1, 1);
    add(QStringLiteral("ball"), 169, 189); // centre 180,200
    // Field zero has its goal at the top: the target is (180, 64), as in the top goal row of the
    // table, and the corner (169, 53).
    add(QStringLiteral("pshot"), 180, 200, 180, 150); // straight up
    EXPECT_EQ(advance(), (QStringList{"1:ball 169,53-0,0"}));
}

TEST_F(SequencesTest, TheSourceBallsMoveToTheEndAndItsJournalIsCleared)
{
    add(QStringLiteral("ball"), 10, 10);
    add(QStringLiteral("circle"), 100, 100);
    JournalAdd(t, play, 1, 1);
    add(QStringLiteral("text"), 200, 200);
    JournalAdd(t, play, 2, 2); // another sequence's journal stays
    advance();
    // The ball gives up number 2 and takes 5, after the last record. The others keep their
    // numbers, so the gap at 2 stays.
    EXPECT_EQ(records(1), (QStringList{"1:Court 0,0-0,0", "3:circle 100,100-0,0", "4:text 200,200-0,0",
                                       "5:ball 10,10-0,0"}));
    EXPECT_EQ(journalSequences(), (QList<int>{2}));
}

TEST_F(SequencesTest, AChainWithoutItsEndStopsTheListAndTheAdvance)
{
    add(QStringLiteral("circle"), 100, 100); // centre 111,111
    add(QStringLiteral("ploop"), 111, 111, 200, 200);
    // The circle that follows breaks the chain, and reading stops there. That circle is not
    // copied, and the first one stays put although its own ploop is complete.
    add(QStringLiteral("loop"), 10, 10, 20, 20); // no end segment follows
    add(QStringLiteral("circle"), 300, 300);
    EXPECT_EQ(advance(), (QStringList{"1:Court 0,0-0,0", "2:circle 100,100-0,0"}));
}

struct ShotCase
{
    const char *name;
    int f, a, b, c, d;
    QPoint expected;
};

TEST(ShotTargetTest, Table)
{
    // A hit gives one fixed point per goal: the vertical and the diagonal shot both lead to (180,
    // 401). The band includes its edge, as 394 still scores and 395 stays where it is. With field
    // 12, 13 or -1 in place of 1, the first row keeps its own end, (180, 350).
    const ShotCase cases[] = {
        {"vertical into the mouth", 1, 300, 180, 2700, 350, {180, 401}},
        {"diagonal into the mouth", 1, 300, 230, 450, 351, {180, 401}},
        {"beside the goal to the back line", 1, 300, 250, -450, 351, {329, 430}},
        {"back line crossing off the side", 1, 300, 340, -450, 351, {340, 351}},
        {"horizontal", 1, 300, 180, 0, 350, {180, 350}},
        {"towards the top on a bottom goal", 1, 360, 180, 2700, 350, {180, 350}},
        {"end below the band", 1, 300, 180, 2700, 395, {180, 395}},
        {"end on the band's edge", 1, 300, 180, 2700, 394, {180, 401}},
        {"empty field 12", 12, 300, 180, 2700, 350, {180, 350}},
        {"empty field 13", 13, 300, 180, 2700, 350, {180, 350}},
        {"negative field", -1, 300, 180, 2700, 350, {180, 350}},
        {"top goal", 0, 200, 180, 900, 150, {180, 64}},
        {"top goal from below its band", 3, 300, 180, 900, 291, {180, 291}},
        {"big field bottom", 2, 300, 183, 2700, 400, {183, 448}},
        {"big field top", 5, 150, 183, 900, 100, {183, 18}},
        {"big field top beside the goal", 5, 150, 100, 900, 100, {100, 10}},
        {"half field right goal", 6, 200, 230, 2700, 300, {230, 402}},
        {"half field left goal", 10, 200, 130, 2700, 300, {130, 402}},
        {"wide goal", 11, 200, 255, 2700, 300, {255, 407}},
        {"wide goal from above its band", 8, 100, 255, 2700, 149, {255, 149}},
    };
    // EXPECT lets the loop go on after a failure, and the name tells which row was wrong.
    for (const ShotCase &k : cases)
        EXPECT_EQ(ShotTarget(k.f, k.a, k.b, k.c, k.d), k.expected) << k.name;
}

} // namespace
} // namespace pitchlore::test
