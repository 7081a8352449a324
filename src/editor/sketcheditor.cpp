/*
 * Turns mouse presses, moves, releases, keys and commands on a sketch into changes of the part
 * records of one drawing, and answers each with an EditorResponse telling the caller what changed
 * or which dialog to open. A tool button arms a tool; left presses then store line segments one by
 * one, and a right press closes the element and journals it. With no button down, a press selects
 * or starts a band, handle or element drag, which the moves update and the release completes. The
 * points mP0 to mP3, the drag flags and mHandles carry that state between events. Changes that can
 * be undone are journaled with the play and sequence, and feedback() reports the unfinished state
 * for painting.
 */
#include "editor/sketcheditor.h"

#include "editor/hittest.h"
#include "store/elementtypes.h"
#include "store/newplay.h"
#include "store/partchains.h"
#include "store/settings.h"

#include <cstdlib>

namespace pitchlore {

namespace {

// An unset tool counts as no line tool, so callers can pass mArmed or its saved copy without
// testing it first.
bool isLineTool(std::optional<Tool> tool)
{
    return tool && isLineTool(*tool);
}

// Centres the 6 by 6 mark on the point: (100, 50) gives a square with its corner at (97, 47).
// squareFrom below takes the corner itself.
QRect markAt(int x, int y)
{
    return QRect(x - 3, y - 3, 6, 6);
}

QRect squareFrom(int left, int top)
{
    return QRect(left, top, 6, 6);
}

// Brings an angle into 0 to 360 with both ends allowed: -90 becomes 270 and 450 becomes 90, but
// 360 stays 360. Comparing two results for equality must allow for 0 and 360 both occurring.
int normalisedRotation(int r)
{
    while (r < 0)
        r += 360;
    while (r > 360)
        r -= 360;
    return r;
}

// The coloured field pictures; the others are black and white.
bool isColouredField(int graphicnr)
{
    switch (graphicnr) {
    case 3: case 4: case 5: case 9: case 10: case 11: case 13: return true;
    default: return false;
    }
}

// The pairs are symmetric, so flipping twice gives the first picture back. Pictures without a
// partner, such as 5, 11 and 13, keep their number.
int flippedField(int graphicnr)
{
    switch (graphicnr) {
    case 0: return 1;
    case 1: return 0;
    case 3: return 4;
    case 4: return 3;
    case 6: return 7;
    case 7: return 6;
    case 9: return 10;
    case 10: return 9;
    default: return graphicnr;
    }
}

} // namespace

// Folds the answer of an inner step into that of the whole action. Flags add up and are not taken
// back; for the optional values and the palette advance the later answer wins, but an empty one
// leaves the earlier value standing.
void EditorResponse::merge(const EditorResponse &o)
{
    playChanged = playChanged || o.playChanged;
    sketchChanged = sketchChanged || o.sketchChanged;
    consumed = consumed || o.consumed;
    if (o.message)
        message = o.message;
    if (o.textRequest)
        textRequest = o.textRequest;
    if (o.propertyRequest)
        propertyRequest = o.propertyRequest;
    if (o.paletteAdvance != PaletteAdvance::None)
        paletteAdvance = o.paletteAdvance;
}

SketchEditor::SketchEditor(Tables &tables) : mT(tables)
{
    const ParamValue s = ReadParam(mT.ParamDataSet, keys::Snap);
    mSnap = s.flag;
    // A grid below 5, which includes a stored 0, is replaced by 20; 5 itself is kept.
    mGrid = s.number >= 5 ? s.number : 20;
}

// Switches the editor to another drawing. The tool and the selection are released while mDrawingnr
// still names the old drawing, because cancelling a line and clearing marks both work on
// drawing(); only then are the new numbers set. The second release clears selection marks stored
// in the new drawing's own records.
EditorResponse SketchEditor::setPlay(const PlayKey &play, int sequence)
{
    EditorResponse r = releaseTool();
    mElementDrag = mBand = mPointDrag = false;
    // The old drawing's selection is left behind cleared, like any release.
    r.merge(freeselected());
    mPlay = play;
    mSequence = sequence;
    mDrawingnr = DrawingOfSequence(mT.SequenceDataSet, sequence);
    r.merge(freeselected());
    return r;
}

// Looks the drawing number up again instead of trusting the sequence number alone: once sequences
// are renumbered, the same number can belong to another drawing, and the editor must then be set
// anew.
bool SketchEditor::shows(const PlayKey &play, int sequence) const
{
    return mPlay.Playtype == play.Playtype && mPlay.Category == play.Category && mPlay.Drillname == play.Drillname
        && mSequence == sequence && mDrawingnr == DrawingOfSequence(mT.SequenceDataSet, sequence);
}

// --- settings and helpers ------------------------------------------------------

QPoint SketchEditor::snapped(QPoint p) const
{
    return mSnap ? SnapToGrid(p.x(), p.y(), mGrid) : p;
}

bool SketchEditor::setting(SettingKey key) const
{
    return ReadParam(mT.ParamDataSet, key).flag;
}

// Every visible change raises the revision as well as the flag in the response, so a change can
// also be noticed by comparing revisions.
void SketchEditor::redraw(EditorResponse &r)
{
    ++mRevision;
    r.sketchChanged = true;
}

// Settles the two intermediate marks in Selected: 2 (to be selected) becomes 1 and 3 (to be
// released) becomes 0, while 0 and 1 stay. It also refreshes mHasSelection, on which arrow keys
// and handle tracking depend, so code that marks records must call this afterwards.
void SketchEditor::resolvePendingSelection()
{
    PartsDataSet &parts = mT.PartsDataSet;
    const auto [first, last] = parts.drawingRange(drawing());
    for (qsizetype i = first; i < last; ++i) {
        const int s = parts.at(i).Selected;
        if (s == 2 || s == 3)
            parts.modify(i, [s](PartRow &row) { row.Selected = s == 2 ? 1 : 0; });
    }
    mHasSelection = CountSelected(parts, drawing()) > 0;
}

// Marks the record at index i and walks back through the earlier segments of its chain, so a line
// or polygon is selected as a whole when i is its end record. A negative index marks nothing.
void SketchEditor::setChainSelected(qsizetype i, int value)
{
    PartsDataSet &parts = mT.PartsDataSet;
    for (; i >= 0; i = previousChainSegment(parts, parts.at(i)))
        parts.modify(i, [value](PartRow &row) { row.Selected = value; });
}

// Clears the selection in the records and everything derived from it: the handles, the hovered
// handle and a point drag. mEdited keeps its last value and must not be used until a new handle is
// taken.
EditorResponse SketchEditor::freeselected()
{
    EditorResponse r;
    ReleaseSelection(mT.PartsDataSet, drawing());
    resolvePendingSelection();
    mHasSelection = false;
    mOverHandle = false;
    mPointDrag = false;
    mHandleIndex = -1;
    mHandles.clear();
    redraw(r);
    return r;
}

// --- tool buttons ----------------------------------------------------------------

EditorResponse SketchEditor::clickToolButton(Tool tool)
{
    // A click on the button that is already down lifts it; a click on another one replaces it, so
    // at most one tool is down.
    mDownButton = mDownButton == tool ? std::nullopt : std::optional<Tool>(tool);
    return speedButtonDrawClick();
}

// Brings the armed tool in line with the button that is down. The armed tool is saved before the
// reset because cancelDrawing needs it to find the stored segments of an unfinished line. With a
// button still down the tool is armed afresh, which is how Escape and a kept button end with the
// same tool ready.
EditorResponse SketchEditor::speedButtonDrawClick()
{
    EditorResponse r;
    const std::optional<Tool> tool = mArmed;
    mArmed.reset();
    if (mDrawing)
        cancelDrawing(tool, r);
    if (mDownButton) {
        mDrawing = false;
        mStrokes.clear();
        r.merge(freeselected());
        mArmed = mDownButton;
    }
    return r;
}

// The buttons go up before the click handler runs; the other way round it would arm the tool
// again.
EditorResponse SketchEditor::releaseTool()
{
    buttonsUp();
    return speedButtonDrawClick();
}

// Gives up the element in progress. Lines and polygons already have their finished segments in the
// table, so these are deleted; an ellipse stores nothing until it is finished and adds no strokes,
// so clearing the state is enough for it.
void SketchEditor::cancelDrawing(std::optional<Tool> tool, EditorResponse &r)
{
    mDrawing = false;
    // Only the segments this drawing stored are taken away: they end in the
    // last added record, from P0 to P1.
    if (!mStrokes.isEmpty() && (isLineTool(tool) || tool == Tool::Polygon)) {
        // The tool can be dereferenced here, since both tests above fail for an unset one.
        if (ownsLastSegment(*tool)) {
            DeleteElement(mT.PartsDataSet, drawing(), mLastAdded, toolCode(*tool));
            redraw(r);
        }
    }
    mStrokes.clear();
}

// Tells whether record mLastAdded is still the segment toolPress stored last, by comparing type
// and both ends with P0 and P1. The number alone proves little, as it may belong to another record
// after a deletion or a renumbering.
bool SketchEditor::ownsLastSegment(Tool tool) const
{
    const auto last = ReadPart(mT.PartsDataSet, drawing(), mLastAdded);
    return last && last->Type == toolCode(tool) && last->x1 == mP0.x() && last->y1 == mP0.y() && last->x2 == mP1.x()
        && last->y2 == mP1.y();
}

void SketchEditor::cancelDrawingForCommand(EditorResponse &r)
{
    // A command that changes or selects the drawing while a line is growing
    // would leave its stored segments behind moved, renumbered or in the
    // middle of other records, and the line would go on from a point that
    // no longer matches: the line in progress is given up first, the tool
    // stays armed.
    if (mDrawing)
        cancelDrawing(mArmed, r);
}

// Ignored while a line is growing, so all segments of one line get the same curved flag from
// segmentValues.
EditorResponse SketchEditor::setCurvedLines(bool on)
{
    if (mDrawing)
        return {};
    mCurved = on;
    return freeselected();
}

EditorResponse SketchEditor::setSnap(bool on, int grid)
{
    mSnap = on;
    mGrid = grid;
    // The old value is read just to write its text back unchanged beside the new flag and grid.
    const ParamValue old = ReadParam(mT.ParamDataSet, keys::Snap);
    WriteParam(mT.ParamDataSet, keys::Snap, old.text, on, grid);
    return freeselected();
}

// --- mouse -------------------------------------------------------------------------

SketchEditor::MouseState SketchEditor::mouseState() const
{
    // The order matches that of mouseMove and mouseRelease: the band goes before the point drag,
    // and that before the element drag.
    if (mBand)
        return MouseState::Band;
    if (mPointDrag)
        return MouseState::PointDrag;
    if (mElementDrag)
        return MouseState::ElementDrag;
    return MouseState::Idle;
}

EditorCursor SketchEditor::cursor() const
{
    if (mElementDrag)
        return EditorCursor::Drag;
    return mOverHandle ? EditorCursor::Move : EditorCursor::Default;
}

// A right press finishes the element in progress or, with nothing in progress, asks for the
// properties of the nearest element. Other buttons select when no tool is down; with a tool down
// only the left one draws. The play is reported as changed in each case, even when the press
// merely selects.
EditorResponse SketchEditor::mousePress(QPoint p, MouseButton button, KeyModifiers mods)
{
    EditorResponse r;
    r.playChanged = true;
    if (button == MouseButton::Right) {
        // The position of the right press is not used here: a line ends at its last left press, an
        // ellipse at the last point the pointer moved to.
        if (mDrawing)
            finishDrawing(r);
        else
            r.propertyRequest = NearestElement(mT.PartsDataSet, drawing(), p.x(), p.y());
        return r;
    }
    if (!mDownButton)
        findclosest(p, mods, r);
    else if (button == MouseButton::Left && mArmed)
        toolPress(p, r);
    return r;
}

// Updates the moving end of whatever is in progress and touches no record. With nothing in
// progress but a selection present it notes whether the pointer is over a handle, and findclosest
// relies on that note: a handle is tried only if a move has found it before the press.
EditorResponse SketchEditor::mouseMove(QPoint p, KeyModifiers mods)
{
    Q_UNUSED(mods);
    EditorResponse r;
    if (mDrawing) {
        // Only the first corner of an ellipse snaps; the other follows the pointer.
        mP2 = mArmed == Tool::Ellipse ? p : snapped(p);
    } else if (!mDownButton) {
        if (mBand)
            mBandCurrent = snapped(p);
        else if (mPointDrag)
            pointDragMove(p);
        else if (mElementDrag)
            mDragCurrent = p;
        else if (mHasSelection)
            mOverHandle = OverHandle(mT.PartsDataSet, drawing(), p.x(), p.y());
    }
    return r;
}

// Completes the drag that the press began. With a tool down there is none, and the text tool asks
// for its text here, at the snapped release point; the answer comes back through finishText.
EditorResponse SketchEditor::mouseRelease(QPoint p, MouseButton button, KeyModifiers mods)
{
    EditorResponse r;
    r.playChanged = true;
    if (mDownButton) {
        if (button == MouseButton::Left && mArmed == Tool::Text && !mDrawing)
            r.textRequest = snapped(p);
        return r;
    }
    if (mBand)
        finishBand(p, mods, r);
    else if (mPointDrag)
        finishPointDrag(p, r);
    else if (mElementDrag)
        finishElementDrag(p, r);
    mPointDrag = false;
    return r;
}

// --- drawing tools -------------------------------------------------------------

PartRow SketchEditor::segmentValues(const QString &type, QPoint from, QPoint to) const
{
    PartRow row;
    row.Type = type;
    row.x1 = std::int16_t(from.x());
    row.y1 = std::int16_t(from.y());
    row.x2 = std::int16_t(to.x());
    row.y2 = std::int16_t(to.y());
    row.color2 = -1;
    // Shapes and lines use different columns: a shape gets its level, transparency and extra3, a
    // line its level, thickness and, in rotation, the curved flag. The closing segment "ppoly" and
    // the ellipse have thickness 0, while the sides "poly" have 1.
    if (type == QLatin1String("poly") || type == QLatin1String("ppoly") || type == QLatin1String("ellipse")) {
        row.level = level::Shape;
        row.thickness = type == QLatin1String("poly") ? 1 : 0;
        row.transparent = 1;
        row.extra3 = QStringLiteral("1");
    } else {
        row.level = level::Line;
        row.thickness = 1;
        row.rotation = mCurved ? 1 : 0;
    }
    return row;
}

// Advances the element by one left press. P3 keeps the first point, P1 the last fixed one, P0 the
// one before and P2 the pointer. Presses at (10,10), (50,10) and (50,40) store two segments and
// leave P0 = (50,10), P1 = (50,40) and P3 = (10,10), which is what finishDrawing needs for the end
// record and for closing a polygon.
void SketchEditor::toolPress(QPoint p, EditorResponse &r)
{
    Q_UNUSED(r);
    if (!mArmed || mArmed == Tool::Text)
        return;
    const QPoint at = snapped(p);
    if (!mDrawing) {
        // All four points start equal, so P0 == P1 later means that no segment has been stored.
        mP0 = mP1 = mP2 = mP3 = at;
        mDrawing = true;
        mStrokes.clear();
        return;
    }
    // The press point is where the pointer is; a press without a move
    // before it still lands where it was made.
    mP2 = mArmed == Tool::Ellipse ? p : at;
    // A second press on the same point, as in a double click, would store a segment without
    // length.
    if (mP2 == mP1)
        return;
    // An ellipse stores nothing on a press; the press point becomes its new first corner.
    if (mArmed == Tool::Ellipse) {
        mP0 = mP1;
        mP1 = mP2;
        return;
    }
    const QString code = toolCode(*mArmed);
    // Segments are stored under the plain code at once. finishDrawing marks the end with a leading
    // "p", and until then cancelDrawing can find them by this code.
    mLastAdded = AddPart(mT.PartsDataSet, drawing(), segmentValues(code, mP1, mP2));
    const bool plain = mArmed == Tool::Run || mArmed == Tool::Shot || mArmed == Tool::Polygon;
    mStrokes.append({code, QLine(mP1, mP2), !plain});
    mP0 = mP1;
    mP1 = mP2;
}

// Ends an element, finished or dropped. Callers must have cleared mDrawing, or the click handler
// would cancel the element and delete the segments just completed. With keepButton the button
// stays down and the same tool is armed for the next element.
void SketchEditor::finishElement(EditorResponse &r, bool keepButton)
{
    if (!keepButton)
        buttonsUp();
    r.merge(speedButtonDrawClick());
    r.merge(freeselected());
}

// Closes the element in progress on a right press and journals it as one step, however many
// segments it has.
void SketchEditor::finishDrawing(EditorResponse &r)
{
    // Cleared first, so that finishElement does not treat the stored segments as an abandoned
    // drawing.
    mDrawing = false;
    mStrokes.clear();
    const std::optional<Tool> tool = mArmed;
    const int d = drawing();
    if (tool == Tool::Ellipse) {
        if (mP1 == mP2)
            return;
        // Both sides must exceed 2 pixels: a box of 3 by 3 is stored, one of 40 by 2 is not. A box
        // that is too flat still ends the tool's turn, whereas the two equal corners above leave
        // the tool armed.
        if (std::abs(mP1.x() - mP2.x()) > 2 && std::abs(mP1.y() - mP2.y()) > 2) {
            mLastAdded = AddPart(mT.PartsDataSet, d, segmentValues(toolCode(Tool::Ellipse), mP1, mP2));
            JournalAdd(mT, mPlay, d, mSequence);
        }
        finishElement(r, setting(keys::Keepdown));
        return;
    }
    if (mP0 == mP1)
        return; // nothing stored yet: the tool stays armed
    if (!tool)
        return;
    if (tool == Tool::Polygon) {
        // The closing side runs from the last point back to the first one and carries the end code
        // "ppoly". Corners (10,10), (50,10) and (50,40) thus give two "poly" records and a "ppoly"
        // from (50,40) to (10,10).
        mLastAdded = AddPart(mT.PartsDataSet, d, segmentValues(QLatin1Char('p') + toolCode(*tool), mP1, mP3));
        // Two points make no polygon: it is dropped at once and never
        // journaled, so no undo step stands for nothing.
        if (DeleteBrokenPolygons(mT.PartsDataSet, d) > 0) {
            finishElement(r, setting(keys::Keepdown));
            return;
        }
    } else {
        // The end segment must still be the one this drawing stored: were it
        // gone, another element would be turned into a line.
        if (!ownsLastSegment(*tool)) {
            finishElement(r, false);
            return;
        }
        // A line needs no extra record: its last segment, from P0 to P1, is rewritten with the "p"
        // in front of its code and so becomes the end of the chain.
        UpdatePart(mT.PartsDataSet, d, mLastAdded, segmentValues(QLatin1Char('p') + toolCode(*tool), mP0, mP1));
    }
    JournalAdd(mT, mPlay, d, mSequence);
    finishElement(r, setting(keys::Keepdown));
}

PartRow SketchEditor::textDialogDefaults()
{
    PartRow row;
    row.Type = QStringLiteral("Text");
    row.transparent = 1;
    row.extra3 = QStringLiteral("1");
    row.color2 = -1;
    return row;
}

// Stores the text the dialog returned for the point given by textRequest. A cancelled dialog or an
// empty text stores and journals nothing, but still ends the tool. Position, type, level and the
// unused columns are set here, whatever the dialog's row holds in them.
EditorResponse SketchEditor::finishText(QPoint at, const std::optional<PartRow> &text)
{
    EditorResponse r;
    if (text && !text->tekst.isEmpty()) {
        PartRow row = *text;
        row.Type = QStringLiteral("Text");
        row.Graphicnr = 0;
        row.x1 = std::int16_t(at.x());
        row.y1 = std::int16_t(at.y());
        row.x2 = row.y2 = 0;
        row.rotation = 0;
        row.tagnr = 0;
        row.level = level::Text;
        mLastAdded = AddPart(mT.PartsDataSet, drawing(), row);
        JournalAdd(mT, mPlay, drawing(), mSequence);
        r.playChanged = true;
    }
    // A text always puts the tools away, whatever "Keepdown" says.
    finishElement(r, false);
    return r;
}

// --- palettes ---------------------------------------------------------------------

EditorResponse SketchEditor::startPaletteDrag()
{
    EditorResponse r;
    if (mHasSelection) {
        ReleaseSelection(mT.PartsDataSet, drawing());
        resolvePendingSelection();
        redraw(r);
    }
    buttonsUp();
    r.merge(speedButtonDrawClick());
    return r;
}

// Places a player symbol or a ball from the palette; other types are refused before anything is
// changed.
EditorResponse SketchEditor::dropSymbol(QPoint p, int graphicnr, const QString &type)
{
    EditorResponse r;
    r.playChanged = true;
    if (!isPlayerSymbol(type) && !isBall(type))
        return r;
    cancelDrawingForCommand(r);
    const int d = drawing();
    PartRow row;
    row.Type = type;
    row.Graphicnr = graphicnr;
    row.level = LevelOfType(type);
    // The tag number is asked for before the symbol itself is in the table.
    row.tagnr = NewTagnr(mT, type, graphicnr, mSequence);
    // Symbols are stored by their top left corner, so 10 pixels are taken off to put the symbol's
    // middle near the pointer. Without snapping, a drop at (110, 60) is stored at (100, 50). The
    // shift comes before the snapping, so it is the corner that lands on the grid.
    const QPoint at = snapped(p - QPoint(10, 10));
    row.x1 = std::int16_t(at.x());
    row.y1 = std::int16_t(at.y());
    row.x2 = 0;
    // A zoom outside the range the preferences allow (a missing setting)
    // would make the symbol vanish; such a symbol gets its natural size.
    const int zoom = ReadParam(mT.ParamDataSet, keys::Zfactor).number;
    // In a symbol's record y2 is the size in percent, not a coordinate. The limits 50 and 150 are
    // themselves accepted; a 0 becomes 100.
    row.y2 = std::int16_t(zoom >= 50 && zoom <= 150 ? zoom : 100);
    row.color2 = -1;
    mLastAdded = AddPart(mT.PartsDataSet, d, row);
    redraw(r);
    JournalAdd(mT, mPlay, d, mSequence);
    r.paletteAdvance = paletteAdvanceAfterDrop(type, graphicnr);
    return r;
}

// --- selection -----------------------------------------------------------------------

void SketchEditor::findclosest(QPoint p, KeyModifiers mods, EditorResponse &r)
{
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    mHandleIndex = -1;
    mPointDrag = false;

    // The first selected line end, polygon end or ellipse supplies the handles, and the search
    // stops there even if the press misses them. A miss falls through to the ordinary selection
    // below.
    if (mOverHandle) {
        const auto [first, last] = parts.drawingRange(d);
        for (qsizetype i = first; i < last; ++i) {
            const PartRow &row = parts.at(i);
            if (row.Selected == 1 && (isChainEnd(row.Type) || row.Type == QLatin1String("ellipse"))) {
                mEdited = row;
                mHandles = ElementHandles(parts, row);
                mHandleIndex = HandleAt(mHandles, p.x(), p.y());
                break;
            }
        }
        if (mHandleIndex >= 0) {
            mPointDrag = true;
            return;
        }
    }
    if (mods.shift) {
        mBand = true;
        // The band begins at the exact press point, while its moving corner is snapped during the
        // drag.
        mBandFixed = mBandCurrent = p;
        return;
    }
    const auto found = NearestElement(parts, d, p.x(), p.y());
    if (mods.ctrl) {
        if (found) {
            const qsizetype i = parts.find(d, found->Partnr);
            // 3 releases an element that is selected and 2 adds one that is not; the rest of the
            // selection is left alone.
            setChainSelected(i, found->Selected == 1 ? 3 : 2);
            resolvePendingSelection();
        }
        return;
    }
    // A press on an element that is already selected keeps the whole selection, so several
    // elements can be dragged together. A press beside it, with it still the nearest, releases the
    // selection instead.
    if (found && found->Selected == 1) {
        if (InsideElement(parts, *found, p.x(), p.y())) {
            mElementDrag = true;
            mDragStart = mDragCurrent = p;
        } else {
            ReleaseSelection(parts, d);
            resolvePendingSelection();
        }
        return;
    }
    // The old selection is released before the new mark is set, and both are settled in one go
    // afterwards.
    ReleaseSelection(parts, d);
    if (found)
        setChainSelected(parts.find(d, found->Partnr), 2);
    resolvePendingSelection();
    if (found && InsideElement(parts, *found, p.x(), p.y())) {
        mElementDrag = true;
        mDragStart = mDragCurrent = p;
    }
    Q_UNUSED(r);
}

// Selects what lies in the band, adding to the selection with Ctrl and replacing it otherwise.
void SketchEditor::finishBand(QPoint p, KeyModifiers mods, EditorResponse &r)
{
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    // A release outside the surface counts as one on its edge. Unlike the corner shown during the
    // drag, this one is not snapped.
    const QPoint corner(std::clamp(p.x(), 0, kSketchWidth), std::clamp(p.y(), 0, kSketchHeight));
    if (!mods.ctrl)
        ReleaseSelection(parts, d);
    const auto [first, last] = parts.drawingRange(d);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &row = parts.at(i);
        // The field is never picked up by a band, and elements selected already stay so.
        if (row.Type == QLatin1String("Court") || row.Selected == 1)
            continue;
        if (InRectangle(parts, row, mBandFixed, corner))
            setChainSelected(i, 2);
    }
    mBand = false;
    resolvePendingSelection();
    redraw(r);
}

