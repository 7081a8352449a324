// The drawing tools and palette drops of the editing controller.
#include "editor/sketcheditor.h"

#include "editor/sequences.h"
#include "editorfixture.h"

#include <functional>

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

// Draws lines, polygons, ellipses and texts and drops palette symbols through a SketchEditor, then
// checks rows, journal and feedback. A tool is armed by its button, left clicks place points and a
// right click finishes; line segments are stored while drawing but journaled only at the finish,
// so giving up has to remove them without a trace. The field is the first row, which is why record
// counts start at 1 and new parts at number 2.
class Tools : public EditorFixture
{
protected:
    SketchEditor editor{t};

    Tools() { editor.setPlay(play, sequence); }

    // Includes the release because the tools react to different halves of a click: lines place a
    // point on the press, the text tool asks for its text on the release.
    EditorResponse leftClick(QPoint p)
    {
        editor.mouseMove(p);
        EditorResponse r = editor.mousePress(p, MouseButton::Left);
        r.merge(editor.mouseRelease(p, MouseButton::Left));
        return r;
    }
    EditorResponse rightClick(QPoint p)
    {
        editor.mouseMove(p);
        EditorResponse r = editor.mousePress(p, MouseButton::Right);
        r.merge(editor.mouseRelease(p, MouseButton::Right));
        return r;
    }
    // The finishing click does not become a point, so its place does not matter for a line. The
    // button click toggles: if the tool is already down, this call puts it up and the points are
    // clicked without a tool.
    void draw(Tool tool, const std::vector<QPoint> &points, QPoint finish = {300, 300})
    {
        editor.clickToolButton(tool);
        for (QPoint p : points)
            leftClick(p);
        rightClick(finish);
    }
};

TEST_F(Tools, ThreeClickPassIsOneChainAndOneAddGroup)
{
    const QPoint a(20, 30), b(120, 60), c(200, 200);
    draw(Tool::Pass, {a, b, c});
    // Three points give two segments. The last one is stored under the end type ppass, and the
    // journal lists it first.
    EXPECT_EQ(records().mid(1), (QStringList{"2:pass 20,30-120,60", "3:ppass 120,60-200,200"}));
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Add line 3", "1/2 Undo Add line 2"}));
    const PartRow end = part(3);
    EXPECT_EQ(end.level, 6000);
    EXPECT_EQ(end.thickness, 1);
    EXPECT_EQ(end.rotation, 0);
    EXPECT_EQ(end.color2, -1);
    EXPECT_EQ(end.Graphicnr, 0);
    EXPECT_EQ(end.tagnr, 0);
    // Without "Keepdown" the tools are put away.
    EXPECT_FALSE(editor.downButton().has_value());
    EXPECT_FALSE(editor.armedTool().has_value());
    EXPECT_FALSE(editor.isDrawing());
}

TEST_F(Tools, TwoClicksMakeASingleEndSegmentAndCurvesAreRemembered)
{
    // Has to be set before drawing starts, since the setting is locked while a line is in
    // progress. It ends up as rotation 1 in the stored row, where a straight line has 0.
    editor.setCurvedLines(true);
    draw(Tool::Dribble, {{10, 10}, {50, 50}});
    EXPECT_EQ(records().mid(1), QStringList{"2:pdribbel 10,10-50,50"});
    EXPECT_EQ(part(2).rotation, 1);
}

