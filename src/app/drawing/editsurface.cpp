/*
 * Paints the sketch with the editor's feedback on top and passes mouse events to the SketchEditor.
 * Rendering is lazy: renderSketch() only marks the cached pictures as outdated, and the next paint
 * draws them from the tables. One cache holds the sketch at scale 1, another at the larger scale
 * last painted. Feedback goes onto a copy each time, so pointer moves do not render the sketch
 * again. Each answer from the editor also goes to the handler set by the owner.
 */
#include "app/drawing/editsurface.h"

#include "app/common/sketchimage.h"
#include "editor/feedbackpainter.h"
#include "editor/previousoverlay.h"
#include "render/canvas.h"
#include "render/sketch.h"

#include <QMouseEvent>
#include <QPainter>

namespace pitchlore {

EditSurface::EditSurface(Tables &tables, RenderState &render, SketchEditor &editor, QWidget *parent)
    : SketchArea(sketchImageSize(1.0), parent), mTables(tables), mRender(render), mEditor(editor)
{
    // Promises Qt that paintEvent() covers the whole widget, which is why the margins around the
    // picture are filled there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events must also arrive with no button held, or the cursor could not change over a
    // point that can be dragged.
    setMouseTracking(true);
    // A click takes the focus from the selectors so the arrow keys reach the editor.
    setFocusPolicy(Qt::ClickFocus);
    mSketch = newSketchImage(1.0);
}

void EditSurface::setOverlays(bool previousPlayers, bool previousLines)
{
    mPreviousPlayers = previousPlayers;
    mPreviousLines = previousLines;
}

// Without a drawing (number 0 or below) the result is the new, empty image. Previous positions and
// lines need an earlier sequence, so sequence 1 leaves the overlay function empty.
QImage EditSurface::sketchAt(double s) const
{
    const int drawing = mEditor.drawing();
    const int sequence = mEditor.sequence();
    QImage image = newSketchImage(s);
    if (drawing > 0) {
        Canvas canvas(image);
        std::function<void(Canvas &)> overlays;
        // Drawn right after the field, so the current sketch lies on top.
        if (sequence > 1 && (mPreviousPlayers || mPreviousLines)) {
            overlays = [this, sequence](Canvas &c) {
                if (mPreviousPlayers)
                    draw_prev_players(c, mRender, mTables.SequenceDataSet, mTables.PartsDataSet, sequence);
                if (mPreviousLines)
                    draw_prev_lines(c, mRender, mTables.SequenceDataSet, mTables.PartsDataSet, sequence);
            };
        }
        drawDrawing(canvas, mRender, mTables.PartsDataSet, drawing, s, DrawOrder::Level, overlays);
    }
    return image;
}

// The reference points at the cache, which a later render replaces; copy it before painting on it.
const QImage &EditSurface::sketch() const
{
    if (mSketchStale) {
        mSketch = sketchAt(1.0);
        mSketchStale = false;
    }
    return mSketch;
}

// Cheap to call repeatedly: several calls before a paint lead to one rendering.
void EditSurface::renderSketch()
{
    mSketchStale = true;
    mLargeScale = 0; // rendered again when painted larger
    update();
}

void EditSurface::scaleChanged()
{
    mLargeScale = 0;
}

QImage EditSurface::composed() const
{
    // Feedback always goes over a fresh copy, so an old rubber line or mark
    // cannot survive a change.
    QImage surface = sketch().copy();
    paintFeedback(surface, mRender, mEditor.feedback());
    return surface;
}

void EditSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect target = pictureRect();
    if (target.size() != size())
        p.fillRect(rect(), palette().window());
    const double scale = renderScale();
    if (scale == 1.0) {
        p.drawImage(target.topLeft(), composed());
        return;
    }
    // The scale was stored from this same value, so an exact comparison works; 0 marks the picture
    // as outdated.
    if (mLargeScale != scale) {
        mLarge = sketchAt(scale);
        mLargeScale = scale;
    }
    QImage surface = mLarge.copy();
    paintFeedback(surface, mRender, mEditor.feedback(), scale);
    // Set after the feedback is painted, since a painter on an image with a ratio scales its
    // coordinates by it. At ratio 1.5, an image 1500 pixels wide then covers 1000 units of the
    // widget.
    surface.setDevicePixelRatio(devicePixelRatioF());
    p.drawImage(target.topLeft(), surface);
}

MouseButton EditSurface::editorButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

KeyModifiers EditSurface::editorModifiers(Qt::KeyboardModifiers modifiers)
{
    // The values are matched by position: Shift first, then Ctrl.
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

void EditSurface::mousePressEvent(QMouseEvent *event)
{
    respond(mEditor.mousePress(toClassic(event->position()), editorButton(event->button()),
                               editorModifiers(event->modifiers())));
}

void EditSurface::mouseMoveEvent(QMouseEvent *event)
{
    respond(mEditor.mouseMove(toClassic(event->position()), editorModifiers(event->modifiers())));
}

void EditSurface::mouseReleaseEvent(QMouseEvent *event)
{
    respond(mEditor.mouseRelease(toClassic(event->position()), editorButton(event->button()),
                                 editorModifiers(event->modifiers())));
}

// Picture and cursor are brought up to date before the handler runs, because the handler may open
// a dialog and return only when it closes.
void EditSurface::respond(const EditorResponse &r)
{
    if (r.sketchChanged)
        renderSketch();
    else
        update(); // the feedback follows the pointer
    updateCursor();
    if (mHandler)
        mHandler(r);
}

void EditSurface::updateCursor()
{
    switch (mEditor.cursor()) {
    case EditorCursor::Move:
        setCursor(Qt::SizeAllCursor); // over a point that can be dragged
        break;
    case EditorCursor::Drag:
        setCursor(Qt::ClosedHandCursor);
        break;
    default:
        unsetCursor();
    }
}

} // namespace pitchlore
