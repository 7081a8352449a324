// Selection, moves, point drags, keys, delete, flip and mirror, and undo
// through the editing controller.
#include "editor/sketcheditor.h"

#include "editor/hittest.h"
#include "editorfixture.h"

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

// Sends mouse, key and command input to a SketchEditor and checks the stored rows, the selection,
// the feedback and the journal. The Selection fixture ties the editor to the fixture's data and
// shows the play before a test begins; click and drag send complete gestures, while tests that
// look at a state in mid-gesture send the steps themselves. The field is part 1 of the drawing, so
// added elements are numbered from 2. Journal lines read group/row, action, part number, and one
// undo takes back a whole group.
const KeyModifiers kShift{true, false};
const KeyModifiers kCtrl{false, true};

class Selection : public EditorFixture
{
protected:
    // Built after the base class, so the data it is given already exists; the constructor body can
    // then call setPlay on it.
    SketchEditor editor{t};

    Selection() { editor.setPlay(play, sequence); }

    // The answer merges press and release, since either may carry the result of a click. The
    // response to the hover move is dropped.
    EditorResponse click(QPoint p, KeyModifiers mods = {})
    {
        editor.mouseMove(p, mods);
        EditorResponse r = editor.mousePress(p, MouseButton::Left, mods);
        r.merge(editor.mouseRelease(p, MouseButton::Left, mods));
        return r;
    }
    // Passes through the midpoint so the editor sees movement before the end point is reached.
    // Only the responses to press and release are merged; what the moves report has to be read
    // from feedback().
    EditorResponse drag(QPoint from, QPoint to, KeyModifiers mods = {})
    {
        editor.mouseMove(from, mods);
        EditorResponse r = editor.mousePress(from, MouseButton::Left, mods);
        editor.mouseMove((from + to) / 2, mods);
        editor.mouseMove(to, mods);
        r.merge(editor.mouseRelease(to, MouseButton::Left, mods));
        return r;
    }
    // Numbers come out in store order, not in the order of selecting. A part left in a pending
    // state appears negated, for example -5 for part 5, so a comparison with plain numbers fails
    // on it.
    QList<int> selected() const
    {
        QList<int> out;
        for (const PartRow &r : t.PartsDataSet)
            if (r.Drawingnr == drawing && r.Selected != 0)
                out << r.Partnr * (r.Selected == 1 ? 1 : -1); // pending states show as negative
        return out;
    }
};

TEST_F(Selection, ClickSelectsOneAndDropsTheRest)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    const int b = add(QStringLiteral("circle"), 200, 100);
    click({110, 110});
    EXPECT_EQ(selected(), QList<int>{a});
    EXPECT_TRUE(editor.hasSelection());
    EXPECT_EQ(editor.feedback().marks.size(), 4);
    // The mark is a square of 6 centred on the circle's top left corner: 100 - 3 = 97 and 97 + 6 =
    // 103.
    EXPECT_EQ(editor.feedback().marks[0], QRect(97, 97, 6, 6));
    click({210, 110});
    EXPECT_EQ(selected(), QList<int>{b});
    // Selecting changes no element and journals nothing.
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
}

TEST_F(Selection, CtrlTogglesOneElement)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    const int b = add(QStringLiteral("circle"), 200, 100);
    const int line = chain(QStringLiteral("pass"), {{10, 300}, {50, 300}, {90, 340}});
    click({110, 110});
    click({210, 110}, kCtrl);
    // The click is 10 pixels below the line and still picks it. A chain is selected as a whole, so
    // both segments, line - 1 and line, join the selection.
    click({50, 310}, kCtrl);
    EXPECT_EQ(selected(), (QList<int>{a, b, line - 1, line}));
    click({210, 110}, kCtrl);
    EXPECT_EQ(selected(), (QList<int>{a, line - 1, line}));
}

