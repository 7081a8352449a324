#pragma once

#include "editor/elementops.h"
#include "editor/journal.h"
#include "editor/propertyedit.h"
#include "editor/symbolpalette.h"
#include "editor/tool.h"
#include "store/settingkeys.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace pitchlore {

enum class MouseButton { Left, Right, Middle };

struct KeyModifiers
{
    bool shift = false;
    bool ctrl = false;
};

enum class EditorKey { Delete, Left, Right, Up, Down, Escape };

enum class EditorCursor { Default, Move, Drag };

// Two corners of a box, in any order (a rubber ellipse or band is not
// normalised while it is dragged).
struct BoxCorners
{
    QPoint a;
    QPoint b;
    bool operator==(const BoxCorners &) const = default;
};

// A segment of the line being drawn, already stored: shown in its own style
// (`styled`) or as a plain line (loop, shot and polygon segments).
struct PendingSegment
{
    QString type;
    QLine line;
    bool styled = false;
    bool operator==(const PendingSegment &) const = default;
};

// What the surface shows on top of the rendered sketch right now. Everything
// here is transient: it is recomputed from the editor's state, so painting it
// over a fresh copy of the sketch picture never leaves traces behind.
struct EditorFeedback
{
    std::optional<QLine> rubberLine;          // black, from the last fixed point to the pointer
    std::optional<BoxCorners> rubberEllipse;  // black outline in the box
    std::optional<BoxCorners> band;           // black dashed rectangle, no fill
    QList<PendingSegment> pendingSegments;    // the line or polygon growing
    QList<QPoint> greyPolyline;               // a line or polygon whose point is dragged
    bool greyPolylineClosed = false;
    std::optional<BoxCorners> greyEllipse;    // an ellipse whose corner is dragged
    std::optional<QPoint> dragOffset;         // the selection being dragged, by this much
    QList<QRect> marks;                       // 6 by 6 selection squares
    EditorCursor cursor = EditorCursor::Default;
};

// One element in a property dialog: the stored record, the dialog's copy
// (the edited element) and the default fill colour that copy started with
// when the record holds none.
struct PropertyEdit
{
    PropertyDialog dialog = PropertyDialog::None;
    PartRow element;
    PartRow edited;
    Colour defaultFill = 0;
};

// What an input did, for the surface and the window around it.
struct EditorResponse
{
    bool playChanged = false;    // mark the play modified
    bool sketchChanged = false;  // render the sketch picture anew
    bool consumed = false;       // a key was used by the editor
    std::optional<EditorMessage> message;       // show in an information box
    std::optional<QPoint> textRequest;          // open the text dialog for a text at this point
    std::optional<PartRow> propertyRequest;     // edit this element's properties
    PaletteAdvance paletteAdvance = PaletteAdvance::None;

    void merge(const EditorResponse &other);
};

// The mouse tools and the selection of the "Edit Drawing" surface, without a
// window: the surface forwards its events in sketch coordinates (scale 1) and
// paints the rendered sketch plus feedback(). All changes go to the tables
// through the element operations and the journal.
class SketchEditor
{
public:
    enum class MouseState { Idle, Band, PointDrag, ElementDrag };

    explicit SketchEditor(Tables &tables);

    // The play and sequence being edited. Changing them releases the tool
    // (cancelling a drawing on the old drawing) and the selection.
    EditorResponse setPlay(const PlayKey &play, int sequence);
    // Whether the editor works on this play and sequence and on the drawing
    // that sequence has now (deleting a sequence gives a number another drawing).
    bool shows(const PlayKey &play, int sequence) const;
    const PlayKey &play() const { return mPlay; }
    int sequence() const { return mSequence; }
    // The drawing taken when the sequence was set: every edit goes there,
    // even when the sequences are renumbered behind the editor's back.
    int drawing() const { return mDrawingnr; }

    // --- the tool buttons --------------------------------------------------
    // A click on a tool button: it goes down (any other goes up), or up when
    // it was down; then the tools are re-armed.
    EditorResponse clickToolButton(Tool tool);
    // Cancels a drawing in progress; arms the tool whose button is down.
    EditorResponse speedButtonDrawClick();
    void buttonsUp() { mDownButton.reset(); }
    // Puts every button up and disarms (tab, play or sequence changes).
    EditorResponse releaseTool();
    std::optional<Tool> downButton() const { return mDownButton; }
    std::optional<Tool> armedTool() const { return mArmed; }
    bool isDrawing() const { return mDrawing; }

    bool curvedLines() const { return mCurved; }
    bool curvedLinesEnabled() const { return !mDrawing; }
    EditorResponse setCurvedLines(bool on);
    bool snap() const { return mSnap; }
    int grid() const { return mGrid; }
    // Changes "Snap" or its grid; stored in the "Snap" setting at once.
    EditorResponse setSnap(bool on, int grid);

    // --- mouse -------------------------------------------------------------
    EditorResponse mousePress(QPoint p, MouseButton button, KeyModifiers mods = {});
    EditorResponse mouseMove(QPoint p, KeyModifiers mods = {});
    EditorResponse mouseRelease(QPoint p, MouseButton button, KeyModifiers mods = {});
    EditorCursor cursor() const;
    MouseState mouseState() const;