// Works out the two opposite corners of an ellipse when one of its four handles moves. Handles 0
// and 3 are the stored corners, 1 has the x of 3 and the y of 0, and 2 the reverse; the opposite
// handle stays put. Dragging handle 1 of the box (10,10) to (50,40) to (60,5) gives a = (10,5) and
// b = (60,40).
void SketchEditor::moveCorners(QPoint p, QPoint &a, QPoint &b) const
{
    const QPoint h0 = mHandles[0], h3 = mHandles[3];
    switch (mHandleIndex) {
    case 0: a = p; b = h3; break;
    case 1: a = {h0.x(), p.y()}; b = {p.x(), h3.y()}; break;
    case 2: a = {p.x(), h0.y()}; b = {h3.x(), p.y()}; break;
    default: a = h0; b = p; break;
    }
}

// Moves the dragged handle in mHandles only; the records stay as they are until finishPointDrag.
// An ellipse has all four handles rebuilt, since moving one corner shifts its two neighbours.
void SketchEditor::pointDragMove(QPoint p)
{
    p = snapped(p);
    if (mEdited.Type == QLatin1String("ellipse")) {
        QPoint a, b;
        moveCorners(p, a, b);
        mHandles = {a, {b.x(), a.y()}, {a.x(), b.y()}, b};
        return;
    }
    if (mHandles[mHandleIndex] == p)
        return;
    mHandles[mHandleIndex] = p;
    // The first point of a polygon is its first and its last handle.
    if (mEdited.Type == QLatin1String("ppoly")) {
        const int lastIndex = int(mHandles.size()) - 1;
        if (mHandleIndex == 0)
            mHandles[lastIndex] = p;
        else if (mHandleIndex == lastIndex)
            mHandles[0] = p;
    }
}