TEST_F(Selection, ShiftBandSelectsWhatLiesWhollyInside)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    const int b = add(QStringLiteral("circle"), 140, 100);
    const int c = add(QStringLiteral("ball"), 180, 100);
    const int bent = chain(QStringLiteral("pass"), {{100, 150}, {150, 50}, {200, 150}});
    // The gesture is written out instead of using drag(), because the band and the Band state can
    // be seen only while the button is down.
    editor.mouseMove({90, 90}, kShift);
    editor.mousePress({90, 90}, MouseButton::Left, kShift);
    editor.mouseMove({230, 160}, kShift);
    ASSERT_TRUE(editor.feedback().band.has_value());
    EXPECT_EQ(*editor.feedback().band, (BoxCorners{{90, 90}, {230, 160}}));
    EXPECT_EQ(editor.mouseState(), SketchEditor::MouseState::Band);
    const EditorResponse r = editor.mouseRelease({230, 160}, MouseButton::Left, kShift);
    EXPECT_TRUE(r.sketchChanged);
    // The line's bend at y 50 is outside the band: the whole chain box counts.
    EXPECT_EQ(selected(), (QList<int>{a, b, c}));
    EXPECT_FALSE(editor.feedback().band.has_value());

    // Starting at y 40 the band takes in the bend at y 50, so both segments of the line are added.
    // The field stays out of the selection even so.
    drag({90, 40}, {230, 160}, kShift);
    EXPECT_EQ(selected(), (QList<int>{a, b, c, bent - 1, bent}));
    EXPECT_EQ(part(1).Selected, 0);
}

TEST_F(Selection, BandIsClampedToTheSketchAndCtrlAdds)
{
    const int a = add(QStringLiteral("circle"), 320, 420);
    const int b = add(QStringLiteral("circle"), 10, 10);
    click({15, 15});
    // The band ends far outside the sketch and still selects, unlike an element dragged out there,
    // which is not dropped. With Ctrl held the earlier selection of b is kept; the same band with
    // Shift alone, below, replaces it.
    drag({300, 400}, {500, 600}, {true, true});
    EXPECT_EQ(selected(), (QList<int>{a, b}));
    drag({300, 400}, {500, 600}, kShift);
    EXPECT_EQ(selected(), QList<int>{a});
}

TEST_F(Selection, DragMovesTheSelectionButAClickMovesNothing)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    // A shift of 3 and 2 pixels counts as a click, so a slightly unsteady hand neither moves the
    // player nor leaves an undo step.
    drag({105, 105}, {108, 102});
    EXPECT_EQ(topLeft(a), QPoint(100, 100));
    EXPECT_TRUE(t.UndoDataSet.isEmpty());

    editor.mousePress({105, 105}, MouseButton::Left);
    EXPECT_EQ(editor.mouseState(), SketchEditor::MouseState::ElementDrag);
    editor.mouseMove({150, 180});
    // The offset is pointer minus press point: 150 - 105 = 45 and 180 - 105 = 75. The row itself
    // changes on release, when the offset is added to 100,100.
    EXPECT_EQ(editor.feedback().dragOffset, QPoint(45, 75));
    EXPECT_EQ(editor.feedback().cursor, EditorCursor::Drag);
    const EditorResponse r = editor.mouseRelease({150, 180}, MouseButton::Left);
    EXPECT_TRUE(r.playChanged);
    EXPECT_TRUE(r.sketchChanged);
    EXPECT_EQ(topLeft(a), QPoint(145, 175));
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Move player 2"});
    EXPECT_EQ(selected(), QList<int>{a}); // still selected
}

TEST_F(Selection, DragOutsideTheSketchIsRefusedWithAMessage)
{
    const int a = add(QStringLiteral("circle"), 5, 100);
    // The offset of -20 would take x from 5 to -15. The move is refused as a whole and not cut off
    // at the edge, so the player keeps its old place and nothing is journaled.
    const EditorResponse r = drag({20, 110}, {0, 110});
    ASSERT_TRUE(r.message.has_value());
    EXPECT_EQ(r.message->text, QStringLiteral("Move outside the sketch not possible"));
    EXPECT_EQ(topLeft(a), QPoint(5, 100));
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
    // Released beyond the surface: no drop at all.
    EXPECT_FALSE(drag({20, 110}, {-30, 110}).message.has_value());
    EXPECT_EQ(topLeft(a), QPoint(5, 100));
}