    // --- palettes and the text tool ------------------------------------------
    // A palette image is pressed: the drag of a symbol begins.
    EditorResponse startPaletteDrag();
    // A palette symbol is dropped at p.
    EditorResponse dropSymbol(QPoint p, int graphicnr, const QString &type);
    // The values the "Edit text" dialog starts with for a new text.
    static PartRow textDialogDefaults();
    // The text dialog asked for by textRequest has closed: `text` holds the
    // confirmed values, nothing when it was cancelled.
    EditorResponse finishText(QPoint at, const std::optional<PartRow> &text);

    // --- property dialogs ----------------------------------------------------------
    // A right click asked to edit `element`: releases the selection, marks
    // the element and prepares the edited element (a symbol without a fill
    // colour gets its default one). Nothing for elements without a dialog.
    std::optional<PropertyEdit> beginPropertyEdit(const PartRow &element, const RenderState &appearance);
    // The dialog closed with `confirmed` (nothing when cancelled): a change
    // is journaled as one "Change" group and written to the element and, for
    // a line, to its earlier segments; a text confirmed empty is deleted.
    EditorResponse finishPropertyEdit(const PropertyEdit &edit, const std::optional<PartRow> &confirmed);

    // --- formations -------------------------------------------------------------
    // Copies the players and balls of a formation play's first sequence into
    // the current drawing, numbered after its last record, with tags of this
    // sequence, selected so they can be dragged into place at once; one
    // "Add formation" undo step.
    EditorResponse addFormation(const Tables &formation);

    // --- the field ---------------------------------------------------------------
    // "OK" of the "Field" tab: field picture `picture` for the current
    // drawing, with the options X and Y. A new picture is journaled; the
    // coloured pictures take the default field colours.
    EditorResponse chooseField(int picture, bool optionX, bool optionY);
    // The X and Y options alone (not journaled).
    EditorResponse setFieldOptions(bool optionX, bool optionY);
    std::optional<PartRow> field() const;

    // --- keys and commands ---------------------------------------------------
    EditorResponse keyPress(EditorKey key);
    EditorResponse deleteSelection();
    EditorResponse selectAll();
    // "Flip" (top to bottom) or "Mirror" (left to right) of the whole drawing.
    EditorResponse flipIt(const QString &command);
    // Releases the selection and asks for a full redraw.
    EditorResponse freeselected();
    // "&Undo" and "&Redo" of the drawing tab (the "Showhis" setting decides
    // how undo behaves), and the button of the history dialog.
    EditorResponse undo();
    EditorResponse redo();
    EditorResponse applyHistory(const UndoHistory &history);
    UndoMenuState menuState() const;
    UndoHistory history(const QDateTime &now) const;

    // --- what to show ----------------------------------------------------------
    EditorFeedback feedback() const;
    QList<QRect> selectionMarks() const;
    // The marks of one element, all its segments' starts for a chain.
    QList<QRect> elementMarks(const PartRow &element) const;
    bool hasSelection() const { return mHasSelection; }
    // Grows by one for every full redraw the editor asks for.
    int sketchRevision() const { return mRevision; }

    // The drawing state of the line, polygon and ellipse tools.
    struct DrawingPoints
    {
        QPoint p0, p1, p2, p3;
    };
    DrawingPoints drawingPoints() const { return {mP0, mP1, mP2, mP3}; }
    const QList<QPoint> &handles() const { return mHandles; }
    int handleIndex() const { return mHandleIndex; }

private:
    QPoint snapped(QPoint p) const;
    bool setting(SettingKey key) const;
    void redraw(EditorResponse &r);
    void resolvePendingSelection();
    void setChainSelected(qsizetype index, int value);
    void cancelDrawing(std::optional<Tool> tool, EditorResponse &r);
    // Whether the drawing's record mLastAdded is still the segment from P0 to
    // P1 that the line in progress stored last.
    bool ownsLastSegment(Tool tool) const;
    void cancelDrawingForCommand(EditorResponse &r);
    void finishElement(EditorResponse &r, bool keepButton);

    void toolPress(QPoint p, EditorResponse &r);
    void finishDrawing(EditorResponse &r);
    void findclosest(QPoint p, KeyModifiers mods, EditorResponse &r);
    void pointDragMove(QPoint p);
    void finishBand(QPoint p, KeyModifiers mods, EditorResponse &r);
    void finishPointDrag(QPoint p, EditorResponse &r);
    void finishElementDrag(QPoint p, EditorResponse &r);
    void moveCorners(QPoint p, QPoint &a, QPoint &b) const;
    // The values the drawing tools store for a record of `type` from `from` to `to`.
    PartRow segmentValues(const QString &type, QPoint from, QPoint to) const;

    Tables &mT;
    PlayKey mPlay;
    int mSequence = 0;
    int mDrawingnr = 0;

    std::optional<Tool> mDownButton;
    std::optional<Tool> mArmed;
    bool mDrawing = false;
    QPoint mP0, mP1, mP2, mP3;
    int mLastAdded = 0;
    QList<PendingSegment> mStrokes;
    bool mCurved = false;
    bool mSnap = false;
    int mGrid = 20;

    bool mHasSelection = false;
    bool mOverHandle = false;
    bool mPointDrag = false;
    int mHandleIndex = -1;
    QList<QPoint> mHandles;
    PartRow mEdited;
    bool mBand = false;
    QPoint mBandFixed, mBandCurrent;
    bool mElementDrag = false;
    QPoint mDragStart, mDragCurrent;

    QList<QRect> mEditMarks; // the element in a property dialog

    int mRevision = 0;
};

} // namespace pitchlore
