#pragma once

#include "app/common/sketcharea.h"
#include "editor/sketcheditor.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace pitchlore {

// The editing surface of the "Edit Drawing" tab: the sketch of the current
// sequence with the editor's feedback painted over a copy of it. The editor
// works in the coordinates of the classic (scale 1) sketch; a larger surface
// shows the sketch rendered at its own scale and converts the pointer back.
// Mouse input goes to the editor (keys go on to the tab around it); what the
// editor answers is handed to the owner through the response handler.
class EditSurface : public SketchArea
{
    Q_OBJECT

public:
    EditSurface(Tables &tables, RenderState &render, SketchEditor &editor, QWidget *parent = nullptr);

    // Called with every response of the editor to input on the surface.
    void setResponseHandler(std::function<void(const EditorResponse &)> handler) { mHandler = std::move(handler); }

    // Renders the sketch picture anew from the tables.
    void renderSketch();
    // The faded overlays of the sequences before (from the second sequence on).
    void setOverlays(bool previousPlayers, bool previousLines);
    // The clean sketch picture at scale 1 (without feedback).
    const QImage &sketch() const;
    // The clean sketch with the overlays at scale s.
    QImage sketchAt(double s) const;
    // The sketch at scale 1 plus the current feedback.
    QImage composed() const;

    static MouseButton editorButton(Qt::MouseButton button);
    static KeyModifiers editorModifiers(Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scaleChanged() override;

private:
    void respond(const EditorResponse &r);
    void updateCursor();

    Tables &mTables;
    RenderState &mRender;
    SketchEditor &mEditor;
    // Rendered when first asked for after a change: a larger surface paints
    // from mLarge and needs the scale-1 picture only for the overview.
    mutable QImage mSketch;
    mutable bool mSketchStale = false;
    // The sketch at the surface's render scale when that is not 1.
    mutable QImage mLarge;
    mutable double mLargeScale = 0;
    bool mPreviousPlayers = false;
    bool mPreviousLines = false;
    std::function<void(const EditorResponse &)> mHandler;
};

} // namespace pitchlore