TEST_F(Selection, SnapOfOneElementVersusAGroup)
{
    editor.setSnap(true, 20);
    const int a = add(QStringLiteral("circle"), 100, 100);
    const int b = add(QStringLiteral("circle"), 200, 200);
    // The offset 13,4 gives 113,104, and the result is then rounded to the grid of 20: 120,100.
    drag({110, 110}, {123, 114});
    EXPECT_EQ(topLeft(a), QPoint(120, 100));
    click({130, 110});
    click({210, 210}, kCtrl);
    // The same offset on two selected players is added without rounding: 120 + 13 = 133 and 200 +
    // 13 = 213. Snapping each member by itself could change the distances within the group.
    drag({130, 110}, {143, 114});
    EXPECT_EQ(topLeft(a), QPoint(133, 104));
    EXPECT_EQ(topLeft(b), QPoint(213, 204));
}

TEST_F(Selection, ArrowKeysMoveOnlyASelection)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    // Without a selection the key is reported as not consumed, so the caller can use it for
    // something else.
    EditorResponse r = editor.keyPress(EditorKey::Right);
    EXPECT_FALSE(r.consumed);
    EXPECT_EQ(topLeft(a), QPoint(100, 100));

    click({105, 105});
    r = editor.keyPress(EditorKey::Right);
    EXPECT_TRUE(r.consumed);
    editor.keyPress(EditorKey::Up);
    editor.keyPress(EditorKey::Up);
    EXPECT_EQ(topLeft(a), QPoint(101, 98));
    // Each key press is journaled by itself: one step right and two up give three entries.
    EXPECT_EQ(journal().size(), 3);

    editor.setSnap(true, 20); // arrows never snap (and changing Snap drops the selection)
    click({105, 105});
    // From 101,98 one pixel to the left is 100,98. With a grid of 20 a snapped y could not stay at
    // 98.
    editor.keyPress(EditorKey::Left);
    EXPECT_EQ(topLeft(a), QPoint(100, 98));
}

TEST_F(Selection, PointDragOfALineRenumbersItAndKeepsItSelected)
{
    const int end = chain(QStringLiteral("pass"), {{10, 10}, {60, 10}, {60, 60}, {110, 60}}); // 2, 3, 4
    const int player = add(QStringLiteral("circle"), 300, 300);                                  // 5
    // Only the end segment gets the colour and thickness. The inner ones keep their own values
    // until the point drag rewrites the chain, which is what the checks on part 6 rely on.
    PartRow styled = part(end);
    styled.color = 255;
    styled.thickness = 3;
    UpdatePart(t.PartsDataSet, drawing, end, styled);

    click({60, 35}); // selects the chain
    ASSERT_EQ(selected(), (QList<int>{2, 3, 4}));
    // One pixel beside the corner at 60,10 is close enough to grab its handle. The chain had to be
    // selected first, as handles of unselected elements do not react.
    editor.mouseMove({61, 11});
    EXPECT_EQ(editor.cursor(), EditorCursor::Move);
    editor.mousePress({61, 11}, MouseButton::Left);
    ASSERT_EQ(editor.mouseState(), SketchEditor::MouseState::PointDrag);
    // Handles are counted from the chain's end: 0 is 110,60, then 1 is 60,60 and 2 is 60,10. The
    // grey polyline below lists its points in the same order.
    EXPECT_EQ(editor.handleIndex(), 2);
    editor.mouseMove({80, 0});
    EXPECT_EQ(editor.feedback().greyPolyline, (QList<QPoint>{{110, 60}, {60, 60}, {80, 0}, {10, 10}}));
    EXPECT_FALSE(editor.feedback().greyPolylineClosed);
    editor.mouseRelease({80, 0}, MouseButton::Left);

    // The chain is stored anew behind the player, so 2, 3, 4 become 6, 7, 8. The corner lies in
    // two rows, as the end of 6 and the start of 7, and both have to change or the chain would
    // break.
    EXPECT_EQ(records().mid(1), (QStringList{"5:circle 300,300-0,0", "6:pass 10,10-80,0", "7:pass 80,0-60,60",
                                             "8:ppass 60,60-110,60"}));
    // The selection follows the chain to its new numbers; a caller holding the old ones would now
    // point at nothing.
    EXPECT_EQ(selected(), (QList<int>{6, 7, 8}));
    EXPECT_EQ(part(6).color, 255); // every segment takes the end segment's values
    EXPECT_EQ(part(6).thickness, 3);
    EXPECT_EQ(part(8).color, 255);
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Move line point 8", "1/2 Undo Move line point 7",
                                      "1/3 Undo Move line point 6"}));
    EXPECT_EQ(editor.mouseState(), SketchEditor::MouseState::Idle);

    editor.undo();
    // Undo restores the geometry but not the numbers: the chain stays 6 to 8 behind player 5.
    EXPECT_EQ(records().mid(1), (QStringList{"5:circle 300,300-0,0", "6:pass 10,10-60,10", "7:pass 60,10-60,60",
                                             "8:ppass 60,60-110,60"}));
    editor.redo();
    EXPECT_EQ(part(7).x1, 80);
    EXPECT_EQ(player, 5);
}

