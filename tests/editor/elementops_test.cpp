/*
 * Exercises the element operations on a small play and checks the stored records, the selection
 * and the undo journal after them. The fixture gives drawings 1 and 2 a field record each as part
 * 1, so the first element added to drawing 1 is part 2. Fixture cases start from new tables and
 * address an element by its drawing and part number.
 */
#include "editor/elementops.h"

#include "editorfixture.h"

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

class ElementOps : public EditorFixture
{
};

TEST_F(ElementOps, NewPartsTakeTheNumberAfterTheLastRecord)
{
    EXPECT_EQ(LastPartnr(t.PartsDataSet, 3), 0);
    PartRow r;
    r.Type = QStringLiteral("Court");
    EXPECT_EQ(AddPart(t.PartsDataSet, 3, r), 1);

    // The field is part 1, so these seven circles take 2 to 8. With 8 deleted the last record is
    // 7, and the next element gets 8 again.
    for (int i = 2; i <= 8; ++i)
        add(QStringLiteral("circle"), i, i);
    DeletePart(t.PartsDataSet, drawing, 8);
    EXPECT_EQ(add(QStringLiteral("circle"), 9, 9), 8);
    // A deleted record in the middle leaves its number unused.
    DeletePart(t.PartsDataSet, drawing, 3);
    EXPECT_EQ(add(QStringLiteral("circle"), 9, 9), 9);
    EXPECT_EQ(part(9).Selected, 0);
}

TEST_F(ElementOps, UpdateKeepsNumberAndSelection)
{
    const int p = add(QStringLiteral("circle"), 10, 10);
    select(p);
    PartRow changed = part(p);
    changed.x1 = 50;
    // The number, drawing and selection in the new row are to be ignored: the arguments name the
    // record, and its selected state stays.
    changed.Partnr = 99;
    changed.Drawingnr = 7;
    changed.Selected = 0;
    UpdatePart(t.PartsDataSet, drawing, p, changed);
    EXPECT_EQ(part(p).x1, 50);
    EXPECT_EQ(part(p).Selected, 1);
    EXPECT_FALSE(exists(99));
    UpdatePart(t.PartsDataSet, drawing, 42, changed); // missing: nothing happens
    EXPECT_EQ(t.PartsDataSet.size(), 3);
}

TEST_F(ElementOps, CountingAndTheSingleSelectedElement)
{
    // Six points give five records, parts 2 to 6; with all five selected they still count as one
    // element, reported by its end record.
    const int poly = chain(QStringLiteral("poly"), {{1, 1}, {50, 1}, {50, 50}, {10, 60}, {0, 40}, {1, 1}});
    for (int p = 2; p <= poly; ++p)
        select(p);
    EXPECT_EQ(CountSelected(t.PartsDataSet, drawing), 1);
    EXPECT_EQ(CountSelected(t.PartsDataSet, drawing, SelectionKind::Players), 0);
    const SelectedElement one = SingleSelected(t.PartsDataSet, drawing);
    EXPECT_EQ(one.type, QStringLiteral("ppoly"));
    EXPECT_EQ(one.partnr, poly);

    const int ball = add(QStringLiteral("Ball"), 100, 100);
    SetSelected(t.PartsDataSet, drawing, ball, 2); // about to be selected counts too
    EXPECT_EQ(CountSelected(t.PartsDataSet, drawing), 2);
    EXPECT_EQ(CountSelected(t.PartsDataSet, drawing, SelectionKind::Players), 1);
    EXPECT_EQ(SingleSelected(t.PartsDataSet, drawing).partnr, -1);
    EXPECT_TRUE(SingleSelected(t.PartsDataSet, drawing).type.isEmpty());

    ReleaseSelection(t.PartsDataSet, drawing);
    // Release turns the selected state 1 into 3 but leaves the ball's 2 as it is.
    EXPECT_EQ(part(poly).Selected, 3);
    EXPECT_EQ(part(ball).Selected, 2);
}