TEST_F(Tools, PolygonClosesBackToItsFirstPoint)
{
    draw(Tool::Polygon, {{10, 10}, {100, 10}, {100, 100}, {10, 100}});
    // Four clicks give four segments: the finish adds the one from 10,100 back to 10,10 as the end
    // record.
    EXPECT_EQ(records().mid(1), (QStringList{"2:poly 10,10-100,10", "3:poly 100,10-100,100", "4:poly 100,100-10,100",
                                             "5:ppoly 10,100-10,10"}));
    EXPECT_EQ(journal().first(), QStringLiteral("1/1 Undo Add polygoon 5"));
    EXPECT_EQ(journal().size(), 4);
    // Inner and closing segments are stored with different attributes, so code that needs the
    // polygon's fill values has to read the end record.
    const PartRow inner = part(2), closing = part(5);
    EXPECT_EQ(inner.level, 1000);
    EXPECT_EQ(inner.thickness, 1);
    EXPECT_EQ(closing.thickness, 0);
    EXPECT_EQ(closing.transparent, 1);
    EXPECT_EQ(closing.extra3, QStringLiteral("1"));
}

TEST_F(Tools, TwoPointPolygonIsDroppedWithoutAnUndoStep)
{
    draw(Tool::Polygon, {{10, 10}, {100, 10}, {100, 100}});
    const QStringList triangle = records();
    ASSERT_EQ(triangle.size(), 4);
    // Two points enclose no area. The segment stored meanwhile is removed again, and the triangle
    // drawn before keeps its rows and its undo group.
    draw(Tool::Polygon, {{200, 200}, {250, 250}});
    EXPECT_EQ(records(), triangle);
    const QStringList steps = journal();
    EXPECT_EQ(steps.size(), 3) << "only the triangle's group";
    EXPECT_TRUE(steps.last().startsWith(QStringLiteral("1/3 Undo Add polygoon"))) << steps.last().toStdString();
    EXPECT_FALSE(editor.isDrawing());
}

TEST_F(Tools, CancellingHalfWayRemovesTheSegmentsAndJournalsNothing)
{
    // A finished pass of the same kind is already there. Giving up the new line must remove only
    // its own two segments, taking the rows from 5 back to 3.
    const int other = chain(QStringLiteral("pass"), {{0, 0}, {5, 5}, {9, 9}});
    editor.clickToolButton(Tool::Pass);
    leftClick({20, 20});
    leftClick({60, 20});
    leftClick({60, 90});
    ASSERT_EQ(records().size(), 5);
    editor.mouseMove({100, 100});
    ASSERT_TRUE(editor.feedback().rubberLine.has_value());
    EXPECT_EQ(editor.feedback().pendingSegments.size(), 2);

    // Picking another tool gives up the line, arms the new tool and unlocks the curved lines
    // setting again.
    const EditorResponse r = editor.clickToolButton(Tool::Shot);
    EXPECT_TRUE(r.sketchChanged);
    EXPECT_EQ(records().size(), 3);
    EXPECT_TRUE(exists(other));
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
    EXPECT_FALSE(editor.isDrawing());
    EXPECT_TRUE(editor.curvedLinesEnabled());
    EXPECT_EQ(editor.armedTool(), Tool::Shot);
    EXPECT_FALSE(editor.feedback().rubberLine.has_value());
    EXPECT_TRUE(editor.feedback().pendingSegments.isEmpty());
}

TEST_F(Tools, CommandsOnTheDrawingGiveUpALineInProgress)
{
    // Select All, Flip, Undo or a drop while a line grows would move or
    // renumber its stored segments under it and break the chain.
    const std::function<void()> commands[] = {
        [&] { editor.selectAll(); },
        [&] { editor.flipIt(QStringLiteral("Mirror")); },
        [&] { editor.undo(); },
        [&] { editor.dropSymbol({200, 200}, 3, QStringLiteral("Circle")); },
    };
    for (const auto &command : commands) {
        // Counted anew in each round, because the commands work on one drawing in turn and leave
        // their results behind for the next.
        const qsizetype before = records().size();
        editor.clickToolButton(Tool::Pass);
        leftClick({20, 20});
        leftClick({60, 20});
        leftClick({60, 90});
        command();
        EXPECT_FALSE(editor.isDrawing());
        EXPECT_EQ(editor.armedTool(), Tool::Pass);
        // The colon and the space make this match inner records only: an unfinished line would
        // leave "2:pass ...", while a finished end record reads ":ppass ".
        for (const QString &r : records())
            EXPECT_FALSE(r.contains(QLatin1String(":pass "))) << r.toStdString();
        // Puts the button up; otherwise the next round's click on the same tool would disarm it
        // instead of arming it.
        editor.releaseTool();
        // The one extra row allowed is the dropped player. Segments of the abandoned line would
        // exceed it.
        EXPECT_LE(records().size(), before + 1);
    }
}