TEST_F(Selection, PolygonFirstPointMovesTheClosingPointToo)
{
    const int poly = chain(QStringLiteral("poly"), {{100, 100}, {200, 100}, {200, 200}, {100, 100}}); // 2..4
    add(QStringLiteral("circle"), 300, 300); // 5
    // This point lies inside the triangle and well away from its edges, so the polygon is picked
    // by its area.
    click({150, 130});
    ASSERT_EQ(selected(), (QList<int>{2, 3, 4}));
    editor.mouseMove({100, 100});
    editor.mousePress({100, 100}, MouseButton::Left);
    ASSERT_EQ(editor.handleIndex(), 3); // the first point, found as the last handle
    editor.mouseMove({90, 80});
    EXPECT_TRUE(editor.feedback().greyPolylineClosed);
    editor.mouseRelease({90, 80}, MouseButton::Left);
    // The corner is stored twice, as the start of the first segment and the end of the closing
    // one. Moving only one of them would leave the polygon open.
    EXPECT_EQ(records().mid(2), (QStringList{"6:poly 90,80-200,100", "7:poly 200,100-200,200",
                                             "8:ppoly 200,200-90,80"}));
    EXPECT_EQ(journal().first(), QStringLiteral("1/1 Undo Move polygoon point 8"));

    // An inner vertex moves alone; the polygon is now the drawing's last
    // element, so it keeps its numbers.
    editor.mouseMove({200, 100});
    editor.mousePress({200, 100}, MouseButton::Left);
    // Released without a move in between: the new corner comes from the release point. It changes
    // the end of 6 and the start of 7.
    editor.mouseRelease({210, 90}, MouseButton::Left);
    EXPECT_EQ(records().mid(2), (QStringList{"6:poly 90,80-210,90", "7:poly 210,90-200,200",
                                             "8:ppoly 200,200-90,80"}));
    editor.undo();
    editor.undo();
    EXPECT_EQ(records().mid(2), (QStringList{"6:poly 100,100-200,100", "7:poly 200,100-200,200",
                                             "8:ppoly 200,200-100,100"}));
    EXPECT_EQ(poly, 4);
}

TEST_F(Selection, EllipseCornerDrag)
{
    const int e = add(QStringLiteral("ellipse"), 100, 100, 200, 160);
    click({150, 130});
    editor.mouseMove({200, 100});
    // The handle at right and top changes x2 and y1 only. The opposite corner 100,160 stays fixed,
    // so the new box runs from 100,80 to 250,160.
    editor.mousePress({200, 100}, MouseButton::Left); // handle 1: right, top
    ASSERT_EQ(editor.handleIndex(), 1);
    editor.mouseMove({250, 80});
    EXPECT_EQ(editor.feedback().greyEllipse, (BoxCorners{{100, 80}, {250, 160}}));
    editor.mouseRelease({250, 80}, MouseButton::Left);
    EXPECT_EQ(records().mid(1), QStringList{"2:ellipse 100,80-250,160"});
    // The trailing 2 is the part number, as in the other journal lines, not the index of the
    // dragged handle, which was 1.
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Move ellipse point 2"});
    EXPECT_EQ(part(e).Selected, 1);
    editor.undo();
    EXPECT_EQ(records().mid(1), QStringList{"2:ellipse 100,100-200,160"});
}