// Writes the moved handles back to the table. An ellipse keeps its record and gets new corners; a
// chain is deleted and stored again segment by segment. The journal entry is made first in both
// cases, while the old points are still in the table.
void SketchEditor::finishPointDrag(QPoint p, EditorResponse &r)
{
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    pointDragMove(p);
    if (mEdited.Type == QLatin1String("ellipse")) {
        JournalChange(mT, mPlay, 0, QStringLiteral("point"), QStringLiteral("Move"), d, mEdited.Partnr, mEdited.Type,
                      mSequence);
        PartRow row = mEdited;
        row.x1 = std::int16_t(mHandles[0].x());
        row.y1 = std::int16_t(mHandles[0].y());
        row.x2 = std::int16_t(mHandles[3].x());
        row.y2 = std::int16_t(mHandles[3].y());
        UpdatePart(parts, d, mEdited.Partnr, row);
        mEdited = *ReadPart(parts, d, mEdited.Partnr);
        redraw(r);
        return;
    }
    const int count = int(mHandles.size());
    // The count passed is the number of segments, one less than the number of handles.
    JournalChange(mT, mPlay, count - 1, QStringLiteral("point"), QStringLiteral("Move"), d, mEdited.Partnr,
                  mEdited.Type, mSequence);
    DeleteElement(parts, d, mEdited.Partnr, mEdited.Type);
    const QString base = chainBaseCode(mEdited.Type);
    int end = 0;
    // Handle 0 is the end of the chain and the highest one its start, so counting down stores the
    // segments in drawing order. Three handles give h2 to h1 with the plain code, then h1 to h0
    // with the end code. The end must come last, because the chain is found by walking back from
    // it.
    for (int i = count - 2; i >= 0; --i) {
        PartRow segment = mEdited;
        segment.Type = i == 0 ? mEdited.Type : base;
        segment.x1 = std::int16_t(mHandles[i + 1].x());
        segment.y1 = std::int16_t(mHandles[i + 1].y());
        segment.x2 = std::int16_t(mHandles[i].x());
        segment.y2 = std::int16_t(mHandles[i].y());
        end = AddPart(parts, d, segment);
    }
    mLastAdded = end;
    setChainSelected(parts.find(d, end), 1);
    // The chain has new record numbers now, so the edited copy is read again from its new end.
    mEdited = *ReadPart(parts, d, end);
    redraw(r);
}

