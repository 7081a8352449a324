/*
 * Drives the undo journal directly on the tables: an element is added, moved or deleted, a journal
 * call records the action as a numbered group, and undoing or redoing groups has to bring the part
 * records back. The expected journal strings read group/row, Undo or Redo, the caption and the
 * part number. Part 1 is the drawing's field, so the first added element is part 2. Changes and
 * deletions are journaled before the table is touched, additions after it. The later tests cover
 * the menu state and the history list that are derived from the same rows.
 */
#include "editor/journal.h"

#include "editorfixture.h"

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

class Journal : public EditorFixture
{
protected:
    // Passes one group as both ends of the range, so a single group is undone. The group is looked
    // up on each call, which lets repeated calls walk back: with groups 1 to 6 done, three calls
    // undo 6, 5 and 4.
    void undoLast() { UndoGroups(t, play, LastUndoGroup(t, play, sequence), LastUndoGroup(t, play, sequence), sequence); }
    // Starts from the oldest undone group, because redo has to replay the actions in the order
    // they were first made.
    void redoFirst() { RedoGroups(t, play, FirstRedoGroup(t, play, sequence), FirstRedoGroup(t, play, sequence), sequence); }

    // Moves one element by journaling it first, as the editor does.
    void movePlayer(int partnr, int dx)
    {
        // The row must be written while the table still holds the old position, as that is the
        // state undo gives back. After UpdatePart it would record the moved element.
        JournalChange(t, play, 0, {}, QStringLiteral("Move"), drawing, partnr, part(partnr).Type, sequence);
        PartRow r = part(partnr);
        // The sum is an int while x1 is narrower, hence the cast. The tests stay well within 16
        // bits; the largest x they reach is 211.
        r.x1 = std::int16_t(r.x1 + dx);
        UpdatePart(t.PartsDataSet, drawing, partnr, r);
    }
};

TEST(TypeCaptionTest, Words)
{
    // Upper and lower case matter: "Goal" is a goal but "goal" a player, and "Text" has a caption
    // while "text" has none. A type without a caption gives an empty string, as "Pass" does, not
    // an error.
    const std::pair<const char *, const char *> cases[] = {
        {"pass", "line"},     {"pshot", "line"},  {"BALL", "ball"},   {"ballf", "ball"},     {"circle", "player"},
        {"Goal", "goal"},     {"goal", "player"}, {"Pylon", "pylon"}, {"Rack", "ball rack"}, {"Coach", "coach"},
        {"Text", "text"},     {"text", ""},       {"ellipse", "ellipse"}, {"poly", "polygoon"},
        {"ppoly", "polygoon"}, {"Court", "court"}, {"Pass", ""},
    };
    for (const auto &[type, caption] : cases)
        EXPECT_EQ(TypeCaption(QString::fromLatin1(type)), QString::fromLatin1(caption)) << type;
}

TEST_F(Journal, AddedChainIsUndoneAndRedoneAtTheEnd)
{
    add(QStringLiteral("circle"), 1, 1);
    // Four points make three line parts, 3 to 5, and the returned number is that of the last one.
    // JournalAdd is given no part number, yet it records the whole chain as one group, end part
    // first.
    const int end = chain(QStringLiteral("pass"), {{10, 10}, {20, 20}, {30, 30}, {40, 40}});
    JournalAdd(t, play, drawing, sequence);
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Add line 5", "1/2 Undo Add line 4", "1/3 Undo Add line 3"}));

    add(QStringLiteral("circle"), 2, 2); // 6: the chain comes back after it
    undoLast();
    EXPECT_FALSE(exists(end) || exists(end - 1) || exists(end - 2));
    EXPECT_TRUE(HasRedo(t, play, sequence));
    EXPECT_FALSE(HasUndo(t, play, sequence));

    redoFirst();
    // The first two records, the field and the first circle, are skipped. The parts come back in
    // their old order but with new numbers after 6, and the last one is still the ppass that ends
    // the chain.
    EXPECT_EQ(records().mid(2), (QStringList{"6:circle 2,2-0,0", "7:pass 10,10-20,20", "8:pass 20,20-30,30",
                                             "9:ppass 30,30-40,40"}));
    // The rows must follow the renumbering from 3-5 to 7-9, or the next undo would look for parts
    // that no longer exist.
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Add line 9", "1/2 Undo Add line 8", "1/3 Undo Add line 7"}));
    undoLast();
    EXPECT_EQ(records().size(), 3);
}