TEST_F(Selection, DeleteOneChainOrASelection)
{
    const int line = chain(QStringLiteral("pass"), {{10, 10}, {60, 10}, {60, 60}, {110, 60}}); // 2..4
    const int a = add(QStringLiteral("circle"), 200, 200);
    const int b = add(QStringLiteral("ball"), 250, 250);
    click({60, 35});
    EditorResponse r = editor.keyPress(EditorKey::Delete);
    EXPECT_TRUE(r.consumed);
    EXPECT_TRUE(r.sketchChanged);
    EXPECT_EQ(records().size(), 3);
    // A chain is deleted from its end record backwards, with one journal row for each segment and
    // all of them in group 1. The circle and the ball keep numbers 5 and 6 despite the gap.
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Delete line 4", "1/2 Undo Delete line 3", "1/3 Undo Delete line 2"}));

    click({210, 210});
    click({261, 261}, kCtrl);
    r = editor.deleteSelection();
    EXPECT_TRUE(r.playChanged);
    EXPECT_EQ(records().size(), 1);
    EXPECT_EQ(journal().mid(3), (QStringList{"2/1 Undo Delete selection 5", "2/2 Undo Delete selection 6"}));
    EXPECT_FALSE(editor.hasSelection());

    editor.undo();
    // Restored parts are numbered after what is present: with only the field left, 5 and 6 come
    // back as 2 and 3. The line, undone next, then gets 4 to 6.
    EXPECT_EQ(records().mid(1), (QStringList{"2:circle 200,200-0,0", "3:ball 250,250-0,0"}));
    editor.undo();
    EXPECT_EQ(records().mid(3), (QStringList{"4:pass 10,10-60,10", "5:pass 60,10-60,60", "6:ppass 60,60-110,60"}));
    // Pins the numbers handed out at the start, 5 + 6 + 4, on which the journal texts above
    // depend.
    EXPECT_EQ(a + b + line, 15);

    EXPECT_FALSE(editor.deleteSelection().playChanged); // nothing selected
}

TEST_F(Selection, SelectAllLeavesTheField)
{
    add(QStringLiteral("circle"), 200, 200);
    chain(QStringLiteral("poly"), {{1, 1}, {50, 1}, {50, 50}, {1, 1}});
    editor.selectAll();
    // Parts 2 to 5 are the circle and the three polygon segments; part 1, the field, is left out.
    EXPECT_EQ(selected(), (QList<int>{2, 3, 4, 5}));
    EXPECT_TRUE(editor.hasSelection());
    editor.freeselected();
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(editor.feedback().marks.isEmpty());
}