// Moves the selection by the distance between press and release.
void SketchEditor::finishElementDrag(QPoint p, EditorResponse &r)
{
    // Cleared before the checks, so that the early returns end the drag as well.
    mElementDrag = false;
    // A drop outside the surface is no drop on it.
    if (p.x() < 0 || p.y() < 0 || p.x() > kSketchWidth || p.y() > kSketchHeight)
        return;
    // Up to 3 pixels on both axes count as a click: from (100,100) a release at (103,98) moves
    // nothing, one at (104,100) does.
    if (std::abs(p.x() - mDragStart.x()) <= 3 && std::abs(p.y() - mDragStart.y()) <= 3)
        return;
    r.message = MoveSelection(mT, mPlay, p.x(), p.y(), mDragStart.x(), mDragStart.y(), mSequence, mGrid, mSnap);
    redraw(r);
}

// --- property dialogs ---------------------------------------------------------------

std::optional<PropertyEdit> SketchEditor::beginPropertyEdit(const PartRow &element, const RenderState &appearance)
{
    PropertyEdit edit;
    edit.dialog = propertyDialogOf(element);
    if (edit.dialog == PropertyDialog::None)
        return std::nullopt;
    if (CountSelected(mT.PartsDataSet, drawing()) > 0) {
        ReleaseSelection(mT.PartsDataSet, drawing());
        resolvePendingSelection();
        // There is no response to fill in here, so the revision is raised directly.
        ++mRevision;
    }
    edit.element = element;
    edit.edited = element;
    if (edit.dialog == PropertyDialog::Player) {
        edit.defaultFill = DefaultFillColour(element.Type, appearance);
        // Colour 0 stands for "follow the default", so the dialog is given the colour that is
        // actually seen. finishPropertyEdit turns it back into 0 if it was left unchanged.
        if (edit.edited.color == 0)
            edit.edited.color = edit.defaultFill;
    }
    mEditMarks = elementMarks(element);
    return edit;
}