TEST_F(Journal, ReAddedElementTakesOlderRowsAlong)
{
    // Fills parts 2 to 9 with x at ten times the part number, so part 5 stands at x 50 and the
    // next free number is 10.
    for (int i = 2; i <= 9; ++i)
        add(QStringLiteral("circle"), 10 * i, 10);
    movePlayer(5, 7); // group 1: "Move player" of part 5, from x 50
    JournalDelete(t, play, drawing, 5, QStringLiteral("circle"), sequence);
    DeleteElement(t.PartsDataSet, drawing, 5, QStringLiteral("circle"));

    undoLast(); // the delete: the player is back as part 10
    EXPECT_FALSE(exists(5));
    EXPECT_EQ(topLeft(10), QPoint(57, 10));
    // Undoing the delete renamed part 5 to 10 in its own row and also in the older move row.
    // Without the latter, group 1 would still name part 5, which is gone.
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Move player 10", "2/1 Redo Delete player 10"}));
    undoLast(); // the move now reaches the restored player
    EXPECT_EQ(topLeft(10), QPoint(50, 10));
}

// Makes six groups: add A, delete A, add B, add C, delete B, delete C. A and B both had number 2,
// so a part number alone does not tell which element a row belongs to. The distinct x values 10,
// 20 and 30 show which ball is really in the table.
TEST_F(Journal, ReusedNumbersDoNotMergeTwoElements)
{
    // Three alike balls that take part number 2 or 3 in turn.
    auto addBall = [&](int x) {
        add(QStringLiteral("ballf"), x, 10, 0, 100, 2);
        JournalAdd(t, play, drawing, sequence);
    };
    auto remove = [&](int partnr) {
        JournalDelete(t, play, drawing, partnr, QStringLiteral("ballf"), sequence);
        DeleteElement(t.PartsDataSet, drawing, partnr, QStringLiteral("ballf"));
    };
    addBall(10);  // A: 2
    remove(2);
    addBall(20);  // B: 2 again
    addBall(30);  // C: 3
    remove(2);    // B
    remove(3);    // C
    ASSERT_EQ(records().size(), 1);

    undoLast(); // C comes back as 2, where B's and A's rows point too
    undoLast(); // B comes back as 3
    EXPECT_EQ(records().mid(1), (QStringList{"2:ballf 30,10-0,100", "3:ballf 20,10-0,100"}));
    // This is group 4, the adding of C. C was part 3 when it was added but is part 2 now, and
    // number 3 belongs to B, so following the old number would remove the wrong ball.
    undoLast(); // the adding of C is undone: C goes, B stays
    EXPECT_EQ(records().mid(1), QStringList{"3:ballf 20,10-0,100"});
    // Groups 3, 2 and 1 in one call: B goes, A comes back, A goes again. Only the field remains.
    UndoGroups(t, play, 1, LastUndoGroup(t, play, sequence), sequence);
    EXPECT_EQ(records().size(), 1);
    // Replays all six groups. Each ball is added and deleted again, so the record count ends where
    // it began.
    RedoGroups(t, play, 1, 6, sequence);
    EXPECT_EQ(records().size(), 1);
    // The range is given from high to low here and from low to high above. The result is the same
    // as undoing 6 and then 5: C returns first and gets 2, B gets 3.
    UndoGroups(t, play, 6, 5, sequence); // either order
    EXPECT_EQ(records().mid(1), (QStringList{"2:ballf 30,10-0,100", "3:ballf 20,10-0,100"}));
    undoLast();
    EXPECT_EQ(records().mid(1), QStringList{"3:ballf 20,10-0,100"});
}

// The steps 1, 10 and 100 give every state its own x: 100, 101, 111 and 211. With the history off,
// a second undo takes back the first, so x swings between 211 and 111 and never reaches 101.
TEST_F(Journal, SingleStepUndoTogglesTheLastAction)
{
    const int p = add(QStringLiteral("circle"), 100, 100);
    movePlayer(p, 1);
    movePlayer(p, 10);
    movePlayer(p, 100);
    ASSERT_EQ(part(p).x1, 211);
    ASSERT_TRUE(UndoCommand(t, play, sequence, false));
    EXPECT_EQ(part(p).x1, 111);
    ASSERT_TRUE(UndoCommand(t, play, sequence, false));
    EXPECT_EQ(part(p).x1, 211);
    ASSERT_TRUE(UndoCommand(t, play, sequence, false));
    EXPECT_EQ(part(p).x1, 111);

    // With the history on, undo walks back and redo forward.
    ASSERT_TRUE(UndoCommand(t, play, sequence, true));
    EXPECT_EQ(part(p).x1, 101);
    ASSERT_TRUE(RedoCommand(t, play, sequence));
    ASSERT_TRUE(RedoCommand(t, play, sequence));
    EXPECT_EQ(part(p).x1, 211);
    EXPECT_FALSE(RedoCommand(t, play, sequence));
}