TEST_F(Tools, DrawingStatePointsAndCurvedLinesLock)
{
    editor.clickToolButton(Tool::Run);
    // Presses alone are enough here, as line points are placed on the press and not on the
    // release.
    editor.mousePress({10, 20}, MouseButton::Left);
    EXPECT_TRUE(editor.isDrawing());
    EXPECT_FALSE(editor.curvedLinesEnabled());
    auto p = editor.drawingPoints();
    EXPECT_EQ(p.p0, QPoint(10, 20));
    EXPECT_EQ(p.p3, QPoint(10, 20));
    editor.mouseMove({40, 50});
    EXPECT_EQ(editor.feedback().rubberLine, QLine(10, 20, 40, 50));
    editor.mousePress({40, 50}, MouseButton::Left);
    editor.mousePress({40, 50}, MouseButton::Left); // same point again: no segment
    p = editor.drawingPoints();
    EXPECT_EQ(p.p0, QPoint(10, 20));
    EXPECT_EQ(p.p1, QPoint(40, 50));
    EXPECT_EQ(p.p2, QPoint(40, 50));
    EXPECT_EQ(p.p3, QPoint(10, 20));
    // The field and the one segment from 10,20 to 40,50. A repeated point would otherwise store a
    // segment of no length.
    EXPECT_EQ(records().size(), 2);
    editor.setCurvedLines(true); // locked while drawing
    EXPECT_FALSE(editor.curvedLines());
    // The loop's stored segments are shown plain.
    ASSERT_EQ(editor.feedback().pendingSegments.size(), 1);
    EXPECT_FALSE(editor.feedback().pendingSegments[0].styled);
}

TEST_F(Tools, RightClickBeforeTheSecondPointKeepsTheToolArmed)
{
    editor.clickToolButton(Tool::Pass);
    leftClick({20, 20});
    // One point makes no segment, so there is nothing to store or journal. Unlike a finished line,
    // this does not put the tool away, and the user can start again.
    rightClick({80, 80});
    EXPECT_EQ(records().size(), 1);
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
    EXPECT_EQ(editor.armedTool(), Tool::Pass);
    EXPECT_FALSE(editor.isDrawing());
}

TEST_F(Tools, KeepdownLeavesTheToolArmed)
{
    // With Keepdown on the tool survives a finished line. This is why the second draw() call,
    // which clicks the same button, puts it up.
    WriteParam(t.ParamDataSet, keys::Keepdown, {}, true, 0);
    draw(Tool::Pass, {{20, 20}, {80, 80}});
    EXPECT_EQ(editor.downButton(), Tool::Pass);
    EXPECT_EQ(editor.armedTool(), Tool::Pass);
    draw(Tool::Pass, {}); // clicking the down button puts it up
    EXPECT_FALSE(editor.armedTool().has_value());
}

TEST_F(Tools, EllipseCornersAndTheSmallestBox)
{
    editor.clickToolButton(Tool::Ellipse);
    editor.mousePress({50, 60}, MouseButton::Left);
    editor.mouseMove({150, 120});
    ASSERT_TRUE(editor.feedback().rubberEllipse.has_value());
    EXPECT_EQ(editor.feedback().rubberEllipse->b, QPoint(150, 120));
    editor.mousePress({200, 300}, MouseButton::Right); // the right click's own point is not used
    // The second corner is the last hover position, 150,120, and not the right click at 200,300.
    EXPECT_EQ(records().mid(1), QStringList{"2:ellipse 50,60-150,120"});
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Add ellipse 2"});
    EXPECT_EQ(part(2).level, 1000);

    editor.clickToolButton(Tool::Ellipse);
    // The box would run from x 50 to 52. It is dropped although it is 100 high, so both sides must
    // be large enough; the tool is put away all the same.
    editor.mousePress({50, 60}, MouseButton::Left);
    editor.mouseMove({52, 160});
    editor.mousePress({52, 160}, MouseButton::Right);
    EXPECT_EQ(records().size(), 2); // two pixels wide: not stored
    EXPECT_FALSE(editor.armedTool().has_value());
}