// Applies the confirmed values to the element and, for a line, to its whole chain. The redraw
// comes before any early return because the edit marks vanish even after a cancel. The element is
// read again from the table, and nothing is changed if it is gone.
EditorResponse SketchEditor::finishPropertyEdit(const PropertyEdit &edit, const std::optional<PartRow> &confirmed)
{
    EditorResponse r;
    mEditMarks.clear();
    redraw(r);
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    const std::optional<PartRow> stored = ReadPart(parts, d, edit.element.Partnr);
    if (!confirmed || !stored)
        return r;
    PartRow e = *confirmed;
    // Emptying a text deletes it; a text record with nothing in it would be left otherwise.
    if (edit.dialog == PropertyDialog::Text && e.tekst.isEmpty()) {
        JournalDelete(mT, mPlay, d, stored->Partnr, stored->Type, mSequence);
        DeleteElement(parts, d, stored->Partnr, stored->Type);
        r.playChanged = true;
        return r;
    }
    // A symbol that follows the default colour keeps following it.
    if (edit.dialog == PropertyDialog::Player && stored->color == 0 && e.color == edit.defaultFill)
        e.color = 0;
    // Confirming without a change makes no journal entry, so no undo step is used up.
    if (!propertiesDiffer(e, *stored))
        return r;
    JournalChange(mT, mPlay, 0, {}, QStringLiteral("Change"), d, stored->Partnr, stored->Type, mSequence);
    // The earlier segments are found by the old codes, before any is rewritten.
    QList<int> earlier;
    if (edit.dialog == PropertyDialog::Line) {
        for (qsizetype i = previousChainSegment(parts, *stored); i >= 0; i = previousChainSegment(parts, parts.at(i)))
            earlier.append(parts.at(i).Partnr);
    }
    // Copies the editable columns and leaves position, number and selection as stored. The
    // coordinates differ from segment to segment, so the dialog's row cannot simply be written to
    // each of them.
    const auto withEdits = [&e](PartRow row) {
        row.tekst = e.tekst;
        row.color = e.color;
        row.color2 = e.color2;
        row.rotation = e.rotation;
        row.thickness = e.thickness;
        row.arrow = e.arrow;
        row.fontname = e.fontname;
        row.Type = e.Type;
        row.tagnr = e.tagnr;
        row.level = e.level;
        row.transparent = e.transparent;
        row.extra3 = e.extra3;
        row.extra4 = e.extra4;
        return row;
    };
    PartRow end = withEdits(*stored);
    // For a symbol y2 is its size, see dropSymbol, and so is taken from the dialog. Earlier
    // segments keep their own y2, which is a coordinate.
    end.y2 = e.y2;
    cutToWidths(end);
    UpdatePart(parts, d, stored->Partnr, end);
    for (int partnr : earlier) {
        PartRow segment = withEdits(*ReadPart(parts, d, partnr));
        // The edited type is that of the end record; without its leading "p" it is the code for
        // the segments before it.
        segment.Type = e.Type.mid(1);
        cutToWidths(segment);
        UpdatePart(parts, d, partnr, segment);
    }
    r.playChanged = true;
    return r;
}