TEST_F(Journal, NewEntryDiscardsRedo)
{
    const int p = add(QStringLiteral("circle"), 100, 100);
    movePlayer(p, 1);
    movePlayer(p, 1);
    undoLast();
    ASSERT_TRUE(HasRedo(t, play, sequence));
    movePlayer(p, 5);
    EXPECT_FALSE(HasRedo(t, play, sequence));
    // Group 2 was undone and then dropped by the new move, which takes over its number. The count
    // stays at 2 instead of going on to 3.
    EXPECT_EQ(LastUndoGroup(t, play, sequence), 2); // numbers stay gapless
    EXPECT_FALSE(RedoCommand(t, play, sequence));
}

TEST_F(Journal, SelectionGroupsAndTheFieldOfAFlip)
{
    const int a = add(QStringLiteral("circle"), 10, 10);
    const int b = add(QStringLiteral("circle"), 20, 20);
    const int c = add(QStringLiteral("circle"), 30, 30);
    for (int p : {a, b, c})
        select(p);
    JournalSelection(t, play, QStringLiteral("Move selection"), drawing, sequence);
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Move selection 2", "1/2 Undo Move selection 3",
                                      "1/3 Undo Move selection 4"}));
    JournalSelection(t, play, QStringLiteral("Flip"), drawing, sequence);
    JournalSelection(t, play, QStringLiteral("Mirror"), drawing, sequence);
    // A flip also journals the field, part 1, as the first row of its group, although the field
    // was not selected. A mirror journals no row for it.
    EXPECT_EQ(journal().filter("/1 Undo Flip"), QStringList{"2/1 Undo Flip 1"});
    EXPECT_TRUE(journal().filter("Mirror 1").isEmpty());
}

// The line has parts 2 and 3 and the highest number in the drawing is 5, so the renumbered line
// will be 6 and 7. The journal names these numbers beforehand, and the rows of the older move are
// changed along with it.
TEST_F(Journal, ChangeWithRenumberingNamesTheNumbersToCome)
{
    const int end = chain(QStringLiteral("pass"), {{10, 10}, {20, 20}, {30, 30}}); // 2, 3
    add(QStringLiteral("circle"), 0, 0);                                            // 4
    add(QStringLiteral("circle"), 5, 5);                                            // 5
    // An older move of the same line names parts 3 and 2.
    JournalChange(t, play, 0, {}, QStringLiteral("Move"), drawing, end, QStringLiteral("ppass"), sequence);
    JournalChange(t, play, 2, QStringLiteral("point"), QStringLiteral("Move"), drawing, end, QStringLiteral("ppass"),
                  sequence);
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Move line 7", "1/2 Undo Move line 6", "2/1 Undo Move line point 7",
                                      "2/2 Undo Move line point 6"}));

    // No renumbering for the drawing's last element.
    JournalChange(t, play, 1, QStringLiteral("point"), QStringLiteral("Move"), drawing, 5, QStringLiteral("circle"),
                  sequence);
    EXPECT_EQ(journal().last(), QStringLiteral("3/1 Undo Move player point 5"));
}

// One group holds a row for the field of each of the two drawings, all filed under the sequence
// passed in. That is why undoing in sequence 2 can restore the field of drawing 1.
TEST_F(Journal, CourtColoursOfEverySequence)
{
    JournalCourtColors(t, play, 2);
    ASSERT_EQ(t.UndoDataSet.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(t.UndoDataSet.at(i).Sequence, 2);
        EXPECT_EQ(t.UndoDataSet.at(i).part.Drawingnr, int(i) + 1);
        EXPECT_EQ(t.UndoDataSet.at(i).Command, QStringLiteral("Change all courts colors"));
    }
    PartRow field = part(1);
    field.thickness = 255;
    UpdatePart(t.PartsDataSet, 1, 1, field);
    UndoGroups(t, play, 1, 1, 2);
    EXPECT_EQ(part(1).thickness, 0);
}