TEST_F(Selection, MirrorAndFlipValues)
{
    const int p = add(QStringLiteral("circle"), 0, 100);
    const int q = add(QStringLiteral("triangle"), 50, 100);
    const int line = chain(QStringLiteral("pass"), {{10, 20}, {30, 40}});
    PartRow r = part(q);
    r.rotation = 90;
    UpdatePart(t.PartsDataSet, drawing, q, r);

    EditorResponse res = editor.flipIt(QStringLiteral("Mirror"));
    EXPECT_TRUE(res.playChanged);
    EXPECT_TRUE(res.sketchChanged);
    // A symbol is placed by its top left corner, a line by its points, so their results differ by
    // 20: x 0 becomes 349 here, while the line's 10 becomes 359, which is 369 - 10.
    EXPECT_EQ(topLeft(p), QPoint(349, 100));
    EXPECT_EQ(part(p).rotation, 360); // 360 stays 360
    // Mirroring takes the rotation from 360: 360 - 90 = 270.
    EXPECT_EQ(part(q).rotation, 270);
    EXPECT_EQ(records()[3], QStringLiteral("4:ppass 359,20-339,40"));
    EXPECT_EQ(part(1).Graphicnr, 2);
    EXPECT_TRUE(selected().isEmpty());

    editor.flipIt(QStringLiteral("Flip"));
    EXPECT_EQ(topLeft(p), QPoint(349, 345));
    EXPECT_EQ(part(p).rotation, 180); // 180 - 360
    EXPECT_EQ(part(q).rotation, 270); // -90 + 360
    // Flipping changes only y, as 465 - y for line points: 20 becomes 445 and 40 becomes 425. The
    // symbol above follows 445 - y, again 20 less.
    EXPECT_EQ(records()[3], QStringLiteral("4:ppass 359,445-339,425"));
    EXPECT_EQ(part(1).Graphicnr, 2); // field 2 has no flipped twin

    EXPECT_EQ(line, 4);
    // The filter finds the part number at the end of a line; the group and row at the front have
    // no space before them. With parts 1 to 4 in the drawing, only the field can match.
    EXPECT_EQ(journal().filter(" 1").size(), 1); // only the flip journaled the field
}

TEST_F(Selection, FlipTurnsTheFieldAndUndoTurnsItBack)
{
    PartRow field = part(1);
    field.Graphicnr = 3;
    UpdatePart(t.PartsDataSet, drawing, 1, field);
    const int p = add(QStringLiteral("circle"), 10, 20);
    PartRow r = part(p);
    r.rotation = 90;
    UpdatePart(t.PartsDataSet, drawing, p, r);
    editor.flipIt(QStringLiteral("Flip"));
    EXPECT_EQ(part(1).Graphicnr, 4);
    // The rotation is taken from 180, and 180 - 90 gives 90 again, so this player keeps its angle
    // while its y goes from 20 to 425.
    EXPECT_EQ(part(p).rotation, 90);
    EXPECT_EQ(topLeft(p), QPoint(10, 425));
    editor.undo();
    // Fields 3 and 4 are twins. The field's change belongs to the same undo group as the player's,
    // so one undo turns both back.
    EXPECT_EQ(part(1).Graphicnr, 3);
    EXPECT_EQ(topLeft(p), QPoint(10, 20));
    editor.redo();
    EXPECT_EQ(part(1).Graphicnr, 4);
}

TEST_F(Selection, TextsFlipAsTheirBox)
{
    const int p = add(QStringLiteral("Text"), 40, 60);
    PartRow r = part(p);
    r.tekst = QStringLiteral("Overlap");
    r.fontname = QStringLiteral("Arial");
    r.thickness = 10;
    UpdatePart(t.PartsDataSet, drawing, p, r);
    // The size is measured here and not written as a number, because it depends on the fonts of
    // the machine. The new left edge is the sketch width minus the old left edge and the text
    // width.
    const QSize ext = TextExtent(part(p));
    editor.flipIt(QStringLiteral("Mirror"));
    EXPECT_EQ(part(p).x1, 373 - 40 - ext.width());
    editor.flipIt(QStringLiteral("Flip"));
    EXPECT_EQ(part(p).y1, 466 - 60 - ext.height());
}

TEST_F(Selection, UndoAndRedoOfMovesAndGroupMoves)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    const int b = add(QStringLiteral("circle"), 200, 100);
    const int c = add(QStringLiteral("circle"), 300, 100);
    editor.selectAll();
    // Grabbing one member drags the whole selection. The three rows share group 1, so the single
    // undo below brings all three players back.
    drag({110, 110}, {110, 150});
    EXPECT_EQ(journal().size(), 3);
    EXPECT_EQ(LastUndoGroup(t, play, sequence), 1);
    for (int p : {a, b, c})
        EXPECT_EQ(part(p).y1, 140);
    editor.undo();
    for (int p : {a, b, c})
        EXPECT_EQ(part(p).y1, 100);
    EXPECT_TRUE(editor.menuState().redoEnabled);
    editor.redo();
    for (int p : {a, b, c})
        EXPECT_EQ(part(p).y1, 140);
}