TEST_F(Tools, TextToolAsksForTheTextOnRelease)
{
    WriteParam(t.ParamDataSet, keys::Keepdown, {}, true, 0);
    editor.clickToolButton(Tool::Text);
    // The press only starts the click. Asking already here would open the dialog with the button
    // still down.
    EXPECT_FALSE(editor.mousePress({33, 44}, MouseButton::Left).textRequest.has_value());
    const EditorResponse r = editor.mouseRelease({33, 44}, MouseButton::Left);
    ASSERT_TRUE(r.textRequest.has_value());
    EXPECT_EQ(*r.textRequest, QPoint(33, 44));

    PartRow text = SketchEditor::textDialogDefaults();
    EXPECT_EQ(text.transparent, 1);
    EXPECT_EQ(text.extra3, QStringLiteral("1"));
    EXPECT_EQ(text.color2, -1);
    text.tekst = QStringLiteral("Press high");
    text.fontname = QStringLiteral("Arial");
    text.thickness = 12;
    // The caller passes back the position from the request together with the text. Storing and
    // journaling happen here, not when the tool is clicked.
    editor.finishText(*r.textRequest, text);
    EXPECT_EQ(records().mid(1), QStringList{"2:Text 33,44-0,0"});
    EXPECT_EQ(part(2).level, 2000);
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Add text 2"});
    EXPECT_FALSE(editor.downButton().has_value()); // whatever "Keepdown" says

    editor.clickToolButton(Tool::Text);
    editor.mouseRelease({10, 10}, MouseButton::Left);
    text.tekst.clear();
    // An empty text and a cancelled dialog, passed as nullopt below, both store nothing, so the
    // count stays at 2.
    editor.finishText({10, 10}, text);
    editor.clickToolButton(Tool::Text);
    editor.finishText({10, 10}, std::nullopt);
    EXPECT_EQ(records().size(), 2);
}

TEST_F(Tools, SnapAppliesToDrawingPoints)
{
    editor.setSnap(true, 20);
    // The snap setting is kept in the parameter table, with the switch and the grid size in one
    // entry.
    EXPECT_EQ(ReadParam(t.ParamDataSet, keys::Snap), (ParamValue{{}, true, 20}));
    draw(Tool::Shot, {{12, 29}, {55, 51}});
    // Each coordinate goes to the nearest multiple of 20: 12 and 29 both become 20, 55 and 51 both
    // become 60.
    EXPECT_EQ(records().mid(1), QStringList{"2:pshot 20,20-60,60"});
}

TEST_F(Tools, RightClickOutsideADrawingAsksToEditTheNearestElement)
{
    const int p = add(QStringLiteral("circle"), 100, 100);
    EditorResponse r = rightClick({105, 105});
    ASSERT_TRUE(r.propertyRequest.has_value());
    EXPECT_EQ(r.propertyRequest->Partnr, p);
    EXPECT_TRUE(r.playChanged);
    editor.clickToolButton(Tool::Pass);
    // An armed tool makes no difference as long as no point has been placed; the right click still
    // asks for the properties.
    EXPECT_TRUE(rightClick({105, 105}).propertyRequest.has_value());
}