// --- formations -------------------------------------------------------------------

EditorResponse SketchEditor::addFormation(const Tables &formation)
{
    EditorResponse r;
    cancelDrawingForCommand(r);
    r.merge(freeselected());
    const int source = DrawingOfSequence(formation.SequenceDataSet, formation.SequenceDataSet.isEmpty()
                                                                        ? 0
                                                                        : formation.SequenceDataSet.at(0).Sequence);
    if (source == 0)
        return r;
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    int added = 0;
    const auto [first, last] = formation.PartsDataSet.drawingRange(source);
    for (qsizetype i = first; i < last; ++i) {
        PartRow row = formation.PartsDataSet.at(i);
        // The drawing keeps its own field.
        if (row.Type == QLatin1String("Court"))
            continue;
        // Tag numbers are given anew for this play's sequence; the formation's numbers could clash
        // with those in use here.
        row.tagnr = NewTagnr(mT, row.Type, row.Graphicnr, mSequence);
        const int partnr = AddPart(parts, d, row);
        SetSelected(parts, d, partnr, 1);
        ++added;
    }
    if (added == 0)
        return r;
    JournalSelection(mT, mPlay, QStringLiteral("Add formation"), d, mSequence);
    mHasSelection = true;
    r.playChanged = true;
    redraw(r);
    return r;
}

// --- the field ----------------------------------------------------------------------

std::optional<PartRow> SketchEditor::field() const
{
    return ReadPart(mT.PartsDataSet, drawing(), 1);
}