TEST_F(Selection, UndoAndRedoOfADraggedLine)
{
    chain(QStringLiteral("screen"), {{100, 100}, {150, 150}, {200, 100}});
    drag({150, 125}, {160, 145});
    // The offset 10,20 is added to both ends of each segment, so the shared point 150,150 becomes
    // 160,170 in both rows and the chain stays joined.
    EXPECT_EQ(records().mid(1), (QStringList{"2:screen 110,120-160,170", "3:pscreen 160,170-210,120"}));
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Move line 3", "1/2 Undo Move line 2"}));
    editor.undo();
    EXPECT_EQ(records().mid(1), (QStringList{"2:screen 100,100-150,150", "3:pscreen 150,150-200,100"}));
    editor.redo();
    EXPECT_EQ(records().mid(1), (QStringList{"2:screen 110,120-160,170", "3:pscreen 160,170-210,120"}));
}

TEST_F(Selection, ShowhisOffUndoTogglesTheLastAction)
{
    // With this setting off there is no history to walk through. The drags take x to 110, 120 and
    // 130, and undo then only switches between 120 and 130, so the two earlier moves are out of
    // reach.
    WriteParam(t.ParamDataSet, keys::Showhis, {}, false, 0);
    const int a = add(QStringLiteral("circle"), 100, 100);
    drag({110, 110}, {120, 110});
    drag({120, 110}, {130, 110});
    drag({130, 110}, {140, 110});
    EXPECT_EQ(part(a).x1, 130);
    editor.undo();
    EXPECT_EQ(part(a).x1, 120);
    editor.undo();
    EXPECT_EQ(part(a).x1, 130);
    editor.undo();
    EXPECT_EQ(part(a).x1, 120);
    EXPECT_EQ(editor.menuState(), (UndoMenuState{true, false, false, false, false}));
}

TEST_F(Selection, UndoOfADrawnPass)
{
    editor.clickToolButton(Tool::Pass);
    for (QPoint p : {QPoint(10, 10), QPoint(50, 50), QPoint(90, 10)}) {
        editor.mouseMove(p);
        editor.mousePress(p, MouseButton::Left);
    }
    // The right click ends the line without adding a point. Three points make two segments, which
    // with the field gives three rows.
    editor.mousePress({90, 10}, MouseButton::Right);
    ASSERT_EQ(records().size(), 3);
    const EditorResponse r = editor.undo();
    EXPECT_TRUE(r.playChanged);
    EXPECT_TRUE(r.sketchChanged);
    EXPECT_EQ(records().size(), 1);
    editor.redo();
    EXPECT_EQ(records().mid(1), (QStringList{"2:pass 10,10-50,50", "3:ppass 50,50-90,10"}));
}

TEST_F(Selection, HoverOverAHandleShowsTheMoveCursor)
{
    chain(QStringLiteral("pass"), {{10, 10}, {110, 60}});
    editor.mouseMove({10, 10});
    EXPECT_EQ(editor.cursor(), EditorCursor::Default); // nothing selected yet
    click({60, 35});
    // The pointer is 2 pixels off the end point at 10,10 and still on its handle; 50,50 further
    // down is near the line but on no handle.
    editor.mouseMove({12, 12});
    EXPECT_EQ(editor.feedback().cursor, EditorCursor::Move);
    editor.mouseMove({50, 50});
    EXPECT_EQ(editor.feedback().cursor, EditorCursor::Default);
}

TEST_F(Selection, ClickAwayFromASelectedElementReleasesIt)
{
    const int a = add(QStringLiteral("circle"), 100, 100);
    click({105, 105});
    ASSERT_EQ(selected(), QList<int>{a});
    // Nearest is still the selected player, but the click is outside it.
    click({140, 140});
    EXPECT_TRUE(selected().isEmpty());
    // Idle shows that the click away did not leave a drag of the released player running.
    EXPECT_EQ(editor.mouseState(), SketchEditor::MouseState::Idle);
}

} // namespace