TEST_F(Tools, ChangingSequenceCancelsTheDrawingOnTheOldDrawing)
{
    editor.clickToolButton(Tool::Pass);
    leftClick({20, 20});
    leftClick({60, 20});
    leftClick({60, 90});
    editor.setPlay(play, 2);
    // The segments have to be removed from drawing 1 before the editor turns to drawing 2;
    // afterwards their numbers would refer to rows of the other drawing.
    EXPECT_EQ(records(1).size(), 1);
    EXPECT_EQ(editor.drawing(), 2);
    EXPECT_FALSE(editor.armedTool().has_value());
}

TEST_F(Tools, StateTableCellsThatDoNothing)
{
    add(QStringLiteral("circle"), 100, 100);
    // Armed, not drawing: a move shows nothing, a left up of a line tool
    // places nothing, a text tool ignores the left down.
    editor.clickToolButton(Tool::Pass);
    EditorResponse r = editor.mouseMove({50, 50});
    EXPECT_FALSE(r.sketchChanged);
    EXPECT_FALSE(editor.feedback().rubberLine.has_value());
    r = editor.mouseRelease({50, 50}, MouseButton::Left);
    EXPECT_FALSE(r.textRequest.has_value());
    EXPECT_FALSE(editor.isDrawing());
    editor.clickToolButton(Tool::Text);
    editor.mousePress({50, 50}, MouseButton::Left);
    EXPECT_FALSE(editor.isDrawing());

    // Drawing: a left up does nothing.
    editor.clickToolButton(Tool::Screen);
    editor.mousePress({50, 50}, MouseButton::Left);
    editor.mouseMove({90, 90});
    r = editor.mouseRelease({90, 90}, MouseButton::Left);
    EXPECT_TRUE(editor.isDrawing());
    // The field and the circle. The release at 90,90 added no segment, as only a press would place
    // the second point.
    EXPECT_EQ(records().size(), 2);
    EXPECT_FALSE(r.textRequest.has_value());

    // No tool: a middle button selects like the left one.
    editor.releaseTool();
    editor.mousePress({105, 105}, MouseButton::Middle);
    EXPECT_EQ(part(2).Selected, 1);
}

// --- palette drops -------------------------------------------------------------------

TEST_F(Tools, DroppedSymbolLandsTenPixelsUpAndLeft)
{
    const EditorResponse r = editor.dropSymbol({5, 5}, 7, QStringLiteral("Circle"));
    EXPECT_TRUE(r.playChanged);
    EXPECT_TRUE(r.sketchChanged);
    // The pointer position minus 10 is the symbol's corner: 5 - 10 = -5. A drop may lie partly
    // outside the sketch, whereas a drag to such a place is refused.
    EXPECT_EQ(records().mid(1), QStringList{"2:Circle -5,-5-0,100"});
    const PartRow p = part(2);
    EXPECT_EQ(p.level, 4000);
    EXPECT_EQ(p.Graphicnr, 7);
    EXPECT_EQ(p.tagnr, 1);
    EXPECT_EQ(p.color2, -1);
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Add player 2"});

    editor.setSnap(true, 20);
    editor.dropSymbol({123, 139}, 1, QStringLiteral("Ball"));
    // The 10 pixels are taken off before snapping: 113,129 rounds to 120,120. Snapping first would
    // give 110,130, which is off the grid.
    EXPECT_EQ(topLeft(3), QPoint(120, 120));
    EXPECT_EQ(part(3).level, 5000);
    // The tag number goes on from the first drop, so the second one gets 2, whatever its type.
    EXPECT_EQ(part(3).tagnr, 2);

    WriteParam(t.ParamDataSet, keys::Zfactor, {}, false, 140);
    editor.dropSymbol({200, 200}, 1, QStringLiteral("Pylon"));
    // The size factor is read from the parameters at the time of the drop; the symbol dropped
    // first had 100.
    EXPECT_EQ(part(4).y2, 140);
    EXPECT_EQ(part(4).level, 3000);
}