TEST_F(ElementOps, BoundsOfSelectionAndChain)
{
    const int p = add(QStringLiteral("circle"), 100, 200);
    const int end = chain(QStringLiteral("pass"), {{10, 50}, {300, 20}, {40, 400}});
    select(p);
    EXPECT_EQ(SelectionBounds(t.PartsDataSet, drawing), (Bounds{100, 200, 100, 200}));
    select(end - 1);
    select(end);
    EXPECT_EQ(SelectionBounds(t.PartsDataSet, drawing), (Bounds{10, 20, 300, 400}));
    EXPECT_EQ(ChainBounds(t.PartsDataSet, drawing, end, QStringLiteral("ppass")), (Bounds{10, 20, 300, 400}));
    // A chain broken in the middle (the segments do not meet) ends there.
    PartRow inner = part(end - 1);
    inner.x2 = 299;
    UpdatePart(t.PartsDataSet, drawing, end - 1, inner);
    EXPECT_EQ(ChainBounds(t.PartsDataSet, drawing, end, QStringLiteral("ppass")), (Bounds{40, 20, 300, 400}));
}

TEST(SnapToGridTest, RoundsHalvesToEvenAndHasAMinimumGrid)
{
    // 10 / 20 is 0.5 and goes to 0, while 30 / 20 is 1.5 and goes to 2 steps, 40. A grid of 3
    // gives the results of a grid of 5: 7 becomes 5 and 8 becomes 10.
    EXPECT_EQ(SnapToGrid(10, 30, 20), QPoint(0, 40));
    EXPECT_EQ(SnapToGrid(113, 104, 20), QPoint(120, 100));
    EXPECT_EQ(SnapToGrid(7, 8, 3), QPoint(5, 10));
    EXPECT_EQ(SnapToGrid(-5, -15, 20), QPoint(0, -20));
}

TEST_F(ElementOps, MoveIsRefusedOutsideTheSketch)
{
    const int p = add(QStringLiteral("circle"), 360, 100);
    select(p);
    // The vector is the first point minus the second: 360 + 10 = 370 is refused, 360 + 9 = 369 is
    // the last x allowed. A refused move leaves record and journal untouched.
    const auto refused = MoveSelection(t, play, 110, 100, 100, 100, sequence, 20, false);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, QStringLiteral("Move outside the sketch not possible"));
    EXPECT_EQ(part(p).x1, 360);
    EXPECT_TRUE(t.UndoDataSet.isEmpty());

    EXPECT_FALSE(MoveSelection(t, play, 109, 100, 100, 100, sequence, 20, false).has_value());
    EXPECT_EQ(part(p).x1, 369);
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Move player 2"});
}

TEST_F(ElementOps, SnapAppliesToASingleElementOnly)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    const int b = add(QStringLiteral("triangle"), 200, 200);
    select(a);
    MoveSelection(t, play, 113, 104, 100, 100, sequence, 20, true);
    EXPECT_EQ(topLeft(a), QPoint(120, 100));

    // Puts the first element back at (100, 100). It stays selected, so together with the second
    // one two elements move, by the plain (13, 4).
    UpdatePart(t.PartsDataSet, drawing, a, [&] { PartRow r = part(a); r.x1 = 100; r.y1 = 100; return r; }());
    select(b);
    MoveSelection(t, play, 113, 104, 100, 100, sequence, 20, true);
    EXPECT_EQ(topLeft(a), QPoint(113, 104));
    EXPECT_EQ(topLeft(b), QPoint(213, 204));
    EXPECT_EQ(t.UndoDataSet.at(t.UndoDataSet.size() - 1).Command, QStringLiteral("Move selection"));
}

TEST_F(ElementOps, SnappedLinesMoveByTheSnappedVectorAndEllipsesKeepTheirSize)
{
    const int end = chain(QStringLiteral("pass"), {{10, 10}, {50, 30}, {90, 90}});
    select(end - 1);
    select(end);
    // The vector (13, 4) becomes (20, 0) for each point, so the segments still meet. The journal
    // holds the end record first, then the one before it.
    MoveSelection(t, play, 113, 104, 100, 100, sequence, 20, true);
    EXPECT_EQ(records().mid(1), (QStringList{"2:pass 30,10-70,30", "3:ppass 70,30-110,90"}));
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Move line 3", "1/2 Undo Move line 2"}));

    // Clearing also removes the field record, hence the ellipse is part 1.
    t.PartsDataSet.clear();
    const int e = add(QStringLiteral("ellipse"), 33, 47, 83, 97);
    select(e);
    MoveSelection(t, play, 101, 100, 100, 100, sequence, 20, true);
    // (34, 47) snaps to (40, 40); the other corner follows by the same amount.
    EXPECT_EQ(records(), QStringList{"1:ellipse 40,40-90,90"});
}

} // namespace