TEST_F(Journal, JournalsArePerPlayAndSequence)
{
    const int p = add(QStringLiteral("circle"), 100, 100);
    movePlayer(p, 1);
    const PlayKey other{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Other")};
    EXPECT_FALSE(HasUndo(t, other, sequence));
    EXPECT_FALSE(HasUndo(t, play, 2));
    // Play names are compared without regard to case, so this key finds the same journal.
    const PlayKey sameInOtherCase{QStringLiteral("DRILL"), QStringLiteral("passing"), QStringLiteral("triangle")};
    EXPECT_TRUE(HasUndo(t, sameInOtherCase, sequence));
    ClearJournal(t, play, sequence);
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
}

// With the history on, the first flag follows what can be undone and the third what can be redone.
// With it off, the first stays true after an undo, because the single-step undo can still toggle
// the action back.
TEST_F(Journal, MenuStateFollowsShowhis)
{
    EXPECT_EQ(undoMenuState(t, play, sequence, true), (UndoMenuState{false, true, false, true, false}));
    EXPECT_EQ(undoMenuState(t, play, sequence, false), (UndoMenuState{}));
    const int p = add(QStringLiteral("circle"), 100, 100);
    movePlayer(p, 1);
    EXPECT_EQ(undoMenuState(t, play, sequence, true), (UndoMenuState{true, true, false, true, true}));
    undoLast();
    EXPECT_EQ(undoMenuState(t, play, sequence, true), (UndoMenuState{false, true, true, true, true}));
    EXPECT_EQ(undoMenuState(t, play, sequence, false), (UndoMenuState{true, false, false, false, false}));
}

TEST(UndoHistoryLine, Format)
{
    // The time is given in milliseconds: 125000 is 2 minutes 5 seconds. A time of 0 leaves the
    // column empty, and a longer group number is followed by fewer tabs, three after 7 but one
    // after 123456.
    EXPECT_EQ(UndoHistory::formatLine(7, 125000, "Undo", "Add line"), "\t7\t\t\t02:05\t\t\tUndo\t\tAdd line");
    EXPECT_EQ(UndoHistory::formatLine(123, 0, "Redo", "Flip"), "\t123\t\t\t\t\tRedo\t\tFlip");
    EXPECT_EQ(UndoHistory::formatLine(123456, 3600000 + 61000, "Undo", "Mirror"),
              "\t123456\t01:01\t\t\tUndo\t\tMirror");
}

TEST_F(Journal, HistoryLinesSelectionAndRange)
{
    const int p = add(QStringLiteral("circle"), 0, 100);
    for (int i = 0; i < 12; ++i)
        movePlayer(p, 1);
    undoLast();
    undoLast();
    ASSERT_EQ(part(p).x1, 10);

    // Sets the clock 90 seconds ahead, so the age of the entries starts at 01:30. Only "01:3" is
    // compared, which leaves the test almost ten seconds to run.
    const QDateTime now = QDateTime::currentDateTime().addSecs(90);
    UndoHistory h(t, play, sequence, now);
    ASSERT_EQ(h.lines().size(), 12);
    EXPECT_TRUE(h.lines()[0].startsWith("\t12\t\t\t01:3"));
    EXPECT_TRUE(h.lines()[0].endsWith("\t\t\tRedo\t\tMove player"));
    EXPECT_TRUE(h.lines()[1].contains("Redo"));
    EXPECT_TRUE(h.lines()[2].contains("Undo"));
    // On opening only the newest undoable group is selected.
    EXPECT_EQ(h.selected(), (QList<bool>{false, false, true, false, false, false, false, false, false, false, false,
                                         false}));
    EXPECT_EQ(h.buttonCaption(), QStringLiteral("Undo"));

    // A click selects everything from the newest undoable line down to the clicked one, since
    // group 8 cannot be undone while 10 and 9 stand. Undoing these three steps takes x from 10 to
    // 7.
    h.clickLine(4); // group 8
    EXPECT_EQ(h.selected().mid(0, 6), (QList<bool>{false, false, true, true, true, false}));
    EXPECT_EQ(h.groupRange(), std::make_pair(10, 8));
    ASSERT_TRUE(h.apply(t));
    EXPECT_EQ(part(p).x1, 7);
    EXPECT_EQ(FirstRedoGroup(t, play, sequence), 8);

    UndoHistory again(t, play, sequence, now);
    again.clickLine(0);
    EXPECT_EQ(again.buttonCaption(), QStringLiteral("Redo"));
    EXPECT_EQ(again.selected().mid(0, 6), (QList<bool>{true, true, true, true, true, false}));
    ASSERT_TRUE(again.apply(t)); // redone oldest first: 8 up to 12
    EXPECT_EQ(part(p).x1, 12);
    EXPECT_FALSE(HasRedo(t, play, sequence));

    // Only redo lines: the last line is selected and the button redoes.
    UndoGroups(t, play, 1, 12, sequence);
    UndoHistory allUndone(t, play, sequence, now);
    // The last line is group 1, the only one that can be redone next, so applying the preselection
    // moves x from 0 to 1.
    EXPECT_EQ(allUndone.selected().last(), true);
    EXPECT_EQ(allUndone.buttonCaption(), QStringLiteral("Redo"));
    ASSERT_TRUE(allUndone.apply(t));
    EXPECT_EQ(part(p).x1, 1);
}

TEST_F(Journal, EmptyHistory)
{
    UndoHistory h(t, play, sequence, QDateTime::currentDateTime());
    EXPECT_TRUE(h.lines().isEmpty());
    // With no lines there is no group to act on, and apply reports false.
    EXPECT_FALSE(h.apply(t));
}

} // namespace