TEST_F(Tools, OnlySymbolsAndBallsCanBeDropped)
{
    // A refused type still reports playChanged but not sketchChanged, so a caller cannot take
    // playChanged as a sign that something was placed.
    EditorResponse r = editor.dropSymbol({100, 100}, 0, QStringLiteral("pass"));
    EXPECT_TRUE(r.playChanged);
    EXPECT_FALSE(r.sketchChanged);
    editor.dropSymbol({100, 100}, 3, QStringLiteral("Court"));
    EXPECT_EQ(records().size(), 1);
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
}

TEST_F(Tools, PaletteAdvanceAfterNumbersOneToThirty)
{
    // Both ends of the range count, so 1 and 30 advance while 0 and 31 do not. The type is
    // compared with its case: "Circle" advances the offense, "circle" nothing.
    struct Case
    {
        const char *type;
        int number;
        PaletteAdvance advance;
    } cases[] = {
        {"Circle", 5, PaletteAdvance::Offense},    {"Circle", 30, PaletteAdvance::Offense},
        {"Circle", 31, PaletteAdvance::None},      {"Circle", 0, PaletteAdvance::None},
        {"Otriangl", 1, PaletteAdvance::Offense},  {"Opop", 12, PaletteAdvance::Offense},
        {"Triangle", 5, PaletteAdvance::Defense},  {"Dpop", 30, PaletteAdvance::Defense},
        {"Ncross", 31, PaletteAdvance::None},      {"circle", 5, PaletteAdvance::None},
        {"Cross", 5, PaletteAdvance::None},        {"Ball", 1, PaletteAdvance::None},
    };
    for (const Case &c : cases) {
        const EditorResponse r = editor.dropSymbol({100, 100}, c.number, QString::fromLatin1(c.type));
        EXPECT_EQ(r.paletteAdvance, c.advance) << c.type << " " << c.number;
    }
    // The twelve drops and the field. Numbers outside the range only stop the palette from
    // advancing; they do not stop the drop.
    EXPECT_EQ(records().size(), 13); // every one was placed
}

TEST_F(Tools, StartingAPaletteDragReleasesToolAndSelection)
{
    const int p = add(QStringLiteral("circle"), 100, 100);
    leftClick({105, 105});
    ASSERT_TRUE(editor.hasSelection());
    editor.clickToolButton(Tool::Pass);
    editor.mousePress({10, 10}, MouseButton::Left);
    ASSERT_TRUE(editor.isDrawing());
    // The line has one point and no stored segment here, so the call has to clear the drawing
    // state itself, besides the button and the selection.
    editor.startPaletteDrag();
    EXPECT_FALSE(editor.isDrawing());
    EXPECT_FALSE(editor.downButton().has_value());
    EXPECT_EQ(part(p).Selected, 0);
}

} // namespace

TEST_F(Tools, EscapeGivesUpTheElementInProgressAndKeepsTheToolArmed)
{
    struct Case
    {
        Tool tool;
        std::vector<QPoint> clicks;
    };
    const Case cases[] = {
        {Tool::Pass, {{20, 20}, {60, 20}, {60, 90}}},
        {Tool::Polygon, {{20, 20}, {60, 20}, {60, 90}}},
        {Tool::Ellipse, {{20, 20}}},
    };
    for (const Case &c : cases) {
        // Names the tool in a failure message, since the checks below are shared by all cases.
        SCOPED_TRACE(toolCode(c.tool).toStdString());
        editor.clickToolButton(c.tool);
        for (QPoint p : c.clicks)
            leftClick(p);
        editor.mouseMove({150, 150});
        ASSERT_TRUE(editor.isDrawing());
        const EditorResponse r = editor.keyPress(EditorKey::Escape);
        EXPECT_TRUE(r.consumed);
        EXPECT_FALSE(editor.isDrawing());
        // Pass and polygon had two segments stored by now, the ellipse none; Escape has to bring
        // all three back to the bare field.
        EXPECT_EQ(records().size(), 1); // only the field
        EXPECT_FALSE(editor.feedback().rubberLine.has_value());
        EXPECT_FALSE(editor.feedback().rubberEllipse.has_value());
        EXPECT_EQ(editor.armedTool(), c.tool);
        EXPECT_TRUE(t.UndoDataSet.isEmpty());
        // Leaves no button down for the next case, and after the last one no tool armed for the
        // check below the loop.
        editor.releaseTool();
    }
    // Nothing in progress: the key is left to others.
    EXPECT_FALSE(editor.keyPress(EditorKey::Escape).consumed);
}