// Sets the field's picture and its two options. A change of picture is journaled before the record
// is written; a change of the options alone is not.
EditorResponse SketchEditor::chooseField(int picture, bool optionX, bool optionY)
{
    EditorResponse r;
    cancelDrawingForCommand(r);
    r.playChanged = true;
    const std::optional<PartRow> old = field();
    if (!old)
        return r;
    PartRow row = *old;
    // A coloured picture takes four values from the settings into columns that other elements use
    // for thickness, rotation, arrow and colour. For the other pictures the old values are kept.
    if (isColouredField(picture)) {
        row.thickness = ReadParam(mT.ParamDataSet, keys::Border).number;
        row.rotation = ReadParam(mT.ParamDataSet, keys::Court).number;
        row.arrow = ReadParam(mT.ParamDataSet, keys::Threepoi).number;
        row.color = ReadParam(mT.ParamDataSet, keys::Bucket).number;
    }
    row.x2 = optionX ? 1 : 0;
    row.y2 = optionY ? 1 : 0;
    if (picture != old->Graphicnr)
        JournalChange(mT, mPlay, 0, {}, QStringLiteral("Change"), drawing(), old->Partnr, old->Type, mSequence);
    row.Graphicnr = picture;
    row.tekst = activeFieldSet(mT.ParamDataSet);
    UpdatePart(mT.PartsDataSet, drawing(), old->Partnr, row);
    r.merge(freeselected());
    return r;
}

EditorResponse SketchEditor::setFieldOptions(bool optionX, bool optionY)
{
    EditorResponse r;
    const std::optional<PartRow> old = field();
    if (!old)
        return r;
    PartRow row = *old;
    row.x2 = optionX ? 1 : 0;
    row.y2 = optionY ? 1 : 0;
    UpdatePart(mT.PartsDataSet, drawing(), old->Partnr, row);
    r.playChanged = true;
    redraw(r);
    return r;
}

// --- keys and commands --------------------------------------------------------------

EditorResponse SketchEditor::keyPress(EditorKey key)
{
    if (key == EditorKey::Escape) {
        // Gives up the line, polygon or ellipse in progress as the tool
        // button's own cancel does; the tool stays armed.
        if (!mDrawing)
            return {};
        EditorResponse r = speedButtonDrawClick();
        r.consumed = true;
        return r;
    }
    if (key == EditorKey::Delete) {
        EditorResponse r = deleteSelection();
        r.consumed = true;
        return r;
    }
    EditorResponse r;
    if (!mHasSelection)
        return r;
    int dx = 0, dy = 0;
    switch (key) {
    case EditorKey::Left: dx = -1; break;
    case EditorKey::Right: dx = 1; break;
    case EditorKey::Up: dy = -1; break;
    case EditorKey::Down: dy = 1; break;
    default: break;
    }
    // An arrow key is played as a drag of one pixel from (100,100): Left goes to (99,100). The
    // snapping is off, or the step would be lost to the grid. A message means the move was
    // refused, so the play is then not reported as changed.
    r.message = MoveSelection(mT, mPlay, 100 + dx, 100 + dy, 100, 100, mSequence, mGrid, false);
    r.playChanged = !r.message.has_value();
    r.consumed = true;
    redraw(r);
    return r;
}

// Journals the elements before deleting them, as the entry is made from records that must still
// exist. One element gets an ordinary delete entry, several share a single "Delete selection"
// entry and go in one undo step.
EditorResponse SketchEditor::deleteSelection()
{
    EditorResponse r;
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    const int n = CountSelected(parts, d);
    if (n == 1) {
        const SelectedElement one = SingleSelected(parts, d);
        if (one.partnr == -1)
            return r;
        JournalDelete(mT, mPlay, d, one.partnr, one.type, mSequence);
        DeleteElement(parts, d, one.partnr, one.type);
        r.playChanged = true;
        r.merge(freeselected());
    } else if (n > 1) {
        r.playChanged = true;
        JournalSelection(mT, mPlay, QStringLiteral("Delete selection"), d, mSequence);
        DeleteSelectedParts(parts, d);
        if (mDrawing)
            cancelDrawing(mArmed, r);
        r.merge(freeselected());
    }
    return r;
}

EditorResponse SketchEditor::selectAll()
{
    EditorResponse r;
    cancelDrawingForCommand(r);
    PartsDataSet &parts = mT.PartsDataSet;
    const auto [first, last] = parts.drawingRange(drawing());
    for (qsizetype i = first; i < last; ++i) {
        // Marks each record itself, so no walk along the chains is needed. The field stays out.
        if (parts.at(i).Type != QLatin1String("Court") && parts.at(i).Selected != 1)
            parts.modify(i, [](PartRow &row) { row.Selected = 2; });
    }
    resolvePendingSelection();
    return r;
}

// Turns the whole drawing upside down ("Flip") or left to right ("Mirror"); another command does
// nothing. All elements are selected first so that the journal entry covers them, and released
// again at the end.
EditorResponse SketchEditor::flipIt(const QString &command)
{
    const bool flip = command == QLatin1String("Flip");
    if (!flip && command != QLatin1String("Mirror"))
        return {};
    EditorResponse r;
    r.playChanged = true;
    r.merge(selectAll());
    PartsDataSet &parts = mT.PartsDataSet;
    const int d = drawing();
    JournalSelection(mT, mPlay, command, d, mSequence);
    const auto [first, last] = parts.drawingRange(d);
    for (qsizetype i = first; i < last; ++i) {
        PartRow row = parts.at(i);
        const QString &type = row.Type;
        // Symbols are placed by their top left corner, so the constant is smaller than the surface
        // by the symbol's extent: 445 is 466 less 21. Flipping y 100 gives 345, and flipping again
        // gives 100. A rotation of 270 stays 270 in a flip and becomes 90 in a mirror.
        if (isPlayerSymbol(type) || isBall(type)) {
            if (flip) {
                row.y1 = std::int16_t(445 - row.y1);
                row.rotation = normalisedRotation(180 - row.rotation);
            } else {
                row.x1 = std::int16_t(349 - row.x1);
                row.rotation = normalisedRotation(360 - row.rotation);
            }
        } else if (type == QLatin1String("Text")) {
            // The letters stay upright and readable; only the box moves. Its size is subtracted
            // because the far edge becomes the near one: y 50 with a height of 16 goes to 466 - 50
            // - 16 = 400.
            const QSize ext = TextExtent(row);
            if (flip)
                row.y1 = std::int16_t(466 - row.y1 - ext.height());
            else
                row.x1 = std::int16_t(373 - row.x1 - ext.width());
        } else if (isLineType(type) || type == QLatin1String("poly") || type == QLatin1String("ppoly")
                   || type == QLatin1String("ellipse")) {
            // Both ends are reflected and keep their roles, so the segments of a chain still meet.
            if (flip) {
                row.y1 = std::int16_t(kSketchHeight - row.y1);
                row.y2 = std::int16_t(kSketchHeight - row.y2);
            } else {
                row.x1 = std::int16_t(kSketchWidth - row.x1);
                row.x2 = std::int16_t(kSketchWidth - row.x2);
            }
        } else if (type == QLatin1String("Court")) {
            // Only a flip exchanges the field's picture; mirroring leaves it as it is.
            if (!flip)
                continue;
            row.Graphicnr = flippedField(row.Graphicnr);
        } else {
            continue;
        }
        UpdatePart(parts, d, row.Partnr, row);
    }
    r.merge(freeselected());
    return r;
}

