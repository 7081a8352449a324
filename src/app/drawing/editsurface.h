#pragma once

#include "editor/sketcheditor.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace pitchlore {

// The editing surface of the "Edit Drawing" tab: the sketch of the current
// sequence at scale 1 with the editor's feedback painted over a copy of it.
// Mouse input goes to the editor (keys go on to the tab around it); what the editor answers is handed
// to the owner through the response handler.
class EditSurface : public QWidget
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
    // The clean sketch picture (without feedback).
    const QImage &sketch() const { return mSketch; }
    // The sketch plus the current feedback, as the screen shows it.
    QImage composed() const;

    QSize sizeHint() const override;

    static MouseButton editorButton(Qt::MouseButton button);
    static KeyModifiers editorModifiers(Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void respond(const EditorResponse &r);
    void updateCursor();

    Tables &mTables;
    RenderState &mRender;
    SketchEditor &mEditor;
    QImage mSketch;
    bool mPreviousPlayers = false;
    bool mPreviousLines = false;
    std::function<void(const EditorResponse &)> mHandler;
};

} // namespace pitchlore