TEST_F(Tools, OnlyTheFirstEllipseCornerSnaps)
{
    editor.setSnap(true, 20);
    editor.clickToolButton(Tool::Ellipse);
    editor.mouseMove({13, 13});
    editor.mousePress({13, 13}, MouseButton::Left);
    editor.mouseMove({57, 73});
    ASSERT_TRUE(editor.feedback().rubberEllipse.has_value());
    EXPECT_EQ(editor.feedback().rubberEllipse->b, QPoint(57, 73));
    editor.mousePress({57, 73}, MouseButton::Right);
    // The first corner 13,13 goes to 20,20 while the second stays at 57,73. The same two points
    // drawn as a pass below give 60,80 for the second.
    EXPECT_EQ(records().mid(1), QStringList{"2:ellipse 20,20-57,73"});
    // Lines still snap every point.
    draw(Tool::Pass, {{13, 13}, {57, 73}});
    EXPECT_EQ(records().mid(2), QStringList{"3:ppass 20,20-60,80"});
}

TEST_F(Tools, DeletedSequenceUnderALineInProgressLeavesTheNextDrawingAlone)
{
    // Sequence 2 (drawing 2) holds a player; a pass is half drawn on
    // sequence 1, then sequence 1 is deleted and sequence 2 becomes 1.
    drawing = 2;
    // The fixture's helpers work on the drawing named by this member, so it is switched to 2 for
    // the player and back to 1 for the line.
    const int player = add(QStringLiteral("Circle"), 60, 20, 0, 100, 7);
    drawing = 1;
    editor.clickToolButton(Tool::Pass);
    leftClick({20, 20});
    leftClick({60, 20});
    leftClick({60, 90});
    // Deletes the sequence in the data without telling the editor, which still holds a line begun
    // on drawing 1.
    deleteSequence(t, play, 1);
    ASSERT_EQ(DrawingOfSequence(t.SequenceDataSet, 1), 2);

    // Play and sequence numbers are the same as before, but sequence 1 now leads to drawing 2.
    // Comparing the numbers alone would miss the change.
    EXPECT_FALSE(editor.shows(play, 1));
    editor.setPlay(play, 1);
    EXPECT_EQ(editor.drawing(), 2);
    EXPECT_FALSE(editor.isDrawing());
    // This would have finished the line. It must not touch drawing 2, where the player stands at
    // 60,20, the end of the line's first segment.
    rightClick({60, 90});
    drawing = 2;
    EXPECT_EQ(part(player).Type, QStringLiteral("Circle"));
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
}

TEST_F(Tools, ALineWhoseSegmentsVanishedIsNotFinishedOnAnotherRecord)
{
    // Even without a reset, a finish never rewrites a record that is not
    // the segment the line stored last.
    editor.clickToolButton(Tool::Pass);
    leftClick({20, 20});
    leftClick({60, 20});
    // Takes the line's only stored segment away behind the editor's back. The player added next
    // gets the freed number 2, so the number alone no longer identifies the segment.
    DeletePart(t.PartsDataSet, 1, 2);
    const int player = add(QStringLiteral("Circle"), 60, 20, 0, 100, 7);
    ASSERT_EQ(player, 2); // the number the segment had
    rightClick({60, 90});
    EXPECT_EQ(part(player).Type, QStringLiteral("Circle"));
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
    EXPECT_FALSE(editor.isDrawing());
}