// The selection is released after the undo, since the records it restores may bring selection
// marks of their own. redo and applyHistory follow the same order.
EditorResponse SketchEditor::undo()
{
    EditorResponse r;
    cancelDrawingForCommand(r);
    r.playChanged = UndoCommand(mT, mPlay, mSequence, setting(keys::Showhis));
    r.merge(freeselected());
    return r;
}

EditorResponse SketchEditor::redo()
{
    EditorResponse r;
    cancelDrawingForCommand(r);
    r.playChanged = RedoCommand(mT, mPlay, mSequence);
    r.merge(freeselected());
    return r;
}

EditorResponse SketchEditor::applyHistory(const UndoHistory &history)
{
    EditorResponse r;
    cancelDrawingForCommand(r);
    r.playChanged = history.apply(mT);
    r.merge(freeselected());
    return r;
}

// Reads the same Showhis setting that undo() passes on, so the menu and the command go by the same
// rule.
UndoMenuState SketchEditor::menuState() const
{
    return undoMenuState(mT, mPlay, mSequence, setting(keys::Showhis));
}

UndoHistory SketchEditor::history(const QDateTime &now) const
{
    return UndoHistory(mT, mPlay, mSequence, now);
}

// --- what to show -------------------------------------------------------------------

QList<QRect> SketchEditor::selectionMarks() const
{
    QList<QRect> marks;
    const PartsDataSet &parts = mT.PartsDataSet;
    const auto [first, last] = parts.drawingRange(drawing());
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &e = parts.at(i);
        if (e.Selected != 1)
            continue;
        if (isLineType(e.Type) || e.Type == QLatin1String("poly") || e.Type == QLatin1String("ppoly")) {
            marks << markAt(e.x1, e.y1);
            if (isLineEnd(e.Type))
                marks << markAt(e.x2, e.y2);
        } else {
            marks << elementMarks(e);
        }
    }
    return marks;
}

QList<QRect> SketchEditor::elementMarks(const PartRow &e) const
{
    QList<QRect> marks;
    if (isPlayerSymbol(e.Type)) {
        marks << markAt(e.x1, e.y1) << markAt(e.x1 + 21, e.y1) << markAt(e.x1 + 21, e.y1 + 21)
              << markAt(e.x1, e.y1 + 21);
    } else if (isBall(e.Type)) {
        // Shifts the squares by one pixel when x1 or y1 is odd, so that they fall alike on even
        // and odd positions. For x1 = 100 the left edges are 104 and 111, for x1 = 101 they are
        // 106 and 113: the left one even and the right one odd in both cases.
        const int g = (e.x1 + 7) % 2 == 0 ? 1 : 0;
        const int q = (e.y1 + 7) % 2 == 0 ? 1 : 0;
        marks << squareFrom(e.x1 + g + 4, e.y1 + q + 4) << squareFrom(e.x1 + g + 11, e.y1 + q + 4)
              << squareFrom(e.x1 + g + 11, e.y1 + q + 11) << squareFrom(e.x1 + g + 4, e.y1 + q + 11);
    } else if (e.Type == QLatin1String("Text")) {
        const QSize ext = TextExtent(e);
        marks << squareFrom(e.x1 - 5, e.y1 - 5) << squareFrom(e.x1 + ext.width(), e.y1 - 5)
              << squareFrom(e.x1 - 5, e.y1 + ext.height()) << squareFrom(e.x1 + ext.width(), e.y1 + ext.height());
    } else if (e.Type == QLatin1String("ellipse")) {
        marks << markAt(e.x1, e.y1) << markAt(e.x1, e.y2) << markAt(e.x2, e.y1) << markAt(e.x2, e.y2);
    } else if (isLineType(e.Type) || e.Type == QLatin1String("poly") || e.Type == QLatin1String("ppoly")) {
        // A whole chain from its end record: every segment's start and the end.
        const PartsDataSet &parts = mT.PartsDataSet;
        marks << markAt(e.x2, e.y2);
        for (qsizetype i = parts.find(drawing(), e.Partnr); i >= 0; i = previousChainSegment(parts, parts.at(i)))
            marks << markAt(parts.at(i).x1, parts.at(i).y1);
    }
    return marks;
}

// Gathers what is to be painted over the stored drawing, without changing anything. An ellipse
// drag needs just handles 0 and 3, while a chain is shown through all its handles.
EditorFeedback SketchEditor::feedback() const
{
    EditorFeedback f;
    if (mDrawing) {
        if (mArmed == Tool::Ellipse)
            f.rubberEllipse = BoxCorners{mP1, mP2};
        else
            f.rubberLine = QLine(mP1, mP2);
        f.pendingSegments = mStrokes;
    }
    if (mBand)
        f.band = BoxCorners{mBandFixed, mBandCurrent};
    if (mPointDrag) {
        if (mEdited.Type == QLatin1String("ellipse")) {
            f.greyEllipse = BoxCorners{mHandles[0], mHandles[3]};
        } else {
            f.greyPolyline = mHandles;
            f.greyPolylineClosed = mEdited.Type == QLatin1String("ppoly");
        }
    }
    // No offset is given until the pointer has moved, so a mere press shows no drag picture.
    if (mElementDrag && mDragCurrent != mDragStart)
        f.dragOffset = mDragCurrent - mDragStart;
    f.marks = selectionMarks() + mEditMarks;
    f.cursor = cursor();
    return f;
}

} // namespace pitchlore
